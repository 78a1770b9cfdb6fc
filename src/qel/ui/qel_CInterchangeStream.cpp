/*
 * Measures what a writer produces, then has it fill a block of exactly that size, and joins the
 * interchange streams to the bytes of a holder. Each stream inherits its sink as an earlier base,
 * so the sink is built before the stream that refers to it.
 */
#include "qel_CInterchangeStream.h"

#include "qel_CCountingStream.h"
#include "qel_CDataFormat.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"

#include <string>

namespace qel_Private {

// A holder without data gives a sink of size 0, whatever size it reports.
SInterchangeReadSink::SInterchangeReadSink(const qel_CInterchangeFormatData& holder)
    : mReadSink(holder.GetData(), holder.GetData() != nullptr ? holder.GetSize() : 0)
{
}

SInterchangeWriteSink::SInterchangeWriteSink(qel_CInterchangeFormatData& holder)
    : mWriteSink(holder.GetData(), holder.GetData() != nullptr ? holder.GetSize() : 0, 0)
{
}

} // namespace qel_Private

qel_CInterchangeReadStream::qel_CInterchangeReadStream(const qel_CInterchangeFormatData& holder)
    : SInterchangeReadSink(holder), qel_CReadStream(mReadSink, true)
{
}

qel_CInterchangeWriteStream::qel_CInterchangeWriteStream(qel_CInterchangeFormatData& holder)
    : SInterchangeWriteSink(holder), qel_CWriteStream(mWriteSink, true)
{
}

// The callback runs twice, so it must write the same bytes both times and bear being repeated.
std::unique_ptr<qel_CInterchangeFormatData> MakeWrittenFormatData(
    qel_FourCC code, const std::function<void(qel_CWriteStream&)>& write)
{
    qel_CCountingStream counter;
    write(counter);
    const int32_t size = counter.GetCount();
    if (size <= 0)
        return nullptr;
    auto holder = MakeFormatData(code, size);
    qel_CInterchangeWriteStream stream(*holder);
    write(stream);
    // A short second pass, such as 10 bytes after 12 were measured, would leave the holder's tail
    // unfilled.
    if (stream.GetBytesWritten() != size)
        throw qel_XFormatError("The '" + qel_FourCharText(code) + "' data measured " + std::to_string(size)
                               + " bytes but " + std::to_string(stream.GetBytesWritten()) + " were written.");
    return holder;
}

std::unique_ptr<qel_CInterchangeFormatData> MakeWrittenFormatData(qel_FourCC code, const qel_CDataFormat& format)
{
    return MakeWrittenFormatData(code, [&format](qel_CWriteStream& stream) { format.Write(stream); });
}
