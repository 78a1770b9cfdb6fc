#include "qel_CFile.h"

#include "qel_Exceptions.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QelFile : public ::testing::Test {
protected:
    qel_CFileSpec Spec(const char* name) const { return qel_CFileSpec(temp.Path() / name); }

    static qel_SFileCreationInfo Creation(bool replace = false, bool deleteOnClose = false)
    {
        qel_SFileCreationInfo info;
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
         [](const qel_CFileSpec& storageSpec) {
             qel_CFile file(storageSpec, qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
         },
         "new"},
        {"create over it, reading and writing",
         [](const qel_CFileSpec& storageSpec) {
             qel_CFile file(storageSpec, Creation(), qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
         },
         "new"},
        {"replace it",
         [](const qel_CFileSpec& storageSpec) {
             qel_CFile file(storageSpec, Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
             file.Write("new", 3);
             file.Commit();
         },
         "new"},
        {"open for reading and writing",
         [](const qel_CFileSpec& storageSpec) {
             qel_CFile file(storageSpec, qel_CFile::kReadWritePermission, qel_CFile::kDenyReadWrite);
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

// A save killed before its rename leaves its hidden temporary file. The next save of the
// same file that succeeds removes such leftovers, and nothing else: not names that only
// look alike, not other kinds of file under the name, not the temporary file of a save
// still open.
TEST_F(QelFile, ASuccessfulSaveRemovesTheTemporaryFilesOfKilledSaves)
{
    const fs::path path = temp.Write("doc.qro", "old");
    const auto hiddenEntries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temp.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".doc.qro."))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // The names that appeared since before.
    const auto added = [&](const std::vector<std::string>& before) {
        const std::vector<std::string> now = hiddenEntries();
        std::vector<std::string> names;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(names));
        return names;
    };
    // Leftovers, names that only look alike (each holding its own name), and other kinds
    // of file under the pattern: a folder, a link, a file with a second name. They come
    // first, so that the saves below, which never take a name in use, cannot meet them.
    std::vector<std::string> leftovers = {".doc.qro.0.tmp", ".doc.qro.999999.tmp"};
    for (const std::string& name : leftovers)
        temp.Write(name, "half");
    const std::vector<std::string> alike = {
        ".doc.qro.1000000.tmp", ".doc.qro.0123.tmp", ".doc.qro.12a.tmp",  ".doc.qro..tmp",     ".doc.qro.-1.tmp",
        ".doc.qro.12.TMP",      ".doc.qro.12.tmp.bak", "doc.qro.12.tmp",   ".doc.qro2.12.tmp",  ".Doc.qro.12.tmp",
        ".other.qro.12.tmp",    ".doc.qro.12.tmpx",
    };
    for (const std::string& name : alike)
        temp.Write(name, name);
    fs::create_directory(temp.Path() / ".doc.qro.5.tmp");
    const fs::path linked = temp.Write("linked.txt", "linked");
    fs::create_symlink(linked, temp.Path() / ".doc.qro.6.tmp");
    fs::create_hard_link(linked, temp.Path() / ".doc.qro.7.tmp");
    // The same pattern in a folder inside.
    fs::create_directory(temp.Path() / "inner");
    temp.Write("inner/.doc.qro.8.tmp", "inner");

    // What a killed save leaves: its temporary file under the name it chose, half written
    // and no longer held by anything.
    for (int k = 0; k < 2; ++k) {
        const std::vector<std::string> before = hiddenEntries();
        std::vector<std::string> names;
        {
            qel_CFile killed(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
            killed.Write("half", 4);
            names = added(before);
        }
        ASSERT_EQ(names.size(), 1u);
        temp.Write(names[0], "half");
        leftovers.push_back(names[0]);
    }

    // A save given up without its commit leaves the leftovers alone.
    {
        qel_CFile abandoned(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        abandoned.Write("abandoned", 9);
    }
    for (const std::string& name : leftovers)
        EXPECT_TRUE(fs::exists(temp.Path() / name)) << name;

    const std::vector<std::string> before = hiddenEntries();
    qel_CFile open(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
    open.Write("later", 5);
    const std::vector<std::string> openOwn = added(before);
    ASSERT_EQ(openOwn.size(), 1u);
    {
        qel_CFile next(Spec("doc.qro"), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
        next.Write("new", 3);
        next.Commit();
    }
    EXPECT_EQ(CTempFolder::Read(path), "new");
    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(temp.Path() / name)) << name;
    for (const std::string& name : alike)
        EXPECT_EQ(CTempFolder::Read(temp.Path() / name), name);
    EXPECT_TRUE(fs::is_directory(temp.Path() / ".doc.qro.5.tmp"));
    EXPECT_TRUE(fs::is_symlink(temp.Path() / ".doc.qro.6.tmp"));
    EXPECT_EQ(CTempFolder::Read(temp.Path() / ".doc.qro.7.tmp"), "linked");
    EXPECT_EQ(CTempFolder::Read(linked), "linked");
    EXPECT_EQ(CTempFolder::Read(temp.Path() / "inner/.doc.qro.8.tmp"), "inner");

    // The save still open kept its temporary file, and commits.
    EXPECT_EQ(CTempFolder::Read(temp.Path() / openOwn[0]), "later");
    open.Commit();
    EXPECT_EQ(CTempFolder::Read(path), "later");
    EXPECT_FALSE(fs::exists(temp.Path() / openOwn[0]));
}

// Only names this class would choose whole are its own: for a name beyond the 200 bytes
// that its temporary names keep, leftovers could belong to another file, and stay.
TEST_F(QelFile, ASaveOfAFileWithAVeryLongNameRemovesNoLeftovers)
{
    const std::string name(201, 'n');
    const std::string shared = "." + name.substr(0, 200) + ".42.tmp";
    temp.Write(name, "old");
    temp.Write(shared, "half");
    qel_CFile file(Spec(name.c_str()), Creation(true), qel_CFile::kWritePermission, qel_CFile::kDenyReadWrite);
    file.Write("new", 3);
    file.Commit();
    EXPECT_EQ(CTempFolder::Read(temp.Path() / name), "new");
    EXPECT_EQ(CTempFolder::Read(temp.Path() / shared), "half");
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
