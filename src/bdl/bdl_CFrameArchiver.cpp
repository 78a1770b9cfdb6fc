/*
 * Looks up code by frame class id in two separate tables: the archiver's function pointers, which
 * make empty frames to be filled from a stream, and the creators in Registry(), which make frames
 * for existing components. Writing puts the id before the frame's layered object; reading takes
 * the id, makes a frame by it and lets that frame read the object. Ids entered with a placeholder
 * go through an in-memory copy, since their object may be read twice.
 */
#include "bdl_CFrameArchiver.h"

#include "bdl_CForeignLayers.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

namespace {

std::map<qel_FourCC, std::unique_ptr<bdl_CFrameCreator>>& Registry()
{
    static std::map<qel_FourCC, std::unique_ptr<bdl_CFrameCreator>> registry;
    return registry;
}

}  // namespace

bdl_CFrameArchiver& bdl_CFrameArchiver::Get()
{
    static bdl_CFrameArchiver archiver;
    return archiver;
}

void bdl_CFrameArchiver::Register(qel_FourCC id, Creator creator)
{
    if (creator != nullptr)
        mCreators.emplace(id, creator);
}

void bdl_CFrameArchiver::RegisterMayDecline(qel_FourCC id, Creator creator, Creator placeholder)
{
    // The single test up front keeps the two maps in step: an id in mPlaceholders has its creator
    // in mCreators too, which the at() calls in ReadMayDecline rely on.
    if (creator == nullptr || placeholder == nullptr || IsRegistered(id))
        return;
    mCreators.emplace(id, creator);
    mPlaceholders.emplace(id, placeholder);
}

std::unique_ptr<bdl_CComponentFrame> bdl_CFrameArchiver::Create(qel_FourCC id, qel_CHostWindow* window) const
{
    auto it = mCreators.find(id);
    if (it == mCreators.end())
        it = mCreators.find(kFallbackID);
    return it == mCreators.end() ? nullptr : it->second(window);
}

void bdl_CFrameArchiver::Write(qel_CWriteStream& stream, const bdl_CComponentFrame& frame) const
{
    const qel_FourCC id = frame.GetArchiveID();
    stream.WriteUInt32(IsRegistered(id) ? id : kFallbackID);
    frame.Write(stream);
}

int32_t bdl_CFrameArchiver::GetSize(const bdl_CComponentFrame& frame) const { return 4 + frame.GetStreamedSize(); }

std::unique_ptr<bdl_CComponentFrame> bdl_CFrameArchiver::Read(qel_CReadStream& stream, qel_CHostWindow* window) const
{
    const qel_FourCC id = stream.ReadUInt32();
    if (mPlaceholders.count(id) != 0)
        return ReadMayDecline(id, stream, window);
    std::unique_ptr<bdl_CComponentFrame> frame = Create(id, window);
    if (!frame) {
        // The object is read even without a frame, so that the stream stands at whatever follows
        // it.
        qel_MStreamable skipped;
        skipped.Read(stream);
        return nullptr;
    }
    frame->Read(stream);
    return frame;
}

std::unique_ptr<bdl_CComponentFrame> bdl_CFrameArchiver::ReadMayDecline(qel_FourCC id, qel_CReadStream& stream,
                                                                         qel_CHostWindow* window) const
{
    // Copied first, as a declined frame is read a second time, by the placeholder.
    qel_CDequeSink copy;
    {
        // The copy keeps the source's byte order, because the layers are copied as raw bytes; a
        // reader with another setting would misread their numbers.
        qel_CWriteStream out(copy, stream.SwapsBytes());
        bdl_CForeignLayers::CopyObject(stream, out);
    }
    std::unique_ptr<bdl_CComponentFrame> frame = mCreators.at(id)(window);
    copy.SetPosition(0);
    {
        qel_CReadStream in(copy, stream.SwapsBytes());
        frame->Read(in);
    }
    if (!frame->DeclinesStoredRecord())
        return frame;
    // Replaces and deletes the declining frame. The stream already stands past the object, so only
    // the copy is rewound.
    frame = mPlaceholders.at(id)(window);
    copy.SetPosition(0);
    qel_CReadStream in(copy, stream.SwapsBytes());
    frame->Read(in);
    return frame;
}

void RegisterFrameCreator(qel_FourCC id, std::unique_ptr<bdl_CFrameCreator> creator)
{
    // Assignment replaces an earlier entry, unlike emplace in Register, so a pointer got from
    // GetFrameCreator for this id is no longer valid afterwards.
    if (creator)
        Registry()[id] = std::move(creator);
}

const bdl_CFrameCreator* GetFrameCreator(qel_FourCC frameClassId)
{
    const auto it = Registry().find(frameClassId);
    return it == Registry().end() ? nullptr : it->second.get();
}

std::unique_ptr<bdl_CComponentFrame> CreateFrameFor(bdl_CComponent* component, qel_CHostWindow* window,
                                                    const qel_CRect& bounds)
{
    if (component == nullptr)
        return nullptr;
    const bdl_CFrameCreator* creator = GetFrameCreator(component->GetFrameClassID());
    return creator == nullptr ? nullptr : creator->CreateFrame(component, window, bounds);
}

qel_CPoint GetDefaultFrameSize(qel_FourCC frameClassId)
{
    const bdl_CFrameCreator* creator = GetFrameCreator(frameClassId);
    return creator == nullptr ? qel_CPoint(300.0, 245.0) : creator->GetDefaultSize();
}
