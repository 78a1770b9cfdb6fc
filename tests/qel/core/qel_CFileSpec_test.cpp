/*
 * Checks the objects that name files and directories: how a parent and a name become a stored
 * path, and what can then be asked of or done to the object on disk. Setting resolves the parent
 * at once and leaves the spec empty when that fails, so later calls work on either a resolved
 * location or nothing. Queries such as existence answer with a plain false, while creating,
 * deleting and examining throw an error with the system's code and a message naming the path. The
 * fixture gives the disk tests a small folder tree to work in.
 */
#include "qel_CFileSpec.h"

#include "qel_Exceptions.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class QelFileSpec : public ::testing::Test {
protected:
    QelFileSpec()
    {
        // The folder must exist before a file can be written into it. The member temp is declared
        // further down but is already constructed when this body runs.
        fs::create_directory(temp.Path() / "Data");
        temp.Write("Data/values.txt", "1 2 3");
    }

    // Expected paths are built from this folder and compared with resolved ones, so its own path
    // must contain no links.
    CTempFolder temp;
};

} // namespace

// Setting canonicalises: the parent is resolved on disk, partial paths given as names are
// split, and the leaf may name an object not made yet; a missing parent empties it.
TEST_F(QelFileSpec, SettingResolvesTheParentAndKeepsTheLeaf)
{
    fs::create_directory_symlink(temp.Path() / "Data", temp.Path() / "Link");
    struct SRow {
        const char* name;
        fs::path parent;
        std::string leaf;
        fs::path expectedParent;
        std::string expectedName;
    };
    const fs::path data = temp.Path() / "Data";
    // "Data/new.qro" given as a name under the temporary folder is split, so Data joins the parent
    // and new.qro stays as the leaf. ".." from Data names the temporary folder itself, so its
    // parent is one level higher still. An absolute name discards the given parent, which is why
    // that parent need not exist. A name of NAME_MAX + 1 characters is one too long for the system
    // and empties the spec.
    const SRow rows[] = {
        {"existing file", data, "values.txt", data, "values.txt"},
        {"file to be created", data, "new.qro", data, "new.qro"},
        {"partial path as the name", temp.Path(), "Data/new.qro", data, "new.qro"},
        {"dot-dot in the name", data, "../Data/values.txt", data, "values.txt"},
        {"parent through a link", temp.Path() / "Link", "values.txt", data, "values.txt"},
        {"trailing separator", temp.Path(), "Data/", temp.Path(), "Data"},
        {"directory by dot-dot", data, "..", temp.Path().parent_path(), temp.Path().filename().string()},
        {"absolute name wins", temp.Path() / "elsewhere", data.string() + "/x", data, "x"},
        {"missing parent", temp.Path() / "Missing", "new.qro", fs::path(), ""},
        {"parent is a file", data / "values.txt", "x", fs::path(), ""},
        {"name too long", data, std::string(NAME_MAX + 1, 'n'), fs::path(), ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CFileSpec storageSpec;
        storageSpec.Set(row.parent, qel_CString(row.leaf));
        EXPECT_EQ(storageSpec.GetParent(), row.expectedParent);
        EXPECT_EQ(storageSpec.GetName(), row.expectedName);
        // A spec counts as specified exactly when a name was kept; a failed setting leaves neither
        // parent nor name.
        EXPECT_EQ(storageSpec.IsSpecified(), !row.expectedName.empty());
    }
}

TEST_F(QelFileSpec, SetFromPathResolvesRelativePathsAgainstTheCurrentDirectory)
{
    const fs::path saved = fs::current_path();
    // The current directory belongs to the whole process, so it is put back before anything is
    // checked. The spec must have become absolute on construction, or it would now point below the
    // restored directory.
    fs::current_path(temp.Path());
    const qel_CFileSpec relative(fs::path("Data/values.txt"));
    fs::current_path(saved);
    EXPECT_EQ(relative.GetPath(), temp.Path() / "Data/values.txt");
    EXPECT_TRUE(relative.Exists());

    const qel_CDirectorySpec root(fs::path("/"));
    EXPECT_EQ(root.GetName(), "/");
    qel_CString full;
    EXPECT_TRUE(root.GetFullPath(full));
    // Other directories get a separator at the end of their full path; the root already is one and
    // must not become "//".
    EXPECT_EQ(full, "/");
    EXPECT_EQ(qel_CDirectorySpec(root, "tmp").GetPath(), fs::path("/tmp"));
}

TEST_F(QelFileSpec, ChildOfADirectory)
{
    const qel_CDirectorySpec data(temp.Path() / "Data");
    const qel_CFileSpec file(data, "values.txt");
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.GetParent(), temp.Path() / "Data");
    // Only the parent has to exist: Sub is a valid name inside Data although nothing has been made
    // there yet.
    const qel_CDirectorySpec sub(data, "Sub");
    EXPECT_TRUE(sub.IsSpecified());
    EXPECT_FALSE(sub.DirectoryExists());
    // A directory that does not exist has no children, nor does an empty path.
    EXPECT_FALSE(qel_CFileSpec(sub, "x.txt").IsSpecified());
    EXPECT_FALSE(qel_CFileSpec(qel_CDirectorySpec(), "x.txt").IsSpecified());
    fs::path location;
    // The result is an error code, with 0 for success: ENOENT when nothing is there and ENOTDIR
    // when the path leads to a file.
    EXPECT_EQ(sub.GetDirectoryPath(location), ENOENT);
    EXPECT_TRUE(location.empty());
    EXPECT_EQ(qel_CDirectorySpec(temp.Path() / "Data/values.txt").GetDirectoryPath(location), ENOTDIR);
    EXPECT_EQ(data.GetDirectoryPath(location), 0);
    EXPECT_EQ(location, temp.Path() / "Data");
}

