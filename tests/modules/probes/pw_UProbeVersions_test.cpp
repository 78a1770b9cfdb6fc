/*
 * Checks the parsing of kernel release strings and the three-line version text, both from tables
 * of cases. The second test puts a version into the GoIO stub, loads the library through the
 * shared pw_UGoIOLibrary state and then builds the text, so each row has to release the library
 * first.
 */
#include "pw_UProbeVersions.h"

#include "pw_CGoIOLibrary.h"
#include "pw_GoIOStubControls.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

TEST(PwProbeVersions, ReadsKernelReleases)
{
    // A missing third number reads as 0, so "6.7-rc3" gives 6, 7, 0; 99999999999 does not fit in
    // int32_t and is refused.
    struct {
        const char* release;
        bool read;
        int32_t major, minor, build;
    } const cases[] = {
        {"6.1.0-18-amd64", true, 6, 1, 0},
        {"5.15.133.1-microsoft-standard-WSL2", true, 5, 15, 133},
        {"4.19", true, 4, 19, 0},
        {"6.7-rc3", true, 6, 7, 0},
        {"6.x", false, 0, 0, 0},
        {"linux", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"-1.2", false, 0, 0, 0},
        {"99999999999.1", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so an output left unset fails a readable row.
        int32_t major = -1, minor = -1, build = -1;
        EXPECT_EQ(pw_UProbeVersions::ParseKernelRelease(c.release, major, minor, build), c.read) << c.release;
        if (c.read) {
            EXPECT_EQ(major, c.major) << c.release;
            EXPECT_EQ(minor, c.minor) << c.release;
            EXPECT_EQ(build, c.build) << c.release;
        }
    }
}

// The about box's three lines: the GoIO library as loaded (a version the program cannot
// use says so; without the library it is unavailable), the USB library and the kernel.
TEST(PwProbeVersions, ListsTheLibrariesAndTheDriver)
{
    CStubControls controls(PW_GOIO_STUB);
    ASSERT_TRUE(controls.IsLoaded());
    const std::filesystem::path stub(PW_GOIO_STUB);
    // The USB and kernel versions depend on the machine, so only their form is checked.
    const std::regex rest("\nLabPro DLL version [0-9]+\\.[0-9]+(\\.[0-9]+)?\nLabPro driver version [0-9]+\\.[0-9]+(\\.[0-9]+)?");
    struct {
        int major, minor;
        bool load;
        const char* goio;
    } const cases[] = {
        {2, 34, true, "GoIO DLL version 2.34"},
        {2, 15, true, "GoIO DLL version 2.15 (incompatible)"},
        {2, 34, false, "GoIO DLL unavailable"},
    };
    for (const auto& c : cases) {
        pw_UGoIOLibrary::Release();
        controls.set(c.major, c.minor, 0, 1, 1 << 30);
        if (c.load)
            pw_UGoIOLibrary::Get(&stub);
        const std::string text = pw_UProbeVersions::BuildSystemInfoText();
        ASSERT_EQ(text.rfind(c.goio, 0), 0u) << text;
        // The remainder must start with the line break, so "2.34 (incompatible)" would fail the
        // first row.
        EXPECT_TRUE(std::regex_match(text.substr(std::string(c.goio).size()), rest)) << text;
    }
    pw_UGoIOLibrary::Release();
}

} // namespace
