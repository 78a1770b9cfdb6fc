// vl_CListCellTextProperties: a value cell's text settings read from a property list.
#pragma once

#include "vl_CCellTextProperties.h"

// Reads the settings of vl_CCellTextProperties from a property list, typically an
// attribute's: 'NoUt' and 'Unit' as vl_UAttributeProperties stores them, and the number
// format from the list's format keys. A key that is absent, or holds a property of another
// type, reads as its default. Borrows the list, which must outlive it; each call reads the
// list as it is then. Main thread.
class vl_CListCellTextProperties final : public vl_CCellTextProperties {
public:
    explicit vl_CListCellTextProperties(const qel_CPropertyList& list) : mList(list) {}

    bool GetNoUnits() const override;
    bool GetPreferredUnit(uint16_t& unit) const override;
    const qel_CPropertyList& GetFormatProperties() const override { return mList; }

private:
    const qel_CPropertyList& mList;
};
