// The collection: its notifications (also while suspended and inside batches), its
// selection, tracking cases, sorting, several holders, and its stream layer.
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"

#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseIterator.h"
#include "vl_CCasesMovedNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionCaseAttribute.h"
#include "vl_CCollectionCases.h"
#include "vl_CComplexThing.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CHomoCaseData.h"
#include "vl_CThing.h"
#include "vl_UAttributeProperties.h"
#include "vl_UEngineRegistration.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_ChainTestSupport.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A homogeneous case array of real columns named by names, with the rows of values.
std::unique_ptr<vl_CCaseDataNode> MakeArray(const std::vector<std::string>& names,
                                            const std::vector<std::vector<double>>& rows)
{
    auto array = std::make_unique<vl_CHomoCaseArray>();
    std::vector<vl_CAttributeReference> refs(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        std::unique_ptr<vl_CAttribute> column =
            std::make_unique<vl_CHomoCaseAttribute>(array.get(), 0, vl_CHomoCaseAttribute::EStorage::kNumeric);
        column->SetName(names[k]);
        array->GetAttributeList()->AdoptAppend(column, refs[k]);
    }
    array->InsertCases(0, static_cast<int32_t>(rows.size()), 0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t k = 0; k < names.size(); ++k)
            array->SetNumber(static_cast<int32_t>(i), refs[k], rows[i][k]);
    return array;
}

class VlCollection : public vl_CChainTest {
protected:
    void SetUp() override
    {
        vl_CChainTest::SetUp();
        vl_RegisterEngineClasses();
    }
    // A collection with attribute "x" and the cases 10, 20, 30, 40, 50, 60, 70, 80.
    void Fill(int32_t n = 8)
    {
        std::vector<std::vector<double>> rows;
        for (int32_t i = 0; i < n; ++i)
            rows.push_back({10.0 * (i + 1)});
        std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x"}, rows);
        collection.AdoptCases(array, 0);
        ASSERT_TRUE(collection.FindAttribute("x", x, false));
    }
    std::vector<double> Numbers(const vl_CAttributeReference& a) const
    {
        std::vector<double> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            out.push_back(collection.GetNumber(i, a));
        return out;
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            if (collection.IsSelected(i))
                out.push_back(i);
        return out;
    }

    vl_CCollection collection;
    vl_CAttributeReference x;
};

} // namespace

TEST_F(VlCollection, AnnouncesEachChangeAfterMakingIt)
{
    vl_CChainRecorder log(&collection);
    vl_CAttributeReference a;
    collection.AddAttribute(a, "a", 0);
    collection.InsertCases(0, 3, 7);
    vl_CDataElement value = vl_RealCell(2.5);
    collection.SetValue(1, a, value);
    collection.CopyCases(collection, 0, 2, 0);
    collection.RemoveCases(0, 0);
    collection.RemoveCases(0, 1);
    collection.SetLockFlags(0);
    collection.SetLockFlags(1);
    collection.Clear();
    EXPECT_EQ(log.log, (vl_Log{"NSbg", "Tain[a]", "NSen", "Ccin(0,3;tag 7)", "Ccvl(1,1)", "Ccrm(0,1)", "Tlkc(0,1)",
                               "Cacr(0,1)"}));
}

TEST_F(VlCollection, WhileSuspendedSendsOnlyWhatItAlwaysSends)
{
    Fill(4);
    collection.SelectCases(3, true, 1);
    vl_CChainRecorder log(&collection);
    collection.SuspendNotifications().SuspendNotifications();
    collection.SetNumber(0, x, 5);
    collection.InsertCases(0, 2, 0);
    collection.RemoveCases(5, 1);
    collection.RenameAttribute(x, "y");
    collection.SetName("People");
    collection.SetLockFlags(1);
    collection.SelectCases(0, true, 1);
    collection.ResumeNotifications();
    EXPECT_TRUE(collection.IsSuspended());
    collection.ResumeNotifications();
    EXPECT_EQ(log.log, (vl_Log{"NSbg", "Tanc[y]", "NSen", "Cnnc(0,1)", "Tlkc(0,1)", "Tslc(0,1)"}));
    // The selection followed the cases held back from the receivers: 3 went to 5, then left.
    EXPECT_EQ(Selected(), (std::vector<int32_t>{0}));
    EXPECT_EQ(collection.GetNumber(2, x), 5);
}

TEST_F(VlCollection, SetNumbersSendsOneValueChange)
{
    Fill(3);
    vl_CAttributeReference y;
    collection.AddAttribute(y, "y", 0);
    vl_CChainRecorder log(&collection);
    collection.SetNumbers(2, x, 1, y, 2);
    EXPECT_EQ(log.log, (vl_Log{"Ccvl(2,1)"}));
    EXPECT_EQ(collection.GetNumber(2, y), 2);
}

TEST_F(VlCollection, ProtectedValuesChangeNothing)
{
    Fill(2);
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    vl_CChainRecorder log(&collection);
    collection.SetNumber(0, x, 99);
    EXPECT_EQ(collection.GetNumber(0, x), 10);
    EXPECT_TRUE(log.log.empty());
    EXPECT_TRUE(collection.GetThing()->IsLocked(vl_CCollection::kLockValuesFlag));
}

TEST_F(VlCollection, ValueWithUnitGivesAUnitlessAttributeItsUnit)
{
    vl_SColumnUnits units;
    Fill(2);
    collection.SetValue(0, x, vl_RealCell(3, units.m));
    EXPECT_EQ(collection.GetUnit(x), units.m);
    collection.SetValue(1, x, vl_RealCell(3, units.s));
    EXPECT_EQ(collection.GetUnit(x), units.m);
    EXPECT_FALSE(collection.AcceptsValue(x, vl_RealCell(1, units.s)));
    EXPECT_TRUE(collection.AcceptsValue(x, vl_RealCell(1, units.km)));
    EXPECT_TRUE(collection.AcceptsValue(x, vl_RealCell(1)));
}

