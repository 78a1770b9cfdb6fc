// qel_LArchiver: writes and reads objects whose concrete class the reader learns from the
// stream, by four-character class id.
#pragma once

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_MStreamable.h"

#include <memory>
#include <unordered_map>

// Base of the objects an archiver handles: a streamable object that names the class id
// under which archivers know it.
template <class Base>
class qel_LArchivable : public qel_MStreamable {
public:
    virtual qel_FourCC GetArchiveID() const = 0;
};

// One archiver per polymorphic base class (and context type): a map from class id to a
// creator of a new Base, which the caller owns. Creators receive the context given to
// ReadObject or CreateObject (the document being read, for instance). The id kFallbackID,
// when registered, creates the object for every id that is not. Classes register in
// their library's registration routine at start-up, on the main thread; the map is only
// read afterwards.
template <class Base, class Context>
class qel_LArchiverEx {
public:
    using Creator = std::unique_ptr<Base> (*)(Context context);
    static constexpr qel_FourCC kFallbackID = 0xFFFFFFFF;

    // Created on first use, destroyed at exit.
    static qel_LArchiverEx& Instance()
    {
        static qel_LArchiverEx archiver;
        return archiver;
    }

    virtual ~qel_LArchiverEx() = default;

    // The first registration of an id wins; later ones are ignored.
    void Register(qel_FourCC id, Creator creator)
    {
        if (creator != nullptr)
            mCreators.emplace(id, creator);
    }
    bool IsRegistered(qel_FourCC id) const { return mCreators.count(id) != 0; }

    // A new object of the id's class, else of the fallback class, else null.
    std::unique_ptr<Base> CreateObject(qel_FourCC id, Context context = Context{}) const
    {
        auto it = mCreators.find(id);
        if (it == mCreators.end())
            it = mCreators.find(kFallbackID);
        return it == mCreators.end() ? nullptr : it->second(context);
    }

    // Writes the object's archive id as uint32, then the object (qel_MStreamable::Write).
    // An object whose id is not registered could not be read back, and leaving it out
    // would break the count a caller wrote before it, so it throws qel_XFormatError.
    void WriteObject(qel_CWriteStream& stream, const Base& object) const
    {
        const qel_FourCC id = RegisteredID(object);
        stream.WriteUInt32(id);
        object.Write(stream);
    }

    // Reads a class id and the object that follows. An id without a creator (and no
    // fallback) gives null, the stored object skipped by its layer lengths so that the
    // stream stays in step. Errors of the object format pass through.
    std::unique_ptr<Base> ReadObject(qel_CReadStream& stream, Context context = Context{}) const
    {
        const qel_FourCC id = stream.ReadUInt32();
        std::unique_ptr<Base> object = CreateObject(id, context);
        if (object) {
            object->Read(stream);
        } else {
            qel_MStreamable skipped;
            skipped.Read(stream);
        }
        return object;
    }

    // 4 plus the object's streamed size; throws like WriteObject for an unregistered id.
    int32_t GetObjectSize(const Base& object) const
    {
        RegisteredID(object);
        return object.GetStreamedSize() + 4;
    }

private:
    qel_LArchiverEx() = default;

    qel_FourCC RegisteredID(const Base& object) const
    {
        const qel_FourCC id = object.GetArchiveID();
        if (!IsRegistered(id))
            throw qel_XFormatError("qel_LArchiver: class '" + qel_FourCharText(id) + "' is not registered");
        return id;
    }

    std::unordered_map<qel_FourCC, Creator> mCreators;
};

// The archiver of a base class whose creators need no context (they receive null).
template <class Base>
using qel_LArchiver = qel_LArchiverEx<Base, const void*>;
