#include "qel_CStringVector.h"

#include "qel_Exceptions.h"

#include <cstdint>

int32_t qel_CStringVector::GetLayerSize() const
{
    int64_t size = 4;
    for (const qel_CString& s : *this) {
        size += s.GetStreamedSize();
        if (size > INT32_MAX)
            throw qel_XOverflowError("qel_CStringVector: the strings exceed the largest layer");
    }
    return static_cast<int32_t>(size);
}

void qel_CStringVector::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(static_cast<int32_t>(size()));
    for (const qel_CString& s : *this)
        s.WriteToStream(stream);
}

void qel_CStringVector::ReadLayer(qel_CReadStream& stream)
{
    clear();
    const int32_t count = stream.ReadInt32();
    // Every stored string takes at least its length byte.
    stream.CheckCount(count, 1, "qel_CStringVector: strings");
    for (int32_t i = 0; i < count; ++i) {
        qel_CString s;
        s.ReadFromStream(stream);
        push_back(std::move(s));
    }
}
