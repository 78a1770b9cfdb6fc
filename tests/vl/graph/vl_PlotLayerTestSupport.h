// Byte surgery on written plots: the layer table of a layered object, and the checks that
// a plot survives its own layers cut short.
#pragma once

#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

// Where the layer with the code sits in an object's bytes: the offset of its 16-bit length
// in the table, the offset of its body and its length. The table follows a 4-byte header
// whose last two bytes count the layers; each entry is the code and a 16-bit length, and
// the bodies follow the table in entry order.
struct vl_SLayerSpot {
    size_t lengthAt = 0;
    size_t bodyAt = 0;
    size_t length = 0;
};

inline vl_SLayerSpot vl_FindLayer(const qel_Bytes& bytes, const char* code)
{
    const size_t count = (size_t{bytes.at(2)} << 8) | bytes.at(3);
    size_t body = 4 + 6 * count;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 4 + 6 * i;
        const size_t length = (size_t{bytes.at(entry + 4)} << 8) | bytes.at(entry + 5);
        if (std::string(bytes.begin() + static_cast<long>(entry), bytes.begin() + static_cast<long>(entry + 4)) == code)
            return {entry + 4, body, length};
        body += length;
    }
    ADD_FAILURE() << "no layer " << code;
    return {};
}

// The bytes with the layer's body cut to `length` and its table entry saying so.
inline qel_Bytes vl_CutLayer(const qel_Bytes& bytes, const char* code, size_t length)
{
    const vl_SLayerSpot spot = vl_FindLayer(bytes, code);
    qel_Bytes cut(bytes);
    cut.erase(cut.begin() + static_cast<long>(spot.bodyAt + length),
              cut.begin() + static_cast<long>(spot.bodyAt + spot.length));
    cut[spot.lengthAt] = static_cast<unsigned char>(length >> 8);
    cut[spot.lengthAt + 1] = static_cast<unsigned char>(length & 0xFF);
    return cut;
}

// Reads the layer cut at every length below its own into a fresh object: the read either
// ends quietly (the object then answers `check`) or throws the framework's format error,
// nothing else. The whole stream cut inside the layer must throw a format or underflow
// error.
inline void vl_ExpectShortLayersHandled(const qel_Bytes& bytes, const char* code,
                                        const std::function<std::unique_ptr<qel_MStreamable>()>& make,
                                        const std::function<void(qel_MStreamable&, size_t)>& check)
{
    const vl_SLayerSpot spot = vl_FindLayer(bytes, code);
    for (size_t length = 0; length < spot.length; ++length) {
        SCOPED_TRACE(std::string(code) + " cut to " + std::to_string(length) + " bytes");
        std::unique_ptr<qel_MStreamable> object = make();
        try {
            qel_ReadObject(*object, vl_CutLayer(bytes, code, length));
        } catch (const qel_XFormatError&) {
            continue;
        }
        check(*object, length);
    }
    for (size_t end = spot.bodyAt; end < spot.bodyAt + spot.length; ++end) {
        SCOPED_TRACE(std::string("stream ends at ") + std::to_string(end));
        std::unique_ptr<qel_MStreamable> object = make();
        bool thrown = false;
        try {
            qel_ReadObject(*object, qel_Bytes(bytes.begin(), bytes.begin() + static_cast<long>(end)));
        } catch (const qel_XFormatError&) {
            thrown = true;
        } catch (const qel_XUnderflowError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
}
