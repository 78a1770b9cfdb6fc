/*
 * Preserves the layers of a streamed object that its class does not know. Read splits the object:
 * layers of its own class chain are rebuilt as a smaller object for the readOwn callback, and the
 * others stay in mLayers as raw bytes. Write merges the two again, and GetStreamedSize has to give
 * exactly the size that Write produces. All of this relies on one layout: a 16-bit word, a 16-bit
 * layer count, an entry of id and length for each layer, then the bodies in the order of the
 * entries.
 */
#include "bdl_CForeignLayers.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MStreamable.h"
#include "qel_StKeepCutLayers.h"

#include <algorithm>
#include <set>

namespace {

struct SEntry {
    qel_FourCC id = 0;
    int32_t length = 0;
};

// The largest length a 16-bit field can hold, as 0xFFFF announces that a 32-bit length follows.
constexpr int32_t kShortLengthLimit = 0xFFFE;

// Must match WriteEntry: 4 bytes of id and 2 of length, plus 4 for a long length. Length 0xFFFE
// takes 6 bytes, 0xFFFF takes 10.
int32_t EntrySize(int32_t length) { return length > kShortLengthLimit ? 10 : 6; }

void WriteEntry(qel_CWriteStream& stream, qel_FourCC id, int32_t length)
{
    stream.WriteUInt32(id);
    if (length > kShortLengthLimit) {
        stream.WriteUInt16(0xFFFF);
        stream.WriteInt32(length);
    } else {
        stream.WriteUInt16(static_cast<uint16_t>(length));
    }
}

// The header of a layered object: its entries, read with the object format's checks.
std::vector<SEntry> ReadHeader(qel_CReadStream& stream)
{
    // The first word is read past and dropped; the writers here put 0 in its place.
    stream.ReadUInt16();
    const uint16_t count = stream.ReadUInt16();
    // Checked before the vector is sized from the count.
    if (count > qel_MStreamable::kMaxLayers)
        throw qel_XFormatError("Error reading file!");
    std::vector<SEntry> entries(count);
    std::set<qel_FourCC> seen;
    for (SEntry& entry : entries) {
        entry.id = stream.ReadUInt32();
        const uint16_t shortLength = stream.ReadUInt16();
        // The long form is accepted for a small length too. Such an entry is written back in the
        // short form, so a copy can be smaller than its source.
        entry.length = shortLength == 0xFFFF ? stream.ReadInt32() : shortLength;
        if (entry.length < 0)
            throw qel_XFormatError("bdl_CForeignLayers: layer '" + qel_FourCharText(entry.id) +
                                   "' has the negative length " + std::to_string(entry.length));
        // insert reports false for an id already seen: a layer id may occur only once in an
        // object.
        if (!seen.insert(entry.id).second)
            throw qel_XFormatError("qel_MStreamable: format error");
    }
    return entries;
}

// Reads n bytes in pieces, so that a length the stream cannot hold ends in an underflow
// rather than one allocation of that size.
std::vector<unsigned char> ReadBody(qel_CReadStream& stream, int32_t n)
{
    std::vector<unsigned char> bytes;
    constexpr int32_t kPiece = 0x10000;
    while (n > 0) {
        const int32_t k = std::min(n, kPiece);
        const size_t at = bytes.size();
        bytes.resize(at + static_cast<size_t>(k));
        stream.ReadBytes(bytes.data() + at, k);
        n -= k;
    }
    return bytes;
}

}  // namespace

void bdl_CForeignLayers::Read(qel_CReadStream& stream, const qel_MStreamable& object, const ReadOwn& readOwn)
{
    // Old layers go first, and new ones are added only after readOwn has returned. An exception in
    // between leaves the list empty, not mixed.
    mLayers.clear();
    const std::vector<SEntry> entries = ReadHeader(stream);
    // Own and foreign bodies may alternate in the stream, so all are read in order before they are
    // sorted out.
    std::vector<std::vector<unsigned char>> bodies;
    bodies.reserve(entries.size());
    for (const SEntry& entry : entries)
        bodies.push_back(ReadBody(stream, entry.length));

    // The ids of the object's class and its ancestors. Classes with id 0 are left out, so a layer
    // with id 0 counts as foreign.
    std::set<qel_FourCC> own;
    for (const qel_MStreamable::CClassNode* node = &object.GetClassNode(); node != nullptr; node = node->GetParent())
        if (node->GetClassID() != 0)
            own.insert(node->GetClassID());

    // The object's own layers, rebuilt as an object of their own for its readers.
    qel_CDequeSink ownSink;
    {
        // The bodies are copied as raw bytes, so the rebuilt object needs the byte order of the
        // source; the reader below gets the same setting. The block ends the writer before the
        // sink is rewound.
        qel_CWriteStream out(ownSink, stream.SwapsBytes());
        uint16_t ownCount = 0;
        for (const SEntry& entry : entries)
            ownCount = static_cast<uint16_t>(ownCount + (own.count(entry.id) != 0 ? 1 : 0));
        out.WriteUInt16(0);
        out.WriteUInt16(ownCount);
        // Two passes, because all entries come before the first body.
        for (const SEntry& entry : entries)
            if (own.count(entry.id) != 0)
                WriteEntry(out, entry.id, entry.length);
        for (size_t i = 0; i < entries.size(); ++i)
            if (own.count(entries[i].id) != 0)
                out.WriteBytes(bodies[i].data(), entries[i].length);
    }
    ownSink.SetPosition(0);
    qel_CReadStream in(ownSink, stream.SwapsBytes());
    readOwn(in);

    // The bodies can be moved out now that the own layers have been read. The foreign layers keep
    // their order among themselves.
    for (size_t i = 0; i < entries.size(); ++i)
        if (own.count(entries[i].id) == 0)
            mLayers.push_back(SLayer{entries[i].id, std::move(bodies[i])});
}

