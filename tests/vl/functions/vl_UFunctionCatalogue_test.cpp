// The function catalogue as the registry holds it: indices, stored and display names,
// categories, groups, help texts, argument bounds and kinds, and the lookups by name.
#include "vl_UFunctionCatalogue.h"

#include "vl_CFunctionRegistry.h"
#include "vl_FunctionCallTestSupport.h"

#include "quarlo_Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using vl_FunctionCallTest::CProgramResourcesTest;

// Gives each test a registry freshly filled with the whole catalogue. The base class has to be set
// up first, since it supplies the numbered texts, such as "help 18577", that the rows are compared
// with.
class VlFunctionCatalogueTest : public CProgramResourcesTest {
protected:
    void SetUp() override
    {
        CProgramResourcesTest::SetUp();
        vl_UFunctionCatalogue::RegisterAll(registry);
    }

    // The getter is passed as a member pointer, so one helper serves category, group and help
    // text. It expects a valid index, as the entry is used without a test.
    std::string Text(int32_t index, void (vl_CFunctionRegistrationInfo::*get)(qel_CString&) const) const
    {
        qel_CString text;
        (registry.GetRegistrationInfo(index)->*get)(text);
        return text;
    }

    // Belongs to the fixture object, which the framework makes anew for each test, so nothing
    // registered carries over.
    vl_CFunctionRegistry registry;
};

