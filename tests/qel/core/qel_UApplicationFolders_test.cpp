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

// The spec's path, or "(unset)" for a spec that names nothing.
std::string PathOf(const qel_CDirectorySpec& spec)
{
    return spec.IsSpecified() ? spec.GetPath().string() : std::string("(unset)");
}

} // namespace

// Without a known folder, or with one that is not there, every lookup fails and leaves
// the spec as it was.
TEST(QelApplicationFolders, FailWithoutAnApplicationFolder)
{
    CTempFolder temp;
    const qel_CDirectorySpec before(temp.Path());
    const CFolderSource missing(temp.Path() / "gone");
    for (const qel_MApplicationFolderSource* source : {static_cast<const qel_MApplicationFolderSource*>(nullptr),
                                                      static_cast<const qel_MApplicationFolderSource*>(&missing)}) {
        SCOPED_TRACE(source == nullptr ? "none installed" : "missing folder");
        const qel_StInstalled<qel_MApplicationFolderSource> installed(source);
        qel_CDirectorySpec spec = before;
        EXPECT_FALSE(GetApplicationFolder(spec));
        EXPECT_FALSE(GetResourcesFolder(spec));
        EXPECT_FALSE(GetApplicationSubfolder("Helpers", spec));
        EXPECT_FALSE(FindApplicationSubfolder("Helpers", "Functions", spec));
        EXPECT_EQ(PathOf(spec), PathOf(before));
    }
}

// With the folder: itself as the resources folder, a subfolder named whether or not it
// exists, and a nested folder found only when it exists (the spec set either way).
TEST(QelApplicationFolders, NameTheFoldersInsideTheApplicationFolder)
{
    CTempFolder temp;
    std::filesystem::create_directories(temp.Path() / "Helpers" / "Functions");
    const CFolderSource source(temp.Path());
    const qel_StInstalled<qel_MApplicationFolderSource> installed(&source);
    qel_CDirectorySpec spec;
    ASSERT_TRUE(GetApplicationFolder(spec));
    EXPECT_EQ(PathOf(spec), temp.Path().string());
    ASSERT_TRUE(GetResourcesFolder(spec));
    EXPECT_EQ(PathOf(spec), temp.Path().string());
    ASSERT_TRUE(GetApplicationSubfolder("Tutorials", spec));
    EXPECT_EQ(PathOf(spec), (temp.Path() / "Tutorials").string());
    EXPECT_TRUE(FindApplicationSubfolder("Helpers", "Functions", spec));
    EXPECT_EQ(PathOf(spec), (temp.Path() / "Helpers" / "Functions").string());
    EXPECT_FALSE(FindApplicationSubfolder("Helpers", "Meters", spec));
    EXPECT_EQ(PathOf(spec), (temp.Path() / "Helpers" / "Meters").string());
}
