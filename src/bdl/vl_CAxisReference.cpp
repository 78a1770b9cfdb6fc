/*
 * Compares and streams a component reference with two 32-bit integers, written and read in the
 * same order.
 */
#include "vl_CAxisReference.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

const qel_MStreamable::CClassNode& vl_CAxisReference::ClassNode()
{
    return qel_LStreamableClass<vl_CAxisReference, qel_MStreamable>::Instance();
}

bool vl_CAxisReference::operator==(const vl_CAxisReference& other) const
{
    return mComponent == other.mComponent && mFirst == other.mFirst && mSecond == other.mSecond;
}

void vl_CAxisReference::PrivWriteTo(qel_CWriteStream& stream) const
{
    mComponent.Write(stream);
    stream.WriteInt32(mFirst);
    stream.WriteInt32(mSecond);
}

void vl_CAxisReference::PrivReadFrom(qel_CReadStream& stream)
{
    // The fields are replaced one by one, so a read that throws partway leaves new values beside
    // old ones.
    mComponent.Read(stream);
    mFirst = stream.ReadInt32();
    mSecond = stream.ReadInt32();
}
