/*
 * Gives the buffered reader the holder's file sink to read from.
 */
#include "qel_CBufferedFileReadSink.h"

qel_CBufferedFileReadSink::qel_CBufferedFileReadSink(qel_CBaseFile& file)
    : SFileSinkHolder(file), qel_CBufferedReadSink(fileSink, kBufferSize)
{
}