TEST_F(QelFileSpec, FullPaths)
{
    qel_CString path;
    const qel_CDirectorySpec data(temp.Path() / "Data");
    EXPECT_TRUE(data.GetFullPath(path));
    // The separator at the end marks a directory; the path of a file, below, has none.
    EXPECT_EQ(path, (temp.Path() / "Data").string() + "/");
    const qel_CFileSpec file(data, "new.qro");
    // The file itself does not exist. Its parent does, and that is enough for a full path.
    EXPECT_TRUE(file.GetFullPath(path));
    EXPECT_EQ(path, (temp.Path() / "Data/new.qro").string());
    EXPECT_FALSE(qel_CFileSpec().GetFullPath(path));
    // An unspecified spec also clears the output, so the path left by the previous call cannot be
    // mistaken for its answer.
    EXPECT_EQ(path, "");
    // The parent went away: the path is still given, but reported as broken.
    fs::remove_all(temp.Path() / "Data");
    EXPECT_FALSE(file.GetFullPath(path));
    EXPECT_EQ(path, (temp.Path() / "Data/new.qro").string());
}

// Extensions: from the last dot; none without a dot or with a ":" after it.
TEST(QelFileSysObjSpec, Extensions)
{
    struct SRow {
        const char* name;
        const char* extension;
    };
    // ".profile" is an extension from its first character on, unlike in std::filesystem, where
    // such a name has none. In "Folder.old:file" the last dot comes before the colon, so it does
    // not count.
    const SRow rows[] = {
        {"report.final.txt", ".txt"},
        {"Folder.old:file", ""},
        {"README", ""},
        {"archive.", "."},
        {".profile", ".profile"},
    };
    const fs::path temp = fs::temp_directory_path();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CFileSpec storageSpec;
        storageSpec.Set(temp, row.name);
        EXPECT_EQ(storageSpec.GetExtension(), row.extension);
    }
    qel_CFileSpec document;
    document.Set(temp, "a.qro");
    EXPECT_TRUE(document.HasExtension(".QRO"));
    // Case is ignored, but the extension has to match as a whole: ".qr" is just the beginning of
    // ".qro".
    EXPECT_FALSE(document.HasExtension(".qr"));
    qel_CFileSpec accented;
    // Ignoring case has to reach beyond ASCII: Ü and ü take two bytes each in UTF-8, and folding
    // only A to Z would leave them different.
    accented.Set(temp, "Daten.ÜBER");
    EXPECT_TRUE(accented.HasExtension(".über"));

    qel_CString name("Survey");
    qel_CFileSysObjSpec::AppendExtensionIfMissing(name, ".qro");
    EXPECT_EQ(name, "Survey.qro");
    name = "SURVEY.QRO";
    qel_CFileSysObjSpec::AppendExtensionIfMissing(name, ".qro");
    // A match in another case counts as present and the name keeps its own spelling; appending
    // would have given "SURVEY.QRO.qro".
    EXPECT_EQ(name, "SURVEY.QRO");
    name = "Umfrage.ÜBER";
    qel_CFileSysObjSpec::AppendExtensionIfMissing(name, ".über");
    EXPECT_EQ(name, "Umfrage.ÜBER");
    // The name is shorter than the extension and equals its end. The comparison must cope with
    // that length and still append.
    name = "ro";
    qel_CFileSysObjSpec::AppendExtensionIfMissing(name, ".qro");
    EXPECT_EQ(name, "ro.qro");
}

