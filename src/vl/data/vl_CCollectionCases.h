// vl_CCollectionCases: the case store of a collection: the holders that store its cases,
// the collection attributes over them, and the order that numbers the cases.
#pragma once

#include "vl_CCaseDataSource.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"
#include "vl_MCaseCollector.h"

#include <memory>
#include <vector>

class vl_CHomoCaseArray;

// Case i of the collection is the case that entry i of the order names: (array, index in
// the array). The values live in homogeneous case arrays, each with one column per
// attribute; cases with different attribute sets keep arrays of their own, and the store's
// collection attributes (vl_CCollectionCaseAttribute) read each case through the array
// that holds it. Every entry of the order names one of the arrays and an index below its
// case count, and every case of every array occurs exactly once in the order; no array is
// kept without cases.
//
// Owns its arrays and its order. Announces nothing: the collection does. Main thread.
//
// Streamed after the holder's layers with a 'ClCs' layer: int32 number of arrays, each
// array as a nested object, then the order as a nested object whose node ids are the
// arrays' positions.
class vl_CCollectionCases : public vl_CCaseDataHolder, public vl_MCaseCollector {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ClCs");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollectionCases, vl_CCaseDataHolder>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCollectionCases();
    // A copy of the other store's attributes and of the cases at the positions of the set,
    // grouped by array (the copy's order follows its arrays).
    vl_CCollectionCases(const vl_CCollectionCases& other, const qel_CIndexSet& positions);
    ~vl_CCollectionCases() override;

    // --- Attribute owner
    bool OwnsAttribute(const vl_CAttributeReference& ref) const override;
    // The attribute's SetName, which passes the name on to its columns.
    void RenameAttribute(const vl_CAttributeReference& ref, const qel_CString& name) override;
    bool FindAttribute(const qel_CString& name, vl_CAttributeReference& out, bool deep) const override;
    // A new collection attribute with a column in every array.
    void AddAttribute(vl_CAttributeReference& out, const qel_CString& name, uint32_t flags) override;
    void InsertAttribute(const vl_CAttributeReference& before, vl_CAttributeReference& out, const qel_CString& name,
                         uint32_t flags) override;
    // Every array's column goes, then the attribute.
    void RemoveAttribute(const vl_CAttributeReference& ref) override;

    // --- Node
    int32_t GetCaseCount() const override { return mOrder.GetCount(); }
    // Every top-level attribute has a column in every array.
    bool IsComplete() const override;
    // Entry i of the order; (null, -1) outside the cases.
    vl_SCaseReference GetStorageCase(int32_t i) const override;
    bool IsAttributeComplete(const vl_CAttributeReference& ref) const override;
    // The only column's own iterator when the attribute is complete and in one array, else
    // a vl_CCollectionCaseIterator; null for an attribute that is not a case attribute.
    std::unique_ptr<vl_CCaseIterator> NewCaseIterator(const vl_CAttributeReference& ref) const override;
    // Owned, a valid index, and the array of case i has a column for the attribute.
    bool HasValue(int32_t i, const vl_CAttributeReference& ref) const override;
    // Gives the array that holds case i a column (all its cases get one), and the store the
    // attribute when it has none of that name; out stays bound to the store's attribute.
    void AddAttributeForCase(int32_t i, vl_CAttributeReference& out, const qel_CString& name, int32_t kind) override;
    void InsertAttributeForCase(int32_t i, const vl_CAttributeReference& before, vl_CAttributeReference& out,
                                const qel_CString& name, int32_t kind) override;
    // The most cases that arrays without any column hold together. Nothing but their count
    // records such cases, yet each takes an entry of the order: a stored store claiming
    // more is refused, and inserting beyond the limit throws std::length_error.
    static constexpr int64_t kMaxCasesWithoutColumns = int64_t{1} << 22;

