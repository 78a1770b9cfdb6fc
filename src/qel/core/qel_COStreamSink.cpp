/*
 * Hands written bytes to a borrowed standard output stream and turns a stream that has gone bad
 * into an exception; reading yields nothing.
 */
#include "qel_COStreamSink.h"

#include "qel_Exceptions.h"

#include <string>

bool qel_COStreamSink::ReadSome(void* /*dst*/, int32_t& n)
{
    n = 0;
    return false;
}

void qel_COStreamSink::Flush()
{
    mStream.flush();
}

void qel_COStreamSink::DoWrite(const void* src, int32_t n)
{
    if (n <= 0)
        return;
    mStream.write(static_cast<const char*>(src), n);
    if (!mStream)
        throw qel_XPlatformError(-36, "The output stream did not take " + std::to_string(n) + " bytes.");
}