TEST_F(VlCollection, RemovedAttributeIsAnnouncedByName)
{
    Fill(2);
    vl_CChainRecorder log(&collection);
    std::vector<bool> bound;
    vl_CNotificationRecorder check(&collection, {"Tarm"}, [&](const qel_CNotification& n) {
        bound.push_back(dynamic_cast<const vl_CThingNotification&>(n).GetAttribute().IsBound());
        return "";
    });
    collection.RemoveAttribute(x);
    EXPECT_EQ(log.log, (vl_Log{"NSbg", "Tarm[x]", "NSen"}));
    EXPECT_EQ(bound, (std::vector<bool>{false}));
    EXPECT_EQ(collection.GetAttributeCount(), 0);
    EXPECT_EQ(collection.GetCaseCount(), 2);
}

// The selection's own examples: ranges sent, indices moved with the cases.
TEST_F(VlCollection, SelectionAnnouncesAndFollowsTheCases)
{
    Fill(10);
    vl_CChainRecorder log(&collection);
    collection.ClearSelection();
    collection.SelectCases(7, true, 1);
    collection.SelectCases(2, true, 3);
    qel_CIndexSet five;
    five.Add(3);
    five.Add(5);
    collection.SetSelection(five);
    qel_CIndexSet ends;
    ends.Add(1);
    ends.Add(9);
    collection.SetSelection(ends);
    EXPECT_EQ(log.log, (vl_Log{"Tslc(7,1)", "Tslc(2,3)", "Tslc(2,6)", "Tslc(1,9)"}));

    collection.SetSelection(five);
    collection.InsertCases(3, 2, 0); // 3 -> 5, 5 -> 7
    EXPECT_EQ(Selected(), (std::vector<int32_t>{5, 7}));
    collection.SelectCases(2, true, 1);
    collection.RemoveCases(4, 2); // 5 goes, 7 -> 5, 2 stays
    EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 5}));
    collection.Clear();
    EXPECT_EQ(collection.CountSelected(), 0);
}

// Tracking cases: moved by inserts and removals, detached when their case goes.
TEST_F(VlCollection, TrackingCasesFollowTheirCases)
{
    Fill(10);
    vl_CCase atFive(&collection, 5, true);
    vl_CCase atThree(&collection, 3, true);
    vl_CCase atSeven(&collection, 7, true);
    vl_CCase snapshot(&collection, 7, false);
    vl_CNotificationRecorder threeLog(&atThree, {"Tadr", "Tvch"});
    vl_CNotificationRecorder fiveLog(&atFive, {"Tvch"});

    collection.InsertCases(6, 1, 0);
    EXPECT_EQ(atFive.GetIndex(), 5);
    collection.InsertCases(5, 3, 0);
    EXPECT_EQ(atFive.GetIndex(), 8);
    EXPECT_EQ(atSeven.GetIndex(), 11);
    collection.RemoveCases(2, 3);
    EXPECT_FALSE(atThree.HasNode());
    EXPECT_EQ(atThree.GetIndex(), -1);
    EXPECT_EQ(threeLog.log, (vl_Log{"Tadr"}));
    EXPECT_TRUE(atThree.IsLocked(0));
    EXPECT_EQ(atThree.GetAttributeCount(), 0);
    EXPECT_EQ(atSeven.GetIndex(), 8);
    EXPECT_EQ(snapshot.GetIndex(), 7);
    EXPECT_EQ(atSeven.GetNumber(x), 80);

    collection.SetNumber(5, x, 1);
    collection.SetNumber(6, x, 1);
    EXPECT_EQ(fiveLog.log, (vl_Log{"Tvch"}));
    collection.Clear();
    EXPECT_FALSE(atFive.HasNode());
}

// Sorting rewrites the order; everything that named a case by index still names it.
TEST_F(VlCollection, SortKeepsSelectionCasesAndIteratorsOnTheirCases)
{
    Fill(0);
    std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x"}, {{30}, {10}, {40}, {20}});
    collection.AdoptCases(array, 0);
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    collection.SelectCases(0, true, 1);          // 30
    vl_CCase forty(&collection, 2, true);        // 40
    vl_CChainRecorder log(&collection);
    std::vector<int32_t> moves;
    vl_CNotificationRecorder movesLog(&collection, {"Ccmv"}, [&](const qel_CNotification& n) {
        moves = dynamic_cast<const vl_CCasesMovedNotification&>(n).GetMoves();
        return "";
    });
    collection.SortCases(x, true);
    EXPECT_EQ(Numbers(x), (std::vector<double>{10, 20, 30, 40}));
    EXPECT_EQ(log.log, (vl_Log{"NSbg", "Tslc(0,3)", "Ccmv(0,4)", "Ccvl(0,4)", "NSen"}));
    EXPECT_EQ(moves, (std::vector<int32_t>{2, 0, 3, 1}));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{2}));
    EXPECT_EQ(forty.GetIndex(), 3);
    EXPECT_EQ(forty.GetNumber(x), 40);

    std::unique_ptr<vl_CCaseIterator> it = collection.NewCaseIterator(x);
    std::vector<double> walked;
    for (it->First(); !it->IsDone(); it->Next())
        walked.push_back(it->GetReal());
    EXPECT_EQ(walked, (std::vector<double>{10, 20, 30, 40}));

    collection.SortCases(x, false);
    EXPECT_EQ(Numbers(x), (std::vector<double>{40, 30, 20, 10}));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{1}));
    EXPECT_EQ(forty.GetIndex(), 0);
}