// Pins the position of entries as well as their content. An entry inserted in the middle shifts
// everything after it and fails the rows that follow.
TEST_F(VlFunctionCatalogueTest, RegistersEachUnitInOrder)
{
    // Stops the test at a wrong count, because the rows below use fixed indices up to 186.
    ASSERT_EQ(registry.GetEntryCount(), vl_UFunctionCatalogue::kEntryCount);
    // The first and last row of every unit, the rows whose names differ, shared classes
    // and the operators in between. Kind: p plain, a aggregate (one value), c aggregate
    // per case, b operator without creator.
    struct SRow {
        int32_t index;
        // The name looked up with kind 0. It may differ from the display name or even clash with
        // another entry's: plainCovariance is shown as covariance, while the entry stored as
        // covariance is shown as popCovariance.
        const char* stored;
        const char* display;
        const char* category;
        // Empty when the entry stands directly under its category.
        const char* group;
        // The number of the help text. The fixture's resources answer with "help " and that
        // number, so a comparison shows which text was asked for.
        int32_t help;
        // The bounds count for functions only; the operator rows carry 0 and are not compared.
        int32_t minArgs;
        int32_t maxArgs;
        char kind;
    };
    // The function includes appears twice, at 101 under Logical and at 102 under Text, with the
    // same help text. Entries 90 and 91 have neither category nor group, which keeps them out of
    // the function list.
    const SRow rows[] = {
        {0, "betaCumulative", "betaCumulative", "Distributions", "Beta", 18577, 3, 5, 'p'},
        {3, "randomBeta", "randomBeta", "Random Numbers", "", 18580, 2, 4, 'p'},
        {4, "cauchyCumulative", "cauchyCumulative", "Distributions", "Cauchy", 18593, 1, 3, 'p'},
        {24, "normalCumulative", "normalCumulative", "Distributions", "Normal", 18549, 1, 3, 'p'},
        {37, "binomialProbability", "binomialProbability", "Distributions", "Binomial", 18558, 2, 5, 'p'},
        {44, "hyperGeomCumulative", "hyperGeomCumulative", "Distributions", "Hypergeometric", 18601, 4, 4, 'p'},
        {47, "randomHyperGeom", "randomHyperGeom", "Random Numbers", "", 18604, 3, 3, 'p'},
        {55, "randomUniformLattice", "randomUniformLattice", "Random Numbers", "", 18556, 2, 3, 'p'},
        {56, "lookupValueByIndex", "lookupValueByIndex", "Other", "", 18610, 3, 3, 'p'},
        {57, "lookupValueByKey", "lookupValueByKey", "Other", "", 18611, 3, 4, 'p'},
        {58, "round", "round", "Arithmetic", "", 18474, 1, 2, 'p'},
        {67, "logRelativeError", "logRelativeError", "Arithmetic", "", 18517, 2, 2, 'p'},
        {68, "sgn", "sgn", "Arithmetic", "", 18653, 0, 0, 'b'},
        {71, "exp", "exp", "Arithmetic", "", 18656, 0, 0, 'b'},
        {72, "correlation", "correlation", "Statistical", "Two Attributes", 18539, 2, 3, 'a'},
        {73, "plainCovariance", "covariance", "Statistical", "Two Attributes", 18541, 2, 3, 'a'},
        {75, "covariance", "popCovariance", "Statistical", "Two Attributes", 18543, 2, 3, 'a'},
        {81, "linRegrResidual", "linRegrResidual", "Statistical", "Two Attributes", 18548, 2, 3, 'c'},
        {82, "exists", "exists", "Logical", "", 18470, 1, 1, 'p'},
        {87, "inRange", "inRange", "Logical", "", 18473, 3, 3, 'p'},
        {88, "if", "if", "Conditional", "", 18657, 0, 0, 'b'},
        {90, "wedge", "and", "", "", 18659, 0, 0, 'b'},
        {91, "vee", "or", "", "", 18660, 0, 0, 'b'},
        {92, "isPrime", "isPrime", "Logical", "", 18518, 1, 1, 'p'},
        {93, "random", "random", "Random Numbers", "", 18477, 0, 2, 'p'},
        {95, "randomPick", "randomPick", "Random Numbers", "", 18534, 1, 1000, 'p'},
        {96, "bin", "bin", "Statistical", "Transformations", 18535, 1, 4, 'p'},
        {97, "cardIcon", "cardIcon", "Other", "", 18609, 1, 2, 'p'},
        {98, "indexOfCategory", "indexOfCategory", "Other", "", 18482, 1, 2, 'p'},
        {99, "concat", "concat", "Text", "", 18481, 0, 1000, 'p'},
        {101, "includes", "includes", "Logical", "", 18524, 2, 2, 'p'},
        {102, "includes", "includes", "Text", "", 18524, 2, 2, 'p'},
        {112, "replaceChars", "replaceChars", "Text", "", 18617, 4, 4, 'p'},
        {117, "firstItem__", "firstItem", "List", "", 18525, 1, 2, 'p'},
        {123, "sortItems__", "sortItems", "List", "", 18531, 1, 2, 'p'},
        {124, "popZScore", "popZScore", "Statistical", "Transformations", 18499, 1, 2, 'c'},
        {129, "bootstrap__", "bootstrap", "Statistical", "Transformations", 18504, 1, 2, 'c'},
        {130, "scramble__", "scramble", "Statistical", "Transformations", 18505, 1, 2, 'c'},
        {133, "runLength", "runLength", "Statistical", "Transformations", 18532, 1, 2, 'c'},
        {134, "atan2", "atan2", "Trigonometric", "", 18521, 2, 2, 'p'},
        {135, "sin", "sin", "Trigonometric", "", 18641, 0, 0, 'b'},
        {146, "asec", "asec", "Trigonometric", "", 18652, 0, 0, 'b'},
        {147, "mean", "mean", "Statistical", "One Attribute", 18483, 1, 2, 'a'},
        {152, "count", "count", "Statistical", "One Attribute", 18486, 0, 2, 'a'},
        {162, "s", "s", "Statistical", "One Attribute", 18496, 1, 2, 'a'},
        {169, "percentile", "percentile", "Statistical", "One Attribute", 18510, 2, 3, 'a'},
        {170, "scalar", "scalar", "Arithmetic", "", 18623, 1, 1, 'p'},
        {171, "unitOf", "unitOf", "Arithmetic", "", 18624, 1, 1, 'p'},
        {172, "ticks", "ticks", "Date and Time", "", 18625, 0, 0, 'p'},
        {175, "date__", "date", "Date and Time", "", 18628, 1, 3, 'p'},
        {179, "DayOfWeekName__", "dayOfWeekName", "Date and Time", "", 18633, 1, 1, 'p'},
        {186, "second__", "second", "Date and Time", "", 18640, 1, 1, 'p'},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.index);
        qel_CString name;
        registry.GetFunctionName(row.index, 0, name);
        EXPECT_EQ(name, row.stored);
        registry.GetFunctionName(row.index, 1, name);
        EXPECT_EQ(name, row.display);
        EXPECT_EQ(Text(row.index, &vl_CFunctionRegistrationInfo::GetCategoryName), row.category);
        EXPECT_EQ(Text(row.index, &vl_CFunctionRegistrationInfo::GetGroupName), row.group);
        EXPECT_EQ(Text(row.index, &vl_CFunctionRegistrationInfo::GetHelpText), "help " + std::to_string(row.help));
        const vl_CFormulaFunction* prototype = registry.GetPrototype(row.index);
        // Operators are in the catalogue for their names and help, but no function object can be
        // made from them. The rest of the loop body would use the null prototype, so it is
        // skipped.
        if (row.kind == 'b') {
            EXPECT_EQ(prototype, nullptr);
            EXPECT_EQ(registry.CreateFunction(row.index), nullptr);
            continue;
        }
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->GetMinArgCount(), row.minArgs);
        EXPECT_EQ(prototype->GetMaxArgCount(), row.maxArgs);
        // Both aggregate kinds count as aggregates. The next check tells them apart: one value for
        // the whole collection for kind a, one per case for kind c.
        EXPECT_EQ(prototype->IsAggregate(), row.kind != 'p');
        if (row.kind != 'p') {
            EXPECT_EQ(prototype->IsPerCollection(), row.kind == 'a');
        }
    }
}

