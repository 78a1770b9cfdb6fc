// vl_CCellAnalysisOrigin: the origin of a collection made of a summary table's cells.
#pragma once

#include "bdl_CComponent.h"
#include "qel_MNotifier.h"
#include "vl_CCollectionOrigin.h"

#include <memory>

class qel_CString;
class vl_CMeasuresAnalysis;

// Makes one case per body cell of a summary table, rows top to bottom and columns left to
// right, with the cell's row and column category values and one value per summary formula
// (attributes named as vl_CMeasuresAnalysis::MakeCollectedAttributes names them). The
// collection stays live: it rebuilds whenever the table recomputes, reusing its cases in
// place, appending or deleting cases as the table grows or shrinks, and deleting the plain
// attributes (not standard, without a formula) that the table no longer produces. Changes
// inside a change batch of the table's node wait for the batch's end.
//
// The table is named by a component reference (streamed) and its analysis is borrowed
// (not streamed; forgotten when the analysis is destroyed). The origin refers to the
// collection without owning it. Posts 'Cnnc' after renaming the collection. Main thread.
//
// Streamed after 'ClOr' with a 'ClAn' layer: the table's component reference as a nested
// object.
class vl_CCellAnalysisOrigin : public vl_CCollectionOrigin, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ClAn");
    static constexpr int16_t kCellsIcon = 309;
    static constexpr int16_t kCellsFullIcon = 308;
    static constexpr int16_t kCellsEmptyIcon = 310;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCellAnalysisOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    // The archiver's creator: an unbound origin for reading.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    // Unbound, without a collection.
    vl_CCellAnalysisOrigin();
    // Binds the analysis (which may be null).
    vl_CCellAnalysisOrigin(vl_CCaseDataNode* collection, const bdl_CComponentReference& table,
                           vl_CMeasuresAnalysis* analysis);
    ~vl_CCellAnalysisOrigin() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    bool IsDerived() const override { return true; }
    // RebuildCases.
    void MakeCases(int32_t a, int32_t b, bool resetCancel) override;
    // "Cells from <1> Table" (list 774 item 0) with the name of the analysis's node (empty
    // without one); true.
    bool GetDefaultCollectionName(qel_CString& name) const override;
    // "Analysis" (list 774 item 1).
    void GetOriginName(qel_CString& name) const;
    bool AllowsCaseEditing() const { return false; }
    // Cells collections show icons of their own.
    int16_t GetIconID() const override { return kCellsIcon; }
    int16_t GetFullIconID() const override { return kCellsFullIcon; }
    int16_t GetEmptyIconID() const override { return kCellsEmptyIcon; }
    // The origin owns no items of its own.
    int32_t GetItemCount() const { return 0; }
    // Only for purpose 1: the table gets the owner id, and when the document holds a
    // summary table of its component id, the origin binds that table's analysis;
    // otherwise it stays unbound and the collection keeps its cases.
    void AttachToDocument(uint32_t ownerId, int16_t purpose) override;
    // The table's content passes the request on to its own sources; nothing when the
    // table cannot be found.
    void ForwardToSource(void* request, void* argument);

    // Listens to the analysis for its changes and to its node for renames.
    void BindAnalysis(vl_CMeasuresAnalysis* analysis);
    vl_CMeasuresAnalysis* GetAnalysis() const { return mAnalysis; }
    const bdl_CComponentReference& GetSourceTable() const { return mSourceTable; }
    // Nothing without a collection or an analysis, or while the analysis's grid does not
    // have the shape of its attributes.
    void RebuildCases();
    // The default name goes to the collection; then 'Cnnc'.
    void RenameCollection();

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const { return mSourceTable.GetStreamedSize(); }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    bdl_CComponentReference mSourceTable;
    vl_CMeasuresAnalysis* mAnalysis = nullptr;
    vl_CCaseDataNode* mAnalysisNode = nullptr;
};