// The selection after a sort of 200 cases: exactly the places the selected cases went to,
// announced only when that is not the set selected before. The first ten cases hold the
// smallest value and stay where they are. Rows: one case, a run, every third case (many
// runs), the ten that stay, all cases.
TEST_F(VlCollection, SortTakesTheSelectionToWhereItsCasesWent)
{
    std::vector<std::vector<double>> rows;
    for (int32_t i = 0; i < 200; ++i)
        rows.push_back({i < 10 ? -1.0 : static_cast<double>((i * 37) % 11)});
    std::vector<int32_t> thirds;
    for (int32_t i = 0; i < 200; i += 3)
        thirds.push_back(i);
    std::vector<int32_t> ten(10);
    std::vector<int32_t> all(200);
    for (int32_t i = 0; i < 200; ++i)
        all[static_cast<size_t>(i)] = i;
    std::copy(all.begin(), all.begin() + 10, ten.begin());
    const struct {
        const char* name;
        std::vector<int32_t> selected;
        bool announced;
    } table[] = {
        {"one case", {57}, true},
        {"a run", std::vector<int32_t>(all.begin() + 20, all.begin() + 60), true},
        {"every third", thirds, true},
        {"the ten that stay", ten, false},
        {"all", all, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        vl_CCollection sorted;
        std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x"}, rows);
        sorted.AdoptCases(array, 0);
        vl_CAttributeReference column;
        ASSERT_TRUE(sorted.FindAttribute("x", column, false));
        for (const int32_t i : row.selected)
            sorted.SelectCases(i, true, 1);
        std::vector<int32_t> moves;
        vl_CNotificationRecorder movesLog(&sorted, {"Ccmv"}, [&](const qel_CNotification& n) {
            moves = dynamic_cast<const vl_CCasesMovedNotification&>(n).GetMoves();
            return "";
        });
        vl_CNotificationRecorder selectionLog(&sorted, {"Tslc"});
        sorted.SortCases(column, true);
        ASSERT_EQ(moves.size(), 200u);
        std::vector<int32_t> expected;
        for (const int32_t i : row.selected)
            expected.push_back(moves[static_cast<size_t>(i)]);
        std::sort(expected.begin(), expected.end());
        std::vector<int32_t> selected;
        for (int32_t i = 0; i < sorted.GetCaseCount(); ++i)
            if (sorted.IsSelected(i))
                selected.push_back(i);
        EXPECT_EQ(selected, expected);
        EXPECT_EQ(!selectionLog.log.empty(), row.announced);
    }
}

// Sorting by a column of plain numbers (read as one block), by one with missing values and
// by one with a unit (read value by value): each time the cases keep the order of ties and
// take the order std::stable_sort under CompareCaseValues gives, in both directions, also
// when the order was shuffled by an earlier sort.
TEST_F(VlCollection, SortOrdersEveryKindOfColumnLikeTheComparisonSort)
{
    vl_SColumnUnits units;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<double> values;
        bool withUnit;
    } table[] = {
        {"plain, with ties", {3, 1, 2, 1, 3, -0.0, 0, 2, 1e300, -1e300}, false},
        {"missing values", {3, nan, 2, 1, nan, 0, 2, 1}, false},
        {"a unit", {3, 1, 2, 1, 3, 0, 2}, true},
    };
    for (const auto& row : table) {
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (ascending ? ", ascending" : ", descending"));
            std::vector<std::vector<double>> rows;
            for (size_t i = 0; i < row.values.size(); ++i)
                rows.push_back({row.values[i], static_cast<double>(i), static_cast<double>((i * 5) % 7)});
            vl_CCollection sorted;
            std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x", "id", "shuffle"}, rows);
            sorted.AdoptCases(array, 0);
            vl_CAttributeReference column;
            vl_CAttributeReference id;
            vl_CAttributeReference shuffle;
            ASSERT_TRUE(sorted.FindAttribute("x", column, false));
            ASSERT_TRUE(sorted.FindAttribute("id", id, false));
            ASSERT_TRUE(sorted.FindAttribute("shuffle", shuffle, false));
            if (row.withUnit)
                sorted.SetUnit(column, units.m);
            sorted.SortCases(shuffle, true);
            std::vector<int32_t> expected(row.values.size());
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<int32_t>(sorted.GetNumber(static_cast<int32_t>(i), id));
            std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                vl_CDataElement x;
                vl_CDataElement y;
                if (!std::isnan(row.values[static_cast<size_t>(a)]))
                    x.SetReal(row.values[static_cast<size_t>(a)]);
                if (!std::isnan(row.values[static_cast<size_t>(b)]))
                    y.SetReal(row.values[static_cast<size_t>(b)]);
                const int32_t c = vl_CCollectionOrder::CompareCaseValues(x, y);
                return ascending ? c < 0 : c > 0;
            });
            sorted.SortCases(column, ascending);
            std::vector<int32_t> ids;
            for (int32_t i = 0; i < sorted.GetCaseCount(); ++i)
                ids.push_back(static_cast<int32_t>(sorted.GetNumber(i, id)));
            EXPECT_EQ(ids, expected);
        }
    }
}

