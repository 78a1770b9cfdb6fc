// vl_CHomoCaseArray: the holder in which a block of cases with the same attributes lives,
// one column per attribute.
#pragma once

#include "vl_CCaseDataSource.h"

#include <memory>

// A block of cases that all have the same attributes, stored column-wise: one
// vl_CHomoCaseAttribute (owning its column) per attribute, composites holding more of them
// in their sub-lists. Every structural change of the cases is applied to every column of
// the tree, so that each holds GetCaseCount values. The array announces nothing: the case
// store or node that owns it does. Main thread.
//
// Streamed after the holder's layers with an 'HmCA' layer: the int32 case count.
class vl_CHomoCaseArray : public vl_CCaseDataHolder {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("HmCA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CHomoCaseArray, vl_CCaseDataHolder>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CHomoCaseArray() = default;
    // The other's name, copies of its attributes with their columns, and its case count.
    vl_CHomoCaseArray(const vl_CHomoCaseArray& other);
    // The same, keeping only the cases in the set, in their order.
    vl_CHomoCaseArray(const vl_CHomoCaseArray& other, const qel_CIndexSet& keep);
    // A new array that takes the other's name, attributes and cases over: the attributes
    // move with their columns (nothing is copied), and the other is left without
    // attributes or cases. What knows the other array by its address meets a new one.
    static std::unique_ptr<vl_CHomoCaseArray> TakeOver(vl_CHomoCaseArray& other);

    // The holder's column read (ReadPlainColumnNumbers): the array's GetValue is the
    // holder's, so the numbers are those it gives one by one.
    bool ReadPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute,
                          double* numbers) const override
    {
        return ReadPlainColumnNumbers(first, count, attribute, numbers);
    }
    const double* ViewPlainNumbers(int32_t first, int32_t count, const vl_CAttributeReference& attribute) const override
    {
        return ViewPlainColumnNumbers(first, count, attribute);
    }

    // --- Attribute owner
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    // A new attribute with a generic column of GetCaseCount missing values, appended.
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    // The same, inserted right before `before`.
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;

    // --- Node
    int32_t GetCaseCount() const override { return mCaseCount; }
    vl_SCaseReference GetStorageCase(int32_t i) const override;
    bool IsAttributeComplete(const vl_CAttributeReference& /*ref*/) const override { return true; }
    // The column's own iterator; null for a reference that names no case attribute.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& ref) const override;
    bool HasValue(int32_t i, const vl_CAttributeReference& ref) const override;
    void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name, int32_t kind) override;
    void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                const qel_CString& name, int32_t kind) override;
    // Missing values at `at` in every column; all or nothing: when a column cannot grow,
    // the columns already grown shrink back and the failure passes on. The tag is not used.
    void InsertCases(int32_t at, int32_t count, int32_t tag) override;
    void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                         int32_t tag) override;
    // When other is a source whose attribute tree matches this one's, appends its cases
    // and deletes it; otherwise nothing happens and other is kept.
    void AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag) override;
    // Walks the two attribute trees in step (other must be a source); formula attributes
    // of this array keep their values.
    void CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count) override;
    void RemoveCases(int32_t first, int32_t count) override;
    // Removes the cases of the set in one pass over each column (RemoveCasesInSet goes run
    // by run); announces nothing, as the array never does.
    void RemoveScatteredCases(const qel_CIndexSet& set);
    // Every attribute, and with them every case.
    void Clear() override;

    std::unique_ptr<vl_CAttribute> NewCaseAttribute() override;
    std::unique_ptr<vl_CCompositeAttribute> NewCompositeAttribute() override;

    // Same number of top-level attributes and, pair by pair, the same display name and
    // either matching sub-lists or two case attributes; count receives the number of
    // case-attribute pairs (valid only on true).
    static bool MatchAttributeLists(const vl_CAttributeList& a, const vl_CAttributeList& b, int32_t& count);
    // MatchAttributeLists over two sources' lists; false when either is not a source.
    static bool MatchNodeAttributes(const vl_CCaseDataNode& a, const vl_CCaseDataNode& b, int32_t& count);

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    // Columns shorter than the stored count get missing values at their end; a layer
    // without a readable count (or with a negative one) takes the first column's length.
    // Throws qel_XFormatError for a count beyond the longest column: no column's bytes
    // back it, and padding to it could ask for any amount of memory; and for an attribute
    // that keeps no values (a stacked node's group or value attribute): its column could
    // never follow the cases, so the array would write a count it cannot read back. The
    // array is then left empty, as after any failed read of its layers.
    void ReadLayer(qel_CReadStream& stream);

private:
    int32_t mCaseCount = 0;
};