    // With one array: appended to it. Otherwise a new array with the store's complete,
    // ordinary attributes, whose entries are then moved to position at. Nothing changes
    // when the cases would pass kMaxCasesWithoutColumns (std::length_error).
    void InsertCases(int32_t at, int32_t count, int32_t tag) override;
    // Case by case: into the first array whose attributes match the source case's holder,
    // else into a new array of that holder's structure; each case checked against
    // kMaxCasesWithoutColumns as InsertCases does.
    void InsertCasesFrom(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t at, int32_t count,
                         int32_t tag) override;
    // A holder's attributes join the store's; a homogeneous case array is added (kept
    // separate when tag is not 0); another case store gives all its arrays and is deleted.
    // other becomes null when it was taken over.
    void AdoptCases(std::unique_ptr<vl_CCaseDataNode>& other, int32_t tag) override;
    // Each target case takes the values of the source case, moving to the array that
    // matches the source case's holder when its own does not.
    void CopyCases(const vl_CCaseDataNode& other, int32_t otherFirst, int32_t first, int32_t count) override;
    // An array that loses its last case is deleted. One pass over the order and one over
    // each array touched.
    void RemoveCases(int32_t first, int32_t count) override;
    // The same for the positions of the set, in one pass.
    void RemoveCasesInSet(const qel_CIndexSet& positions) override;
    // RemoveCasesInSet that hands each array going with its last case over to taken (in
    // their order among the arrays), detached from the store's attributes but whole, with
    // its cases, columns and formulas, rather than deleting it.
    void RemoveCasesInSet(const qel_CIndexSet& positions, std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken);
    // Where a case stands: its position in the order, the position of its array among the
    // store's arrays and its index in that array.
    struct SPlace {
        int32_t position = 0;
        int32_t array = 0;
        int32_t index = 0;
        // Every case of the array is among the positions: removing them takes the array.
        bool wholeArray = false;
        // What each column of the array that computes its values (a formula, a caption)
        // held for the case, in the order of the array's columns: the cached value and
        // whether it waited to be computed.
        struct SComputed {
            vl_CDataElement value;
            bool stale = false;
        };
        std::vector<SComputed> computed;
    };
    // The places of the cases at the positions, ascending, with their computed values;
    // positions outside the cases are left out.
    std::vector<SPlace> GetPlaces(const qel_CIndexSet& positions) const;
    // Gives back the cases that RemoveCasesInSet (the form that hands over arrays) took
    // from the places, so that the store stands as it did, the runs of its order and its
    // columns' forms included: each array it handed over (taken, which this empties) goes
    // back to its old position among the arrays, as it was; every other case goes back into
    // its own array at its old index with its values from copy, the store the copying
    // constructor made of the cases before (grouped by array, ascending within each), and
    // with the computed values the places kept (current or stale, as they were); then each
    // case takes its old position in the order.
    // False, with nothing changed, when the places no longer fit the store: the arrays
    // are not as many, an index lies past its array's end, an array has other attributes
    // than the case's, or the arrays taken are not those the places name. Throws as
    // InsertCasesFrom does.
    bool PutBackCases(const vl_CCollectionCases& copy, const std::vector<SPlace>& places, int32_t tag,
                      std::vector<std::unique_ptr<vl_CCaseDataHolder>>& taken);
    // Removes the cases at positions first .. first + count - 1 as RemoveCases does and
    // answers a store that holds them, in their order: the columns of an array all of
    // whose cases are taken move to a new array of that store (nothing is copied; the old
    // array goes, as removing its cases would make it go); of an array only some of whose
    // cases are taken, those are copied into an array of the new store before they leave
    // it. The new store's attributes are copies of this store's that have a column in a
    // taken array (in this store's order, with their properties), so that adopting it
    // gives the cases back as they were. The columns keep the formulas they have, those
    // that compute their own cases (a caption column) included. A range outside the cases
    // throws std::out_of_range and changes nothing.
    std::unique_ptr<vl_CCollectionCases> TakeCases(int32_t first, int32_t count);
    // Gives back the cases TakeCases took, at position at (clamped to the cases): the
    // taken store's attributes this store lacks join it (appended), its arrays join this
    // store's as they are, after them and each kept apart (none merges into another, so
    // that their columns keep their forms and formulas), and its cases go into the order at at, in the
    // taken store's order. Adopting the store instead would merge arrays of the same
    // attributes and give the order array after array. taken is emptied.
    void PutBackTakenCases(vl_CCollectionCases& taken, int32_t at);
    // Every attribute, array and entry; quietly.
    void Clear() override;

    std::unique_ptr<vl_CAttribute> NewCaseAttribute() override;
    std::unique_ptr<vl_CCompositeAttribute> NewCompositeAttribute() override;

    // --- Collector
    vl_CCollectionOrder& GetOrder() override { return mOrder; }
    const vl_CCollectionOrder& GetConstOrder() const override { return mOrder; }

