#include "vl_UAttributeNames.h"

#include "qel_PinnedLocale.h"
#include "vl_AttributeTestSupport.h"

#include "qel_UTextUtilities.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vl_UAttributeNames;

class VlAttributeNames : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }

    qel_CPinnedLocale locale;
};

TEST_F(VlAttributeNames, MakesNamesLegalAndTellsWhatChanged)
{
    const std::string seventy(70, 'a');
    // Each row: the typed name, what the check makes of it, its answer and its alert
    // (0: none).
    struct Row {
        const char* name;
        std::string typed;
        std::string result;
        bool accepted;
        int32_t alert;
        std::string legalName;
    } rows[] = {
        {"trimming does not count", " my height ", "my_height", true, 0, "my_height"},
        {"a dropped space counts", "my  height", "my_height", true, kCharsRemovedAlert, "my_height"},
        {"leading digit", "3D", "D", true, kCharsRemovedAlert, "_3D"},
        {"nothing legal", "%%", "", false, kIllegalNameAlert, "_"},
        {"too long", seventy, std::string(63, 'a'), true, kNameTooLongAlert, std::string(63, 'a')},
        {"accented letters", "Höhe_2", "Höhe_2", true, 0, "Höhe_2"},
        {"leading underscore", "_x", "_x", true, 0, "_x"},
        {"empty", "", "", false, kIllegalNameAlert, "_"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAlertRecorder alerts;
        std::string name = row.typed;
        EXPECT_EQ(ValidateNameText(name, alerts), row.accepted);
        EXPECT_EQ(name, row.result);
        EXPECT_EQ(alerts.notes, row.alert == 0 ? std::vector<int32_t>{} : std::vector<int32_t>{row.alert});
        EXPECT_TRUE(alerts.stops.empty());
        std::string legal = row.typed;
        MakeLegalName(legal);
        EXPECT_EQ(legal, row.legalName);
        EXPECT_TRUE(IsLegalIdentifier(legal));
    }
    std::string d = "3D";
    EXPECT_TRUE(MakeLegalIdentifier(d));
    EXPECT_EQ(d, "D");
    EXPECT_FALSE(IsLegalIdentifier("3D"));
    EXPECT_FALSE(IsLegalIdentifier(std::string(64, 'a')));
    EXPECT_FALSE(IsLegalIdentifier(""));
}

TEST_F(VlAttributeNames, NewNamesMustBeUniqueAndDifferByMoreThanAccents)
{
    vl_CTestOwner owner;
    vl_CAttributeReference height;
    owner.AddAttribute(height, "Height", 0);
    struct Row {
        const char* name;
        std::string typed;
        bool renaming;
        bool accepted;
        std::vector<int32_t> notes;
        std::vector<int32_t> stops;
    } rows[] = {
        {"renaming to another case", "height", true, true, {}, {}},
        {"renaming to an accented form of itself", "Heíght", true, true, {}, {}},
        {"new attribute of the same name", "height", false, false, {kNotUniqueAlert}, {}},
        {"new attribute differing by an accent", "Heíght", false, false, {}, {kDiacriticsAlert}},
        {"new attribute of another name", "Weight", false, true, {}, {}},
        {"illegal text stops first", "%%", false, false, {kIllegalNameAlert}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAlertRecorder alerts;
        std::string name = row.typed;
        EXPECT_EQ(ValidateNewAttributeName(&owner, row.renaming ? height : vl_CAttributeReference(), name, alerts),
                  row.accepted);
        EXPECT_EQ(alerts.notes, row.notes);
        EXPECT_EQ(alerts.stops, row.stops);
    }
    vl_CAlertRecorder alerts;
    std::string name = "x";
    EXPECT_TRUE(ValidateNewAttributeName(nullptr, vl_CAttributeReference(), name, alerts));
    EXPECT_TRUE(IsSameIgnoringDiacritics("ÀÉÎÕÜçñÿ", "AEIOUcny"));
    EXPECT_FALSE(IsSameIgnoringDiacritics("Æ", "A"));
    EXPECT_FALSE(IsSameIgnoringDiacritics("height", "Height"));
}

// The names a list gets when it is read, from names and flags as they were written.
TEST_F(VlAttributeNames, ReadListsGetLegalUniqueNames)
{
    struct SEntry {
        const char* name;
        uint32_t flags;
    };
    struct Row {
        const char* name;
        std::vector<SEntry> written;
        const char* expected;
    } rows[] = {
        {"three of one name", {{"x", 0}, {"x", 0}, {"x", 0}}, "x x_2 x_3"},
        {"names equal ignoring case", {{"X", 0}, {"x", 0}}, "X x_2"},
        {"flagged one comes second", {{"pointSize", 0}, {"pointSize", 0x33}}, "pointSize_2 pointSize"},
        {"flagged one comes first", {{"pointSize", 0x33}, {"pointSize", 0}}, "pointSize pointSize_2"},
        {"two flagged keep theirs", {{"xErr", 0x02}, {"xErr", 0x02}}, "xErr xErr"},
        {"illegal name", {{"my height", 0}, {"3D", 0}, {"", 0}}, "my_height _3D _"},
        {"renamed one moves past taken names", {{"a", 0}, {"a_2", 0}, {"a", 0x02}}, "a_3 a_2 a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributeList written(nullptr);
        for (const SEntry& entry : row.written)
            written.Append(vl_MakeTestAttribute(entry.name, entry.flags));
        vl_CAttributeList read(nullptr);
        qel_ReadObject(read, qel_WrittenBytes(written));
        EXPECT_EQ(vl_ListNames(read), row.expected);
    }
}

// The repair as a plain rule, each name's chain walked from its start and the taken names
// searched one by one: the model for lists of a few names.
std::string PlainRepair(const std::vector<std::pair<std::string, uint32_t>>& entries)
{
    std::vector<std::string> names;
    std::vector<std::pair<std::string, size_t>> taken; // a name and the entry that holds it
    const auto find = [&](const std::string& name) {
        for (size_t k = 0; k < taken.size(); ++k)
            if (qel_UTextUtilities::StringEqualNoCase(taken[k].first, name))
                return static_cast<int>(k);
        return -1;
    };
    const auto freeName = [&](std::string name) {
        while (find(name) >= 0)
            qel_UTextUtilities::IncrementNameSuffix(name, "_");
        return name;
    };
    const auto keeps = [&](size_t i) { return (entries[i].second & vl_CAttribute::kKeepsName) != 0; };
    for (size_t i = 0; i < entries.size(); ++i) {
        names.push_back(entries[i].first);
        std::string candidate = entries[i].first;
        MakeLegalName(candidate);
        const int holder = find(candidate);
        if (holder < 0) {
            names[i] = candidate;
            taken.emplace_back(candidate, i);
        } else if (!keeps(i)) {
            names[i] = freeName(candidate);
            taken.emplace_back(names[i], i);
        } else if (const size_t previous = taken[static_cast<size_t>(holder)].second; !keeps(previous)) {
            names[i] = candidate;
            taken[static_cast<size_t>(holder)] = {candidate, i};
            names[previous] = freeName(names[previous]);
            taken.emplace_back(names[previous], previous);
        }
    }
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

// Lists of up to ten names drawn from a few that meet in every way the repair knows: equal,
// equal ignoring case, a suffix already taken ("a_2"), digit suffixes that run into each
// other ("a9", "a09", "a10"), names made legal into one ("", "_", "3", "a_"), each with and
// without the flag that keeps a name. Every list gets the names of the plain rule.
TEST_F(VlAttributeNames, RepairGivesThePlainRulesNames)
{
    const std::vector<std::string> pool = {"a", "A", "a_2", "A_2", "a_3", "a9", "a09", "a10", "a_", "_", "", "3", "__2"};
    std::mt19937 random(20240611);
    for (int list = 0; list < 1500; ++list) {
        std::vector<std::pair<std::string, uint32_t>> entries(random() % 11);
        vl_CAttributeList written(nullptr);
        std::string trace;
        for (auto& entry : entries) {
            entry = {pool[random() % pool.size()], random() % 4 == 0 ? 0x02u : 0u};
            written.Append(vl_MakeTestAttribute(entry.first, entry.second));
            trace += "[" + entry.first + (entry.second != 0 ? "]* " : "] ");
        }
        SCOPED_TRACE(trace);
        vl_CAttributeList read(nullptr);
        qel_ReadObject(read, qel_WrittenBytes(written));
        ASSERT_EQ(vl_ListNames(read), PlainRepair(entries));
    }
}

// The input a fuzz run found slow (kept here rather than in the corpus, where its size
// would slow every run): 2000 attributes without a name in 16 KB, which took seconds to
// read while every one walked the names before it. They read as "_", "__2",
// "__3", ... "__2000".
TEST_F(VlAttributeNames, ManyUnnamedAttributesGetNumberedNames)
{
    std::ifstream file(std::string(QUARLO_TEST_DATA_DIR) + "/two_thousand_unnamed_attributes.bin", std::ios::binary);
    const qel_Bytes input(std::istreambuf_iterator<char>(file), {});
    vl_CAttributeList read(nullptr);
    qel_ReadObject(read, input);
    ASSERT_EQ(read.GetCount(), 2000);
    std::string expected = "_";
    for (int i = 2; i <= 2000; ++i)
        expected += " __" + std::to_string(i);
    EXPECT_EQ(vl_ListNames(read), expected);
}

} // namespace