// Two holders in one collection: the order (H1,0) (H2,0) (H1,1) (H1,2) (H2,1).
TEST_F(VlCollection, CasesOfSeveralHoldersFollowTheOrder)
{
    std::unique_ptr<vl_CCaseDataNode> h1 = MakeArray({"x"}, {{1}, {2}, {3}});
    std::unique_ptr<vl_CCaseDataNode> h2 = MakeArray({"x", "y"}, {{10, 100}, {20, 200}});
    collection.AdoptCases(h1, 0);
    collection.AdoptCases(h2, 0);
    ASSERT_EQ(collection.GetCases().GetArrayCount(), 2);
    vl_CCollectionOrder& order = collection.GetOrder();
    vl_CCaseDataNode* a = order.GetEntry(0).node;
    vl_CCaseDataNode* b = order.GetEntry(3).node;
    order.SetEntry(0, {a, 0});
    order.SetEntry(1, {b, 0});
    order.SetEntry(2, {a, 1});
    order.SetEntry(3, {a, 2});
    order.SetEntry(4, {b, 1});
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    vl_CAttributeReference y;
    ASSERT_TRUE(collection.FindAttribute("y", y, false));
    EXPECT_EQ(Numbers(x), (std::vector<double>{1, 10, 2, 3, 20}));
    EXPECT_FALSE(collection.IsAttributeComplete(y));
    EXPECT_FALSE(collection.HasValue(0, y));
    EXPECT_TRUE(collection.HasValue(1, y));
    EXPECT_FALSE(collection.HasValue(5, x));

    std::unique_ptr<vl_CCaseIterator> it = collection.NewCaseIterator(x);
    std::vector<double> walked;
    for (it->First(); !it->IsDone(); it->Next())
        walked.push_back(it->GetReal());
    EXPECT_EQ(walked, (std::vector<double>{1, 10, 2, 3, 20}));
    EXPECT_EQ(it->GetCount(), 5);

    // A value for a holder without the column gives that holder the column first.
    collection.SetNumber(2, y, 7);
    EXPECT_TRUE(collection.HasValue(0, y));
    EXPECT_EQ(collection.GetNumber(2, y), 7);
    EXPECT_TRUE(collection.IsAttributeComplete(y));

    // Removing every case of a holder deletes it; the other's indices close up.
    collection.RemoveCases(1, 1);
    EXPECT_EQ(Numbers(x), (std::vector<double>{1, 2, 3, 20}));
    qel_CIndexSet firsts;
    firsts.AddRange(0, 2);
    collection.RemoveCasesInSet(firsts);
    EXPECT_EQ(collection.GetCases().GetArrayCount(), 1);
    EXPECT_EQ(Numbers(x), (std::vector<double>{20}));
    EXPECT_EQ(collection.GetStorageCase(0).index, 0);
}

// Taking cases out: the columns of an array all of whose cases go move over whole (the
// same objects, no copy), the cases of a partly taken one are copied and leave it; the
// taken store keeps their order and the collection closes up, announcing one removal.
// The attributes stay. Rows: a run from the middle, everything, part of one array, one
// case of the other array, nothing.
TEST_F(VlCollection, TakeCasesMovesWholeArraysAndKeepsTheOrder)
{
    struct SRow {
        int32_t first;
        int32_t count;
        std::vector<double> taken;
        std::vector<double> left;
        int32_t moved; // arrays of the taken store whose columns are the collection's own
        bool withY;    // whether the taken store has y (a case of the second array went)
    };
    // The cases x = 1, 10, 2, 3, 20: 1, 2, 3 in one array, 10, 20 (with y) in another.
    const std::vector<SRow> rows = {
        {1, 4, {10, 2, 3, 20}, {1}, 1, true},
        {0, 5, {1, 10, 2, 3, 20}, {}, 2, true},
        {2, 2, {2, 3}, {1, 10, 20}, 0, false},
        {1, 1, {10}, {1, 2, 3, 20}, 0, true},
        {3, 0, {}, {1, 10, 2, 3, 20}, 0, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.first);
        vl_CCollection c;
        std::unique_ptr<vl_CCaseDataNode> h1 = MakeArray({"x"}, {{1}, {2}, {3}});
        std::unique_ptr<vl_CCaseDataNode> h2 = MakeArray({"x", "y"}, {{10, 100}, {20, 200}});
        c.AdoptCases(h1, 0);
        c.AdoptCases(h2, 0);
        vl_CCollectionOrder& order = c.GetOrder();
        vl_CCaseDataNode* a = order.GetEntry(0).node;
        vl_CCaseDataNode* b = order.GetEntry(3).node;
        for (int32_t i = 0; i < 5; ++i)
            order.SetEntry(i, std::vector<vl_CCollectionOrder::SEntry>{{a, 0}, {b, 0}, {a, 1}, {a, 2}, {b, 1}}[i]);
        const auto columns = [](vl_CCaseDataNode* node) {
            std::vector<const vl_CAttribute*> out;
            const vl_CAttributeList& list = *static_cast<vl_CCaseDataHolder*>(node)->GetConstAttributeList();
            for (auto position = list.Begin(); position != list.End(); ++position)
                out.push_back(*position);
            return out;
        };
        const std::vector<const vl_CAttribute*> columnsOfA = columns(a);
        const std::vector<const vl_CAttribute*> columnsOfB = columns(b);
        vl_CChainRecorder log(&c);
        std::unique_ptr<vl_CCollectionCases> taken = c.TakeCases(row.first, row.count);
        EXPECT_EQ(log.log, row.count > 0 ? vl_Log{"Ccrm(" + std::to_string(row.first) + "," +
                                                  std::to_string(row.count) + ")"}
                                         : vl_Log{});
        const auto values = [](const vl_CCaseDataNode& node) {
            std::vector<double> out;
            vl_CAttributeReference ref;
            if (node.FindAttribute("x", ref, false))
                for (int32_t i = 0; i < node.GetCaseCount(); ++i)
                    out.push_back(node.GetNumber(i, ref));
            return out;
        };
        EXPECT_EQ(values(*taken), row.taken);
        EXPECT_EQ(values(c), row.left);
        int32_t moved = 0;
        for (int32_t k = 0; k < taken->GetArrayCount(); ++k)
            moved += columns(taken->GetArray(k)) == columnsOfA || columns(taken->GetArray(k)) == columnsOfB ? 1 : 0;
        EXPECT_EQ(moved, row.moved);
        vl_CAttributeReference y;
        EXPECT_TRUE(c.FindAttribute("y", y, false)) << "the attributes stay";
        EXPECT_EQ(taken->FindAttribute("y", y, false), row.withY) << "the taken store has its arrays' attributes";
        // The cases left read through consistent entries, and the taken ones adopt back.
        for (int32_t i = 0; i < c.GetCaseCount(); ++i)
            EXPECT_LT(c.GetStorageCase(i).index, c.GetStorageCase(i).node->GetCaseCount());
        std::unique_ptr<vl_CCaseDataNode> back = std::move(taken);
        c.AdoptCases(back, 0);
        EXPECT_EQ(c.GetCaseCount(), 5);
    }
}

