// bdl_UBitmapRecord: the bitmap records that streams hold: the BMP bytes of the 'BMP '
// image record that picture contents keep for readers that cannot draw platform pictures,
// the ' DIB' record of a packed device-independent bitmap (case icons, a graph's
// background) and the 'BMP ' block that wraps a graph background's ' DIB' record.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class qel_CIcon;
class qel_COffscreenBitmap;
class qel_CPicture;
class qel_CReadStream;
class qel_CWriteStream;

// ' DIB' record, in the stream's byte order: the code ' DIB', version 2, the byte count n,
// then n bytes of a packed DIB (qel_UPackedDIB, little-endian inside). The 'BMP ' block: 'BMP ', the length L of what follows,
// then one ' DIB' record of L bytes.
//
// Readers check each count against the bytes left before they allocate (qel_XFormatError
// naming the record and the position) and throw qel_XUnderflowError when a stream that
// cannot tell its length ends early. Main thread for what makes or decodes bitmaps (the
// port factory's thread); the byte functions on any thread.
namespace bdl_UBitmapRecord {

inline constexpr uint32_t kDIBRecordType = 0x20444942; // ' DIB'
inline constexpr uint32_t kDIBRecordVersion = 2;
inline constexpr uint32_t kBitmapBlockType = 0x424D5020; // 'BMP '

// Writes the ' DIB' record of a packed DIB: n is its GetPackedDIBSize, and only those n
// bytes are written. An empty block writes a record of no bytes. Throws what
// qel_UPackedDIB::GetPackedDIBSize throws before anything is written.
void WriteDIBRecord(qel_CWriteStream& stream, std::span<const uint8_t> packedDIB);
// The record's bytes: 12 + n.
uint32_t GetDIBRecordSize(std::span<const uint8_t> packedDIB);
// Reads a ' DIB' record: the packed DIB's bytes as stored (not checked: decoding does
// that), or none when the record has another code, a version above 2 or no bytes; the
// bytes of a skipped record are passed over, so the stream stays after it. Throws
// qel_XMemoryError when the bytes cannot be held.
std::vector<uint8_t> ReadDIBRecord(qel_CReadStream& stream);

// The whole ' DIB' record of a packed DIB as bytes, in the byte order of documents
// (big-endian), for where a record travels without a stream.
std::vector<uint8_t> MakeDIBRecordBytes(std::span<const uint8_t> packedDIB);
// Reads any record of the three-word form (code, version, byte count, bytes) whole, its
// header words in the stream's byte order, whatever its code: written back with
// WriteRecordBytes it is the same record byte for byte.
std::vector<uint8_t> ReadRecordBytes(qel_CReadStream& stream);
// Writes record bytes as they are.
void WriteRecordBytes(qel_CWriteStream& stream, std::span<const uint8_t> record);

// The bitmap's pixels as a packed DIB of bitCount 1, 4, 8, 24 or 32 (bottom-up).
std::vector<uint8_t> MakePackedDIB(const qel_COffscreenBitmap& bitmap, int32_t bitCount);
// A new 32-bit bitmap (0, 0, width, height) of a packed DIB's pixels. Throws what
// qel_UPackedDIB::DecodePackedDIB throws.
std::unique_ptr<qel_COffscreenBitmap> DecodePackedDIB(std::span<const uint8_t> packedDIB);

// An icon record: two ' DIB' records, the icon as a colour bitmap and a mask bitmap. The
// colour record is 24 bits a pixel with transparent pixels black; the mask record is 1
// bit a pixel, 1 where the icon is transparent (alpha below half) and 0 where its colour
// shows. An icon without art writes two records of no bytes.
//
// WriteIconRecord writes the icon's archival buffers back unchanged when it has them
// (data: the colour record, mask: the mask record, as ReadIconRecord keeps them), else
// its art rendered at its pixel size (16, 32 or 48). Throws what the stream throws.
void WriteIconRecord(qel_CWriteStream& stream, const qel_CIcon& icon);
// Reads an icon record into an icon of the resource id and size class given, whose art
// holds the record's pixels (qel_CPixelIcon) and whose archival buffers hold the two
// records' bytes, so that writing it again reproduces them. A colour record skipped as
// ReadDIBRecord skips it gives an icon without art; a skipped mask gives an opaque one.
// Throws qel_XFormatError for a bitmap that is bad, has a side longer than
// kMaxIconRenderSide (refused before its pixels are allocated) or whose mask differs in
// size from its colours (the stream is after both records then).
qel_CIcon ReadIconRecord(qel_CReadStream& stream, int32_t id = 0, int32_t sizeClass = 0);

// The picture drawn at its own size on white, as a packed DIB of bitCount 1, 4, 8, 24 or
// 32 (bottom-up); empty when the picture has no pixels or cannot be drawn by this build.
std::vector<uint8_t> RenderPictureToDIB(const qel_CPicture& picture, int32_t bitCount);

// A graph background as a 'BMP ' block: the picture drawn on white at 8 bits a pixel when
// there is one, else the bitmap at the depth of its port (1 bit for a black-and-white
// one, else 32). The
// length L written is the length of the record that follows it, made before the length
// is written. Throws qel_XFormatError when there is neither or the image has no pixels.
void WriteBackgroundBlock(qel_CWriteStream& stream, const qel_CPicture* picture, const qel_COffscreenBitmap* bitmap);
// Reads a 'BMP ' block: the packed DIB of its ' DIB' record, or none when the record is
// skipped; the stream ends after L bytes, whatever the record inside took. Throws
// qel_XFormatError for a code other than 'BMP ' or a record longer than L.
std::vector<uint8_t> ReadBackgroundBlock(qel_CReadStream& stream);

// The widest and highest image read, and the most pixels.
inline constexpr int32_t kMaxExtent = 16384;
inline constexpr int64_t kMaxPixels = int64_t{1} << 25;

// A BMP file (24 bits a pixel, bottom-up rows) of the bitmap's pixels.
std::vector<uint8_t> EncodeBitmap(const qel_COffscreenBitmap& bitmap);
// The picture drawn at its own size on white, as a BMP file; empty when the picture has
// no pixels or cannot be drawn by this build.
std::vector<uint8_t> EncodePicture(const qel_CPicture& picture);
// Reads an uncompressed BMP file of 8 (with palette), 24 or 32 bits a pixel into a new
// bitmap (0, 0, width, height). The headers are checked before anything is allocated:
// the signature, the header size, a width and height of 1 to kMaxExtent, at most
// kMaxPixels pixels, a known depth, no compression, rows and palette within the bytes.
// Throws qel_XFormatError naming what is wrong.
std::unique_ptr<qel_COffscreenBitmap> DecodeBitmap(std::span<const uint8_t> bytes);

}  // namespace bdl_UBitmapRecord