TEST_F(QelFileSpec, ExistenceTellsFilesFromDirectories)
{
    const qel_CFileSpec file(temp.Path() / "Data/values.txt");
    const qel_CFileSpec folderAsFile(temp.Path() / "Data");
    const qel_CDirectorySpec folder(temp.Path() / "Data");
    const qel_CDirectorySpec fileAsFolder(temp.Path() / "Data/values.txt");
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.DirectoryExists());
    // For a file spec, existing means that something other than a directory is there, so a
    // folder's path gives false here and true only through DirectoryExists.
    EXPECT_FALSE(folderAsFile.Exists());
    EXPECT_TRUE(folder.DirectoryExists());
    EXPECT_FALSE(fileAsFolder.DirectoryExists());
    EXPECT_FALSE(qel_CFileSpec(temp.Path() / "Data/new.qro").Exists());
    EXPECT_FALSE(qel_CFileSpec().Exists());
    EXPECT_EQ(file.GetFileType(), 0u);
    EXPECT_FALSE(file.IsLocked());
}

TEST_F(QelFileSpec, CreateAndDelete)
{
    const qel_CFileSpec file(temp.Path() / "Data/new.qro");
    qel_SFileCreationInfo info;
    file.Create(info);
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(CTempFolder::Read(file.GetPath()), "");

    // An existing file is replaced only when asked to.
    const qel_CFileSpec values(temp.Path() / "Data/values.txt");
    try {
        // The flag for replacing is off by default, so creating over a file fails with EEXIST, and
        // the unchanged "1 2 3" below shows that it was not emptied on the way.
        values.Create(info);
        FAIL() << "expected qel_XPlatformError";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), EEXIST);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create \"" + values.GetPath().string() + "\": " + std::strerror(EEXIST));
    }
    EXPECT_EQ(CTempFolder::Read(values.GetPath()), "1 2 3");
    // With the flag on, the same call succeeds and leaves an empty file, not the old content.
    info.replaceExisting = true;
    values.Create(info);
    EXPECT_EQ(CTempFolder::Read(values.GetPath()), "");

    file.Delete();
    EXPECT_FALSE(file.Exists());
    try {
        // A second delete is an error, not a silent success, so a caller that does not mind a
        // missing file has to handle ENOENT.
        file.Delete();
        FAIL() << "expected qel_XPlatformError";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), ENOENT);
        EXPECT_EQ(std::string(e.what()),
                  "Cannot delete \"" + file.GetPath().string() + "\": No such file or directory");
    }
}