// Cases taken out come back as they were: each array as it left (not merged into an array
// of the same attributes), the order as it was (not array after array), a column that
// computes its own cases with a formula no attribute of the collection has (as caption
// columns do) still computing them, announced as one insertion at the place. Putting
// back everything gives the collection's very bytes. Rows: the place and count of the
// cases taken out.
TEST_F(VlCollection, PutBackTakenCasesGivesTheCasesBackAsTheyWere)
{
    struct SRow {
        int32_t first;
        int32_t count;
    };
    // The cases x = 1, 10, 2, 3, 20: 1, 2, 3 in one array, 10, 20 (with y) in another, the
    // second array's y computed by its own formula.
    for (const SRow& row : std::vector<SRow>{{0, 5}, {0, 0}}) {
        SCOPED_TRACE(row.count);
        vl_CCollection c;
        std::unique_ptr<vl_CCaseDataNode> h1 = MakeArray({"x"}, {{1}, {2}, {3}});
        std::unique_ptr<vl_CCaseDataNode> h2 = MakeArray({"x", "y"}, {{10, 100}, {20, 200}});
        vl_CAttributeReference ownY;
        ASSERT_TRUE(h2->FindAttribute("y", ownY, false));
        c.AdoptCases(h1, 1);
        c.AdoptCases(h2, 1);
        auto formula = std::make_unique<vl_CFormula>(std::unique_ptr<vl_CNamespace>(c.MakeNamespace()));
        formula->TypeTextClassic("x*2");
        ownY.GetAttribute()->SetFormula(std::move(formula));
        vl_CCollectionOrder& order = c.GetOrder();
        vl_CCaseDataNode* a = order.GetEntry(0).node;
        vl_CCaseDataNode* b = order.GetEntry(3).node;
        for (int32_t i = 0; i < 5; ++i)
            order.SetEntry(i, std::vector<vl_CCollectionOrder::SEntry>{{a, 0}, {b, 0}, {a, 1}, {a, 2}, {b, 1}}[i]);
        vl_CAttributeReference y;
        ASSERT_TRUE(c.FindAttribute("y", y, false));
        ASSERT_EQ(c.GetNumber(1, y), 20);
        const qel_Bytes before = qel_WrittenBytes(c);
        std::unique_ptr<vl_CCollectionCases> taken = c.TakeCases(row.first, row.count);
        vl_CChainRecorder log(&c);
        c.PutBackTakenCases(*taken, row.first, 4);
        EXPECT_EQ(log.log, row.count > 0 ? vl_Log{"Ccin(" + std::to_string(row.first) + "," +
                                                  std::to_string(row.count) + ";tag 4)"}
                                         : vl_Log{});
        EXPECT_EQ(taken->GetCaseCount(), 0);
        EXPECT_EQ(taken->GetArrayCount(), 0);
        EXPECT_EQ(c.GetCases().GetArrayCount(), 2) << "no array merged into another";
        EXPECT_TRUE(qel_WrittenBytes(c) == before) << "the same bytes";
        EXPECT_EQ(c.GetStorageCase(4).node->GetCaseCount(), 2);
        // The column still computes its cases: a new x gives a new y.
        vl_CAttributeReference x;
        ASSERT_TRUE(c.FindAttribute("x", x, false));
        c.SetNumber(4, x, 21);
        EXPECT_EQ(c.GetNumber(4, y), 42);
    }
}

// A range outside the cases is refused before anything changes.
TEST_F(VlCollection, TakeCasesOutsideTheCasesChangesNothing)
{
    Fill(4);
    for (const auto& [first, count] : std::vector<std::pair<int32_t, int32_t>>{{3, 2}, {-1, 1}, {4, 1}}) {
        EXPECT_THROW(collection.TakeCases(first, count), std::out_of_range);
        EXPECT_EQ(Numbers(x), (std::vector<double>{10, 20, 30, 40}));
    }
}

TEST_F(VlCollection, ScatteredRemovalAnnouncesRunsFromTheTopInOneBatch)
{
    Fill(8);
    vl_CCase last(&collection, 7, true);
    vl_CChainRecorder log(&collection);
    qel_CIndexSet odd;
    for (int32_t i = 1; i < 8; i += 2)
        odd.Add(i);
    {
        // Inside a batch of the caller's the removal opens none of its own.
        qel_CChangeBatchScope outer(&collection);
        collection.RemoveCasesInSet(odd);
    }
    EXPECT_EQ(log.log, (vl_Log{"NSbg", "Ccrm(7,1)", "Ccrm(5,1)", "Ccrm(3,1)", "Ccrm(1,1)", "NSen"}));
    EXPECT_EQ(Numbers(x), (std::vector<double>{10, 30, 50, 70}));
    EXPECT_FALSE(last.HasNode());
}

