// qel_CDataFormat: an object that writes or reads one clipboard or drag format.
#pragma once

class qel_CReadStream;
class qel_CWriteStream;

// Writes one format's bytes to a stream, or reads them back. Subsystems derive their own
// formats (the attributes of a case table, the data source of a collection). Writing
// happens twice for one copy or drag, once into a counting stream to measure and once
// into the format's holder, and must write the same bytes both times. Reading may throw
// what the stream throws (qel_XUnderflowError when the bytes run out) or
// qel_XFormatError for bad structure; the paste or drop then fails as a whole.
class qel_CDataFormat {
public:
    qel_CDataFormat() = default;
    qel_CDataFormat(const qel_CDataFormat&) = delete;
    qel_CDataFormat& operator=(const qel_CDataFormat&) = delete;
    virtual ~qel_CDataFormat();

    virtual void Read(qel_CReadStream& stream) = 0;
    virtual void Write(qel_CWriteStream& stream) const = 0;
};