// ownSize already includes the object's header, and the count field has a fixed width, so each
// kept layer adds just its entry and its bytes: 100 with one layer of 10 bytes gives 100 + 6 + 10
// = 116. The sum is 64-bit so that the limit can be tested without overflow.
int32_t bdl_CForeignLayers::GetStreamedSize(int32_t ownSize) const
{
    int64_t size = ownSize;
    for (const SLayer& layer : mLayers) {
        const auto length = static_cast<int32_t>(layer.bytes.size());
        size += EntrySize(length) + length;
    }
    if (size > 0x7FFFFFFF)
        throw qel_XOverflowError("bdl_CForeignLayers: the object is larger than 2 GB");
    return static_cast<int32_t>(size);
}

void bdl_CForeignLayers::Write(qel_CWriteStream& stream, const WriteOwn& writeOwn) const
{
    if (mLayers.empty()) {
        writeOwn(stream);
        return;
    }
    // The count and the entries come before the bodies, so the own object is written to memory
    // first and its header read back for merging.
    qel_CDequeSink ownSink;
    {
        qel_CWriteStream out(ownSink, stream.SwapsBytes());
        writeOwn(out);
    }
    ownSink.SetPosition(0);
    qel_CReadStream in(ownSink, stream.SwapsBytes());
    const std::vector<SEntry> entries = ReadHeader(in);
    const size_t total = entries.size() + mLayers.size();
    // ReadHeader refuses more layers than this. The test runs before the first byte goes to the
    // target stream.
    if (total > static_cast<size_t>(qel_MStreamable::kMaxLayers))
        throw qel_XFormatError("bdl_CForeignLayers: " + std::to_string(total) + " layers are more than a reader takes");
    stream.WriteUInt16(0);
    stream.WriteUInt16(static_cast<uint16_t>(total));
    // Entries and bodies must follow the same order: own layers, then foreign ones. An object read
    // as A, X, B with X foreign is written as A, B, X.
    for (const SEntry& entry : entries)
        WriteEntry(stream, entry.id, entry.length);
    for (const SLayer& layer : mLayers)
        WriteEntry(stream, layer.id, static_cast<int32_t>(layer.bytes.size()));
    // After the header, what is left in the sink is the own bodies, already in entry order, so
    // they are copied as one block.
    const std::vector<unsigned char> ownBodies = ReadBody(in, in.GetBytesLeft());
    stream.WriteBytes(ownBodies.data(), static_cast<int32_t>(ownBodies.size()));
    for (const SLayer& layer : mLayers)
        stream.WriteBytes(layer.bytes.data(), static_cast<int32_t>(layer.bytes.size()));
}

void bdl_CForeignLayers::CopyObject(qel_CReadStream& in, qel_CWriteStream& out)
{
    const std::vector<SEntry> entries = ReadHeader(in);
    out.WriteUInt16(0);
    out.WriteUInt16(static_cast<uint16_t>(entries.size()));
    for (const SEntry& entry : entries)
        WriteEntry(out, entry.id, entry.length);
    // Where a document is read (cut layers kept), an object whose layers claim more bytes
    // than the stream holds is copied as far as it goes, with the lengths it claims, and
    // the stream is marked cut: the copy's reader then keeps what the layers held, as it
    // would reading the stream itself.
    const bool keepCut = qel_StKeepCutLayers::IsOpen() && in.KnowsBytesLeft();
    // With 30 bytes left and layers claiming 10, 50 and 20, the first is copied whole, the second
    // gets the remaining 20 bytes and the copy ends there. When cut layers are not kept, ReadBody
    // runs into the underflow instead.
    for (const SEntry& entry : entries) {
        const bool cut = keepCut && entry.length > in.GetBytesLeft();
        const std::vector<unsigned char> body = ReadBody(in, cut ? in.GetBytesLeft() : entry.length);
        out.WriteBytes(body.data(), static_cast<int32_t>(body.size()));
        if (cut) {
            in.MarkCut();
            return;
        }
    }
}
