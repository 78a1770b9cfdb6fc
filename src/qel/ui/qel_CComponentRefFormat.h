// qel_CComponentRefFormat: the clipboard and drag format that carries a reference to a
// component.
#pragma once

#include "qel_CDataFormat.h"

class qel_MStreamable;

// Carries a streamable object in the layered object format: on writing, the object to
// write from (the component reference, or a component that streams as one); on reading,
// the reference to read into. Neither is owned; each must outlive the format. A format
// made for one direction refuses the other with qel_XFormatError, so that a reader
// never reports success for bytes it did not read.
class qel_CComponentRefFormat : public qel_CDataFormat {
public:
    static qel_CComponentRefFormat ForReading(qel_MStreamable& readInto) { return qel_CComponentRefFormat(&readInto, nullptr); }
    static qel_CComponentRefFormat ForWriting(const qel_MStreamable& writeFrom) { return qel_CComponentRefFormat(nullptr, &writeFrom); }

    // The held reference's streamed read; its errors pass through.
    void Read(qel_CReadStream& stream) override;
    // The held object's streamed write.
    void Write(qel_CWriteStream& stream) const override;

private:
    qel_CComponentRefFormat(qel_MStreamable* readInto, const qel_MStreamable* writeFrom)
        : mReadInto(readInto), mWriteFrom(writeFrom) {}

    qel_MStreamable* mReadInto;
    const qel_MStreamable* mWriteFrom;
};
