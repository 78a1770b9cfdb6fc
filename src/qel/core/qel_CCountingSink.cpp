/*
 * Adds up write sizes without reading the source bytes.
 */
#include "qel_CCountingSink.h"

#include "qel_Exceptions.h"

bool qel_CCountingSink::ReadSome(void* /*dst*/, int32_t& n)
{
    n = 0;
    return false;
}

void qel_CCountingSink::DoWrite(const void* /*src*/, int32_t n)
{
    if (n <= 0)
        return;
    // Comparing with the remaining room avoids overflowing the sum.
    if (n > kUnknownCount - mTotal)
        throw qel_XOverflowError();
    mTotal += n;
}
