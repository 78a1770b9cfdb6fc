// vl_CCollInspectTableLayout: the layout base of the tables that show a collection's
// attributes, which obey the collection's data lock.
#pragma once

#include "vl_CInspectorTableLayout.h"

class vl_CCaseDataSource;

// Made with a flag that makes it obey the data lock: while the flag is set and the bound
// thing reports its data locked (a case without a node counts as locked), the table has no
// new row and no cell can be edited. Otherwise the new row is the last row. Keeps the
// case-data source of the inspected collection (not owned). Main thread only.
class vl_CCollInspectTableLayout : public vl_CInspectorTableLayout {
public:
    // The lock that keeps values from being typed.
    static constexpr uint32_t kDataLockMask = 0x02;

    vl_CCollInspectTableLayout(qel_CTable* table, bool lockSensitive);

    int32_t GetNewRow() const override;
    bool CanEditCell(const qel_STableCell& cell) const override;

    virtual void SetDataSource(vl_CCaseDataSource* source) { mSource = source; }
    vl_CCaseDataSource* GetDataSource() const { return mSource; }
    bool IsLockSensitive() const { return mLockSensitive; }
    // Lock-sensitive, and the thing's data is locked.
    bool IsLocked() const;

private:
    vl_CCaseDataSource* mSource = nullptr;
    bool mLockSensitive;
};
