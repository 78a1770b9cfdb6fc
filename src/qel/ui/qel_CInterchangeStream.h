// Typed streams over the bytes of one clipboard or drag format, and the two-pass writing
// of a format into a new holder.
#pragma once

#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_FourCharCode.h"

#include <functional>
#include <memory>

class qel_CDataFormat;
class qel_CInterchangeFormatData;

namespace qel_Private {
// The sinks are members built before the streams that use them.
struct SInterchangeReadSink {
    explicit SInterchangeReadSink(const qel_CInterchangeFormatData& holder);
    qel_CInterchangeDataSink mReadSink;
};
struct SInterchangeWriteSink {
    explicit SInterchangeWriteSink(qel_CInterchangeFormatData& holder);
    qel_CMemorySink mWriteSink;
};
} // namespace qel_Private

// Reads a holder's current bytes in big-endian order, as the program's files do. The
// holder must outlive the stream and keep its bytes. Reading past the end throws
// qel_XUnderflowError; GetBytesLeft tells readers how much remains before they trust a
// count.
class qel_CInterchangeReadStream : private qel_Private::SInterchangeReadSink, public qel_CReadStream {
public:
    explicit qel_CInterchangeReadStream(const qel_CInterchangeFormatData& holder);
};

// Writes into a holder's current bytes in place, big-endian. The holder never grows:
// writing more than its size throws qel_XOverflowError (the bytes that fitted stay).
class qel_CInterchangeWriteStream : private qel_Private::SInterchangeWriteSink, public qel_CWriteStream {
public:
    explicit qel_CInterchangeWriteStream(qel_CInterchangeFormatData& holder);

    int32_t GetBytesWritten() const { return mWriteSink.GetPosition(); }
};

// Writes a format into a new holder: measures it with a counting stream, makes a holder
// of that size (MakeFormatData) and writes again into it. Null when the format writes no
// byte. Throws qel_XFormatError when the second pass writes fewer bytes than the first
// (qel_XOverflowError when it writes more), so that no holder leaves with bytes the
// writer never filled; errors of the writer pass through.
std::unique_ptr<qel_CInterchangeFormatData> MakeWrittenFormatData(
    qel_FourCC code, const std::function<void(qel_CWriteStream&)>& write);
std::unique_ptr<qel_CInterchangeFormatData> MakeWrittenFormatData(qel_FourCC code, const qel_CDataFormat& format);
