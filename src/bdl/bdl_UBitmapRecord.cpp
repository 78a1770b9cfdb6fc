#include "bdl_UBitmapRecord.h"

#include "qel_CColor.h"
#include "qel_COffscreenBitmap.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"
#include "qel_UPictureFormat.h"

#include <string>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Get16(std::span<const uint8_t> b, size_t at) { return b[at] | (uint32_t{b[at + 1]} << 8); }
uint32_t Get32(std::span<const uint8_t> b, size_t at) { return Get16(b, at) | (Get16(b, at + 2) << 16); }

// pixel(h, v) gives 0x00RRGGBB.
template <typename Pixel>
std::vector<uint8_t> Encode(int32_t width, int32_t height, Pixel pixel)
{
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int32_t v = height - 1; v >= 0; --v) {
        for (int32_t h = 0; h < width; ++h) {
            const uint32_t rgb = pixel(h, v);
            out.push_back(static_cast<uint8_t>(rgb));
            out.push_back(static_cast<uint8_t>(rgb >> 8));
            out.push_back(static_cast<uint8_t>(rgb >> 16));
        }
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    return out;
}

uint32_t Rgb(const qel_CColor& c)
{
    return (uint32_t{static_cast<uint8_t>(c.red >> 8)} << 16) | (uint32_t{static_cast<uint8_t>(c.green >> 8)} << 8) |
           static_cast<uint8_t>(c.blue >> 8);
}

[[noreturn]] void Refuse(const std::string& what) { throw qel_XFormatError("BMP image record: " + what); }

}  // namespace

namespace bdl_UBitmapRecord {

std::vector<uint8_t> EncodeBitmap(const qel_COffscreenBitmap& bitmap)
{
    const qel_CGraphicsPort& port = bitmap.GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    return Encode(port.GetPixelWidth(), port.GetPixelHeight(),
                  [&](int32_t h, int32_t v) { return Rgb(port.GetPixel(bounds.left + h, bounds.top + v)); });
}

std::vector<uint8_t> EncodePicture(const qel_CPicture& picture)
{
    if (!picture.HasPicture())
        return {};
    const std::optional<qel_SPictureContents> contents = qel_UPictureFormat::Decode(picture.GetHandle()->GetBytes());
    if (!contents)
        return {};
    const qel_SPixelRect frame = contents->frame;
    const int64_t width = int64_t{frame.right} - frame.left;
    const int64_t height = int64_t{frame.bottom} - frame.top;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels)
        return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width * height), 0x00FFFFFF);
    for (const qel_SPictureBits& bits : contents->bits) {
        // Each block's source rectangle goes to its destination, one to one.
        const int32_t dw = bits.destination.right - bits.destination.left;
        const int32_t dh = bits.destination.bottom - bits.destination.top;
        const int32_t sw = bits.source.right - bits.source.left;
        const int32_t sh = bits.source.bottom - bits.source.top;
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
            continue;
        for (int32_t y = 0; y < dh; ++y) {
            for (int32_t x = 0; x < dw; ++x) {
                const int64_t px = int64_t{bits.destination.left} + x - frame.left;
                const int64_t py = int64_t{bits.destination.top} + y - frame.top;
                const int64_t sx = int64_t{bits.source.left} + int64_t{x} * sw / dw - bits.bounds.left;
                const int64_t sy = int64_t{bits.source.top} + int64_t{y} * sh / dh - bits.bounds.top;
                if (px < 0 || py < 0 || px >= width || py >= height || sx < 0 || sy < 0 || sx >= bits.width ||
                    sy >= bits.height)
                    continue;
                pixels[static_cast<size_t>(py * width + px)] =
                    bits.pixels[static_cast<size_t>(sy * bits.width + sx)] & 0x00FFFFFF;
            }
        }
    }
    return Encode(static_cast<int32_t>(width), static_cast<int32_t>(height),
                  [&](int32_t h, int32_t v) { return pixels[static_cast<size_t>(int64_t{v} * width + h)]; });
}

std::unique_ptr<qel_COffscreenBitmap> DecodeBitmap(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 54)
        Refuse(std::to_string(bytes.size()) + " bytes are too few for the headers");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        Refuse("no BM signature");
    const uint32_t offset = Get32(bytes, 10);
    const uint32_t headerSize = Get32(bytes, 14);
    if (headerSize < 40 || headerSize > bytes.size() - 14)
        Refuse("header size " + std::to_string(headerSize));
    const auto width = static_cast<int32_t>(Get32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(Get32(bytes, 22));
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
    const uint32_t depth = Get16(bytes, 28);
    const uint32_t compression = Get32(bytes, 30);
    if (width < 1 || width > kMaxExtent || height < 1 || height > kMaxExtent || int64_t{width} * height > kMaxPixels)
        Refuse("size " + std::to_string(width) + " x " + std::to_string(height));
    if (depth != 8 && depth != 24 && depth != 32)
        Refuse("depth " + std::to_string(depth));
    if (compression != 0)
        Refuse("compression " + std::to_string(compression));
    std::vector<uint32_t> palette;
    if (depth == 8) {
        uint32_t colours = Get32(bytes, 46);
        if (colours == 0)
            colours = 256;
        if (colours > 256 || 14 + uint64_t{headerSize} + uint64_t{colours} * 4 > bytes.size())
            Refuse("palette of " + std::to_string(colours) + " colours");
        for (uint32_t i = 0; i < colours; ++i)
            palette.push_back(Get32(bytes, 14 + headerSize + 4 * size_t{i}) & 0x00FFFFFF);
    }
    const uint64_t rowBytes = ((uint64_t{static_cast<uint32_t>(width)} * depth + 31) / 32) * 4;
    if (offset > bytes.size() || rowBytes * static_cast<uint64_t>(height) > bytes.size() - offset)
        Refuse("pixel rows past the end");
    auto bitmap = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, width, static_cast<double>(height)), 32);
    qel_CGraphicsPort& port = bitmap->GetPort();
    const qel_SPixelRect bounds = port.GetBounds();
    for (int64_t row = 0; row < height; ++row) {
        const size_t at = offset + static_cast<size_t>(row * static_cast<int64_t>(rowBytes));
        const auto v = static_cast<int32_t>(topDown ? row : height - 1 - row);
        for (int32_t h = 0; h < width; ++h) {
            uint32_t rgb = 0;
            if (depth == 8) {
                const uint8_t index = bytes[at + static_cast<size_t>(h)];
                rgb = index < palette.size() ? palette[index] : 0;
            } else {
                const size_t p = at + static_cast<size_t>(h) * (depth / 8);
                rgb = bytes[p] | (uint32_t{bytes[p + 1]} << 8) | (uint32_t{bytes[p + 2]} << 16);
            }
            port.SetPixel(bounds.left + h, bounds.top + v,
                          qel_CColor::From8Bit(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                               static_cast<uint8_t>(rgb)));
        }
    }
    return bitmap;
}

}  // namespace bdl_UBitmapRecord
