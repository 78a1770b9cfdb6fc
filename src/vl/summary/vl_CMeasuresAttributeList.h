// vl_CMeasuresAttributeList: the attributes placed on one axis of a summary table.
#pragma once

#include "qel_LStreamableClass.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CString;
class vl_CCaseDataNode;
class vl_CNominalAnalysisEngine;

// The attributes of one axis in the order they appear along it, and the axis's kind: -1
// no attribute, 0 numeric (one column or row per attribute), 1 categorical (every category
// of every attribute, attribute after attribute). A categorical entry has the nominal
// engine that lists its attribute's categories in display order; the list owns the
// engines it is given as owned (those the analysis makes and those read from a stream)
// and deletes them whenever they are dropped. The owner is the context new engines are
// made with; it is only passed on. The summary-table analysis owns two of these. Main
// thread only.
//
// Layer 'MsAL': kind (int32), entry count n (uint32), then per entry the attribute
// reference as a whole object, a has-engine byte (0 or 1) and, when 1, the engine through
// the analysis-engine archiver (class id, then the engine as a whole object).
class vl_CMeasuresAttributeList : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MsAL");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeasuresAttributeList, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using Owner = vl_CAnalysisEngine::Owner;

    static constexpr int32_t kNoKind = -1;
    static constexpr int32_t kNumeric = 0;
    static constexpr int32_t kCategorical = 1;

    explicit vl_CMeasuresAttributeList(Owner owner);
    ~vl_CMeasuresAttributeList() override;
    vl_CMeasuresAttributeList(const vl_CMeasuresAttributeList&) = delete;
    vl_CMeasuresAttributeList& operator=(const vl_CMeasuresAttributeList&) = delete;

    Owner GetOwner() const { return mOwner; }
    int32_t GetCount() const { return static_cast<int32_t>(mEntries.size()); }
    // Set by the analysis before it adds entries; Clear, Remove and PurgeMissing set -1
    // when the list becomes empty.
    int32_t GetKind() const { return mKind; }
    void SetKind(int32_t kind) { mKind = kind; }

    // Storing an entry first gives the engine (when there is one) the reference as its
    // attribute, then drops the old entry's engine (deleted when owned) and unbinds the old
    // reference. SetAt past the end first grows the list with empty entries up to index + 1;
    // InsertAt before the end inserts an empty entry at the index first. A negative index
    // stores nothing.
    void Append(const vl_CAttributeReference& reference, vl_CNominalAnalysisEngine* engine, bool owned);
    void SetAt(int32_t index, const vl_CAttributeReference& reference, vl_CNominalAnalysisEngine* engine, bool owned);
    void InsertAt(int32_t index, const vl_CAttributeReference& reference, vl_CNominalAnalysisEngine* engine,
                  bool owned);
    // Nothing for an index outside the list.
    void Remove(int32_t index);
    void Clear();
    // Bound references compare owner and attribute, unbound ones their names.
    bool Contains(const vl_CAttributeReference& reference) const;

    // The attribute position and the position within it of a category index along the
    // axis. Numeric: (index, 0) without a range test; no kind: (0, 0); categorical: past the
    // last category (count, -1); any other kind: local -1.
    void Locate(int32_t index, int32_t& attribute, int32_t& local) const;
    int32_t GetTotalCategoryCount() const;
    // The categories of the first n entries.
    int32_t GetCategoryCountBefore(int32_t n) const;
    // The entry's category count (1 for an entry without engine); 1 past the end.
    int32_t GetAttributeCategoryCount(int32_t index) const;
    // The next four leave their outputs as they were for an index outside the list.
    void GetAttributeName(int32_t index, qel_CString& name) const;
    // The name of the category at that display position.
    void GetCategoryName(int32_t index, int32_t category, qel_CString& name) const;
    void GetReference(int32_t index, vl_CAttributeReference& out) const;
    // Null past the end and for a numeric entry.
    vl_CNominalAnalysisEngine* GetCategoryEngine(int32_t index) const;
    // Null outside the list.
    const vl_CAttributeReference* GetReferenceAt(int32_t index) const;

    void UnbindAll();
    // True when every reference that is not the empty one resolves to a case attribute of
    // the node (binding it by name); those that fail are unbound and keep their names.
    bool CheckAttributes(const vl_CCaseDataNode* node);
    // Without a node that reaches a case source the whole list is cleared (false).
    // Otherwise entries the node does not know lose their engines and go, as do empty
    // entries; true when something the node does not know was dropped.
    bool PurgeMissing(const vl_CCaseDataNode* node);
    // CheckAttributes, then every engine is attached to the node and handed a fresh copy
    // of its entry's reference.
    virtual void SetCaseDataNode(vl_CCaseDataNode* node);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears first. Throws qel_XFormatError for an entry count beyond the bytes left and
    // for a has-engine byte other than 0 or 1. An engine of a class the archiver does not
    // know is skipped; its entry has none.
    void ReadLayer(qel_CReadStream& stream);

private:
    struct SEntry {
        vl_CAttributeReference reference;
        vl_CNominalAnalysisEngine* engine = nullptr;
        // Set when the list owns the engine.
        std::unique_ptr<vl_CNominalAnalysisEngine> ownedEngine;
    };
    void Store(SEntry& entry, const vl_CAttributeReference& reference, vl_CNominalAnalysisEngine* engine, bool owned);
    static int32_t CategoryCount(const SEntry& entry);

    Owner mOwner;
    std::vector<SEntry> mEntries;
    int32_t mKind = kNoKind;
};