TEST_F(VlCollection, CategorizationsAreAssignedAndPassedOn)
{
    Fill(2);
    vl_CChainRecorder log(&collection);
    log.ListenFor(&collection, kNotifyCategoriesChanged);
    vl_CCategorization* sizes = collection.GetCategorizations().NewCategorization("Sizes");
    ASSERT_NE(sizes, nullptr);
    vl_CCategoryReference ref;
    ref.SetByName(&collection.GetCategorizations(), "Sizes");
    collection.AssignCategorization(x, ref);
    vl_CCategoryReference back;
    collection.GetAttributeCategorization(x, back);
    EXPECT_EQ(back.GetCategorization(), sizes);
    EXPECT_EQ(collection.FindCategorization("sizes"), sizes);
    EXPECT_EQ(log.log, (vl_Log{"CStC", "Ccvl(0,2)", "NSbg", "CStC", "NSen"}));
}

TEST_F(VlCollection, ThingHoldsTheCommentAndPlainValuesReplaceFormulas)
{
    vl_CComplexThing& thing = *collection.GetThing();
    collection.GetThing()->SetComment("hello");
    qel_CString comment;
    thing.GetComment(comment);
    EXPECT_EQ(comment, "hello");
    vl_CNotificationRecorder log(&thing, {"Thcc", "Tvch"});
    thing.SetComment("hello");
    EXPECT_TRUE(log.log.empty());

    vl_CAttributeReference g;
    thing.AddAttribute(g, "g", 0);
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("9.8");
    thing.SetAttributeFormula(g, std::move(formula));
    EXPECT_TRUE(thing.AttributeHasFormula(g));
    EXPECT_EQ(thing.GetNumber(g), 9.8);
    thing.SetNumber(g, 9.81);
    EXPECT_FALSE(thing.AttributeHasFormula(g));
    EXPECT_EQ(thing.GetNumber(g), 9.81);
}

// Stored, a collection holds every value its formulas compute, whichever of them a reader
// (a table, a graph) asked for before: the bytes are the same in each case. Rows: the
// cases read before the collection is written.
TEST_F(VlCollection, IsStoredWithEveryComputedValueWhicheverWereRead)
{
    const std::vector<std::vector<int32_t>> rows = {{}, {0}, {3, 1}, {0, 1, 2, 3}};
    std::vector<qel_Bytes> written;
    for (const std::vector<int32_t>& read : rows) {
        SCOPED_TRACE(::testing::PrintToString(read));
        vl_CCollection stored;
        vl_CollectionTest::AdoptNumbers(stored, "x", {1, 2, 3, 4});
        const vl_CAttributeReference y = vl_CollectionTest::SetAttributeFormula(stored, "y", "2*x");
        for (const int32_t i : read)
            EXPECT_EQ(stored.GetNumber(i, y), 2.0 * (i + 1));
        written.push_back(qel_WrittenBytes(stored));
        EXPECT_EQ(written.back(), written.front());
    }
}

// A range of values set at once against SetValue value by value, in a collection of
// plain numbers and in one where a formula reads them: the same values, units, formula
// values and stored bytes, with one 'Ccvl' in place of one per value: over the cases
// set, or, where a formula reads the attribute, over the cases the formula's values
// change, as each SetValue announces them; a unit's 'Tarc' goes before it. Rows: inside
// the cases, running past the end and starting before the first case (both passed
// over), a unit arriving mid-range, empty values, a locked collection, no values.
TEST_F(VlCollection, SetValuesLeavesWhatSetValueLeaves)
{
    vl_SColumnUnits units;
    struct SRow {
        const char* name;
        int32_t first;
        std::vector<vl_CDataElement> values;
        bool locked;
        vl_Log heard;
    };
    const SRow rows[] = {
        {"inside", 1, {vl_RealCell(7), vl_RealCell(8), vl_RealCell(9)}, false, {"Ccvl(1,3)"}},
        {"past the end", 3, {vl_RealCell(7), vl_RealCell(8), vl_RealCell(9)}, false, {"Ccvl(3,2)"}},
        {"before the start", -1, {vl_RealCell(7), vl_RealCell(8)}, false, {"Ccvl(0,1)"}},
        {"a unit arriving", 0, {vl_RealCell(1), vl_RealCell(2, units.m), vl_RealCell(3)}, false,
         {"NSbg", "Tarc[x]", "NSen", "Ccvl(0,3)"}},
        {"empty values", 2, {vl_CDataElement(), vl_RealCell(5)}, false, {"Ccvl(2,2)"}},
        {"locked", 0, {vl_RealCell(7)}, true, {}},
        {"no values", 0, {}, false, {}},
    };
    for (const SRow& row : rows) {
        for (const bool withFormula : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (withFormula ? ", read by a formula" : ""));
            std::vector<qel_Bytes> bytes;
            // Bits, a missing value being a NaN.
            std::vector<std::vector<uint64_t>> doubled;
            for (const bool atOnce : {false, true}) {
                vl_CCollection target;
                vl_CollectionTest::AdoptNumbers(target, "x", {1, 2, 3, 4, 5});
                vl_CAttributeReference y;
                vl_CAttributeReference total;
                if (withFormula) {
                    vl_CollectionTest::RegisterFunctions();
                    y = vl_CollectionTest::SetAttributeFormula(target, "y", "2*x");
                    for (int32_t i = 0; i < 5; ++i)
                        EXPECT_EQ(target.GetNumber(i, y), 2.0 * (i + 1));
                    // A measure reads the attribute through the name dependencies.
                    target.GetThing()->AddAttribute(total, "total", 0);
                    target.GetThing()->SetAttributeFormula(total, vl_CollectionTest::TypedFormula("mean(x)"));
                    EXPECT_EQ(target.GetThing()->GetNumber(total), 3.0);
                }
                vl_CAttributeReference tx;
                ASSERT_TRUE(target.FindAttribute("x", tx, false));
                if (row.locked)
                    target.SetLockFlags(vl_CCollection::kLockValuesFlag);
                vl_CChainRecorder log(&target);
                const auto count = static_cast<int32_t>(row.values.size());
                if (atOnce) {
                    target.SetValues(row.first, count, tx, row.values.data());
                    vl_Log heard = row.heard;
                    if (withFormula && !heard.empty())
                        heard.back() = "Ccvl(0,5)";
                    EXPECT_EQ(log.log, heard);
                } else {
                    for (int32_t k = 0; k < count; ++k)
                        target.SetValue(row.first + k, tx, row.values[static_cast<size_t>(k)]);
                }
                target.SetLockFlags(0);
                std::vector<uint64_t> values;
                for (int32_t i = 0; withFormula && i < 5; ++i)
                    values.push_back(std::bit_cast<uint64_t>(target.GetNumber(i, y)));
                if (withFormula)
                    values.push_back(std::bit_cast<uint64_t>(target.GetThing()->GetNumber(total)));
                doubled.push_back(values);
                bytes.push_back(qel_WrittenBytes(target));
            }
            EXPECT_EQ(doubled[1], doubled[0]);
            EXPECT_EQ(bytes[1], bytes[0]);
        }
    }
}

