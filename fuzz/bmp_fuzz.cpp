// Reads arbitrary bytes as a BMP file, or as a device-independent bitmap when the first
// byte is odd (the rest of the input is the bitmap), through the checks in front of
// QImage's reader.
#include "qel_Exceptions.h"
#include "qel_qt_UImageServices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x400000) {
        return 0;
    }
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    try {
        const QImage image = (data[0] & 1) != 0 ? qel_qt_UImageServices::DecodeDIB(bytes)
                                                : qel_qt_UImageServices::DecodeBMP(bytes);
        if (image.isNull() || image.width() > qel_qt_UImageServices::kMaxImageExtent ||
            image.height() > qel_qt_UImageServices::kMaxImageExtent) {
            std::abort();
        }
    } catch (const qel_XFormatError&) {
        // Refused input.
    }
    return 0;
}
