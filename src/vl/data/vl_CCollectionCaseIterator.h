// vl_CCollectionCaseIterator: the case iterator of a collection attribute whose values lie
// in several holders; vl_CAttributeCaseCursor: several attributes of one node walked case
// by case together.
#pragma once

#include "vl_CAttributeReference.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataNode.h"
#include "vl_SCollectionCaseBinding.h"

#include <memory>
#include <vector>

class vl_CCollectionCaseAttribute;

// Walks the collection attribute in the collection's order: at position i it stands on the
// holder case that order entry i names, read through that holder's source column. It looks
// the entry up at each step rather than counting visits per holder, so that it reads the
// right case also when the order does not list a holder's cases in rising index (after a
// sort). The attribute and its order must outlive the iterator; as for every iterator, the
// number of cases must not change while it is in use. Main thread.
class vl_CCollectionCaseIterator final : public vl_CCaseIterator {
public:
    explicit vl_CCollectionCaseIterator(const vl_CCollectionCaseAttribute& attribute);

    // index < 0 or index >= GetCount.
    bool IsDone() const override;
    // The collection's case count: the sum of the sources' counts when every holder has a
    // source; cases of a holder without one read as missing.
    int32_t GetCount() const override;
    int32_t GetIndex() const override { return mIndex; }
    void First() override;
    void Last() override;
    void Next() override;
    void Previous() override;
    // A position whose entry names no source reads as missing (NaN, empty text and value).
    bool IsMissing() const override;
    bool IsNumeric() const override;
    bool IsString() const override;
    bool IsTypeSix() const override;
    bool IsExternalPointer() const override;
    bool HasUnit() const override;
    double GetReal() const override;
    void GetUnit(uint16_t& unit) const override;
    double GetRealInUnit(uint16_t unit) const override;
    void GetString(qel_CString& text) const override;
    void GetValue(vl_CDataElement& value) const override;

private:
    void Settle();

    const vl_CCollectionCaseAttribute& mAttribute;
    int32_t mIndex = 0;
    vl_SCollectionCaseBinding mCurrent;
};

// Keeps one case iterator per attribute of a node and moves them together over the node's
// cases, skipping cases at which none of its attributes has a value slot; an attribute's
// iterator advances only over cases where that attribute has one, and its positioned flag
// says whether it stands on the current case. The node must outlive the cursor and keep its
// cases while it is in use. Main thread.
class vl_CAttributeCaseCursor {
public:
    explicit vl_CAttributeCaseCursor(const vl_CCaseDataNode& node) : mNode(node) {}
    vl_CAttributeCaseCursor(const vl_CAttributeCaseCursor&) = delete;
    vl_CAttributeCaseCursor& operator=(const vl_CAttributeCaseCursor&) = delete;

    // The node's iterator for the attribute, kept by the cursor; null when the node has none.
    vl_CCaseIterator* AddAttribute(const vl_CAttributeReference& ref);
    // The iterator of the first entry whose reference equals ref; null when none.
    vl_CCaseIterator* FindIterator(const vl_CAttributeReference& ref) const;
    void First();
    void Next();
    // index < 0 or index >= the node's case count.
    bool IsDone() const;
    int32_t GetIndex() const { return mIndex; }

private:
    // Marks each entry by the node's value slots at the current case; true when any has one.
    bool Mark(bool advance);

    struct SEntry {
        vl_CAttributeReference ref;
        std::unique_ptr<vl_CCaseIterator> iterator;
    };
    const vl_CCaseDataNode& mNode;
    int32_t mIndex = 0;
    std::vector<SEntry> mEntries;
};
