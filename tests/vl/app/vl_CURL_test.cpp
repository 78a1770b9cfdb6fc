/*
 * Checks how vl_CURL takes typed text apart, names the file it points to, turns it into a
 * colon-separated location and escapes paths. The typed text is kept for display, while the
 * resource and path are derived from it in escaped form. Validity decides what callers get: an
 * invalid location still answers for its parts but gives an empty URL string, and its file name
 * isn't decoded. The last test covers the static escape and decode pair on its own, byte by byte.
 */
#include "vl_CURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parsing: the scheme prefix, the http-only query split, unprintable bytes, the escape
// round trip of the path, and the validity boundary (a scheme of 2 and 3 characters).
TEST(VlURL, ParsesTypedLocations)
{
    struct SRow {
        const char* name;
        std::string typed;
        std::string text;
        std::string scheme;
        std::string host;
        std::string resource;
        std::string path;
        bool valid;
    };
    // The path is decoded before it is escaped, so %20 doesn't grow into %2520 and %7e comes back
    // as %7E. A percent sign that starts no proper escape is taken literally and becomes %25. For
    // http, escaping stops at the question mark; for ftp the mark belongs to the path and turns
    // into %3F. The scheme is lower-cased, but the host and the text keep their case.
    const std::vector<SRow> rows{
        {"upper-case scheme, space and query", "HTTP://Server/my data.txt?x=1", "HTTP://Server/my data.txt?x=1",
         "http", "Server", "Server/my%20data.txt?x=1", "/my%20data.txt?x=1", true},
        {"query not split for ftp", "ftp://Server/a?b", "ftp://Server/a?b", "ftp", "Server", "Server/a%3Fb",
         "/a%3Fb", true},
        {"no scheme gets http://", "server/data.txt", "http://server/data.txt", "http", "server",
         "server/data.txt", "/data.txt", true},
        {"two slashes get http: only", "//server/d.txt", "http://server/d.txt", "http", "server", "server/d.txt",
         "/d.txt", true},
        {"one slash", "/server", "http://server", "http", "server", "server", "/", true},
        {"tabs and line ends dropped", "http://ser\tver/a\r\nb.txt", "http://server/ab.txt", "http", "server",
         "server/ab.txt", "/ab.txt", true},
        {"escaped space stays %20", "http://h/a%20b", "http://h/a%20b", "http", "h", "h/a%20b", "/a%20b", true},
        {"lower-case tilde escape upper-cased", "http://h/%7euser/", "http://h/%7euser/", "http", "h",
         "h/%7Euser/", "/%7Euser/", true},
        {"raw tilde escaped", "http://h/~u", "http://h/~u", "http", "h", "h/%7Eu", "/%7Eu", true},
        {"kept punctuation", "http://h/a*b+c-d.e_f@g", "http://h/a*b+c-d.e_f@g", "http", "h",
         "h/a*b+c-d.e_f@g", "/a*b+c-d.e_f@g", true},
        {"host only", "http://Server", "http://Server", "http", "Server", "Server", "/", true},
        {"port without scheme stays as typed", "server:8080/x", "server:8080/x", "http", "", "server:8080/x",
         "/x", false},
        {"two-letter scheme invalid", "ab://h/x", "ab://h/x", "ab", "h", "h/x", "/x", false},
        {"three-letter scheme valid", "abc://h/x", "abc://h/x", "abc", "h", "h/x", "/x", true},
        {"broken escape kept and escaped", "http://h/100%", "http://h/100%", "http", "h", "h/100%25", "/100%25",
         true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CURL url(row.typed);
        EXPECT_EQ(url.GetText(), row.text);
        EXPECT_EQ(url.GetScheme(), row.scheme);
        EXPECT_EQ(url.GetHost(), row.host);
        EXPECT_EQ(url.GetResource(), row.resource);
        EXPECT_EQ(url.GetPath(), row.path);
        EXPECT_EQ(url.IsValid(), row.valid);
        // Only a valid location hands out its text as a URL; an invalid one gives an empty string,
        // though GetText still returns what was typed.
        EXPECT_EQ(url.GetURLString(), row.valid ? row.text : std::string());
    }
}

TEST(VlURL, DefaultIsEmptyAndInvalid)
{
    const vl_CURL url;
    EXPECT_FALSE(url.IsValid());
    EXPECT_EQ(url.GetText(), "");
    EXPECT_EQ(url.GetScheme(), "");
    EXPECT_EQ(url.GetHost(), "");
    EXPECT_EQ(url.GetResource(), "");
    // Starts non-empty to show that a failed GetDecodedText clears its output instead of leaving
    // the old value there.
    std::string decoded = "x";
    EXPECT_FALSE(url.GetDecodedText(decoded));
    EXPECT_EQ(decoded, "");
}

// File and base names: a trailing slash, a dot at the start, two dots, a name shorter
// than 2 characters, and the decoding of the text first.
TEST(VlURL, GivesFileAndBaseNames)
{
    struct SRow {
        const char* name;
        std::string typed;
        std::string file;
        std::string base;
    };
    // The base name drops only what follows the last dot, so file.tar.gz gives file.tar, and a dot
    // in first place starts no extension. With no path, the host stands after the last slash and
    // serves as the file name.
    const std::vector<SRow> rows{
        {"two extensions", "http://h/dir/file.tar.gz", "file.tar.gz", "file.tar"},
        {"trailing slash", "http://h/dir/", "", ""},
        {"decoded", "http://h/my%20data.txt", "my data.txt", "my data"},
        {"leading dot kept", "http://h/.profile", ".profile", ".profile"},
        {"no extension", "http://h/readme", "readme", "readme"},
        {"host only", "http://host", "host", "host"},
        {"invalid stays as typed", "ab://h/a%20b.txt", "a%20b.txt", "a%20b"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CURL url(row.typed);
        EXPECT_EQ(url.GetFileName(), row.file);
        EXPECT_EQ(url.GetBaseName(), row.base);
        // Storing the base name leaves an empty name for the trailing slash row, and GetName must
        // return it as it is.
        url.SetName(url.GetBaseName());
        EXPECT_EQ(url.GetName(), row.base);
    }
}

TEST(VlURL, GivesColonSeparatedLocation)
{
    struct SRow {
        const char* name;
        std::string typed;
        std::string location;
    };
    // Escapes are decoded and each slash becomes a colon. In the drive row the bar becomes a colon
    // as well, and with the slash after it gives the two colons of C::dir.
    const std::vector<SRow> rows{
        {"plain file URL", "file:///Disk/Folder/My%20File", "Disk:Folder:My File"},
        {"drive bar", "file://C|/dir/a.txt", "C::dir:a.txt"},
        {"no path", "http://host", "host"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CURL(row.typed).GetMacPath(), row.location);
    }
}

// Every byte through the escape and back: the escape's output is printable and decodes to
// its input, and only the kept set passes unchanged.
TEST(VlURL, EscapeAndDecodeRoundTripEveryByte)
{
    // The counter is an int because an 8-bit one would wrap at 255 and never end the loop.
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        // Built from a count and a character, so byte 0 gives a string of length 1 and not an
        // empty one.
        const std::string one(1, static_cast<char>(byte));
        const std::string escaped = vl_CURL::EscapePath(one);
        // The slash is in the kept set, so a whole path can be escaped in one call without losing
        // its separators. The percent sign is not, which keeps decoding unambiguous. The search
        // runs over a std::string, whose contents exclude the terminator, so byte 0 doesn't count
        // as kept.
        const bool kept = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= 'a' && byte <= 'z') || std::string("*+-./_@").find(static_cast<char>(byte)) !=
                                                              std::string::npos;
        // An escaped byte takes three characters, the percent sign and two hex digits: a space
        // becomes %20.
        EXPECT_EQ(escaped.size(), kept ? 1U : 3U);
        EXPECT_EQ(vl_CURL::Decode(escaped), one);
    }
}

} // namespace
