// vl_CColumnBuffer: a ring of samples through which a meter interface hands a run's
// readings to the experiment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A fixed number of slots with a write and a read position. Appending to a full ring
// replaces its oldest sample (counted in the overwrite count), so a ring that is not read
// in time keeps its newest samples. A ring made to grow doubles instead of overwriting.
// The interface appends and the experiment consumes, both on the main thread.
class vl_CColumnBuffer {
public:
    // capacity 0 is taken as 1.
    explicit vl_CColumnBuffer(size_t capacity, bool grows = false);

    size_t GetCapacity() const { return mSlots.size(); }
    bool IsEmpty() const { return mRead == kEmpty; }
    // The samples between the read and the write position.
    size_t Count() const;
    uint32_t GetOverwriteCount() const { return mOverwrites; }

    void Append(double value);
    // The i-th sample after the read position (0 the oldest); i must be below Count.
    double Get(size_t i) const;
    // Drops the n oldest samples (all of them when n is at least Count).
    void Consume(size_t n);
    // The samples, oldest first.
    std::vector<double> ToVector() const;

private:
    static constexpr size_t kEmpty = static_cast<size_t>(-1);

    std::vector<double> mSlots;
    size_t mWrite = 0;
    // kEmpty (past every slot) while the ring is empty.
    size_t mRead = kEmpty;
    bool mGrows;
    uint32_t mOverwrites = 0;
};
