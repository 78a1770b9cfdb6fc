// The sort command: the order over every value kind, both directions, stable ties, the
// cases a filtered view shows, and undo for every view of the collection.
#include "vl_CSortAttributeCommand.h"

#include "qel_PinnedLocale.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CDataElement.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_EngineConstants.h"
#include "vl_NotificationRecorder.h"

#include <limits>
#include <string>
#include <vector>

namespace {

// Each test fills the collection through Cases, sorts through Sort and reads the result as a
// permutation through Ids. Cases has to run first, because it sets the attribute references that
// the other two use.
class VlSortAttributeCommand : public CCaseTableFixture {
protected:
    // Key values by kind: "n3" a number, "sb" a text, "T" true, "F" false, "-" empty,
    // "E4" a formula error with its code; the case's id in attribute "id".
    void Cases(const std::vector<std::string>& keys)
    {
        collection.AddAttribute(key, "key", 0);
        collection.AddAttribute(id, "id", 0);
        collection.AppendCases(static_cast<int32_t>(keys.size()), 0);
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string& k = keys[i];
            // The element starts out empty, so "-" matches no branch below and is stored as an
            // empty value.
            vl_CDataElement value;
            // An error also goes in through SetReal, as a number made by MakeErrorValue, so the
            // sort has to tell such a number from an ordinary one.
            if (k[0] == 'n')
                value.SetReal(std::stod(k.substr(1)));
            else if (k[0] == 's')
                value.SetString(k.substr(1));
            else if (k == "T" || k == "F")
                value.SetBoolean(k == "T");
            else if (k[0] == 'E')
                value.SetReal(MakeErrorValue(static_cast<vl_EFormulaError>(std::stoi(k.substr(1)))));
            collection.SetValue(static_cast<int32_t>(i), key, value);
            // The id is the row at filling time. It moves with its case, so reading the ids in row
            // order later shows where each case went.
            collection.SetNumber(static_cast<int32_t>(i), id, static_cast<double>(i));
        }
    }
    // The ids in the collection's order.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            out.push_back(static_cast<int32_t>(collection.GetNumber(i, id)));
        return out;
    }
    // The node may be the collection itself or a view downstream of it. The tests never delete the
    // command; they reach it again only through owner.history.
    void Sort(vl_CCaseDataNode& node, bool ascending)
    {
        (new vl_CSortAttributeCommand(&owner, node, key, ascending))->Do(true);
    }

    // Pinned for the whole test, so that the expected order of texts doesn't depend on the
    // machine's language settings.
    qel_CPinnedLocale locale;
    vl_CAttributeReference key;
    vl_CAttributeReference id;
};

TEST_F(VlSortAttributeCommand, OrdersEveryKindOfValue)
{
    // 3, "b", true, empty, "a", 1, an error: empty, error, "a", "b", true, 1, 3.
    Cases({"n3", "sb", "T", "-", "sa", "n1", "E4"});
    Sort(collection, true);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{3, 6, 4, 1, 2, 5, 0}));
    EXPECT_EQ(UndoText(), "&Undo Sort Ascending");
    owner.history.Undo();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
    Sort(collection, false);
    // An exact reversal is right only because no two keys here are equal; with ties the descending
    // order differs from it.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 5, 2, 1, 4, 6, 3})) << "exactly the reverse";
    EXPECT_EQ(UndoText(), "&Undo Sort Descending");
}