    // --- Arrays
    int32_t GetArrayCount() const { return static_cast<int32_t>(mArrays.size()); }
    vl_CCaseDataHolder* GetArray(int32_t k) const { return mArrays[static_cast<size_t>(k)].get(); }
    // Nothing for null. Without keepSeparate the cases join the first array whose
    // attributes match; otherwise the array is kept (when it has cases) and its attributes
    // the store lacks join the store. Its cases are appended to the order.
    void AddArray(std::unique_ptr<vl_CCaseDataHolder> array, bool keepSeparate, int32_t tag);
    // The first array whose attributes match the holder's with 0 case-attribute pairs,
    // else the matching one with the fewest; null when none matches.
    vl_CCaseDataHolder* FindMatchingArray(const vl_CCaseDataNode& holder) const;
    // The store's attributes the array lacks are copied into the store; with addReferences
    // each collection attribute without a column in the array takes the array's attribute.
    void CopyFromHomoCaseArray(vl_CCaseDataHolder& array, bool addReferences);
    // Gives target, a list of the store's, a copy of each attribute of source, a holder's,
    // that it has no attribute for, at every depth, as reading the holder back joins them
    // (SyncFromArray, built-in parts met by their lookup names). No column becomes a source.
    void JoinStructure(vl_CAttributeList& target, const vl_CAttributeList& source);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Arrays without cases are dropped. A stored order with as many entries as the cases
    // read replaces the array-after-array order; one of another length is ignored. An order
    // naming an array position outside those read throws qel_XFormatError, and so do
    // arrays without any column claiming more than kMaxCasesWithoutColumns cases together.
    void ReadLayer(qel_CReadStream& stream);

private:
    class CArrayIDs;

    // Throws std::length_error when the array has no column and adding that many cases
    // would pass kMaxCasesWithoutColumns.
    void CheckRoomWithoutColumns(const vl_CCaseDataHolder& array, int64_t added) const;

    // The attributes of the source list that qualify (all with a null filter), rebuilt in
    // the array's list: composites as the array's composites, the rest as its case
    // attributes, each copying its model's names, flags and properties.
    void CopyStructureToArray(vl_CCaseDataHolder& array, vl_CAttributeList& target, const vl_CAttributeList& source,
                              bool topLevelFilter) const;
    // With keepFormulas, each column is bound as it is, its formula (or none) kept: an
    // array given back had the formulas it had before, and a caption column keeps the
    // formula the store's attribute lacks. Without it, a column bound to an attribute
    // without formula turns into a plain column with its values.
    void SyncFromArray(vl_CAttributeList& target, const vl_CAttributeList& source, bool addReferences,
                       bool keepFormulas = false);
    // The store's attribute mirroring a holder's (a composite or a column, without its
    // formula); null for any other kind.
    std::unique_ptr<vl_CAttribute> MakeMirror(const vl_CAttribute& model);
    // RemoveCasesInSet, handing the arrays that go whole to taken when it is given.
    void RemoveCasesIn(const qel_CIndexSet& positions, std::vector<std::unique_ptr<vl_CCaseDataHolder>>* taken);
    // The array joins the store's, apart from the others, its cases appended to the order;
    // an array without cases gives its attributes only.
    void AppendArray(std::unique_ptr<vl_CCaseDataHolder> array, bool keepFormulas);
    void MergeArrayInto(vl_CCaseDataHolder& target, std::unique_ptr<vl_CCaseDataHolder>& array);
    // Every collection attribute forgets its column in the array.
    void DetachArray(const vl_CCaseDataHolder& array);
    void DeleteArray(const vl_CCaseDataHolder* array);
    // Copies into taken of this store's attributes that have a column in one of the arrays,
    // so that what they carry (properties, units) goes with taken cases; the arrays then
    // join them by name.
    void CopyAttributesOfArrays(vl_CCollectionCases& taken, const std::vector<const vl_CHomoCaseArray*>& arrays) const;
    // The index of the array; -1 when it is not the store's.
    int32_t IndexOfArray(const vl_CCaseDataNode* node) const;
    void CopyCase(const vl_CCaseDataNode& other, int32_t otherIndex, int32_t destination);
    // A new empty array holding the source holder's attribute structure.
    std::unique_ptr<vl_CCaseDataHolder> NewArrayLike(const vl_CCaseDataNode& holder) const;
    // Moves count entries appended at the end of the order to position at.
    void MoveAppendedEntries(int32_t at, int32_t count);

    std::vector<std::unique_ptr<vl_CCaseDataHolder>> mArrays;
    vl_CCollectionOrder mOrder;
};
