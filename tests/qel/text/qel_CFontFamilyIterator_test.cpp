#include "qel_CFontFamilyIterator.h"

#include "qel_CFontRegistryIOHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Families with encoding bases of the test's choosing.
class CListIterator : public qel_CFontFamilyIterator {
public:
    explicit CListIterator(std::vector<qel_CFontFamilyInfo> families) : mFamilies(std::move(families)) {}

protected:
    bool DoForEach(CFunctor& functor) override
    {
        for (const qel_CFontFamilyInfo& family : mFamilies)
            if (functor(family))
                return true;
        return false;
    }

private:
    std::vector<qel_CFontFamilyInfo> mFamilies;
};

std::vector<qel_CFontFamilyInfo> Roman(std::initializer_list<const char*> names)
{
    std::vector<qel_CFontFamilyInfo> families;
    int16_t number = 0;
    for (const char* name : names)
        families.emplace_back(name, 0, number++);
    return families;
}

TEST(QelFindNearestFont, ScoresNamesAsTheTableSays)
{
    // Rows: the wanted name, the installed families, the family found, score, secondary.
    struct Row {
        const char* wanted;
        std::vector<qel_CFontFamilyInfo> families;
        const char* found;
        int32_t score, secondary;
    };
    const std::vector<Row> rows = {
        {"Courier", Roman({"Courier New"}), "Courier New", 57, 4},            // pattern inside family
        {"Times New Roman", Roman({"Times"}), "Times", 55, 10},             // family inside pattern
        {"Helv", Roman({"Helvetica Neue", "Helvetica"}), "Helvetica", 54, 5}, // the shorter wins
        {"Sans", Roman({"Open Sans", "Fira Sans"}), "Open Sans", 54, 5},      // equal: the first met
        {"Palatino Linotype", Roman({"Palatino Roman"}), "Palatino Roman", 57, 15}, // prefix to a blank
        {"Geneva", Roman({"Bookman", "Arial Black"}), "Arial Black", 15, 6},  // only the default scores
        {"Geneva", Roman({"Bookman", "Zapf"}), "Bookman", 1, 6},              // nothing scores: the first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.wanted + std::string(" among ") + row.families.front().GetNameChars());
        CListIterator iterator(row.families);
        qel_CFindNearestFont nearest(row.wanted, 0);
        EXPECT_FALSE(iterator.ForEach(nearest));
        ASSERT_TRUE(nearest.Found());
        EXPECT_STREQ(nearest.GetFound().GetNameChars(), row.found);
        EXPECT_EQ(nearest.GetBestScore(), row.score);
        EXPECT_EQ(nearest.GetBestSecondary(), row.secondary);
    }
}

TEST(QelFindNearestFont, EncodingsDecideWhatMatches)
{
    CListIterator iterator({{"Osaka", 1, 0}, {"Monaco", 0, 1}, {"Osaka Mono", 0, 2}});
    // An exact name and base stops the walk.
    qel_CFindNearestFont exact("Monaco", 0);
    EXPECT_TRUE(iterator.ForEach(exact));
    EXPECT_EQ(exact.GetFound().GetFamily(), 1);
    // Families of another base are passed over.
    qel_CFindNearestFont roman("Osaka", 0);
    EXPECT_FALSE(iterator.ForEach(roman));
    EXPECT_EQ(roman.GetFound().GetFamily(), 2);
    // An unknown base takes a Roman family of the same name.
    qel_CFindNearestFont unknown("Monaco", kUnknownEncodingBase);
    EXPECT_TRUE(iterator.ForEach(unknown));
    EXPECT_EQ(unknown.GetFound().GetFamily(), 1);
    qel_CMatchFontByNameAndEncoding match("Osaka", 1);
    EXPECT_TRUE(iterator.ForEach(match));
    EXPECT_EQ(match.GetFound().GetFamily(), 0);
}

TEST(QelFindFont, ExactThenSubstituteThenNearestThenDefault)
{
    const qel_CFontFamilyRegistry registry({"DejaVu Sans", "Liberation Sans", "Courier New", "Liberation Mono"});
    const qel_STextEncodingSpec roman{0, 1};
    EXPECT_EQ(FindFont(registry, "Courier New", roman), 2);
    EXPECT_EQ(FindFont(registry, "Courier", roman), 3);   // this build's substitute
    EXPECT_EQ(FindFont(registry, "Geneva", roman), 0);    // DejaVu Sans
    EXPECT_EQ(FindFont(registry, "DejaVu", roman), 0);    // nearest
    EXPECT_EQ(FindFont(registry, "Courier New", {kUnknownEncodingBase, 1}), 2); // taken by the walk
    // A stored non-Roman base still finds Unicode families here.
    EXPECT_EQ(FindFont(registry, "Courier New", {1, 1}), 2);
    const qel_CFontFamilyRegistry onlyCourierNew({"Courier New"});
    EXPECT_EQ(FindFont(onlyCourierNew, "Courier", roman), 0);
    const qel_CFontFamilyRegistry none({});
    EXPECT_EQ(FindFont(none, "Courier", roman), kNoFontFamily);
}

TEST(QelFontRegistryIOHelper, MapsFontsToTablePositionsOnlyWhileCurrent)
{
    qel_CFontRegistryIOHelper helper;
    AddFont(helper, 7);
    AddFont(helper, 2);
    AddFont(helper, 7);
    EXPECT_EQ(helper.GetUsedFonts(), (std::vector<int32_t>{2, 7}));
    EXPECT_EQ(FontToTableIndex(7), 7);
    EXPECT_EQ(TableIndexToFont(1), 1);
    {
        qel_StFontIOHelper scope(&helper);
        EXPECT_EQ(GetCurrentFontIOHelper(), &helper);
        EXPECT_EQ(FontToTableIndex(7), 1);
        EXPECT_EQ(FontToTableIndex(3), 2); // not in the list: its length
        helper.AppendReadFont(12);
        EXPECT_EQ(TableIndexToFont(0), 12);
        EXPECT_EQ(TableIndexToFont(5), 5);   // past the end
        EXPECT_EQ(TableIndexToFont(-3), -3); // damaged
    }
    EXPECT_EQ(GetCurrentFontIOHelper(), nullptr);
}

} // namespace
