#include "vl_UDocumentFile.h"

#include "qel_SDocumentType.h"

#include "qel_CBufferedSink.h"
#include "qel_CDequeSink.h"
#include "qel_CSink.h"
#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_StKeepCutLayers.h"
#include "qel_UParamTokens.h"
#include "qel_UTextEncoding.h"
#include "vl_CAppInfo.h"
#include "vl_CUnitRegistry.h"
#include "vl_CUnitRegistryIOHelper.h"
#include "vl_MDocumentContent.h"

#include <algorithm>
#include <set>
#include <span>
#include <vector>

namespace {
constexpr int32_t kBufferSize = 64 * 1024;

// The document stream of a file in the legacy byte order: its own items are big-endian,
// but every stream made for a layer body asks it for its byte order and is told the
// opposite, so that the layer bodies, nested ones too, read little-endian.
class CDocumentReadStream : public qel_CReadStream {
public:
    CDocumentReadStream(qel_CSink& sink, bool legacy) : qel_CReadStream(sink, true), mLegacy(legacy) {}
    bool SwapsBytes() const override { return mLegacy ? !mSwap : mSwap; }

private:
    bool mLegacy;
};

// Puts the text-source platform back when the read ends.
class StSourcePlatform {
public:
    explicit StSourcePlatform(qel_FourCC code) { qel_UTextEncoding::SetSourcePlatform(mPrevious, code); }
    ~StSourcePlatform() { qel_UTextEncoding::RestoreSourcePlatform(mPrevious); }
    StSourcePlatform(const StSourcePlatform&) = delete;
    StSourcePlatform& operator=(const StSourcePlatform&) = delete;

private:
    qel_FourCC mPrevious = 0;
};

[[noreturn]] void ThrowReport(int32_t textId)
{
    throw qel_XErrorReport(vl_UDocumentFile::GetMessageText(textId));
}

uint32_t Swap32(uint32_t v)
{
    return __builtin_bswap32(v);
}

uint16_t Swap16(uint16_t v)
{
    return __builtin_bswap16(v);
}
} // namespace

std::string vl_UDocumentFile::GetMessageText(int32_t textId)
{
    qel_CString text = qel_CTextResource(textId).GetText();
    if (text.empty())
        text = "An unknown error occurred!\nError Code: <1>";
    return text;
}

std::string vl_UDocumentFile::MakePartialReadText(int32_t held, int32_t count)
{
    qel_CString text = qel_CTextResource(kPartialReadText).GetText();
    if (text.empty())
        text = "Part of the specified file could not be read.\n<1> of <2> objects were at least partially restored.";
    ReplaceParamToken(text, 1, held);
    ReplaceParamToken(text, 2, count);
    return text;
}

namespace {

// The content and the frames, each unit written as the helper numbers it.
void WriteContentAndFrames(qel_CWriteStream& stream, vl_CUnitRegistry registry, vl_CUnitRegistryIOHelper& numbering,
                           const vl_MDocumentContent& content)
{
    vl_CUnitRegistry::StIOHelper scope(registry, &numbering);
    content.WriteContent(stream);
    content.WriteFrames(stream);
}

// Numbers the units 1, 2, ... in the order given, skipping 0.
void NumberUnits(vl_CUnitRegistryIOHelper& numbering, const std::vector<uint16_t>& ids)
{
    uint16_t number = 0;
    for (const uint16_t id : ids) {
        if (id != 0)
            numbering.AddMapping(id, ++number);
    }
}

// The content and frames at the stream. The units the document refers to get the numbers
// 1, 2, ... in creation order, with the units they are built from (each after those it
// refers to); every unit written after the table refers to its number. A unit in use
// elsewhere (by another open document, or by a step undone and kept for its redo) is no unit
// of this document, and what the document refers to is learnt only by writing it: so it is
// written once into memory with every unit in use numbered, noting the units met. When
// those, with their parts, are every unit in use (as when one document is open and no undone
// step keeps a unit), the numbering was the document's own and the bytes are the file's;
// otherwise the document is written again with its own numbering. Without units in use it
// is written once, straight to the stream.
void WriteNumberingUnits(qel_CWriteStream& stream, const vl_MDocumentContent& content)
{
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    std::vector<uint16_t> used;
    registry.CollectUsedUnits(used);
    if (std::none_of(used.begin(), used.end(), [](uint16_t id) { return id != 0; })) {
        vl_CUnitRegistryIOHelper none(registry);
        WriteContentAndFrames(stream, registry, none, content);
        return;
    }
    std::vector<uint16_t> ids;
    {
        qel_CDequeSink memory;
        vl_CUnitRegistryIOHelper all(registry);
        NumberUnits(all, used);
        all.StartRecording();
        qel_CWriteStream first(memory, stream.SwapsBytes());
        WriteContentAndFrames(first, registry, all, content);
        const std::set<uint16_t>& recorded = all.GetRecorded();
        registry.CollectUnitsWithParts(std::vector<uint16_t>(recorded.begin(), recorded.end()), ids);
        if (ids == used) {
            const std::span<const unsigned char> bytes = memory.GetBytes();
            stream.GetSink().Write(bytes.data(), static_cast<int32_t>(bytes.size()));
            return;
        }
    }
    vl_CUnitRegistryIOHelper own(registry);
    NumberUnits(own, ids);
    WriteContentAndFrames(stream, registry, own, content);
}

} // namespace

