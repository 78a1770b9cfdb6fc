#include "qel_CFile.h"

#include "qel_Exceptions.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class QelFile : public ::testing::Test {
protected:
    qel_CFileSpec Spec(const char* name) const { return qel_CFileSpec(temp.Path() / name); }

    static SFileCreationInfo Creation(bool replace = false, bool deleteOnClose = false)
    {
        SFileCreationInfo info;
        info.replaceExisting = replace;
        info.deleteOnClose = deleteOnClose;
        return info;
    }

    static std::string ReadAll(qel_CBaseFile& file)
    {
        file.SetPosition(0);
        std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
        int32_t count = static_cast<int32_t>(bytes.size());
        EXPECT_TRUE(file.Read(bytes.data(), count));
        return bytes;
    }

    // Runs the operation and checks that it raises the system's code, naming the file.
    static void ExpectPlatformError(const std::function<void()>& operation, int code, const std::string& what)
    {
        try {
            operation();
            ADD_FAILURE() << "expected qel_XPlatformError";
        } catch (const qel_XPlatformError& e) {
            EXPECT_EQ(e.GetCode(), code);
            EXPECT_EQ(std::string(e.what()), what + ": " + std::strerror(code));
        }
    }

    CTempFolder temp;
};

} // namespace

TEST_F(QelFile, CreateWriteAndReadBack)
{
    {
        qel_CFile file(Spec("new.txt"), Creation(), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
        file.Write("hello, world", 12);
        EXPECT_EQ(file.GetLength(), 12);
        EXPECT_EQ(file.GetPosition(), 12);
        EXPECT_EQ(file.ReadableCount(), 0);
        EXPECT_EQ(file.WritableCount(), qel_CBaseFile::kNoLimit);
        file.SetPosition(7);
        EXPECT_EQ(file.ReadableCount(), 5);
        char buffer[8] = {};
        int32_t count = 5;
        EXPECT_TRUE(file.Read(buffer, count));
        EXPECT_EQ(std::string(buffer, 5), "world");
        // At the end: nothing read, no error.
        count = 4;
        EXPECT_FALSE(file.Read(buffer, count));
        EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(CTempFolder::Read(temp.Path() / "new.txt"), "hello, world");
}

TEST_F(QelFile, ShortReadAtTheEndCountsWhatWasThere)
{
    temp.Write("values.txt", "abc");
    qel_CFile file(Spec("values.txt"), qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
    char buffer[8];
    int32_t count = 8;
    EXPECT_FALSE(file.Read(buffer, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(file.WritableCount(), 0);
    ExpectPlatformError([&] { file.Write("x", 1); }, EBADF,
                        "Cannot write \"" + (temp.Path() / "values.txt").string() + "\"");
}

TEST_F(QelFile, SetLengthMovesAPositionPastTheNewEnd)
{
    qel_CFile file(Spec("data.bin"), Creation(), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
    const std::string hundred(100, 'x');
    file.Write(hundred.data(), 100);
    file.SetLength(150);
    EXPECT_EQ(file.GetPosition(), 100);
    EXPECT_EQ(file.GetLength(), 150);
    file.SetLength(0);
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetLength(), 0);
    // A position past the end reads nothing and counts nothing readable.
    file.SetPosition(40);
    EXPECT_EQ(file.ReadableCount(), 0);
}

// Whatever way an existing file is opened for writing only, or created over, it ends up
// holding exactly what was written; opened for reading and writing it is updated in place.
TEST_F(QelFile, ExistingFileOpenedForWritingHoldsOnlyWhatIsWritten)
{
    struct SRow {
        const char* name;
        std::function<void(const qel_CFileSpec&)> write;
        const char* expected;
    };
    const SRow rows[] = {
        {"open for writing",
         [](const qel_CFileSpec& spec) {
             qel_CFile file(spec, qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
         },
         "new"},
        {"create over it, reading and writing",
         [](const qel_CFileSpec& spec) {
             qel_CFile file(spec, Creation(), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
         },
         "new"},
        {"replace it",
         [](const qel_CFileSpec& spec) {
             qel_CFile file(spec, Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
             file.Commit();
         },
         "new"},
        {"open for reading and writing",
         [](const qel_CFileSpec& spec) {
             qel_CFile file(spec, qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
         },
         "new content of old"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = temp.Write("doc.qro", "old content of old");
        row.write(Spec("doc.qro"));
        EXPECT_EQ(CTempFolder::Read(path), row.expected);
    }
}

// Replacing writes beside the old file and renames over it only on Commit: until then,
// and when the writer gives up, the old file is untouched and no temporary file stays.
TEST_F(QelFile, ReplacingKeepsTheOldFileUntilCommit)
{
    const fs::path path = temp.Write("doc.qro", "old");
    ::chmod(path.c_str(), 0640);
    {
        qel_CFile file(Spec("doc.qro"), Creation(true), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
        file.Write("half", 4);
        EXPECT_EQ(CTempFolder::Read(path), "old");
        EXPECT_EQ(ReadAll(file), "half");
    }
    EXPECT_EQ(CTempFolder::Read(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);

    {
        qel_CFile file(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        file.Write("complete", 8);
        file.Commit();
        EXPECT_EQ(CTempFolder::Read(path), "complete");
        // Writing after the commit goes on in the same file.
        file.Write("!", 1);
        file.Commit();
    }
    EXPECT_EQ(CTempFolder::Read(path), "complete!");
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(QelFile, ReplacingAFileThatDoesNotExistCreatesItOnCommit)
{
    qel_CFile file(Spec("new.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
    file.Write("abc", 3);
    EXPECT_FALSE(Spec("new.qro").Exists());
    file.Commit();
    EXPECT_EQ(CTempFolder::Read(temp.Path() / "new.qro"), "abc");
}

TEST_F(QelFile, ReplacingThroughALinkReplacesTheFileItLeadsTo)
{
    const fs::path path = temp.Write("doc.qro", "old");
    fs::create_symlink(path, temp.Path() / "link.qro");
    {
        qel_CFile file(Spec("link.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        file.Write("new", 3);
        file.Commit();
    }
    EXPECT_TRUE(fs::is_symlink(temp.Path() / "link.qro"));
    EXPECT_EQ(CTempFolder::Read(path), "new");
}

TEST_F(QelFile, DeleteOnCloseRemovesTheFile)
{
    {
        qel_CFile file(Spec("scratch.tmp"), Creation(false, true), qel_CFile::kReadWritePermission,
                       qel_CFile::kDenyReadWrite);
        file.Write("x", 1);
        EXPECT_TRUE(Spec("scratch.tmp").Exists());
    }
    EXPECT_FALSE(Spec("scratch.tmp").Exists());
}

TEST_F(QelFile, WrapsADescriptorItDoesNotClose)
{
    const fs::path path = temp.Write("values.txt", "0123456789");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        qel_CBaseFile file(fd);
        file.SetPosition(4);
        EXPECT_EQ(file.ReadableCount(), 6);
        EXPECT_EQ(file.WritableCount(), qel_CBaseFile::kNoLimit);
    }
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 4);
    EXPECT_EQ(::close(fd), 0);
}

// Every failure of the system comes back as qel_XPlatformError with its errno.
TEST_F(QelFile, FailuresCarryTheSystemCode)
{
    temp.Write("values.txt", "abc");
    const std::string missing = "Cannot open \"" + (temp.Path() / "missing.txt").string() + "\"";
    ExpectPlatformError([&] { qel_CFile(Spec("missing.txt"), qel_CFile::kReadPermission, qel_CFile::kDenyWrite); },
                        ENOENT, missing);
    ExpectPlatformError(
        [&] {
            qel_CFile(qel_CFileSpec(temp.Path() / "Missing/new.txt"), Creation(), qel_CFile::kWritePermission,
                      qel_CFile::kDenyReadWrite);
        },
        ENOENT, "Cannot open \"\"");
    ExpectPlatformError(
        [&] { qel_CFile(qel_CFileSpec(temp.Path()), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite); },
        EISDIR, "Cannot open \"" + temp.Path().string() + "\"");
    qel_CFile file(Spec("values.txt"), qel_CFile::kReadPermission, qel_CFile::kDenyWrite);
    const std::string name = "\"" + (temp.Path() / "values.txt").string() + "\"";
    ExpectPlatformError([&] { file.SetPosition(-1); }, EINVAL, "Cannot set the position in " + name);
    ExpectPlatformError([&] { file.SetLength(0); }, EINVAL, "Cannot set the length of " + name);
    qel_CBaseFile closed(-1);
    ExpectPlatformError([&] { closed.GetLength(); }, EBADF, "Cannot get the length of file descriptor -1");
    char byte;
    int32_t count = 1;
    ExpectPlatformError([&] { closed.Read(&byte, count); }, EBADF, "Cannot read file descriptor -1");
}

TEST_F(QelFile, LengthsBeyondThe32BitRangeAreRefused)
{
    qel_CFile file(Spec("huge.bin"), Creation(), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
    // A sparse file: no disk space is used.
    ASSERT_EQ(::ftruncate(file.GetDescriptor(), int64_t{3} << 30), 0);
    const std::string name = "\"" + (temp.Path() / "huge.bin").string() + "\"";
    ExpectPlatformError([&] { file.GetLength(); }, EOVERFLOW, "Cannot get the length of " + name);
    EXPECT_EQ(file.ReadableCount(), qel_CBaseFile::kNoLimit);
}

TEST_F(QelFile, FailedCommitLeavesWhatWasThere)
{
    fs::create_directory(temp.Path() / "doc.qro");
    {
        qel_CFile file(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        file.Write("new", 3);
        ExpectPlatformError([&] { file.Commit(); }, EISDIR,
                            "Cannot replace \"" + (temp.Path() / "doc.qro").string() + "\"");
    }
    EXPECT_TRUE(fs::is_directory(temp.Path() / "doc.qro"));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator()), 1);
}
