// vl_UStatStreams: the compact integers of the test model's stream layer.
#pragma once

#include <cstdint>

class qel_CReadStream;
class qel_CWriteStream;

// A compact integer is one signed byte for -126 ... 127; otherwise the byte 0x80 and a
// 16-bit value for -32768 ... 32767; otherwise the byte 0x81 and a 32-bit value. Integers
// in the stream's byte order.
namespace vl_UStatStreams {

void WriteCompactInteger(qel_CWriteStream& stream, int32_t value);
// Throws the stream's qel_XUnderflowError when the bytes end early.
int32_t ReadCompactInteger(qel_CReadStream& stream);
// 1, 3 or 5.
int32_t GetCompactIntegerSize(int32_t value);

} // namespace vl_UStatStreams
