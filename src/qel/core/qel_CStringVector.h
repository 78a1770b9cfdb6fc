// qel_CStringVector: a streamable vector of strings.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"

#include <string_view>
#include <vector>

// A standard vector of strings that streams as its 'StVc' layer: the count (int32), then
// each string in order in the string encoding. A value type. Main thread.
class qel_CStringVector : public std::vector<qel_CString>, public qel_MStreamable {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StVc");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<qel_CStringVector, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using std::vector<qel_CString>::vector;
    qel_CStringVector() = default;

    // 4 plus the streamed sizes of the strings. Throws qel_XOverflowError when that exceeds
    // an int32.
    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Empties the vector, then appends each stored string. Throws qel_XFormatError, before
    // reading any string, for a negative count or more strings than the layer holds bytes
    // for; a layer cut short keeps the strings read before the cut.
    void ReadLayer(qel_CReadStream& stream);

    // The body that every layer of a string list shares (the count, then the strings), for
    // the other classes that store one. owner names the class in error messages; the
    // errors are those of the layer routines above.
    static int32_t GetStringsSize(const std::vector<qel_CString>& strings, std::string_view owner);
    static void WriteStrings(qel_CWriteStream& stream, const std::vector<qel_CString>& strings);
    static void ReadStrings(qel_CReadStream& stream, std::vector<qel_CString>& strings, std::string_view owner);
};