// Operations on objects that cannot be reached raise the system's code.
TEST_F(QelFileSpec, FailuresCarryTheSystemCode)
{
    const qel_CFileSpec missing(temp.Path() / "Data/missing.txt");
    const std::string missingPath = missing.GetPath().string();
    const std::string folderPath = (temp.Path() / "Data").string();
    struct SRow {
        const char* name;
        // The lambdas that use the missing spec or the temporary folder hold references to them,
        // so the rows must not outlive this test.
        std::function<void()> operation;
        int code;
        std::string message;
    };
    // Empty specs are passed on to the system and show up as "" in the message. Deleting a
    // directory reports EISDIR, the code Linux gives when a directory is unlinked, and the folder
    // is left alone.
    const SRow rows[] = {
        {"type of a missing file", [&] { missing.GetFileType(); }, ENOENT,
         "Cannot read the type of \"" + missingPath + "\": No such file or directory"},
        {"lock of a missing file", [&] { missing.IsLocked(); }, ENOENT,
         "Cannot examine \"" + missingPath + "\": No such file or directory"},
        {"delete of an empty path", [] { qel_CFileSpec().Delete(); }, ENOENT,
         "Cannot delete \"\": No such file or directory"},
        {"create in an empty path", [] { qel_CFileSpec().Create(qel_SFileCreationInfo()); }, ENOENT,
         "Cannot create \"\": No such file or directory"},
        {"delete of a directory", [&] { qel_CFileSpec(temp.Path() / "Data").Delete(); }, EISDIR,
         "Cannot delete \"" + folderPath + "\": Is a directory"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.operation();
            ADD_FAILURE() << "expected qel_XPlatformError";
        } catch (const qel_XPlatformError& e) {
            EXPECT_EQ(e.GetCode(), row.code);
            EXPECT_EQ(std::string(e.what()), row.message);
        }
    }
}

TEST_F(QelFileSpec, LockedWhenThisProcessMayNotWrite)
{
    const qel_CFileSpec file(temp.Path() / "Data/values.txt");
    // Replacing the mode leaves just the owner's read bit. Removing the file later depends on the
    // folder's permissions, which stay as they were.
    fs::permissions(file.GetPath(), fs::perms::owner_read, fs::perm_options::replace);
    // A process that ignores permissions may still write.
    EXPECT_EQ(file.IsLocked(), ::geteuid() != 0);
}

TEST_F(QelFileSpec, ResolveAliasFollowsLinkChains)
{
    fs::create_symlink(temp.Path() / "Data/values.txt", temp.Path() / "first");
    fs::create_symlink(temp.Path() / "first", temp.Path() / "second");
    fs::create_symlink(temp.Path() / "nowhere", temp.Path() / "broken");
    // Constructing a spec resolves links in the parent only, so the leaf here is still the link
    // "second". ResolveAlias then goes through "first" to values.txt.
    qel_CFileSpec chained(temp.Path() / "second");
    EXPECT_TRUE(chained.ResolveAlias());
    EXPECT_EQ(chained.GetPath(), temp.Path() / "Data/values.txt");
    qel_CFileSpec plain(temp.Path() / "Data/values.txt");
    // A path that is no link counts as resolved and stays unchanged.
    EXPECT_TRUE(plain.ResolveAlias());
    EXPECT_EQ(plain.GetPath(), temp.Path() / "Data/values.txt");
    qel_CFileSpec broken(temp.Path() / "broken");
    // When the chain ends nowhere the answer is false and the spec still names the link, so the
    // caller can report or delete it.
    EXPECT_FALSE(broken.ResolveAlias());
    EXPECT_EQ(broken.GetPath(), temp.Path() / "broken");
    qel_CFileSpec missing(temp.Path() / "missing");
    EXPECT_FALSE(missing.ResolveAlias());
}
