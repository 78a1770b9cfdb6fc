#include "vl_CEmptyPageContent.h"

#include "qel_Exceptions.h"
#include "qel_LStreamableClass.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MStreamable.h"
#include "bdl_CComponentContainer.h"
#include "vl_CDocumentContent.h"
#include "vl_UDocumentFile.h"

#include <string>

namespace {
// Appends v big-endian.
void Put16(std::vector<uint8_t>& bytes, uint16_t v)
{
    bytes.push_back(static_cast<uint8_t>(v >> 8));
    bytes.push_back(static_cast<uint8_t>(v));
}

void Put32(std::vector<uint8_t>& bytes, uint32_t v)
{
    Put16(bytes, static_cast<uint16_t>(v >> 16));
    Put16(bytes, static_cast<uint16_t>(v));
}

// Reads one layered object as it stands and appends its bytes: the header as read,
// re-encoded big-endian, then the layer bodies unchanged. The same checks as the object
// format's reader: at most 64 layers, lengths within the bytes left.
void ReadRawObject(qel_CReadStream& stream, std::vector<uint8_t>& bytes)
{
    Put16(bytes, stream.ReadUInt16());
    const uint16_t count = stream.ReadUInt16();
    if (count > qel_MStreamable::kMaxLayers)
        throw qel_XFormatError("Error reading file!");
    Put16(bytes, count);
    int64_t total = 0;
    for (uint16_t i = 0; i < count; ++i) {
        Put32(bytes, stream.ReadUInt32());
        const uint16_t shortLength = stream.ReadUInt16();
        Put16(bytes, shortLength);
        int64_t length = shortLength;
        if (shortLength == 0xFFFF) {
            const int32_t longLength = stream.ReadInt32();
            Put32(bytes, static_cast<uint32_t>(longLength));
            length = longLength;
        }
        stream.CheckCount(length, 1, "layer length");
        total += length;
    }
    stream.CheckCount(total, 1, "object layers");
    const size_t start = bytes.size();
    bytes.resize(start + static_cast<size_t>(total));
    stream.ReadBytes(bytes.data() + start, static_cast<int32_t>(total));
}
} // namespace

struct vl_CEmptyPageContent::SImpl {
    // The page's own owner id, under which the icons of its content root are kept.
    SImpl() : ownerID(bdl_CComponentContainer::AllocateOwnerID()), root(ownerID) { root.Init(); }
    ~SImpl() { vl_MDocumentIconStore::Get().RemoveIcons(ownerID); }
    SImpl(const SImpl&) = delete;
    SImpl& operator=(const SImpl&) = delete;

    struct SRecord {
        uint32_t id = 0;
        std::vector<uint8_t> bytes;
    };
    uint32_t ownerID;
    vl_CProgramContentRoot root;
    // The file's own content root, kept with placeholders; empty otherwise.
    std::vector<uint8_t> rawRoot;
    std::vector<SRecord> components;
    std::vector<std::vector<uint8_t>> frames;
    uint16_t frameMode = 0;
};

vl_CEmptyPageContent::vl_CEmptyPageContent() : mImpl(std::make_unique<SImpl>()) {}

vl_CEmptyPageContent::~vl_CEmptyPageContent() = default;

void vl_CEmptyPageContent::WriteContent(qel_CWriteStream& stream) const
{
    if (!mImpl->components.empty() && !mImpl->rawRoot.empty())
        stream.WriteBytes(mImpl->rawRoot.data(), static_cast<int32_t>(mImpl->rawRoot.size()));
    else
        mImpl->root.Write(stream);
    stream.WriteUInt32(mNextID);
    stream.WriteInt32(static_cast<int32_t>(mImpl->components.size()));
    for (const SImpl::SRecord& record : mImpl->components) {
        stream.WriteUInt32(record.id);
        stream.WriteBytes(record.bytes.data(), static_cast<int32_t>(record.bytes.size()));
    }
}

