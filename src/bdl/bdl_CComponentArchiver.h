// bdl_CComponentArchiver: the registry of component classes by four-character class id,
// which writes and reads a component together with its content.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <map>
#include <memory>

class bdl_CComponent;
class qel_CReadStream;
class bdl_CStorageSpec;
class qel_CWriteStream;

// One process-wide instance, made on first use. A creator constructs its component with
// the storageSpec's container as owner, initialises it (the content exists afterwards) and
// returns it. Registration happens at start-up (bdl_RegisterContainerClasses and the
// engine's routine); the map is only read afterwards. Main thread only.
class bdl_CComponentArchiver {
public:
    using Creator = std::unique_ptr<bdl_CComponent> (*)(const bdl_CStorageSpec& storageSpec);
    static constexpr qel_FourCC kFallbackID = 0xFFFFFFFF;

    static bdl_CComponentArchiver& Get();

    // The first creator entered for an id wins; later ones (and null) are ignored.
    void Register(qel_FourCC id, Creator creator);
    bool IsRegistered(qel_FourCC id) const { return mCreators.count(id) != 0; }
    // As Register, for a class whose components may decline a stored record
    // (bdl_CComponent::DeclinesStoredRecord). Its records are read from a copy, so that a
    // declined one is read again by a component of the placeholder creator, which keeps
    // the record's bytes and writes them back under the same class id. Both creators are
    // entered only when the id has none yet.
    void RegisterMayDecline(qel_FourCC id, Creator creator, Creator placeholder);
    // A new component of the id's class, else of the fallback class, else null.
    std::unique_ptr<bdl_CComponent> Create(qel_FourCC id, const bdl_CStorageSpec& storageSpec) const;

    // The record: uint32 class id, then the component with its content. A component whose
    // class is not registered is written under the fallback id, so that every component a
    // caller counted is in the stream and a reader takes it as a placeholder.
    void Write(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec, const bdl_CComponent& component) const;
    // Exactly what Write writes.
    int32_t GetSize(const bdl_CStorageSpec& storageSpec, const bdl_CComponent& component) const;
    // A component of the stored class (a placeholder for an unknown one); null, with the
    // stored object skipped, when not even the fallback is registered. Errors of the
    // stream and the object format pass on.
    std::unique_ptr<bdl_CComponent> Read(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec) const;

private:
    bdl_CComponentArchiver() = default;
    std::unique_ptr<bdl_CComponent> ReadMayDecline(qel_FourCC id, qel_CReadStream& stream,
                                                   const bdl_CStorageSpec& storageSpec) const;
    std::map<qel_FourCC, Creator> mPlaceholders;
    std::map<qel_FourCC, Creator> mCreators;
};
