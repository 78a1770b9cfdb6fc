// qel_CDragReference: the formats of an outgoing drag, and the staging area of copy commands.
#pragma once

#include "qel_CPoint.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CInterchangeFormatData;
class qel_CMouseEvent;
struct qel_SDragSourceRecord;

// The formats of the drag's one item, each a copy of the bytes a holder had when it was
// added, in the order added. The drag source hands them to the platform's drag (on Linux
// as the drag's QMimeData); copy commands add their formats and copy them all to the
// clipboard in one step. Main thread.
class qel_CDragReference {
public:
    qel_CDragReference();
    qel_CDragReference(const qel_CDragReference&) = delete;
    qel_CDragReference& operator=(const qel_CDragReference&) = delete;
    ~qel_CDragReference();

    // Adds a copy of the holder's current bytes under its code; the caller keeps the
    // holder. Throws qel_XFormatError when a format of that code is there already.
    void AddFlavor(const qel_CInterchangeFormatData& holder);
    // Adds the record's 40 bytes as 'Qdrg'.
    void AddDragSourceRecord(const qel_SDragSourceRecord& record);

    int32_t GetFlavorCount() const { return static_cast<int32_t>(mFlavors.size()); }
    bool HasFlavor(qel_FourCC code) const { return FindFlavor(code) != nullptr; }
    // The format of that code; null when there is none.
    const qel_CInterchangeFormatData* FindFlavor(qel_FourCC code) const;
    // Every format, in the order added; valid while the reference lives.
    std::vector<const qel_CInterchangeFormatData*> GetFlavors() const;

    // Replaces the clipboard's content by every format of the item (none: clears it),
    // through the installed clipboard (qel_MClipboardService::PutFormats). All or nothing:
    // when any format fails, this throws and the clipboard keeps what it held.
    void CopyToScrap() const;

    // Hands the drag to the platform (the installed qel_MDragTracker), which runs it from
    // the mouse-down event until the user drops it or gives it up. Answers completion and
    // keeps it as the result, or false when the platform could not run the drag (also when
    // no drag tracker is installed).
    bool Track(const qel_CMouseEvent& event, bool completion);
    bool GetResult() const { return mResult; }

    // The picture the platform shows under the mouse while the drag runs: width x height
    // pixels, row by row, each 0xAARRGGBB, and the pixel of the picture that stays under the
    // mouse (it may lie outside the picture).
    struct SImage {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint32_t> pixels;
        qel_CPoint hotSpot;
    };
    // Replaces the picture; throws std::invalid_argument when a side is not positive or the
    // pixels are not width x height.
    void SetImage(SImage image);
    // The picture; null until SetImage (the platform shows its own default).
    const SImage* GetImage() const { return mImage.get(); }

private:
    std::vector<std::unique_ptr<qel_CInterchangeFormatData>> mFlavors;
    std::unique_ptr<SImage> mImage;
    bool mResult = false;
};

// The platform's drag and drop: on Linux a QDrag carrying the formats as MIME data. A
// service (qel_UServices.h), installed at start-up (tests install fakes). Main thread.
class qel_MDragTracker {
public:
    virtual ~qel_MDragTracker() = default;
    // Runs the drag of the reference's formats from the event's window; throws
    // qel_XPlatformError when the platform cannot.
    virtual void TrackDrag(const qel_CDragReference& drag, const qel_CMouseEvent& event) = 0;

    // The installed tracker; without one, a tracker that cannot run a drag (it throws
    // qel_XPlatformError ENODEV).
    static qel_MDragTracker& Get();
    // Installs a tracker (borrowed; null uninstalls) and answers the one it replaces (null
    // when none was installed).
    static qel_MDragTracker* Install(qel_MDragTracker* tracker);
};