// Every entry: a stored and a display name; every function a shared prototype and fresh
// objects with the prototype's settings; help texts for all.
TEST_F(VlFunctionCatalogueTest, EveryEntryIsComplete)
{
    // Counts the entries without a prototype while the loop checks the others.
    int32_t operators = 0;
    for (int32_t i = 0; i < registry.GetEntryCount(); ++i) {
        SCOPED_TRACE(i);
        qel_CString stored, display;
        registry.GetFunctionName(i, 0, stored);
        registry.GetFunctionName(i, 1, display);
        EXPECT_FALSE(stored.empty());
        EXPECT_FALSE(display.empty());
        EXPECT_FALSE(Text(i, &vl_CFunctionRegistrationInfo::GetHelpText).empty());
        // Null marks an operator, for which only the names and the help text are required.
        vl_CFormulaFunction* prototype = registry.GetPrototype(i);
        if (!prototype) {
            ++operators;
            continue;
        }
        // A second request must return the same object, since the prototype is shared and not
        // built for each call.
        EXPECT_EQ(registry.GetPrototype(i), prototype);
        const auto fresh = registry.CreateFunction(i);
        ASSERT_NE(fresh, nullptr);
        // A created function must be an object of its own, so that work on it cannot change the
        // shared prototype.
        EXPECT_NE(fresh.get(), prototype);
        EXPECT_EQ(fresh->GetMinArgCount(), prototype->GetMinArgCount());
        EXPECT_EQ(fresh->GetMaxArgCount(), prototype->GetMaxArgCount());
        EXPECT_EQ(fresh->IsAggregate(), prototype->IsAggregate());
        EXPECT_EQ(fresh->IsPerCollection(), prototype->IsPerCollection());
    }
    // The operators form three runs: 68 to 71, 88 to 91 and 135 to 146, which makes 4 + 4 + 12 =
    // 20.
    EXPECT_EQ(operators, 20);
}

// What the function menu is built from: every listed entry under its category and group.
TEST_F(VlFunctionCatalogueTest, GroupsTheFunctionList)
{
    // Keys are the category alone or "category/group", so entries of one category with and without
    // a group are counted apart.
    std::map<std::string, int32_t> counts;
    int32_t unlisted = 0;
    for (int32_t i = 0; i < registry.GetEntryCount(); ++i) {
        const std::string category = Text(i, &vl_CFunctionRegistrationInfo::GetCategoryName);
        const std::string group = Text(i, &vl_CFunctionRegistrationInfo::GetGroupName);
        // An entry without a category is left out of the list, whatever its group.
        if (category.empty()) {
            ++unlisted;
            continue;
        }
        // A key seen for the first time starts at 0, so no separate insertion is needed.
        ++counts[group.empty() ? category : category + "/" + group];
    }
    EXPECT_EQ(unlisted, 2) << "and, or";
    // The counts add up to 185, which with the two unlisted entries gives the 187 of the
    // catalogue. Random Numbers holds one function for each of the 14 distributions and the three
    // entries 93 to 95.
    const std::map<std::string, int32_t> expected = {
        {"Arithmetic", 16},
        {"Conditional", 2},
        {"Date and Time", 15},
        {"Distributions/Beta", 3},
        {"Distributions/Binomial", 3},
        {"Distributions/Cauchy", 3},
        {"Distributions/Chi-square", 3},
        {"Distributions/Exponential", 3},
        {"Distributions/F", 3},
        {"Distributions/Gamma", 3},
        {"Distributions/Geometric", 3},
        {"Distributions/Hypergeometric", 3},
        {"Distributions/Normal", 3},
        {"Distributions/Poisson", 3},
        {"Distributions/Student's t", 3},
        {"Distributions/Uniform", 3},
        {"Distributions/UniformLattice", 3},
        {"List", 7},
        {"Logical", 8},
        {"Other", 4},
        {"Random Numbers", 17},
        {"Statistical/One Attribute", 23},
        {"Statistical/Transformations", 11},
        {"Statistical/Two Attributes", 10},
        {"Text", 17},
        {"Trigonometric", 13},
    };
    // Comparing whole maps also catches a misspelled or additional category, which separate
    // look-ups would miss.
    EXPECT_EQ(counts, expected);
}

