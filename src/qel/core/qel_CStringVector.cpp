#include "qel_CStringVector.h"

#include "qel_Exceptions.h"

#include <cstdint>
#include <string>

int32_t qel_CStringVector::GetStringsSize(const std::vector<qel_CString>& strings, std::string_view owner)
{
    int64_t size = 4;
    for (const qel_CString& s : strings) {
        size += s.GetStreamedSize();
        if (size > INT32_MAX)
            throw qel_XOverflowError(std::string(owner) + ": the strings exceed the largest layer");
    }
    return static_cast<int32_t>(size);
}

void qel_CStringVector::WriteStrings(qel_CWriteStream& stream, const std::vector<qel_CString>& strings)
{
    stream.WriteInt32(static_cast<int32_t>(strings.size()));
    for (const qel_CString& s : strings)
        s.WriteToStream(stream);
}

void qel_CStringVector::ReadStrings(qel_CReadStream& stream, std::vector<qel_CString>& strings,
                                    std::string_view owner)
{
    strings.clear();
    const int32_t count = stream.ReadInt32();
    // Every stored string takes at least its length byte.
    stream.CheckCount(count, 1, std::string(owner) + ": strings");
    for (int32_t i = 0; i < count; ++i) {
        qel_CString s;
        s.ReadFromStream(stream);
        strings.push_back(std::move(s));
    }
}

int32_t qel_CStringVector::GetLayerSize() const
{
    return GetStringsSize(*this, "qel_CStringVector");
}

void qel_CStringVector::WriteLayer(qel_CWriteStream& stream) const
{
    WriteStrings(stream, *this);
}

void qel_CStringVector::ReadLayer(qel_CReadStream& stream)
{
    ReadStrings(stream, *this, "qel_CStringVector");
}
