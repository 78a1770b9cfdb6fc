// qel_CPlatformPicture: a platform picture as this build holds one: the picture's bytes
// exactly as stored, and its pixels when this build can draw it.
#pragma once

#include "qel_CRect.h"
#include "qel_UPictureFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class qel_CGraphicsPort;
class qel_COffscreenBitmap;

// What a picture handle points to. A picture is made from bytes (read from a document or
// the clipboard) or recorded from drawing. Bytes that decode as a picture of direct pixels
// (what this build records, qel_UPictureFormat) can be drawn; any other picture, such as
// one drawn with vector operations by another build, is kept byte for byte, drawn as a
// framed placeholder and written back unchanged. Who deletes one is decided by the
// holders' registry (qel_CPicture). Main thread only.
class qel_CPlatformPicture {
public:
    // Takes the bytes of a picture of the stored kind 'PICT' (version 2); never fails for
    // bytes that cannot be decoded.
    explicit qel_CPlatformPicture(std::vector<uint8_t> bytes);
    // Takes the bytes of a picture of a stored kind (kPictureRecordType, or
    // kMetafileRecordType for the enhanced metafiles of another build, which are never
    // drawn here: their frame is the bounds their header gives, else all 0) and the
    // version it was stored with; both are written back with the bytes.
    qel_CPlatformPicture(std::vector<uint8_t> bytes, uint32_t kind, uint32_t version);
    qel_CPlatformPicture(const qel_CPlatformPicture&) = delete;
    qel_CPlatformPicture& operator=(const qel_CPlatformPicture&) = delete;
    ~qel_CPlatformPicture();

    // A picture being recorded: a white surface covering frame (16-bit rule; at least one
    // pixel each way) from the installed port factory, whose local coordinates are the
    // frame's. Throws what the factory throws.
    static std::unique_ptr<qel_CPlatformPicture> MakeRecording(const qel_CRect& frame);
    bool IsRecording() const { return mRecording != nullptr; }
    // The surface drawing is recorded on; null when not recording.
    qel_CGraphicsPort* GetRecordingPort() const;
    // Turns what was drawn inside the frame into the picture's bytes and ends recording;
    // nothing when not recording.
    void FinishRecording();

    // The kind and version the picture is stored with ('PICT' and 2 for what this build
    // records).
    uint32_t GetKind() const { return mKind; }
    uint32_t GetVersion() const { return mVersion; }
    // The picture's bytes; empty while recording.
    const std::vector<uint8_t>& GetBytes() const { return mBytes; }
    // The picture frame: the recording frame, else the frame the bytes give (all 0 when
    // they are too short to hold one).
    const qel_SPixelRect& GetBounds() const { return mBounds; }
    // The bytes decoded: the picture can be drawn here.
    bool CanDraw() const { return mContents.has_value(); }

    // Draws the picture scaled from its frame onto destination (local coordinates of port),
    // inside the port's clip, nearest pixel; a picture that cannot be drawn paints a light
    // grey placeholder framed in grey. Nothing for an empty destination or frame, or while
    // recording. The port's state is as it was afterwards. Throws what the port factory
    // throws on the first drawing (the pixels are made into surfaces then).
    void Draw(qel_CGraphicsPort& port, const qel_SPixelRect& destination) const;

private:
    qel_CPlatformPicture(std::unique_ptr<qel_COffscreenBitmap> recording, const qel_SPixelRect& frame);
    void MakeSurfaces() const;

    std::vector<uint8_t> mBytes;
    uint32_t mKind;
    uint32_t mVersion;
    qel_SPixelRect mBounds;
    // The blocks' pixels move into one surface each on the first drawing.
    mutable std::optional<qel_SPictureContents> mContents;
    mutable std::vector<std::unique_ptr<qel_CGraphicsPort>> mSurfaces;
    std::unique_ptr<qel_COffscreenBitmap> mRecording;
};