void vl_CEmptyPageContent::ReadContent(qel_CReadStream& stream)
{
    // Layer bodies in the legacy byte order cannot be written back as they were read.
    const bool keep = mKeepUnknown && stream.SwapsBytes();
    if (keep) {
        std::vector<uint8_t> root;
        ReadRawObject(stream, root);
        // Read the kept bytes once more as a content root, for the unit numbering and the
        // checks of the object format.
        qel_CMemorySink rootSink(root.data(), static_cast<int32_t>(root.size()), static_cast<int32_t>(root.size()));
        qel_CReadStream rootStream(rootSink, true);
        mImpl->root.Read(rootStream);
        mImpl->rawRoot = std::move(root);
    } else {
        mImpl->root.Read(stream);
    }

    mNextID = stream.ReadUInt32();
    const int32_t count = stream.ReadInt32();
    // Each record takes at least its id and class id.
    stream.CheckCount(count, 8, "component count");
    try {
        for (int32_t i = 0; i < count; ++i) {
            SImpl::SRecord record;
            record.id = stream.ReadUInt32();
            const uint32_t classID = stream.ReadUInt32();
            if (!keep) {
                // No class of this build reads components: the object is passed over and
                // yields nothing, as for any class the archiver does not hold.
                qel_MStreamable().Read(stream);
                continue;
            }
            Put32(record.bytes, classID);
            ReadRawObject(stream, record.bytes);
            const uint8_t hasContent = stream.ReadUInt8();
            record.bytes.push_back(hasContent);
            if (hasContent != 0)
                ReadRawObject(stream, record.bytes);
            if (record.id == 0 || record.id > mNextID)
                record.id = ++mNextID;
            mImpl->components.push_back(std::move(record));
        }
    } catch (const qel_XIOError&) {
        // A component that cannot be read ends the components; the user learns how many
        // were restored.
        throw qel_XErrorReport(vl_UDocumentFile::MakePartialReadText(CountComponents(), count));
    }
    if (CountComponents() < count)
        throw qel_XErrorReport(vl_UDocumentFile::MakePartialReadText(CountComponents(), count));
}

void vl_CEmptyPageContent::WriteFrames(qel_CWriteStream& stream) const
{
    int64_t size = 4 + 2;
    for (const std::vector<uint8_t>& frame : mImpl->frames)
        size += static_cast<int64_t>(frame.size());
    if (size > 0x7FFFFFF0)
        throw qel_XOverflowError("the frames of the document exceed 2 GB");
    // The frames object 'SFms' with one layer.
    stream.WriteUInt16(0);
    stream.WriteUInt16(1);
    stream.WriteUInt32(qel_FourChar("SFms"));
    if (size > 0xFFFE) {
        stream.WriteUInt16(0xFFFF);
        stream.WriteInt32(static_cast<int32_t>(size));
    } else {
        stream.WriteUInt16(static_cast<uint16_t>(size));
    }
    stream.WriteInt32(static_cast<int32_t>(mImpl->frames.size()));
    for (const std::vector<uint8_t>& frame : mImpl->frames)
        stream.WriteBytes(frame.data(), static_cast<int32_t>(frame.size()));
    stream.WriteUInt16(mImpl->frameMode);
}

namespace {
// The frames object: its layer reads the frame records into the content.
class CFramesReader : public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SFms");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<CFramesReader, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    CFramesReader(bool keep, std::vector<std::vector<uint8_t>>& frames, uint16_t& mode)
        : mKeep(keep), mFrames(frames), mMode(mode)
    {
    }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& stream)
    {
        mMode = 0;
        const int32_t count = stream.ReadInt32();
        stream.CheckCount(count, 4, "frame count");
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t classID = stream.ReadUInt32();
            if (!mKeep) {
                qel_MStreamable().Read(stream);
                continue;
            }
            std::vector<uint8_t> bytes;
            Put32(bytes, classID);
            ReadRawObject(stream, bytes);
            mFrames.push_back(std::move(bytes));
        }
        if (static_cast<int32_t>(mFrames.size()) < count)
            throw qel_XFormatError("bdl_CStreamableFrames::PrivReadFrom error!");
        mMode = stream.ReadUInt16();
    }

private:
    bool mKeep;
    std::vector<std::vector<uint8_t>>& mFrames;
    uint16_t& mMode;
};
} // namespace

void vl_CEmptyPageContent::ReadFrames(qel_CReadStream& stream)
{
    CFramesReader reader(mKeepUnknown && stream.SwapsBytes(), mImpl->frames, mImpl->frameMode);
    reader.Read(stream);
}

int32_t vl_CEmptyPageContent::CountComponents() const
{
    return static_cast<int32_t>(mImpl->components.size());
}

int32_t vl_CEmptyPageContent::CountFrames() const
{
    return static_cast<int32_t>(mImpl->frames.size());
}

void vl_CEmptyPageContent::Clear()
{
    mImpl = std::make_unique<SImpl>();
    mNextID = 0;
}

bool vl_CEmptyPageContent::CreateComponent(qel_FourCC /*classID*/, double /*h*/, double /*v*/)
{
    return false;
}

std::vector<uint32_t> vl_CEmptyPageContent::GetComponentIDs() const
{
    std::vector<uint32_t> ids;
    for (const SImpl::SRecord& record : mImpl->components)
        ids.push_back(record.id);
    return ids;
}
