// vl_CInspectorHelperAttach: what a document attaches to its page so that its inspector
// windows show and hide with the document window.
#pragma once

#include "bdl_CFrameContainer.h"

#include <cstdint>

// Made for the document's owner id and handed to its page's frame container, which owns
// it. When the page becomes active every open inspector window of the document's
// components is shown; when it becomes inactive they are hidden. Main thread only.
class vl_CInspectorHelperAttach : public bdl_CContainerAttachment {
public:
    explicit vl_CInspectorHelperAttach(uint32_t ownerId) : mOwnerID(ownerId) {}

    uint32_t GetOwnerID() const { return mOwnerID; }
    void Activate() override { BecameActive(); }
    void Deactivate() override { BecameInactive(); }
    void BecameActive();
    void BecameInactive();

private:
    uint32_t mOwnerID;
};
