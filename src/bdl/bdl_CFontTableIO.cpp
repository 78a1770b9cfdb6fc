/*
 * Streams the font table layer as a compact count followed by one qel_CFontIO per font, taking the
 * fonts to write from the helper and handing it those read. GetLayerSize, WriteLayer and ReadLayer
 * share one layout, so a change to one has to be made in all three.
 */
#include "bdl_CFontTableIO.h"

#include "qel_CFontIO.h"
#include "qel_Exceptions.h"
#include "qel_UClassRegistry.h"

#include <string>

namespace {
// The smallest 'FnIO' object: a header without layers.
constexpr int64_t kSmallestEntry = 4;
} // namespace

const qel_MStreamable::CClassNode& bdl_CFontTableIO::ClassNode()
{
    return qel_LStreamableClass<bdl_CFontTableIO, qel_MStreamable>::Instance();
}

// Must use the same limits as WriteCount: 253 takes 1 byte, 254 takes 3 and 65536 takes 5.
int32_t bdl_CFontTableIO::GetCountSize(uint32_t count)
{
    return count < 254 ? 1 : count < 65536 ? 3 : 5;
}

void bdl_CFontTableIO::WriteCount(qel_CWriteStream& stream, uint32_t count)
{
    if (count < 254) {
        stream.WriteUInt8(static_cast<uint8_t>(count));
    } else if (count < 65536) {
        stream.WriteUInt8(254);
        stream.WriteUInt16(static_cast<uint16_t>(count));
    } else {
        stream.WriteUInt8(255);
        stream.WriteUInt32(count);
    }
}

// Also accepts a form longer than needed: 255 followed by a 32-bit 5 reads as 5.
uint32_t bdl_CFontTableIO::ReadCount(qel_CReadStream& stream)
{
    const uint8_t first = stream.ReadUInt8();
    if (first < 254)
        return first;
    if (first == 254)
        return stream.ReadUInt16();
    return stream.ReadUInt32();
}

int32_t bdl_CFontTableIO::GetLayerSize() const
{
    // One byte, for the count 0 that WriteLayer writes without a helper.
    if (mHelper == nullptr)
        return 1;
    int32_t size = GetCountSize(static_cast<uint32_t>(mHelper->GetUsedFonts().size()));
    for (const int32_t font : mHelper->GetUsedFonts())
        size += qel_CFontIO(font).GetStreamedSize();
    return size;
}

void bdl_CFontTableIO::WriteLayer(qel_CWriteStream& stream) const
{
    if (mHelper == nullptr) {
        WriteCount(stream, 0);
        return;
    }
    WriteCount(stream, static_cast<uint32_t>(mHelper->GetUsedFonts().size()));
    for (const int32_t font : mHelper->GetUsedFonts())
        qel_CFontIO(font).Write(stream);
}

void bdl_CFontTableIO::ReadLayer(qel_CReadStream& stream)
{
    const uint32_t count = ReadCount(stream);
    // Keeps the count within the signed 32-bit range before the check against the bytes left.
    if (count > static_cast<uint32_t>(INT32_MAX))
        throw qel_XFormatError("bdl_CFontTableIO: a font count of " + std::to_string(count) + " is too large");
    stream.CheckCount(count, kSmallestEntry, "font table entries");
    for (uint32_t i = 0; i < count; ++i) {
        qel_CFontIO entry;
        // Read even without a helper, since the stream has to move past every entry to reach what
        // follows.
        entry.Read(stream);
        if (mHelper != nullptr)
            mHelper->AppendReadFont(entry.GetFont());
    }
}

void bdl_RegisterFontTableClasses()
{
    qel_RegisterFontTableClasses();
    qel_UClassRegistry::RegisterClassNode(bdl_CFontTableIO::ClassNode());
}
