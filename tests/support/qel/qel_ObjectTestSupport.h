// Helpers for the tests of streamed framework objects: readable byte fixtures, writing an
// object to bytes and reading it back in each way a sink may deliver them.
#pragma once

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_MStreamable.h"
#include "qel_TestSinks.h"
#include "qel_UClassRegistry.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using qel_Bytes = std::vector<unsigned char>;

// Bytes from readable text: hexadecimal byte pairs, and four-character codes in single
// quotes ('Prop' gives 50 72 6F 70); white space and commas separate them.
inline qel_Bytes qel_HexBytes(const std::string& text)
{
    qel_Bytes bytes;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            ++i;
        } else if (c == '\'') {
            const size_t end = text.find('\'', i + 1);
            if (end == std::string::npos)
                throw std::invalid_argument("unterminated code in " + text);
            bytes.insert(bytes.end(), text.begin() + static_cast<long>(i) + 1, text.begin() + static_cast<long>(end));
            i = end + 1;
        } else {
            bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
            i += 2;
        }
    }
    return bytes;
}

// The object's bytes in the given byte order (big-endian by default); checks that the
// computed size equals what was written.
inline qel_Bytes qel_WrittenBytes(const qel_MStreamable& object, bool swap = true)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, swap);
    object.Write(stream);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(object.GetStreamedSize(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The ways a reader may receive stored bytes: from memory that knows its length, from a
// source that cannot tell how much is left, and one byte per read.
enum class EReadVariant { kMemory, kUnknownLength, kByteAtATime };
inline const EReadVariant kAllReadVariants[] = {EReadVariant::kMemory, EReadVariant::kUnknownLength,
                                                EReadVariant::kByteAtATime};
inline const char* qel_ReadVariantName(EReadVariant variant)
{
    switch (variant) {
    case EReadVariant::kMemory:
        return "memory";
    case EReadVariant::kUnknownLength:
        return "unknown length";
    case EReadVariant::kByteAtATime:
        return "byte at a time";
    }
    return "";
}

// Reads the object from the bytes and answers how many bytes the read used.
inline int32_t qel_ReadObject(qel_MStreamable& object, const qel_Bytes& bytes,
                              EReadVariant variant = EReadVariant::kMemory, bool swap = true)
{
    if (variant == EReadVariant::kMemory) {
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream stream(sink, swap);
        object.Read(stream);
        return sink.GetPosition();
    }
    qel_CTestReadSink sink(bytes, false, variant == EReadVariant::kByteAtATime);
    qel_CReadStream stream(sink, swap);
    object.Read(stream);
    return sink.GetPosition();
}

// Registers the core classes before each test, as the program does at start-up.
class qel_CCoreClassesTest : public ::testing::Test {
protected:
    void SetUp() override { qel_RegisterCoreClasses(); }
};