void vl_UDocumentFile::WriteDocumentFile(qel_CSink& sink, const vl_MDocumentContent& content, const SBounds* bounds)
{
    qel_CBufferedWriteSink buffer(sink, kBufferSize);
    qel_CWriteStream stream(buffer, true);
    const vl_CAppInfo& info = GetAppInfo();
    qel_CDocFileHeader(info.GetCreator(), info.GetDocumentType(), 0, info.GetVersion()).Write(stream);
    WriteNumberingUnits(stream, content);
    if (bounds != nullptr && !bounds->IsEmpty()) {
        stream.WriteInt32(bounds->left);
        stream.WriteInt32(bounds->top);
        stream.WriteInt32(bounds->right);
        stream.WriteInt32(bounds->bottom);
    }
    // The destructor would drop an error of the last block: flush here so it is seen.
    buffer.Flush();
}

void vl_UDocumentFile::RegisterDocumentTypes()
{
    static const bool registered = (RegisterStandardDocumentTypes(GetRegisteredDocumentTypes()), true);
    static_cast<void>(registered);
}

vl_UDocumentFile::SReadInfo vl_UDocumentFile::ReadDocumentFile(qel_CSink& sink, vl_MDocumentContent& content)
{
    RegisterDocumentTypes();
    SReadInfo info;
    qel_CBufferedReadSink buffer(sink, kBufferSize);
    qel_CReadStream headerStream(buffer, true);

    // The header: a file too short to hold one, or one whose own framing is broken, is no
    // document of any kind.
    try {
        info.header.Read(headerStream);
    } catch (const qel_XIOError&) {
        ThrowReport(kNotValidDocumentText);
    }
    const qel_SDocumentType* row = FindDocumentType(
        GetRegisteredDocumentTypes(),
        qel_SDocumentType(info.header.GetCreator(), info.header.GetType(), info.header.GetVersion()));
    if (row == nullptr)
        ThrowReport(kNotValidDocumentText);

    // An old writer stored its layer bodies little-endian; its version 1.0... then reads
    // as 256.0.0...
    qel_CVersion version = info.header.GetVersion();
    if (version.GetMajor() == 256 && version.GetMinor() == 0 && version.GetRevision() == 0) {
        version = qel_CVersion(Swap16(version.GetMajor()), Swap16(version.GetMinor()), Swap16(version.GetRevision()),
                               Swap16(version.GetDevelopmentRelease()), Swap16(version.GetStage()),
                               Swap16(version.GetStageNumber()), Swap32(version.GetTag()));
        info.header.SetVersion(version);
        info.legacyByteOrder = true;
    }
    if (!row->IsVersionAtMost(version))
        ThrowReport(kTooOldText);

    // Untagged text converts from the writer's character set: the header says which, and
    // early Windows writers said nothing.
    qel_FourCC platform = info.header.GetPlatformCode();
    if (platform == 0 && version.IsEarlierThan(qel_CVersion(1, 1, 0, 0, 0, 0)))
        platform = qel_FourChar("MWin");
    StSourcePlatform sourcePlatform(platform);

    CDocumentReadStream stream(buffer, info.legacyByteOrder);
    // A file cut inside an object keeps what the object read, and the read is partial.
    const qel_StKeepCutLayers keepCut;
    vl_CUnitRegistry registry = vl_CUnitRegistry::Instance();
    vl_CUnitRegistryIOHelper numbering(registry);
    vl_CUnitRegistry::StIOHelper scope(registry, &numbering);

    content.ReadContent(stream);
    const int32_t held = content.CountComponents();
    // A frame that cannot be read, or frames cut off, leave components without frames:
    // the user learns how many objects came back with their frames.
    try {
        content.ReadFrames(stream);
    } catch (const qel_XIOError&) {
        throw qel_XErrorReport(MakePartialReadText(content.CountFrames(), held));
    }
    if (content.CountFrames() < held)
        throw qel_XErrorReport(MakePartialReadText(content.CountFrames(), held));

    // The bounds close the file; a file that ends before them has none.
    const int32_t left = stream.GetBytesLeft();
    try {
        SBounds bounds;
        if (left == 8) {
            bounds.left = stream.ReadInt16();
            bounds.top = stream.ReadInt16();
            bounds.right = stream.ReadInt16();
            bounds.bottom = stream.ReadInt16();
        } else if (left >= 16) {
            bounds.left = stream.ReadInt32();
            bounds.top = stream.ReadInt32();
            bounds.right = stream.ReadInt32();
            bounds.bottom = stream.ReadInt32();
        } else {
            return info;
        }
        info.bounds = bounds;
    } catch (const qel_XIOError&) {
        // Bounds that cannot be read are left out.
    }
    return info;
}
