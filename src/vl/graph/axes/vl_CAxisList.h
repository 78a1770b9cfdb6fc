// vl_CAxisList: the axes of a coordinate space, kept by axis index.
#pragma once

#include "qel_LStreamableClass.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAxis;

// One entry per axis index, each an axis (may be null) and whether the list owns it. An
// owned axis is deleted when its entry is replaced, when the list is cleared and with the
// list; a borrowed one never is. Every axis read from a stream is owned. The complete flag
// is cleared when reading met a main axis (index 0 or 1) that could not be made.
// Main thread.
//
// Layer 'Axls': main count m (int32, the axes at indices 0 and 1), m times the owned byte
// and the axis in archiver form; extra count e (int32), e times the axis index (int32), the
// owned byte and the axis.
class vl_CAxisList : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Axls");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CAxisList, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Reading refuses an extra axis index above this: a graph has four places.
    static constexpr int32_t kMaxAxisIndex = 255;

    vl_CAxisList();
    ~vl_CAxisList() override;
    vl_CAxisList(const vl_CAxisList&) = delete;
    vl_CAxisList& operator=(const vl_CAxisList&) = delete;

    int32_t GetCount() const;
    // Null for an empty entry and beyond the end.
    vl_CAxis* GetAt(int32_t index) const;
    int32_t IndexOf(const vl_CAxis* axis) const;
    bool IsBorrowed(int32_t index) const;
    bool IsComplete() const;
    // Grows the list when needed (new entries empty and owned), deletes the entry's
    // previous axis when it owned it, stores the axis and the owned flag. A negative index
    // throws std::out_of_range.
    void SetAt(int32_t index, vl_CAxis* axis, bool owned);
    // SetAt with ownership; the holder is emptied.
    void Adopt(int32_t index, std::unique_ptr<vl_CAxis>& axis);
    // The axis at the index (null beyond the end), the entry left empty and not owned; an
    // owned axis passes to the caller, a borrowed one stays its owner's (the answer then
    // holds null and the axis is given by borrowed).
    std::unique_ptr<vl_CAxis> ExtractAt(int32_t index, vl_CAxis** borrowed = nullptr);
    // Exchanges two entries, axis and owned flag together; grows the list as needed.
    void Swap(int32_t i, int32_t j);
    // Deletes every owned axis, removes all entries, sets the complete flag.
    void Clear();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Clears the list first. Throws qel_XFormatError for a count that is negative or beyond
    // the bytes left, a main count above 2, and an extra index outside 2 ... kMaxAxisIndex.
    void ReadLayer(qel_CReadStream& stream);

private:
    struct SEntry {
        vl_CAxis* axis = nullptr;
        bool owned = true;
    };
    void Grow(int32_t count);
    static void Release(SEntry& entry);

    std::vector<SEntry> mEntries;
    int32_t mComplete = 1;
};
