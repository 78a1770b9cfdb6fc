/*
 * Forwards reading and writing to the object the format was made with; the pointer for the other
 * direction is null, and using it throws before the stream is touched.
 */
#include "qel_CComponentRefFormat.h"

#include "qel_Exceptions.h"
#include "qel_MStreamable.h"

void qel_CComponentRefFormat::Read(qel_CReadStream& stream)
{
    if (mReadInto == nullptr)
        throw qel_XFormatError("This component reference format was made for writing and cannot read.");
    mReadInto->Read(stream);
}

void qel_CComponentRefFormat::Write(qel_CWriteStream& stream) const
{
    if (mWriteFrom == nullptr)
        throw qel_XFormatError("This component reference format was made for reading and cannot write.");
    mWriteFrom->Write(stream);
}