TEST_F(VlFunctionCatalogueTest, FindsStoredNamesExactlyAndDisplayNamesIgnoringCase)
{
    struct SRow {
        const char* name;
        // 0 searches the stored names and respects case, 1 searches the display names and ignores
        // it. Any other kind finds nothing, as the row for mean with kind 2 shows.
        int32_t kind;
        int32_t expected;
    };
    // The kind decides which covariance is meant: 75 by stored name, 73 by display name. The two
    // entries for includes also part ways, the stored name giving the later one, 102, and the
    // display name the earlier one, 101. Saved and typed formulas may depend on these choices, so
    // a changed search order is more than a detail.
    const SRow rows[] = {
        {"covariance", 0, 75},
        {"covariance", 1, 73},
        {"COVARIANCE", 1, 73},
        {"COVARIANCE", 0, -1},
        {"popCovariance", 1, 75},
        {"firstItem", 0, -1},
        {"firstItem", 1, 117},
        {"firstItem__", 0, 117},
        {"and", 1, 90},
        {"and", 0, -1},
        {"includes", 0, 102},
        {"includes", 1, 101},
        {"DAYOFWEEKNAME", 1, 179},
        {"DayOfWeekName__", 0, 179},
        {"dayOfWeekName__", 0, -1},
        {"bootstrap", 1, 129},
        {"scramble", 1, 130},
        {"binomialProbability", 0, 37},
        {"mean", 2, -1},
        {"convolve", 1, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " kind " + std::to_string(row.kind));
        // -1 stands for not found. Zero would not do, as it is the index of the first entry.
        EXPECT_EQ(registry.FindFunction(row.name, row.kind), row.expected);
    }
}

// The program's own help texts: every entry has one, and it begins with the call form of
// the function as it is typed (operators written between their operands aside).
TEST(VlFunctionCatalogue, ProgramHelpTextsBeginWithTheCallForm)
{
    // Takes away the installed resources and remembers them, so that the texts registered next are
    // the program's own and not those of a test. This test does without the fixture for the same
    // reason.
    const qel_CResourceFile* previous = qel_CResourceFile::Install(nullptr);
    quarlo_RegisterResources();
    vl_CFunctionRegistry registry;
    // Has to follow the registration of the resources, from which the names and help texts come.
    vl_UFunctionCatalogue::RegisterAll(registry);
    for (int32_t i = 0; i < registry.GetEntryCount(); ++i) {
        qel_CString display, help;
        registry.GetFunctionName(i, 1, display);
        registry.GetRegistrationInfo(i)->GetHelpText(help);
        SCOPED_TRACE(display);
        // The words and and or stand between their operands, so their help begins with "a and b"
        // and "a or b". For the others the opening bracket is part of the comparison, so help for
        // a function whose name merely starts the same way, such as roundToX for round, does not
        // match.
        const std::string expected = display == "and" || display == "or" ? "a " + display + " b" : display + "(";
        // A help text shorter than the call form gives a shorter piece and fails the comparison
        // without throwing.
        EXPECT_EQ(help.substr(0, expected.size()), expected);
        EXPECT_NE(help.find("\nExample: "), std::string::npos);
    }
    // Restores the earlier resources for the tests that run later. The checks above are all
    // EXPECT, which lets the test go on after a failure and reach this line.
    qel_CResourceFile::Install(previous);
}

} // namespace
