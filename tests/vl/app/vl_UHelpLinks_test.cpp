#include "vl_UHelpLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Schemes the desktop may open and every other kind of link, with the cases that have
// slipped past such checks: upper case, a missing "//", control characters, an empty
// address.
TEST(VlHelpLinks, OpensOnlyWebAndMailLinks)
{
    struct SRow {
        std::string link;
        bool openable;
    };
    const std::vector<SRow> rows{
        {"http://example.org/help", true},
        {"https://example.org/", true},
        {"HTTPS://Example.org/x", true},
        {"mailto:someone@example.org", true},
        {"mailto:", false},
        {"http://", false},
        {"http:example.org", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/", false},
        {"javascript:alert(1)", false},
        {"/usr/share/quarlo/Help/index.html", false},
        {"index.html", false},
        {"", false},
        {"http://example.org/a\nb", false},
        {std::string("http://example.org/\0x", 21), false},
        {"shttp://example.org/", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(vl_UHelpLinks::IsOpenableURL(row.link), row.openable);
    }
}

// Relative links inside the folder resolve; anything that could climb out, or names the
// folder itself, does not.
TEST(VlHelpLinks, KeepsHelpFilesInsideTheHelpFolder)
{
    const std::string folder = "/usr/share/quarlo/Help";
    struct SRow {
        std::string link;
        std::string resolved; // empty: refused
    };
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
        EXPECT_EQ(resolved.value_or(""), row.resolved);
    }
    EXPECT_FALSE(vl_UHelpLinks::ResolveHelpFile("", "index.html").has_value());
}

} // namespace
