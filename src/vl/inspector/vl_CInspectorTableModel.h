// vl_CInspectorTableModel: the base of the models behind the inspector's tables.
#pragma once

#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>

class bdl_CComponentReference;
class qel_CTable;
class vl_CThing;
class vl_CCaseDataSource;
class vl_CInspectorColumnLayout;
class vl_CInspectorTableLayout;

// A table model owns the tables and the layouts of one inspector table (the table, its
// one-row column header) and is what a panel model streams as its sub-model. The base holds
// nothing; it answers the defaults of what panels, handlers and views ask of any table
// model. Streamed with an empty 'inTM' layer; derived models add their own layers.
// Main thread only.
class vl_CInspectorTableModel : public qel_MStreamable, public qel_MReceiver, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("inTM");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CInspectorTableModel, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CInspectorTableModel() = default;
    vl_CInspectorTableModel(const vl_CInspectorTableModel&) = delete;
    vl_CInspectorTableModel& operator=(const vl_CInspectorTableModel&) = delete;
    ~vl_CInspectorTableModel() override = default;

    virtual qel_CTable* GetHeaderTable() const = 0;
    virtual vl_CInspectorColumnLayout* GetHeaderLayout() const = 0;
    virtual const bdl_CComponentReference& GetComponentReference() const = 0;
    virtual qel_CTable* GetTable() const = 0;
    virtual bool IsAttributeTable() const = 0;
    // None in the base.
    virtual vl_CInspectorTableLayout* GetLayout() const { return nullptr; }
    // The layout's selected rows; 0 without a layout.
    virtual int32_t CountSelectedRows() const;
    // The thing whose attributes the table shows; none in the base.
    virtual vl_CThing* GetInspectedCase() const { return nullptr; }
    virtual vl_CCaseDataSource* GetCaseDataSource() const { return nullptr; }
    virtual bool IsLockSensitive() const { return true; }
    virtual bool IsCasesTable() const { return false; }
    virtual bool IsMeasuresTable() const { return false; }
    virtual double GetDefaultColumnWidth() const { return 60; }
    // Nothing here: derived models handle their codes and pass the rest on.
    void ReceiveNotification(qel_CNotification&) override {}
    virtual void ValidateInspectedCase() {}

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
};
