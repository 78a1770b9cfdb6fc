// vl_CLocalAttributesInterface: what a component offers under the interface id 'LclA': the
// node that carries the attributes it defines for itself.
#pragma once

#include "qel_COptionalInterface.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"

class vl_CLocalAttributesNode;

// Asked for through bdl_CComponent::QueryInterface('LclA'). Whoever shows or edits a
// component's cases reads them through the answered node, which holds the component's own
// attributes after those of its source. The node belongs to the component's content (not
// owned here) and the interface to its component. Main thread only.
class vl_CLocalAttributesInterface : public qel_COptionalInterface {
public:
    static constexpr qel_FourCC kInterfaceID = qel_FourChar("LclA");

    // The node, for changes; null when the component has none at the moment.
    virtual vl_CLocalAttributesNode* GetLocalAttributesNode() = 0;
    // The same node, for reading.
    virtual const vl_CLocalAttributesNode* GetConstLocalAttributesNode() const = 0;
    // What the owner of the local attributes is called where they are shown ("Plot" for a
    // graph).
    virtual void GetOwnerName(qel_CString& name) const = 0;
};
