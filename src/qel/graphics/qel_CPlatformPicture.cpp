#include "qel_CPlatformPicture.h"

#include "qel_CGraphicsPort.h"
#include "qel_CPicture.h"
#include "qel_COffscreenBitmap.h"
#include "qel_StandardColors.h"

#include <algorithm>
#include <utility>

namespace {

int64_t Width(const qel_SPixelRect& r)
{
    return int64_t{r.right} - r.left;
}

int64_t Height(const qel_SPixelRect& r)
{
    return int64_t{r.bottom} - r.top;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int16_t Clamp16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// Where x of the frame's axis [f0, f0 + fn) lands on the destination's [d0, d0 + dn).
int16_t Scale(int64_t x, int64_t f0, int64_t fn, int64_t d0, int64_t dn)
{
    return Clamp16(d0 + FloorDiv((x - f0) * dn, fn));
}

// The transfer modes the port copies with; the others (dither copy, the inverted and
// arithmetic modes) are drawn as plain copies.
int32_t CopyMode(int16_t mode)
{
    return mode >= 0 && mode <= 3 ? mode : 0;
}

void DrawPlaceholder(qel_CGraphicsPort& port, const qel_SPixelRect& destination)
{
    qel_SPortState& state = port.GetState();
    const qel_SPortState saved = state;
    state.pen.SetNormal();
    state.foreColor = LightGreyColor;
    port.PaintRect(destination);
    state.foreColor = GreyColor;
    port.FrameRect(destination);
    state = saved;
}

// The bounds of an enhanced metafile from its header record: type 1, then the record's
// size, then the bounds as four little-endian 32-bit values (left, top, right, bottom,
// in device units), taken as 16-bit values as every frame is; all 0 when the bytes hold
// no such header.
qel_SPixelRect MetafileBounds(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 24)
        return {};
    auto get32 = [&](size_t at) {
        return static_cast<int32_t>(bytes[at] | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) |
                                    (uint32_t{bytes[at + 3]} << 24));
    };
    if (get32(0) != 1)
        return {};
    return qel_SPixelRect{Clamp16(get32(12)), Clamp16(get32(8)), Clamp16(get32(20)), Clamp16(get32(16))};
}

} // namespace

qel_CPlatformPicture::qel_CPlatformPicture(std::vector<uint8_t> bytes)
    : qel_CPlatformPicture(std::move(bytes), kPictureRecordType, 2)
{
}

qel_CPlatformPicture::qel_CPlatformPicture(std::vector<uint8_t> bytes, uint32_t kind, uint32_t version)
    : mBytes(std::move(bytes)), mKind(kind), mVersion(version)
{
    if (kind == kMetafileRecordType) {
        mBounds = MetafileBounds(mBytes);
        return;
    }
    mBounds = qel_UPictureFormat::ReadFrame(mBytes).value_or(qel_SPixelRect{});
    mContents = qel_UPictureFormat::Decode(mBytes);
}

qel_CPlatformPicture::qel_CPlatformPicture(std::unique_ptr<qel_COffscreenBitmap> recording,
                                           const qel_SPixelRect& frame)
    : mKind(kPictureRecordType), mVersion(2), mBounds(frame), mRecording(std::move(recording))
{
}

qel_CPlatformPicture::~qel_CPlatformPicture() = default;

std::unique_ptr<qel_CPlatformPicture> qel_CPlatformPicture::MakeRecording(const qel_CRect& frame)
{
    const qel_SPixelRect pixels = frame.ToMacRect();
    // The surface has a pixel even for an empty frame, so that a canvas can be made on it;
    // only the frame's pixels become the picture.
    const qel_CRect surface(pixels.left, pixels.top, std::max<int32_t>(pixels.right, pixels.left + 1),
                            std::max<int32_t>(pixels.bottom, pixels.top + 1));
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(surface, 32);
    return std::unique_ptr<qel_CPlatformPicture>(new qel_CPlatformPicture(std::move(bitmap), pixels));
}

qel_CGraphicsPort* qel_CPlatformPicture::GetRecordingPort() const
{
    return mRecording != nullptr ? &mRecording->GetPort() : nullptr;
}

void qel_CPlatformPicture::FinishRecording()
{
    if (mRecording == nullptr) {
        return;
    }
    std::vector<uint8_t> bytes = qel_UPictureFormat::Encode(mRecording->GetPort(), mBounds);
    // Decoded from its own bytes, so that it draws exactly as it will after being read back.
    mContents = qel_UPictureFormat::Decode(bytes);
    mBytes = std::move(bytes);
    mRecording.reset();
}

void qel_CPlatformPicture::MakeSurfaces() const
{
    if (!mSurfaces.empty() || !mContents) {
        return;
    }
    std::vector<std::unique_ptr<qel_CGraphicsPort>> surfaces;
    for (const qel_SPictureBits& bits : mContents->bits) {
        std::unique_ptr<qel_CGraphicsPort> surface = qel_MPortFactory::Get().MakeOffscreenPort(bits.width, bits.height, 32);
        for (int32_t y = 0; y < bits.height; ++y) {
            for (int32_t x = 0; x < bits.width; ++x) {
                const uint32_t p = bits.pixels[static_cast<size_t>(y) * static_cast<size_t>(bits.width) +
                                               static_cast<size_t>(x)];
                surface->SetPixel(x, y, qel_CColor::From8Bit(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                                             static_cast<uint8_t>(p)));
            }
        }
        surface->SetOrigin(bits.bounds.left, bits.bounds.top);
        surfaces.push_back(std::move(surface));
    }
    mSurfaces = std::move(surfaces);
    for (qel_SPictureBits& bits : mContents->bits) {
        bits.pixels = std::vector<uint32_t>();
    }
}

void qel_CPlatformPicture::Draw(qel_CGraphicsPort& port, const qel_SPixelRect& destination) const
{
    if (IsRecording() || Width(destination) <= 0 || Height(destination) <= 0) {
        return;
    }
    if (!mContents) {
        DrawPlaceholder(port, destination);
        return;
    }
    const qel_SPixelRect& frame = mBounds;
    const int64_t fw = Width(frame);
    const int64_t fh = Height(frame);
    if (fw <= 0 || fh <= 0) {
        return;
    }
    MakeSurfaces();
    const int64_t dw = Width(destination);
    const int64_t dh = Height(destination);
    for (size_t i = 0; i < mContents->bits.size(); ++i) {
        const qel_SPictureBits& bits = mContents->bits[i];
        const qel_SPixelRect& r = bits.destination;
        qel_SPixelRect target;
        target.left = Scale(r.left, frame.left, fw, destination.left, dw);
        target.right = Scale(r.right, frame.left, fw, destination.left, dw);
        target.top = Scale(r.top, frame.top, fh, destination.top, dh);
        target.bottom = Scale(r.bottom, frame.top, fh, destination.top, dh);
        port.CopyBits(*mSurfaces[i], bits.source, target, CopyMode(bits.mode));
    }
}
