// vl_CStatPlaceholder and vl_CStatPlaceholderFrame: a stored test object that holds a test
// of a kind this build lacks, and its frame.
#pragma once

#include "bdl_CUnrecognizedComponent.h"

#include <memory>

class bdl_CStorageSpec;

// Stands in for a test or estimate object whose model holds a test class this program does
// not have: reading it as a test object would put the empty test in its place, and saving
// would then overwrite the user's test. Like any placeholder it keeps the stored object's
// layers and its content's as bytes and shows the "not recognized" frame; unlike the
// generic one it keeps the record's class id ('stts' or 'stes'), so the record it writes
// back is the one it read, and a build that knows the test reads it as itself. Main thread.
class vl_CStatPlaceholder : public bdl_CUnrecognizedComponent {
public:
    vl_CStatPlaceholder(bdl_MComponentOwner* owner, qel_FourCC storedID);

    // The component archiver's placeholder creators of the two test object classes: an
    // initialized placeholder owned by the storage kind's container.
    static std::unique_ptr<bdl_CComponent> CreateForTest(const bdl_CStorageSpec& storageSpec);
    static std::unique_ptr<bdl_CComponent> CreateForEstimate(const bdl_CStorageSpec& storageSpec);

    qel_FourCC GetArchiveID() const override { return mStoredID; }

private:
    qel_FourCC mStoredID;
};

// The frame of a vl_CStatPlaceholder: the "not recognized" frame, keeping the stored
// frame's layers and its class id ('staf' or 'stef'), so the frame it writes back is the
// one it read. Main thread.
class vl_CStatPlaceholderFrame : public bdl_CUnrecognizedFrame {
public:
    vl_CStatPlaceholderFrame(qel_CHostWindow* window, qel_FourCC storedID);

    // The frame archiver's placeholder creators of the test and the estimate frame.
    static std::unique_ptr<bdl_CComponentFrame> CreateForTest(qel_CHostWindow* window);
    static std::unique_ptr<bdl_CComponentFrame> CreateForEstimate(qel_CHostWindow* window);

    qel_FourCC GetArchiveID() const override { return mStoredID; }

private:
    qel_FourCC mStoredID;
};