TEST_F(VlSortAttributeCommand, TiesKeepTheirOrderInBothDirections)
{
    // Rows: the keys, the ids ascending, the ids descending.
    struct SRow {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int32_t> ascending;
        std::vector<int32_t> descending;
    };
    // Descending turns the groups round but not the cases within a group. For keys 2, 1, 2, 1
    // ascending gives 1 3 0 2 and descending 0 2 1 3, where a plain reversal would give 2 0 3 1.
    // Empties tie with each other, while errors tie only on the same code: E1 comes before both E4
    // cases.
    const std::vector<SRow> rows = {
        {"equal numbers", {"n2", "n1", "n2", "n1"}, {1, 3, 0, 2}, {0, 2, 1, 3}},
        {"empties and errors", {"-", "E4", "-", "E1", "E4"}, {0, 2, 3, 1, 4}, {1, 4, 3, 0, 2}},
        {"booleans", {"T", "F", "T", "F"}, {1, 3, 0, 2}, {0, 2, 1, 3}},
        // The pinned locale compares texts by code point: "B" < "a" < "b".
        {"texts counting case", {"sb", "sB", "sa", "sb"}, {1, 2, 0, 3}, {0, 3, 2, 1}},
        {"one case", {"n5"}, {0}, {0}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied for each row, since Cases adds both attributes again and numbers the ids from 0.
        collection.Clear();
        Cases(row.keys);
        Sort(collection, true);
        EXPECT_EQ(Ids(), row.ascending);
        // Brings back the filling order, so both directions are judged from the same start.
        owner.history.Undo();
        Sort(collection, false);
        EXPECT_EQ(Ids(), row.descending);
        owner.history.Undo();
        owner.history.Redo();
        EXPECT_EQ(Ids(), row.descending) << "redo sorts again";
        owner.history.Undo();
    }
}

TEST_F(VlSortAttributeCommand, EveryViewFollowsTheCollection)
{
    Cases({"n3", "n1", "n2"});
    vl_CCaseDataSorter sorter;
    sorter.SetUpstream(&collection);
    // Made after the filling and the connecting, so the log holds only what the sort sends.
    // Comparing the whole list also proves that each of the four codes comes exactly once.
    vl_CNotificationRecorder log(&collection, {"NSbg", "Ccmv", "Ccvl", "NSen"});
    Sort(sorter, true);
    EXPECT_EQ(log.log, (std::vector<std::string>{"NSbg", "Ccmv", "Ccvl", "NSen"}));
    // The command was given the sorter, yet the collection's own order changes: keys 3, 1, 2 put
    // ids 1, 2, 0 in rows 0 to 2.
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(sorter.GetNumber(0, id), 1) << "the table's node shows the new order";
    // Row 0 now holds the case with id 1. Undo takes that case back to row 1, so row 1 must be the
    // selected one afterwards.
    collection.SelectCases(0, true, 1);
    owner.history.Undo();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(collection.IsSelected(1)) << "the selection stays on its case";
    // The collection belongs to the fixture and outlives this local sorter, so the link is cut
    // before the sorter goes.
    sorter.SetUpstream(nullptr);
}

TEST(VlSortAttributeCommandOrder, IsAStrictWeakOrderOverEveryKind)
{
    qel_CPinnedLocale locale;
    // Element 0 is left as constructed and stands for the empty value, the lowest of all.
    std::vector<vl_CDataElement> values(9);
    values[1].SetReal(MakeErrorValue(vl_EFormulaError::kFormat));
    values[2].SetReal(MakeErrorValue(vl_EFormulaError::kIncompatibleTypes));
    values[3].SetString("B");
    values[4].SetString("a");
    values[5].SetBoolean(false);
    values[6].SetBoolean(true);
    values[7].SetReal(-1);
    // Infinity is a real number and must sort above -1, not among the errors, which are stored as
    // reals too.
    values[8].SetReal(std::numeric_limits<double>::infinity());
    // Irreflexive, antisymmetric and transitive over every triple; listed in ascending order.
    const auto less = [](const vl_CDataElement& a, const vl_CDataElement& b) {
        // CompareValues is three-way: a negative result means that the first value comes before
        // the second.
        return vl_CSortAttributeCommand::CompareValues(a, b) < 0;
    };
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_FALSE(less(values[i], values[i])) << i;
        for (size_t j = 0; j < values.size(); ++j) {
            // All nine values differ in rank, so less must agree with the index order for each
            // pair, including false when both indexes are equal.
            EXPECT_EQ(less(values[i], values[j]), i < j) << i << " " << j;
            for (size_t k = 0; k < values.size(); ++k) {
                if (less(values[i], values[j]) && less(values[j], values[k])) {
                    EXPECT_TRUE(less(values[i], values[k])) << i << j << k;
                }
            }
        }
    }
}

} // namespace
