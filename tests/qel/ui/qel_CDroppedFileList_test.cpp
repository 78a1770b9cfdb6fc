#include "qel_CDroppedFileList.h"

#include "qel_ExpectThrow.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_Exceptions.h"
#include "qel_UInterchangeFormats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::unique_ptr<qel_CInterchangeFormatData> MakeRecord(const std::string& bytes)
{
    return MakeFormatDataCopy(qel_UInterchangeFormats::kFileFormat, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Type 'TEXT', creator 'Qrlo', flags 0, then the path.
std::string RecordBytes(const std::string& path)
{
    return std::string("TEXTQrlo\0\0", 10) + path;
}

} // namespace

TEST(QelDroppedFileList, ReadsTheFileOfARecord)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string path = (folder / "dropped data.txt").string();

    auto holder = MakeFileFormatData(path, qel_FourChar("Qrlo"), qel_FourChar("TEXT"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetFormatCode(), qel_FourChar("Qfil"));
    const std::string stored(static_cast<const char*>(holder->GetData()), static_cast<size_t>(holder->GetSize()));
    EXPECT_EQ(stored, RecordBytes(path));

    qel_CDroppedFileList list(*holder);
    EXPECT_EQ(list.GetFileCount(), 1);
    qel_CFileSpec file;
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    list.GetFile(0, file, creator, type);
    EXPECT_EQ(file.GetPath(), std::filesystem::canonical(folder) / "dropped data.txt");
    EXPECT_EQ(creator, qel_FourChar("Qrlo"));
    EXPECT_EQ(type, qel_FourChar("TEXT"));
}

TEST(QelDroppedFileList, RefusesBadRecords)
{
    // Records cut inside the fixed fields, and paths that name no file this system has.
    struct SRow {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"empty", "", nullptr},
        {"cut in the flags", std::string("TEXTQrlo\0", 9), nullptr},
        {"no path", RecordBytes(""), "The dropped file reference names no file."},
        {"relative", RecordBytes("notes.txt"),
         "The dropped file reference names \"notes.txt\", which is not an absolute path."},
        {"zero byte", RecordBytes(std::string("/tmp/a\0b", 8)),
         "The dropped file reference holds a zero byte in its path."},
        {"not utf-8", RecordBytes("/tmp/caf\xE9"), "The dropped file reference holds a path that is not UTF-8."},
        {"too long", RecordBytes("/" + std::string(4095, 'a')),
         "The dropped file reference holds a path of 4096 bytes; a path has fewer than 4096."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto holder = MakeRecord(row.bytes);
        qel_CDroppedFileList list(*holder);
        qel_CFileSpec file;
        qel_FourCC creator = 1;
        qel_FourCC type = 2;
        try {
            list.GetFile(0, file, creator, type);
            ADD_FAILURE() << "the record was accepted";
        } catch (const qel_XUnderflowError&) {
            EXPECT_EQ(row.message, nullptr);
        } catch (const qel_XFormatError& error) {
            ASSERT_NE(row.message, nullptr);
            EXPECT_STREQ(error.what(), row.message);
        }
        EXPECT_FALSE(file.IsSpecified());
        EXPECT_EQ(creator, 1u);
        EXPECT_EQ(type, 2u);
    }
}

TEST(QelDroppedFileList, HoldsOneFile)
{
    auto holder = MakeRecord(RecordBytes("/tmp/x"));
    qel_CDroppedFileList list(*holder);
    qel_CFileSpec file;
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    QEL_EXPECT_THROW_MSG(list.GetFile(1, file, creator, type), qel_XFormatError,
                         "A dropped file reference holds one file; file 1 was asked for.");
    QEL_EXPECT_THROW_MSG(MakeFileFormatData("relative", 0, 0), qel_XFormatError,
                         "The dropped file reference names \"relative\", which is not an absolute path.");
}
