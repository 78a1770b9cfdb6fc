// vl_CAttributePlacement: which attributes the user has put on a graph's axes, legend
// and plot area.
#pragma once

#include "qel_LStreamableClass.h"
#include "vl_CAttributeReference.h"

#include <cstdint>
#include <vector>

class vl_CCaseDataNode;

// Places by index: 0 the horizontal axis, 1 the vertical axis, 2 the legend, 3 the plot
// area. A place holds entries in order (the first is the one its axis shows, later ones
// are stacked); an entry is an attribute reference with the numeric flag its attribute
// had when it was placed. An entry with an empty name is blank and not counted. Places
// beyond the vector read as empty. Owned by its graph; the references do not keep their
// attributes alive, and the graph binds them again after reading. Main thread.
//
// Layer 'ATpl': for places 0, 1, 2 a present flag (int32) and, when 1, the first entry's
// numeric byte and reference (a whole object); then for places 0 to 3 the count of further
// entries (int32: after the first for places 0 to 2, all of them for place 3) and each
// entry's numeric byte and reference.
class vl_CAttributePlacement : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ATpl");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CAttributePlacement, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    enum : int32_t { kHorizontal = 0, kVertical = 1, kLegend = 2, kPlotArea = 3, kPlaceCount = 4 };

    struct SEntry {
        vl_CAttributeReference reference;
        bool numeric = true;
    };

    vl_CAttributePlacement();
    ~vl_CAttributePlacement() override;

    // The number of places the vector holds (it grows on demand).
    int32_t GetPlaceCount() const;
    // Entries with a non-empty name.
    int32_t CountNamed(int32_t place) const;
    // Entries of the place, blank ones included.
    int32_t CountEntries(int32_t place) const;
    // No named entry in places 0 to 3.
    bool IsEmpty() const;
    // An empty reference when place or position is out of range.
    void GetEntry(int32_t place, int32_t position, vl_CAttributeReference& reference) const;
    void GetFirst(int32_t place, vl_CAttributeReference& reference) const { GetEntry(place, 0, reference); }
    // False, with the entry left as it was, when the place has no entry.
    bool GetFirstEntry(int32_t place, SEntry& entry) const;
    bool IsFirstNumeric(int32_t place) const;
    bool IsFirstCategorical(int32_t place) const;
    bool IsEntryCategorical(int32_t place, int32_t position) const;
    // Looks among the named entries: references are equal when bound to the same list and
    // attribute, else when their names are.
    bool FindEntry(int32_t place, const vl_CAttributeReference& reference, int32_t* position = nullptr) const;
    // An attribute already placed there only gets the flag. Otherwise, without append the
    // place is cut to one entry that takes the reference; with append one entry is added.
    // The new entry takes reference and flag only when the reference is bound.
    void SetEntry(int32_t place, const vl_CAttributeReference& reference, bool numeric, bool append);
    void RemoveEntry(int32_t place, int32_t position);
    void ClearPlace(int32_t place);
    void KeepOnlyFirst(int32_t place);
    // Empties places 0 to 3 (the places stay).
    void ClearPlaces();
    // Removes all places.
    void Clear();
    // Exchanges the entries of places i and j; the entries now in j take flag fi and those
    // now in i take fj. Grows the vector to hold both.
    void SwapPlaces(int32_t i, bool fi, int32_t j, bool fj);
    // Forgets every binding, keeping the names.
    void UnbindAll();
    // False at once without attribute sources; otherwise binds each named entry through the
    // node and clears the binding of one that cannot be bound to a case attribute. True when
    // every named entry is bound to a case attribute.
    bool CheckBindings(const vl_CCaseDataNode& node);
    // Binds each named entry again by its name.
    void RebindByName(const vl_CCaseDataNode& node);
    // Keeps the entries that bind to case attributes of the node (by name, unbound) and
    // removes every other; without attribute sources every entry goes. An entry named as
    // the attribute just removed stays only while a top-level attribute of that name is
    // left: a deeper one of the same name is another attribute (a collection box's caption
    // column is named after the attribute it shows).
    void PurgeUnbindable(const vl_CCaseDataNode& node, const qel_CString& removed = qel_CString());

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears first. Throws qel_XFormatError for an entry count that is negative or beyond
    // the bytes left.
    void ReadLayer(qel_CReadStream& stream);

private:
    const std::vector<SEntry>* Place(int32_t place) const;
    std::vector<SEntry>& GrowTo(int32_t place);

    std::vector<std::vector<SEntry>> mPlaces;
};
