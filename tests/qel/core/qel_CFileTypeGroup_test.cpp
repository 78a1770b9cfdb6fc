/*
 * Checks how a file type group decides whether a file belongs to it. The first test goes through a
 * table of extensions against pattern lists, and the second asks for four-byte type codes packed
 * in one string. The last test joins both ways on files in a temporary folder, where either the
 * type or the extension is enough for a match.
 */
#include "qel_CFileTypeGroup.h"

#include "qel_CFileSpec.h"
#include "qel_FileTestSupport.h"

#include <gtest/gtest.h>

TEST(QelFileTypeGroup, MatchesExtensionOnlyWherePatternsEnd)
{
    const qel_CFileTypeGroup imported("Text Files", "*.txt;*.csv;*.dat;*.htm;*.html;*.rtf", "TEXT");
    const qel_CFileTypeGroup htmlOnly("Web pages", "*.html", "TEXT");
    const qel_CFileTypeGroup any("All", qel_CFileTypeGroup::kAnyExtension, "TEXT");
    const qel_CFileTypeGroup none("None", "", "TEXT");
    // Each row: a group, an extension as a file would give it, whether it matches.
    struct SRow {
        const char* name;
        const qel_CFileTypeGroup& group;
        const char* extension;
        bool matches;
    };
    // The "Notes" group is a temporary bound to the reference member. Brace initialization of an
    // aggregate keeps it alive as long as rows; giving SRow a constructor would end that and leave
    // the reference dangling in the loop.
    const SRow rows[] = {
        {"first pattern", imported, ".txt", true},
        {"last pattern", imported, ".rtf", true},
        {"upper case", imported, ".CSV", true},
        {"upper case beyond ASCII", qel_CFileTypeGroup("Notes", "*.ärm", "TEXT"), ".ÄRM", true},
        {"prefix of a later pattern, and a pattern itself", imported, ".htm", true},
        {"prefix of the only pattern", htmlOnly, ".htm", false},
        {"pattern is a prefix of it", htmlOnly, ".htmlx", false},
        {"not listed", imported, ".qro", false},
        {"empty extension", imported, "", false},
        {"any extension", any, ".anything", true},
        {"any extension, but none given", any, "", false},
        {"no patterns", none, ".txt", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.group.MatchesExtension(row.extension), row.matches);
    }
}

TEST(QelFileTypeGroup, MatchesTypeCodeByCode)
{
    // Eight bytes make two codes, "VDoc" at offset 0 and "TEXT" at offset 4. "ocTE" starts at
    // offset 2, across the two.
    const qel_CFileTypeGroup documents("Quarlo Documents", "*.qro", "VDocTEXT");
    EXPECT_TRUE(documents.MatchesType(qel_FourChar("VDoc")));
    EXPECT_TRUE(documents.MatchesType(qel_FourChar("TEXT")));
    // Codes are read four bytes at a time, not at every offset.
    EXPECT_FALSE(documents.MatchesType(qel_FourChar("ocTE")));
    // A type of 0 matches no listed code; only the wildcard below accepts it.
    EXPECT_FALSE(documents.MatchesType(0));
    EXPECT_TRUE(qel_CFileTypeGroup("All", "", qel_CFileTypeGroup::kAnyType).MatchesType(0));
    // The second code is four spaces, and it admits any type, so "BINA" matches although only
    // "TEXT" is spelled out.
    EXPECT_TRUE(qel_CFileTypeGroup("Some", "", "TEXT    ").MatchesType(qel_FourChar("BINA")));
    // A piece shorter than a code is ignored.
    EXPECT_FALSE(qel_CFileTypeGroup("Short", "", "TEXTVD").MatchesType(qel_FourChar("VD  ")));
}

TEST(QelFileTypeGroup, MatchesFilesByTypeOrExtension)
{
    CTempFolder temp;
    const qel_CFileTypeGroup exported("Text File", "*.txt", "TEXT");
    const qel_CFileTypeGroup everything("All", "", qel_CFileTypeGroup::kAnyType);
    temp.Write("cases.TXT", "a");
    temp.Write("cases", "a");
    EXPECT_TRUE(exported.Matches(qel_CFileSpec(temp.Path() / "cases.TXT")));
    // This file exists but has no extension, and the type read for it is not "TEXT", so neither
    // way matches.
    EXPECT_FALSE(exported.Matches(qel_CFileSpec(temp.Path() / "cases")));
    // A file whose type cannot be read still matches by its extension.
    EXPECT_TRUE(exported.Matches(qel_CFileSpec(temp.Path() / "later.txt")));
    EXPECT_TRUE(everything.Matches(qel_CFileSpec(temp.Path() / "cases")));
    // With no patterns, this group can match by type alone. The file was never written, so there
    // is no type to read, and even the wildcard does not accept it.
    EXPECT_FALSE(everything.Matches(qel_CFileSpec(temp.Path() / "later.txt")));
}
