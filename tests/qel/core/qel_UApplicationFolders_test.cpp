#include "qel_UApplicationFolders.h"

#include "qel_FileTestSupport.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class CFolderSource : public qel_MApplicationFolderSource {
public:
    explicit CFolderSource(std::filesystem::path folder) : mFolder(std::move(folder)) {}
    std::filesystem::path GetApplicationFolderPath() const override { return mFolder; }

private:
    std::filesystem::path mFolder;
};

// The directory's path, or "(unset)" for a directory that names nothing.
std::string PathOf(const qel_CDirectorySpec& directory)
{
    return directory.IsSpecified() ? directory.GetPath().string() : std::string("(unset)");
}

} // namespace

// Without a known folder, or with one that is not there, every lookup fails and leaves
// the directory as it was.
TEST(QelApplicationFolders, FailWithoutAnApplicationFolder)
{
    CTempFolder temp;
    const qel_CDirectorySpec before(temp.Path());
    const CFolderSource missing(temp.Path() / "gone");
    for (const qel_MApplicationFolderSource* source : {static_cast<const qel_MApplicationFolderSource*>(nullptr),
                                                      static_cast<const qel_MApplicationFolderSource*>(&missing)}) {
        SCOPED_TRACE(source == nullptr ? "none installed" : "missing folder");
        const qel_StInstalled<qel_MApplicationFolderSource> installed(source);
        qel_CDirectorySpec directory = before;
        EXPECT_FALSE(GetApplicationFolder(directory));
        EXPECT_FALSE(GetResourcesFolder(directory));
        EXPECT_FALSE(GetApplicationSubfolder("Helpers", directory));
        EXPECT_FALSE(FindApplicationSubfolder("Helpers", "Functions", directory));
        EXPECT_EQ(PathOf(directory), PathOf(before));
    }
}

// With the folder: itself as the resources folder, a subfolder named whether or not it
// exists, and a nested folder found only when it exists (the directory set either way).
TEST(QelApplicationFolders, NameTheFoldersInsideTheApplicationFolder)
{
    CTempFolder temp;
    std::filesystem::create_directories(temp.Path() / "Helpers" / "Functions");
    const CFolderSource source(temp.Path());
    const qel_StInstalled<qel_MApplicationFolderSource> installed(&source);
    qel_CDirectorySpec directory;
    ASSERT_TRUE(GetApplicationFolder(directory));
    EXPECT_EQ(PathOf(directory), temp.Path().string());
    ASSERT_TRUE(GetResourcesFolder(directory));
    EXPECT_EQ(PathOf(directory), temp.Path().string());
    ASSERT_TRUE(GetApplicationSubfolder("Tutorials", directory));
    EXPECT_EQ(PathOf(directory), (temp.Path() / "Tutorials").string());
    EXPECT_TRUE(FindApplicationSubfolder("Helpers", "Functions", directory));
    EXPECT_EQ(PathOf(directory), (temp.Path() / "Helpers" / "Functions").string());
    EXPECT_FALSE(FindApplicationSubfolder("Helpers", "Meters", directory));
    EXPECT_EQ(PathOf(directory), (temp.Path() / "Helpers" / "Meters").string());
}
