/*
 * Turns components into stream records and back, using two tables of creator functions keyed by
 * class id. Write puts a class id ahead of the component's own bytes, and Read uses that id to
 * choose the creator. Most ids are read straight from the stream, while an id that also has a
 * placeholder creator goes through a copy in memory that can be read twice. Registration has to
 * come before reading, because an id without a creator falls to the fallback or is skipped.
 */
#include "bdl_CComponentArchiver.h"

#include "bdl_CComponent.h"
#include "bdl_CForeignLayers.h"

#include "qel_CDequeSink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MStreamable.h"

bdl_CComponentArchiver& bdl_CComponentArchiver::Get()
{
    static bdl_CComponentArchiver archiver;
    return archiver;
}

void bdl_CComponentArchiver::Register(qel_FourCC id, Creator creator)
{
    if (creator != nullptr)
        mCreators.emplace(id, creator);
}

void bdl_CComponentArchiver::RegisterMayDecline(qel_FourCC id, Creator creator, Creator placeholder)
{
    // Refusing a taken id keeps the tables in step: an id in mPlaceholders is also in mCreators,
    // so both at() lookups in ReadMayDecline succeed.
    if (creator == nullptr || placeholder == nullptr || IsRegistered(id))
        return;
    mCreators.emplace(id, creator);
    mPlaceholders.emplace(id, placeholder);
}

std::unique_ptr<bdl_CComponent> bdl_CComponentArchiver::Create(qel_FourCC id, const bdl_CStorageSpec& storageSpec) const
{
    auto it = mCreators.find(id);
    if (it == mCreators.end())
        it = mCreators.find(kFallbackID);
    return it == mCreators.end() ? nullptr : it->second(storageSpec);
}

void bdl_CComponentArchiver::Write(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec,
                                   const bdl_CComponent& component) const
{
    const qel_FourCC id = component.GetArchiveID();
    stream.WriteUInt32(IsRegistered(id) ? id : kFallbackID);
    component.WriteWithContent(stream, storageSpec);
}

int32_t bdl_CComponentArchiver::GetSize(const bdl_CStorageSpec& storageSpec, const bdl_CComponent& component) const
{
    // The id takes 4 bytes whether it is the class's own or the fallback. A bare object header (4)
    // and a false content flag (1) give 4 + 5 = 9.
    return 4 + component.GetSizeWithContent(storageSpec);
}

std::unique_ptr<bdl_CComponent> bdl_CComponentArchiver::Read(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    const qel_FourCC id = stream.ReadUInt32();
    if (mPlaceholders.count(id) != 0)
        return ReadMayDecline(id, stream, storageSpec);
    std::unique_ptr<bdl_CComponent> component = Create(id, storageSpec);
    if (!component) {
        qel_MStreamable skipped;
        skipped.Read(stream);
        // The content flag and the content follow the object; a plain object skips the
        // content's layers too.
        if (stream.ReadBool())
            skipped.Read(stream);
        // The stream now stands just past this record, so the caller can go on with the next one.
        return nullptr;
    }
    component->ReadWithContent(stream, storageSpec);
    return component;
}

std::unique_ptr<bdl_CComponent> bdl_CComponentArchiver::ReadMayDecline(qel_FourCC id, qel_CReadStream& stream,
                                                                        const bdl_CStorageSpec& storageSpec) const
{
    // The record is copied first: not every sink can go back, and a declined record is
    // read a second time, by the placeholder.
    qel_CDequeSink copy;
    {
        // The copy keeps the source's byte order, so its readers below take the same SwapsBytes
        // value.
        qel_CWriteStream out(copy, stream.SwapsBytes());
        bdl_CForeignLayers::CopyObject(stream, out);
        const bool hasContent = stream.ReadBool();
        out.WriteBool(hasContent);
        if (hasContent)
            bdl_CForeignLayers::CopyObject(stream, out);
    }
    std::unique_ptr<bdl_CComponent> component = mCreators.at(id)(storageSpec);
    copy.SetPosition(0);
    {
        qel_CReadStream in(copy, stream.SwapsBytes());
        // Bytes the component leaves unread stay in the copy; the source stream is already past
        // the record.
        component->ReadWithContent(in, storageSpec);
    }
    if (!component->DeclinesStoredRecord())
        return component;
    component = mPlaceholders.at(id)(storageSpec);
    copy.SetPosition(0);
    qel_CReadStream in(copy, stream.SwapsBytes());
    component->ReadWithContent(in, storageSpec);
    return component;
}
