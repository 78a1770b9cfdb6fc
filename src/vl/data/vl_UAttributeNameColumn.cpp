/*
 * Vets a name typed over an attribute's current one and measures the width the name column needs.
 * The vetting corrects the text first and searches the node second, so the search sees the
 * corrected name.
 */
#include "vl_UAttributeNameColumn.h"

#include "vl_CAttributeReference.h"
#include "vl_MAttributeOwner.h"
#include "vl_UAttributeNames.h"

#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_UStringLists.h"

#include <algorithm>

bool vl_UAttributeNameColumn::ValidateAttributeRename(vl_MNameAlerts& alerts, const vl_MAttributeOwner& node,
                                                      const vl_CAttributeReference& renamed, std::string& name)
{
    if (!vl_UAttributeNames::ValidateNameText(name, alerts))
        return false;
    vl_CAttributeReference found;
    // By now name holds the corrected text, and the caller keeps that correction even when the
    // result is false.
    if (!node.FindAttribute(qel_CString(name), found, true) || found == renamed)
        return true;
    alerts.ShowNoteAlert(vl_UAttributeNames::kNotUniqueAlert);
    return false;
}

double vl_UAttributeNameColumn::GetAttributeNameColumnWidth(double minimum, const std::string& text)
{
    qel_CString newRow;
    qel_CStringListReader reader = OpenStringListReader(kNewRowTextList);
    ReadStringListItem(reader, kNewRowTextItem, newRow);
    double width = minimum;
    // With a minimum of 50, a new-row text 30 wide and a name 60 wide, width goes 50, 50, 68.
    width = std::max(width, qel_CGraphicsContext::MeasureStringOffscreen(newRow, GetDefaultTextFont()).x + 8);
    width = std::max(width, qel_CGraphicsContext::MeasureStringOffscreen(text, GetDefaultTextStyle().textStyle).x + 8);
    return width;
}
