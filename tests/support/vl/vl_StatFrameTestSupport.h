// The collection a test object's tests start from, and the test's frame driven as its views
// are used: an attribute dropped on a role's row of its attribute panel, a kind chosen from
// its title bar's pop-up, and the names a role lists, for the tests of tests and estimates
// on a page, with the program and without it.
#pragma once

#include "DropTestSupport.h"
#include "qel_CMenu.h"
#include "qel_CSpecialViews.h"
#include "qel_CSystemEvent.h"
#include "qel_MEventHandler.h"
#include "vl_CAttributePanel.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CStatFrame.h"
#include "vl_CStatModel.h"
#include "vl_CStatView.h"
#include "vl_PageFrameTestSupport.h"

#include <cstdint>
#include <string>

namespace vl_TestSupport {

// Six cases of x = 4.1, 5.3, 3.8, 6.2, 5.0, 4.7 and y = 1 ... 6 in the empty collection.
inline void AddSixCasesOfXAndY(vl_CCollection& collection, vl_CAttributeReference& x, vl_CAttributeReference& y)
{
    collection.AddAttribute(x, "x", 0);
    collection.AddAttribute(y, "y", 0);
    const double xs[] = {4.1, 5.3, 3.8, 6.2, 5.0, 4.7};
    collection.InsertCases(0, 6, 0);
    for (int32_t i = 0; i < 6; ++i) {
        vl_CDataElement value;
        value.SetReal(xs[i]);
        collection.SetValue(i, x, value);
        value.SetReal(i + 1);
        collection.SetValue(i, y, value);
    }
}

// Drops on the role's row of the frame's attribute panel through the frame's drop handler.
inline bool DropOnRole(vl_CStatFrame& frame, int32_t role, CItemsDrag& drag)
{
    vl_CAttributePanel& panel = *frame.GetStatView()->GetAttributePanel();
    const qel_CRect row = panel.GetRowRect(role);
    const qel_CPoint point = panel.LocalToCanvas(qel_CPoint(row.left + 20, (row.top + row.bottom) / 2));
    return DropAt(frame, point, drag);
}

// Chooses the kind of that name from the pop-up of the frame's title bar; false when the
// pop-up has no such item or the command is refused.
inline bool ChooseKind(vl_CStatFrame& frame, const qel_CString& name)
{
    qel_CPopupMenu& menu = frame.GetStatView()->GetKindPopup()->GetMenu();
    int32_t index = -1;
    if (!menu.FindItemByText(name, index))
        return false;
    return DeliverCommand(&frame, qel_CMenuEvent(menu.GetItemCommand(index), 1, 1, nullptr));
}

// The names of the attributes on the role of the model's test, as its panel lists them.
inline std::string RoleNames(const vl_CStatModel& model, int32_t role)
{
    qel_CString names;
    model.GetRoleAttributeNames(role, names);
    return names;
}

} // namespace vl_TestSupport
