/*
 * Picks the description text of a name browser entry, inserts names into the browser's tree, and
 * redraws a pane when an idle pass finds the option key changed.
 */
#include "vl_CFormulaEditListItem.h"

#include "vl_CFunctionRegistry.h"

#include "qel_CTextResource.h"
#include "qel_CTreeView.h"
#include "qel_CView.h"
#include "qel_UKeys.h"

vl_CFormulaEditListItem::vl_CFormulaEditListItem(int16_t resourceId, const vl_CFunctionRegistrationInfo* function)
    : mResourceId(resourceId), mFunction(function)
{
}

void vl_CFormulaEditListItem::GetItemText(qel_CString& text) const
{
    // The function takes precedence: a resource number given along with it goes unused here.
    if (mFunction != nullptr) {
        mFunction->GetHelpText(text);
        return;
    }
    text = mResourceId != 0 ? qel_CTextResource(mResourceId).GetText() : qel_CString();
}

int32_t vl_CExtractNameFunc::operator()(const qel_CString& name) const
{
    return mTree.InsertItem(name, mParent, true);
}

vl_CFormulaOptionKeyWatcher::vl_CFormulaOptionKeyWatcher(qel_CView& pane)
    : qel_CTask(0.0, false), mPane(pane), mOptionDown(qel_UKeys::IsOptionKeyDown())
{
}

void vl_CFormulaOptionKeyWatcher::Step()
{
    const bool down = qel_UKeys::IsOptionKeyDown();
    // Only the states at two passes are compared, so a press and release between them redraws
    // nothing.
    if (down == mOptionDown)
        return;
    mOptionDown = down;
    mPane.Invalidate();
}