// A collection with attributes, cases in a sorted order, a categorization, its thing's
// values and lock flags, through the layered format, in every reading variant.
TEST_F(VlCollection, RoundTripsThroughTheLayeredFormat)
{
    vl_SColumnUnits units;
    std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x", "y"}, {{3, 30}, {1, 10}, {2, 20}});
    collection.AdoptCases(array, 0);
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    collection.SetUnit(x, units.m);
    collection.SortCases(x, true);
    collection.GetCategorizations().NewCategorization("Sizes");
    collection.GetThing()->SetComment("measured");
    collection.SetLockFlags(0x03);
    collection.SetName("Trial");
    auto formula = std::make_unique<vl_CFormula>();
    formula->TypeTextClassic("x*10");
    vl_CAttributeReference y;
    ASSERT_TRUE(collection.FindAttribute("y", y, false));
    collection.SetAttributeFormula(y, std::move(formula));

    const qel_Bytes bytes = qel_WrittenBytes(collection);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCollection back;
        qel_ReadObject(back, bytes, variant);
        vl_CAttributeReference bx, by;
        ASSERT_TRUE(back.FindAttribute("x", bx, false));
        ASSERT_TRUE(back.FindAttribute("y", by, false));
        ASSERT_EQ(back.GetCaseCount(), 3);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(back.GetNumber(i, bx), i + 1);
            EXPECT_EQ(back.GetNumber(i, by), 10 * (i + 1));
        }
        EXPECT_EQ(back.GetUnit(bx), units.m);
        // The formula came back as a formula over x: its values are x * 10 above.
        ASSERT_TRUE(back.AttributeHasFormula(by));
        EXPECT_NE(std::string(by.GetAttribute()->GetFormula()->GetText()).find("\"x\""), std::string::npos);
        EXPECT_EQ(back.GetLockFlags(), 0x03u);
        EXPECT_NE(back.FindCategorization("Sizes"), nullptr);
        qel_CString text;
        back.GetThing()->GetComment(text);
        EXPECT_EQ(text, "measured");
        back.GetName(text);
        EXPECT_EQ(text, "Trial");
        // The stored order came back: the arrays hold 3, 1, 2.
        EXPECT_EQ(back.GetStorageCase(0).index, 1);
    }
}

// Older files: the 'Coll' layer ends after the locked flag (no categorizations, no flags
// byte), or is cut inside its case store.
TEST_F(VlCollection, ReadsOlderShorterLayers)
{
    Fill(2);
    collection.SetLockFlags(0x01);
    collection.GetCategorizations().NewCategorization("Sizes");
    vl_CCollection copy;
    {
        // The object as an older writer made it: header, three layers, and a 'Coll' layer
        // holding only the case store, the thing and the locked flag.
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        const int32_t size = collection.GetCases().GetStreamedSize() + collection.GetThing()->GetStreamedSize() + 1;
        stream.WriteUInt16(0);
        stream.WriteUInt16(3);
        stream.WriteUInt32(qel_FourChar("CDNd"));
        stream.WriteUInt16(0);
        stream.WriteUInt32(qel_FourChar("CDSc"));
        stream.WriteUInt16(1);
        stream.WriteUInt32(qel_FourChar("Coll"));
        stream.WriteUInt16(static_cast<uint16_t>(size));
        stream.WriteUInt8(0); // 'CDSc': the empty name
        collection.GetCases().Write(stream);
        collection.GetThing()->Write(stream);
        stream.WriteBool(true);
        const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
        qel_ReadObject(copy, bytes);
    }
    vl_CAttributeReference cx;
    ASSERT_TRUE(copy.FindAttribute("x", cx, false));
    EXPECT_EQ(copy.GetCaseCount(), 2);
    EXPECT_EQ(copy.GetNumber(1, cx), 20);
    EXPECT_EQ(copy.GetLockFlags(), 0x01u);
    EXPECT_TRUE(copy.GetCategorizations().IsEmpty());
}

