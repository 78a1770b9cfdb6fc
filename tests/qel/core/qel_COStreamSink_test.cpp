#include "qel_COStreamSink.h"

#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_FourCharCode.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

// Bytes go to the stream as written, typed values big-endian; nothing can be read; an
// empty write changes nothing; a stream that fails makes the write throw.
TEST(QelOStreamSink, WritesToTheStreamUnchanged)
{
    std::ostringstream out;
    qel_COStreamSink sink(out);
    EXPECT_EQ(sink.WritableCount(), 2147483647);
    EXPECT_FALSE(sink.CanRead());
    {
        qel_CWriteStream stream(sink, true);
        stream.WriteUInt32(qel_FourChar("Surv"));
        stream.WriteInt16(-2);
    }
    sink.Write("", 0);
    EXPECT_EQ(out.str(), std::string("Surv\xFF\xFE", 6));
    char byte = 0;
    int32_t n = 1;
    EXPECT_FALSE(sink.ReadSome(&byte, n));
    EXPECT_EQ(n, 0);

    out.setstate(std::ios::badbit);
    QEL_EXPECT_THROW_MSG(sink.Write("abc", 3), qel_XPlatformError, "The output stream did not take 3 bytes.");
}
