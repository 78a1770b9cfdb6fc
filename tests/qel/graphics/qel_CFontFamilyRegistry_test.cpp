/*
 * Checks how a requested font name is turned into an installed family. A registry holds a list of
 * families and numbers them by position; FindFont works through ever looser matches and returns
 * such a number, which GetFontName turns back into a name. The tests cover the substitution table
 * alone, the order of the fallbacks, the limits of the numbering, and the registry shared by the
 * process.
 */
#include "qel_CFontFamilyRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(QelFontFamilyRegistry, SubstituteNames)
{
    struct SRow {
        const char* name;
        const char* expected;
    };
    // Lookup ignores case but needs the whole name: "Genevax" is not "Geneva" and comes back
    // unchanged, as do names without a substitute and the empty name.
    const SRow rows[] = {
        {"Geneva", "DejaVu Sans"},          {"geneva", "DejaVu Sans"},
        {"Arial", "Liberation Sans"},        {"HELVETICA", "Liberation Sans"},
        {"Times", "Liberation Serif"},       {"Times New Roman", "Liberation Serif"},
        {"Courier", "Liberation Mono"},      {"Courier New", "Liberation Mono"},
        {"Genevax", "Genevax"},              {"Liberation Sans", "Liberation Sans"},
        {"", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SubstituteFontFamilyName(row.name), row.expected);
    }
}

// FindFont over different sets of installed families: the exact name first, then the
// substitute, then the nearest name by score (pattern inside the family, family inside
// the pattern, a shared prefix up to a blank), then the default font, then the first
// family; nothing only when nothing is installed.
TEST(QelFontFamilyRegistry, FindFont)
{
    struct SRow {
        const char* name;
        std::vector<qel_CString> families;
        const char* wanted;
        const char* expected;
    };
    const std::vector<qel_CString> bundled = GetBundledFontFamilies();
    // Some rows turn on details. "Optima" is found in three families; "Optima Bold" and "Optima
    // Thin" are equally short, so the first wins. "Lucida Console" shares "Lucida " with two
    // families, and "Grande" leaves fewer characters over than "Sans Unicode". "Helveticus" shares
    // letters but no blank with "Helvetica", and the default font is not installed there, so the
    // first family is taken.
    const SRow rows[] = {
        {"substitute for Geneva", bundled, "Geneva", "DejaVu Sans"},
        {"substitute for Arial", bundled, "Arial", "Liberation Sans"},
        {"substitute for Courier New", bundled, "Courier New", "Liberation Mono"},
        {"exact name", bundled, "Liberation Serif", "Liberation Serif"},
        {"exact name wins over the substitute", {"Liberation Sans", "Arial"}, "Arial", "Arial"},
        {"pattern inside a family", {"Zapfino", "Courier New"}, "Courier", "Courier New"},
        {"shorter family wins", {"Optima Bold Long", "Optima Bold", "Optima Thin"}, "Optima", "Optima Bold"},
        {"equal lengths: first met", bundled, "Liberation", "Liberation Sans"},
        {"family inside the pattern", {"Zapfino", "Times"}, "Times New Roman", "Times"},
        {"prefix up to a blank, fewer left over wins", {"Lucida Sans Unicode", "Lucida Grande"}, "Lucida Console",
         "Lucida Grande"},
        {"prefix without a blank scores nothing", {"Zapfino", "Helvetica"}, "Helveticus", "Zapfino"},
        {"the default font for an unknown name", bundled, "Monaco", "Liberation Sans"},
        {"the first family when nothing scores", {"Zapfino", "Papyrus"}, "Geneva", "Zapfino"},
        {"exact names are case-sensitive", {"Zapfino", "dejavu sans", "DejaVu Sans"}, "DejaVu Sans", "DejaVu Sans"},
        {"nothing installed", {}, "Arial", ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_CFontFamilyRegistry registry(row.families);
        const qel_FontFamily found = registry.FindFont(row.wanted);
        EXPECT_EQ(registry.GetFontName(found), row.expected);
        // An empty name alone would not prove that nothing was found, so the number is checked as
        // well.
        if (row.families.empty()) {
            EXPECT_EQ(found, kNoFontFamily);
        }
    }
}

TEST(QelFontFamilyRegistry, NumbersAndNames)
{
    qel_CFontFamilyRegistry registry({"A", "B"});
    EXPECT_EQ(registry.FindFontByName("B"), 1);
    // Unlike FindFont, FindFontByName has no fallback: a difference in case is enough to miss.
    EXPECT_EQ(registry.FindFontByName("b"), kNoFontFamily);
    EXPECT_EQ(registry.FindFontByName("C"), kNoFontFamily);
    EXPECT_EQ(registry.GetFontName(0), "A");
    EXPECT_EQ(registry.GetFontName(kNoFontFamily), "");
    // Number 2 is one past the last family; like kNoFontFamily it gives an empty name.
    EXPECT_EQ(registry.GetFontName(2), "");

    // Family numbers are 16-bit: families past 32767 cannot be named and are dropped.
    std::vector<qel_CString> many;
    for (int i = 0; i < 40000; ++i) {
        many.emplace_back("F" + std::to_string(i));
    }
    // Replaces the earlier list, so numbering starts again at 0. The 32767 families kept have the
    // numbers 0 to 32766, which makes "F32766" the last one that can be found.
    registry.SetInstalledFamilies(many);
    EXPECT_EQ(registry.GetInstalledFamilies().size(), 32767u);
    EXPECT_EQ(registry.FindFontByName("F32766"), 32766);
    EXPECT_EQ(registry.FindFontByName("F32767"), kNoFontFamily);
}

TEST(QelFontFamilyRegistry, ProcessRegistryStartsWithTheBundledFamilies)
{
    // Holds as long as nothing earlier in the process has set other families on the shared
    // registry, so a test that changes it must restore it.
    EXPECT_EQ(GetFontFamilyRegistry().GetInstalledFamilies(), GetBundledFontFamilies());
    EXPECT_EQ(&GetFontFamilyRegistry(), &GetFontFamilyRegistry());
}