// Found by fuzzing: a stored case store whose array had no column claimed about two
// billion cases; no bytes back them, yet each took an entry of the order, and reading
// asked for tens of gigabytes. Arrays without columns may hold 4194304 cases together, in
// memory as in files: a collection read with a million of them takes one more and reads
// back (a lower limit for reading alone once refused what the program then wrote). A
// collection whose attributes were all removed keeps its cases through a round trip.
TEST_F(VlCollection, CasesWithoutAttributesAreBounded)
{
    const auto readCorpus = [](const char* name) {
        std::ifstream file(std::string(QUARLO_FUZZ_CORPUS_DIR) + "/collection/" + name, std::ios::binary);
        const qel_Bytes input(std::istreambuf_iterator<char>(file), {});
        EXPECT_GT(input.size(), 1u);
        // The first byte picks the collection in the fuzz target.
        return input.empty() ? input : qel_Bytes(input.begin() + 1, input.end());
    };
    vl_CCollection damaged;
    try {
        qel_ReadObject(damaged, readCorpus("collection_cases_without_columns_past_limit.bin"));
        ADD_FAILURE() << "no error";
    } catch (const qel_XFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("cases without any attribute"), std::string::npos) << error.what();
    }
    EXPECT_EQ(damaged.GetCaseCount(), 0);

    vl_CCollection many;
    QEL_EXPECT_THROW_MSG(qel_ReadObject(many, readCorpus("collection_cases_without_columns_one_more.bin")),
                         qel_XIOError, "Error reading file!");
    ASSERT_EQ(many.GetCaseCount(), 1 << 20);
    many.InsertCases(many.GetCaseCount(), 1, 0);
    vl_CCollection manyBack;
    qel_ReadObject(manyBack, qel_WrittenBytes(many));
    EXPECT_EQ(manyBack.GetCaseCount(), (1 << 20) + 1);

    Fill(5);
    collection.RemoveAttribute(x);
    ASSERT_EQ(collection.GetCaseCount(), 5);
    vl_CCollection back;
    qel_ReadObject(back, qel_WrittenBytes(collection));
    EXPECT_EQ(back.GetCaseCount(), 5);
}

// Cases without attributes count, with the other cases a stream creates without data,
// against one bound for the whole stream: here a document whose earlier content holds all
// but four such cases.
TEST_F(VlCollection, CasesWithoutAttributesCountAgainstTheStream)
{
    Fill(5);
    collection.RemoveAttribute(x);
    const qel_Bytes bytes = qel_WrittenBytes(collection);
    const qel_MStreamable::CReadScope document;
    vl_CHomoCaseData::AddCasesWithoutData(vl_CHomoCaseData::kMaxCasesWithoutData - 4, "earlier collections");
    vl_CCollection past;
    try {
        qel_ReadObject(past, bytes);
        ADD_FAILURE() << "no error";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "vl_CCollectionCases: 4194305 cases without stored values in the stream (5 here), "
                                   "more than the 4194304 allowed");
    }
    EXPECT_EQ(past.GetCaseCount(), 0);
}

// Typed and copied values reach the formulas of the collection by one road: the name walk
// marks the formulas that use the changed attribute, and the registry marks every formula
// again only when the walk left one unmarked. Each row changes the collection left by the
// row before (x and z over four cases; "twice" and "centred" use x, "plus" uses "twice";
// "tripled" over z is added part way); after each, every formula value equals a fresh
// computation from the values, and the whole markings counted are those expected.
TEST_F(VlCollection, ValueEditsReachFormulasByOneRoad)
{
    std::unique_ptr<vl_CCaseDataNode> array = MakeArray({"x", "z"}, {{1, 5}, {2, 6}, {3, 7}, {4, 8}});
    collection.AdoptCases(array, 0);
    vl_CAttributeReference z;
    ASSERT_TRUE(collection.FindAttribute("x", x, false));
    ASSERT_TRUE(collection.FindAttribute("z", z, false));
    auto addFormula = [&](const char* name, const char* typed) {
        vl_CAttributeReference ref;
        collection.AddAttribute(ref, name, 0);
        auto formula = std::make_unique<vl_CFormula>();
        EXPECT_EQ(formula->TypeTextClassic(typed), 0) << typed;
        collection.SetAttributeFormula(ref, std::move(formula));
        return ref;
    };
    const vl_CAttributeReference twice = addFormula("twice", "2*x");
    const vl_CAttributeReference centred = addFormula("centred", "x-mean(x)");
    const vl_CAttributeReference plus = addFormula("plus", "twice+1");
    vl_CAttributeReference tripled;
    const vl_CAttrFormulaRegistry& registry = *collection.GetFormulaRegistry();
    auto expectFresh = [&] {
        double mean = 0.0;
        for (int32_t i = 0; i < 4; ++i)
            mean += collection.GetNumber(i, x) / 4.0;
        for (int32_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const double xi = collection.GetNumber(i, x);
            EXPECT_DOUBLE_EQ(collection.GetNumber(i, twice), 2 * xi);
            EXPECT_DOUBLE_EQ(collection.GetNumber(i, centred), xi - mean);
            EXPECT_DOUBLE_EQ(collection.GetNumber(i, plus), 2 * xi + 1);
            if (tripled.IsBound()) {
                EXPECT_DOUBLE_EQ(collection.GetNumber(i, tripled), 3 * collection.GetNumber(i, z));
            }
        }
    };
    expectFresh();
    struct SRow {
        const char* name;
        std::function<void()> edit;
        int64_t wholeMarkings;
    };
    const SRow rows[] = {
        {"a typed x", [&] { collection.SetNumber(2, x, 30); }, 0},
        {"x copied from z", [&] { collection.CopyValues(collection, z, 0, x, 1, 2); }, 0},
        {"a typed z, which no formula uses", [&] { collection.SetNumber(0, z, 50); }, 1},
        {"a formula over z joins", [&] { tripled = addFormula("tripled", "3*z"); }, -1},
        {"a typed x with a formula not over x", [&] { collection.SetNumber(3, x, 40); }, 1},
        {"a typed z with formulas not over z", [&] { collection.SetNumber(3, z, 80); }, 1},
        {"two values set at once", [&] { collection.SetNumbers(1, x, 9, z, 10); }, 1},
        {"a typed x in a batch", [&] {
             qel_CChangeBatchScope batch(&collection);
             collection.SetNumber(0, x, 7);
         }, -1},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t before = registry.CountWholeMarkings();
        row.edit();
        if (row.wholeMarkings >= 0) {
            EXPECT_EQ(registry.CountWholeMarkings() - before, row.wholeMarkings);
        }
        expectFresh();
    }
}
