// vl_MBindableOwner: the root of every object that formulas bind names to.
#pragma once

struct vl_SDependencyKey;

// The root shared with the formula operands: an object that formulas bind names to. The
// name dependency registry calls the two hooks of the owners registered with it.
class vl_MBindableOwner {
public:
    virtual ~vl_MBindableOwner() = default;
    // No effect in the attribute owners.
    virtual void InvalidateAllBindings() {}
    // A name of this owner (key.mOwner) may have a new value: an owner whose named value
    // has a formula drops what it computed from it. Nothing here.
    virtual void InvalidateName(const vl_SDependencyKey& /*key*/) {}
    // Called once after a walk that invalidated names of this owner. Nothing here.
    virtual void FinishInvalidation() {}
    // Whether the owner has nothing to offer (an attribute owner without attributes).
    virtual bool IsEmpty() const = 0;
};
