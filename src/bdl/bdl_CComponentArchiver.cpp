#include "bdl_CComponentArchiver.h"

#include "bdl_CComponent.h"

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
    return 4 + component.GetSizeWithContent(storageSpec);
}

std::unique_ptr<bdl_CComponent> bdl_CComponentArchiver::Read(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    const qel_FourCC id = stream.ReadUInt32();
    std::unique_ptr<bdl_CComponent> component = Create(id, storageSpec);
    if (!component) {
        qel_MStreamable skipped;
        skipped.Read(stream);
        // The content flag and the content follow the object; a plain object skips the
        // content's layers too.
        if (stream.ReadBool())
            skipped.Read(stream);
        return nullptr;
    }
    component->ReadWithContent(stream, storageSpec);
    return component;
}
