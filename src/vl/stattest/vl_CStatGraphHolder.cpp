#include "vl_CStatGraphHolder.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

int32_t vl_CStatGraphHolder::GetRecordSize() const
{
    return mGraph.GetStreamedSize() + 1;
}

void vl_CStatGraphHolder::WriteRecord(qel_CWriteStream& stream) const
{
    mGraph.Write(stream);
    stream.WriteBool(false);
}

void vl_CStatGraphHolder::ReadRecord(qel_CReadStream& stream)
{
    mGraph.Read(stream);
    bool hasGraph = false;
    try {
        hasGraph = stream.ReadBool();
    } catch (const qel_XUnderflowError&) {
        // Records of older documents end after the reference.
        return;
    }
    if (hasGraph) {
        // The class id, then the graph object, skipped by its layer lengths so that the
        // rest of the content's layer stays in step.
        stream.ReadUInt32();
        qel_MStreamable skipped;
        skipped.Read(stream);
    }
}
