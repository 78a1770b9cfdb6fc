/*
 * Checks how help links turn into file paths or web addresses. One test passes relative links
 * straight to ResolveHelpFile, the other passes item numbers through ResolveHelpItem. That second
 * test runs twice over, first on the program's own resources and then on a small string list
 * installed in their place, so the order of its steps matters. Refused targets are expected to
 * carry empty text.
 */
#include "vl_UHelpLinks.h"

#include "qel_CResourceFile.h"
#include "qel_UServices.h"
#include "vl_AppTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include <string>
#include <vector>

namespace {

// Relative links inside the folder resolve; anything that could climb out, or names the
// folder itself, does not.
TEST(VlHelpLinks, KeepsHelpFilesInsideTheHelpFolder)
{
    const std::string folder = "/usr/share/quarlo/Help";
    struct SRow {
        std::string link;
        std::string resolved; // empty: refused
    };
    // Dots inside a name, as in "a..b.html", are no parent step. "Tools/../../x" goes one folder
    // down and two up, so it ends outside. The last row gives its length, 3, because a string
    // built from the bare literal would stop at the null byte and become plain "a".
    const std::vector<SRow> rows{
        {"index.html", "/usr/share/quarlo/Help/index.html"},
        {"Tools/Graph.html", "/usr/share/quarlo/Help/Tools/Graph.html"},
        {"./Tools//Graph.html", "/usr/share/quarlo/Help/Tools/Graph.html"},
        {"a..b.html", "/usr/share/quarlo/Help/a..b.html"},
        {"../secret.html", ""},
        {"Tools/../../x", ""},
        {"..", ""},
        {"..\\x", ""},
        {"/etc/passwd", ""},
        {"", ""},
        {".", ""},
        {std::string("a\0b", 3), ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.link);
        const std::optional<std::string> resolved = vl_UHelpLinks::ResolveHelpFile(folder, row.link);
        // A refusal holds no value and is compared as empty text, the mark the rows use for it.
        EXPECT_EQ(resolved.value_or(""), row.resolved);
    }
    // Without a help folder even a link that resolves above is refused.
    EXPECT_FALSE(vl_UHelpLinks::ResolveHelpFile("", "index.html").has_value());
}

// The program's own Help items (the menu's first four, then the resource centre, update,
// troubleshooting and support pages: items 5, 6, 8 and 9), and a list with a web address holding the product
// identifier, one that does not, another scheme, a file outside Help and an empty item.
TEST(VlHelpLinks, ResolvesTheHelpItems)
{
    // Must run before the first ResolveHelpItem, which takes the items from the installed
    // resources.
    vl_InstallProgramResources();
    const std::string data = "/usr/share/quarlo";
    struct SRow {
        int32_t item;
        vl_UHelpLinks::SHelpTarget::EKind kind;
        std::string text;
    };
    for (const SRow& row : std::vector<SRow>{
             {0, vl_UHelpLinks::SHelpTarget::kFile, "/usr/share/quarlo/Help/QuarloTutorials.html"},
             {1, vl_UHelpLinks::SHelpTarget::kFile, "/usr/share/quarlo/Help/QuarloHelp.html"},
             {3, vl_UHelpLinks::SHelpTarget::kFile, "/usr/share/quarlo/Help/HelpFiles/sample_documents.html"},
             {5, vl_UHelpLinks::SHelpTarget::kWeb,
              "http://www.quarlo.org/resources/quarlo-resources?version=Quarlo_2.4_Linux"},
             {6, vl_UHelpLinks::SHelpTarget::kWeb, "http://www.quarlo.org/quarlo/update?version=Quarlo_2.4_Linux"},
             {8, vl_UHelpLinks::SHelpTarget::kFile, "/usr/share/quarlo/Help/HelpFiles/troubleshooting.html"},
             {9, vl_UHelpLinks::SHelpTarget::kWeb,
              "http://www.quarlo.org/support/quarlo-support?version=Quarlo_2.4_Linux"}}) {
        SCOPED_TRACE(row.item);
        const vl_UHelpLinks::SHelpTarget target = vl_UHelpLinks::ResolveHelpItem(data, row.item);
        EXPECT_EQ(target.kind, row.kind);
        EXPECT_EQ(target.text, row.text);
    }

    // Item n is the entry at index n + 3: item 0 is the address with two markers, item 4 is
    // "/Help/../secret.html" and item 5 is the last, empty entry.
    static constexpr std::array<std::string_view, 9> kItems{
        "",  "", "", "http://example.org/q?version=<1>&again=<1>", "https://example.org/plain",
        "ftp://example.org/x", "/Other/secret.html", "/Help/../secret.html", ""};
    static constexpr std::array<qel_SStringListTable, 1> kLists{{{448, kItems}}};
    const qel_CResourceFile file(kLists, {});
    // Declared after the file it points to, so it is destroyed first.
    qel_StInstalled<qel_CResourceFile> installed{&file};
    // Both "<1>" markers are replaced, not just the first.
    EXPECT_EQ(vl_UHelpLinks::GetHelpItemTarget(0),
              "http://example.org/q?version=Quarlo_2.4_Linux&again=Quarlo_2.4_Linux");
    struct SCase {
        int32_t item;
        vl_UHelpLinks::SHelpTarget::EKind kind;
        std::string text;
    };
    // Item 4 starts with "/Help/" but climbs out again. Item 9 would be index 12, past the nine
    // entries, and is refused like an empty one.
    for (const SCase& row : std::vector<SCase>{
             {0, vl_UHelpLinks::SHelpTarget::kWeb, "http://example.org/q?version=Quarlo_2.4_Linux&again=Quarlo_2.4_Linux"},
             {1, vl_UHelpLinks::SHelpTarget::kWeb, "https://example.org/plain"},
             {2, vl_UHelpLinks::SHelpTarget::kRefused, ""},
             {3, vl_UHelpLinks::SHelpTarget::kRefused, ""},
             {4, vl_UHelpLinks::SHelpTarget::kRefused, ""},
             {5, vl_UHelpLinks::SHelpTarget::kRefused, ""},
             {9, vl_UHelpLinks::SHelpTarget::kRefused, ""}}) {
        SCOPED_TRACE(row.item);
        const vl_UHelpLinks::SHelpTarget target = vl_UHelpLinks::ResolveHelpItem(data, row.item);
        EXPECT_EQ(target.kind, row.kind);
        EXPECT_EQ(target.text, row.text);
    }
}

} // namespace
