// The buffered file reader over a file of the test.
#include "qel_CBufferedFileReadSink.h"

#include "qel_CFile.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 40000 bytes: more than two buffers, with a part buffer at the end.
std::string Pattern()
{
    std::string bytes(40000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

// The whole file comes back through the buffer in one read, in reads of odd sizes that
// cross the 16384-byte blocks, and from a position inside the file; writing is refused.
TEST(QelBufferedFileReadSink, ReadsAFileThroughItsBuffer)
{
    CTempFolder temp;
    const std::string content = Pattern();
    const qel_CFileSpec document(temp.Write("doc", content));
    struct SRow {
        const char* name;
        int32_t start;
        int32_t chunk;
    };
    // One read of everything, reads that cross block ends, a byte at a time, a late start.
    const SRow rows[] = {{"whole", 0, 40000}, {"odd chunks", 0, 5003}, {"bytes", 0, 1}, {"from 16383", 16383, 777}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CFile file(document, qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
        qel_CBufferedFileReadSink sink(file);
        EXPECT_EQ(sink.BufferCapacity(), 16384);
        sink.SetPosition(row.start);
        std::string read;
        std::vector<char> chunk(static_cast<size_t>(row.chunk));
        while (sink.CanRead()) {
            int32_t n = row.chunk;
            sink.ReadSome(chunk.data(), n);
            read.append(chunk.data(), static_cast<size_t>(n));
            if (n == 0)
                break;
        }
        EXPECT_EQ(read, content.substr(static_cast<size_t>(row.start)));
        EXPECT_EQ(sink.GetPosition(), 40000);
        QEL_EXPECT_THROW_MSG(sink.Write("x", 1), qel_XOverflowError, "");
    }
}
