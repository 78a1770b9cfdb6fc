/*
 * Answers a cell's unit settings by asking the property list anew on each call.
 */
#include "vl_CListCellTextProperties.h"

#include "vl_UAttributeProperties.h"

bool vl_CListCellTextProperties::GetNoUnits() const
{
    return vl_UAttributeProperties::GetNoUnits(mList);
}

bool vl_CListCellTextProperties::GetPreferredUnit(uint16_t& unit) const
{
    // Written even when the result is false.
    unit = vl_UAttributeProperties::GetUnit(mList);
    return vl_UAttributeProperties::HasUnit(mList);
}
