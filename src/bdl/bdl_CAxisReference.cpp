#include "bdl_CAxisReference.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

const qel_MStreamable::CClassNode& bdl_CAxisReference::ClassNode()
{
    return qel_LStreamableClass<bdl_CAxisReference, qel_MStreamable>::Instance();
}

bool bdl_CAxisReference::operator==(const bdl_CAxisReference& other) const
{
    return mComponent == other.mComponent && mFirst == other.mFirst && mSecond == other.mSecond;
}

void bdl_CAxisReference::PrivWriteTo(qel_CWriteStream& stream) const
{
    mComponent.Write(stream);
    stream.WriteInt32(mFirst);
    stream.WriteInt32(mSecond);
}

void bdl_CAxisReference::PrivReadFrom(qel_CReadStream& stream)
{
    mComponent.Read(stream);
    mFirst = stream.ReadInt32();
    mSecond = stream.ReadInt32();
}
