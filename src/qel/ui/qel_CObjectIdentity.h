// qel_CObjectIdentity: a 32-bit identity of a window, frame or view, for drag records.
#pragma once

#include <cstdint>

// A non-zero number unique among the identities made in this process (the counter would
// have to pass four thousand million objects to repeat one). Drag-source records carry
// identities instead of addresses: an address says nothing once its object is gone, and
// another object may be given the same one. Objects that take part in drags hold one as a
// member; a copy of an object is another object and gets a new identity. Any thread.
class qel_CObjectIdentity {
public:
    qel_CObjectIdentity();
    qel_CObjectIdentity(const qel_CObjectIdentity&);
    // Keeps this object's identity.
    qel_CObjectIdentity& operator=(const qel_CObjectIdentity&) { return *this; }

    uint32_t Get() const { return mID; }

private:
    uint32_t mID;
};
