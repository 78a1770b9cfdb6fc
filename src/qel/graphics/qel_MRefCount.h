// qel_MRefCount: the reference count of representations that value handles share.
#pragma once

#include <cstdint>

// A count of the handles that refer to a representation (0 when made; the handles count
// themselves in) and whether a handle may share it: a handle taking a reference to a
// representation that is not shareable takes a private copy instead. Plain integers: the
// handles of one representation stay on one thread.
class qel_MRefCount {
public:
    virtual ~qel_MRefCount() = default;

    int32_t GetRefCount() const { return mRefCount; }
    void AddReference() { ++mRefCount; }
    // Answers the count left.
    int32_t RemoveReference() { return --mRefCount; }
    bool IsShareable() const { return mShareable; }
    void SetShareable(bool shareable) { mShareable = shareable; }

private:
    int32_t mRefCount = 0;
    bool mShareable = true;
};
