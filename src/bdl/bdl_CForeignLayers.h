// bdl_CForeignLayers: the layers of a stored object that belong to classes this program
// does not have, kept as bytes so that the object writes them back unchanged.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <functional>
#include <vector>

class qel_CReadStream;
class qel_CWriteStream;
class qel_MStreamable;

// A placeholder for an object of an unknown class reads the stored object through Read:
// the layers of its own class chain go to its layer readers as usual, every other layer is
// kept here byte for byte (in stored order). Write and GetStreamedSize then give the
// object's own layers followed by the kept ones, so a placeholder that nobody changed
// writes exactly the layers it read, and the size always equals what Write writes.
//
// The kept bytes are in the byte order of the stream they came from; documents use one
// order throughout. Main thread only.
class bdl_CForeignLayers {
public:
    using ReadOwn = std::function<void(qel_CReadStream&)>;
    using WriteOwn = std::function<void(qel_CWriteStream&)>;

    // Reads one layered object. Refuses what the object format refuses: more than 64
    // layers (qel_XFormatError "Error reading file!"), a class id listed twice
    // (qel_XFormatError "qel_MStreamable: format error"), a negative length; a stream cut
    // short throws qel_XUnderflowError. readOwn reads the object's own layers from a copy
    // of the stored object (qel_MStreamable::Read of the object).
    void Read(qel_CReadStream& stream, const qel_MStreamable& object, const ReadOwn& readOwn);
    // ownSize: the object's own streamed size (qel_MStreamable::GetStreamedSize).
    int32_t GetStreamedSize(int32_t ownSize) const;
    // writeOwn writes the object's own layered object (qel_MStreamable::Write).
    void Write(qel_CWriteStream& stream, const WriteOwn& writeOwn) const;

    // Copies one layered object from `in` to `out`, every layer unchanged and the header
    // written afresh; refuses what Read refuses. While cut layers are kept
    // (qel_StKeepCutLayers), a layer that ends past the stream's end is copied as far as it
    // goes, with its claimed length, and `in` is marked cut.
    static void CopyObject(qel_CReadStream& in, qel_CWriteStream& out);

    bool IsEmpty() const { return mLayers.empty(); }
    size_t CountLayers() const { return mLayers.size(); }
    qel_FourCC GetLayerID(size_t index) const { return mLayers[index].id; }

private:
    struct SLayer {
        qel_FourCC id = 0;
        std::vector<unsigned char> bytes;
    };
    std::vector<SLayer> mLayers;
};
