// qel_CPicture: a holder of a platform picture, shared with other holders through the
// process's picture registry; it can also record a picture from drawing. With the
// picture's streamed record.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>

class qel_CCanvas;
class qel_CPlatformPicture;
class qel_CReadStream;
class qel_CWriteStream;

// A holder is idle (no picture), holding, or recording. Several holders may share one
// platform picture: the registry counts its holders, and the last one to go disposes of
// it unless it is kept (it belongs to whoever gave it; see the constructor and Release).
// Copying shares the picture. Main thread only; the registry is not locked.
class qel_CPicture {
public:
    // An idle holder with the null frame.
    qel_CPicture();
    // Holds picture (none: idle) with the picture's own frame. Unless adopt, the picture
    // is marked kept: no holder will dispose of it.
    qel_CPicture(qel_CPlatformPicture* picture, bool adopt);
    // An idle holder whose frame is frame, to record into.
    explicit qel_CPicture(const qel_CRect& frame);
    // Shares other's picture; the frame is the picture's (the null frame without one).
    qel_CPicture(const qel_CPicture& other);
    // Releases this holder's picture as the destructor does, then shares other's picture
    // and copies its frame. Nothing when assigning to itself.
    qel_CPicture& operator=(const qel_CPicture& other);
    // Ends recording; the last holder of a picture that is not kept disposes of it.
    ~qel_CPicture();

    bool HasPicture() const { return mHandle != nullptr; }
    qel_CPlatformPicture* GetHandle() const { return mHandle; }
    bool IsRecording() const { return mRecording; }
    // The picture's own frame when holding and not recording, else the holder's frame.
    qel_CRect GetFrame() const;
    // Width and height of GetFrame.
    qel_CPoint GetSize() const;

    // Starts recording over the frame: drawing on the recording surface (the picture
    // canvas's port) becomes the picture. Pictures record at the 72 dots per inch that
    // every canvas has, so the canvas (or none) changes nothing. A picture already held is
    // released first. Throws std::bad_alloc when no recording surface can be made; the
    // holder is then idle.
    void BeginRecording(const qel_CCanvas* canvas);
    // Ends recording: the picture holds what was drawn. Nothing when not recording.
    void EndRecording();
    // Gives the picture up: it is marked kept, this holder forgets it, and the caller owns
    // it. Other holders keep it, but none will dispose of it. Null when idle.
    qel_CPlatformPicture* Release();

private:
    void Share(qel_CPlatformPicture* handle);
    void Drop();

    qel_CRect mFrame;
    qel_CPlatformPicture* mHandle = nullptr;
    bool mRecording = false;
};

// The registry of picture holders, for callers that need to see who holds a picture.
namespace qel_UPictureRegistry {
// The number of holders of a picture (0 for one that is not registered).
int32_t GetHolderCount(const qel_CPlatformPicture* picture);
// The picture's holders will not dispose of it.
bool IsKept(const qel_CPlatformPicture* picture);
} // namespace qel_UPictureRegistry

// The four-character type of the streamed picture record.
inline constexpr uint32_t kPictureRecordType = 0x50494354; // 'PICT'
// The type and newest version of the records that hold an enhanced metafile.
inline constexpr uint32_t kMetafileRecordType = 0x20454D46; // ' EMF'
inline constexpr uint32_t kMetafileRecordVersion = 0x00010000;

// The streamed picture record: the picture's stored type ('PICT', or ' EMF' for a
// metafile read from a document), its version (2 for 'PICT'), the 32-bit number of
// bytes, then the picture's bytes unchanged; a holder without a picture writes three
// zero integers, 12 zero bytes. Throws qel_XPlatformError when the picture is too large
// for the record, and what the stream throws.
void WritePicture(const qel_CPicture& picture, qel_CWriteStream& stream);
// 12 + the number of the picture's bytes (12 without a picture).
int32_t GetPictureStreamedSize(const qel_CPicture& picture);

// Where ReadPicture puts what it reads: the holder to fill and the record's type and
// version.
struct qel_SPictureReadTarget {
    qel_CPicture* picture = nullptr;
    uint32_t type = 0;
    uint32_t version = 0;
};

// Reads a streamed picture record into target.picture, which is emptied first. Only
// 'PICT' up to version 2 and ' EMF' up to kMetafileRecordVersion are read; a record of
// another type or a newer version, or of length 0, is skipped (the stream is after it)
// and leaves the holder empty. The bytes are kept as they are, whether or not this build can draw
// them, and the holder owns them. Throws qel_XFormatError when the length is negative or
// longer than the bytes left (before anything is allocated), qel_XMemoryError when the
// bytes cannot be held, qel_XUnderflowError when the stream ends early; the holder is
// then empty.
void ReadPicture(qel_SPictureReadTarget& target, qel_CReadStream& stream);
