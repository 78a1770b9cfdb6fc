// vl_CQuietScope: silences an attribute owner's announcements for a scope.
#pragma once

#include "vl_MAttributeOwner.h"

// Sets the owner's quiet flag for the scope and restores what it was, also when the scope
// is left by an exception.
class vl_CQuietScope {
public:
    explicit vl_CQuietScope(vl_MAttributeOwner& owner) : mOwner(owner), mWas(owner.IsQuiet()) { owner.SetQuiet(true); }
    ~vl_CQuietScope() { mOwner.SetQuiet(mWas); }
    vl_CQuietScope(const vl_CQuietScope&) = delete;
    vl_CQuietScope& operator=(const vl_CQuietScope&) = delete;

private:
    vl_MAttributeOwner& mOwner;
    bool mWas;
};
