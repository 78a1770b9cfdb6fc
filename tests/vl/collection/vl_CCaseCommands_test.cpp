// The case commands: pasting cases with their attributes, deleting and restoring cases
// through a collection or a reordering client, new empty cases, and their undo texts.
#include "vl_CCaseCommands.h"

#include "qel_ObjectTestSupport.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_HistoryOwner.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CFilterFormula.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_ChainTestSupport.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCaseGrid.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Numbers = std::vector<double>;
using Points = std::vector<std::pair<double, double>>;

// Case origins held in a vector; positions past its end are (0, 0) and grow it when set.
class COrigins : public vl_MCaseOrigins {
public:
    int32_t GetCaseCount() const override { return static_cast<int32_t>(points.size()); }
    // Negative positions and those past the end read as (0, 0) and leave the vector as it is; only
    // SetOrigin makes it longer.
    qel_CPoint GetOrigin(int32_t i) const override
    {
        if (i < 0 || i >= GetCaseCount())
            return qel_CPoint(0, 0);
        return qel_CPoint(points[static_cast<size_t>(i)].first, points[static_cast<size_t>(i)].second);
    }
    void SetOrigin(int32_t i, const qel_CPoint& origin) override
    {
        // Positions skipped by the growth become (0, 0): setting 12 in a vector of 10 makes it 13
        // long, with 10 and 11 at (0, 0). The vector's size thus tells a test whether a position
        // past the end was ever set.
        if (i >= GetCaseCount())
            points.resize(static_cast<size_t>(i) + 1, {0, 0});
        points[static_cast<size_t>(i)] = {origin.x, origin.y};
    }
    Points points;
};

class VlCaseCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        collection.AddAttribute(x, "x", 0);
        collection.InsertCases(0, 10, 0);
        // Each case holds its own index as its value, so the column read after a command shows
        // directly which cases are left and in what order.
        for (int32_t i = 0; i < 10; ++i)
            collection.SetNumber(i, x, i);
    }

    Numbers Column(const vl_CCollection& c, const char* name) const
    {
        // An attribute that does not exist gives an empty list, which the tests use to show that a
        // pasted attribute is gone after undo.
        vl_CAttributeReference ref;
        if (!c.FindAttribute(name, ref, false))
            return {};
        Numbers values;
        for (int32_t i = 0; i < c.GetCaseCount(); ++i)
            values.push_back(c.GetNumber(i, ref));
        return values;
    }
    std::vector<int32_t> Selected() const
    {
        std::vector<int32_t> selected;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            if (collection.IsSelected(i))
                selected.push_back(i);
        return selected;
    }
    // A 'DCol' item: the cases of a collection with x and the given extra attribute.
    static std::string CasesItem(const Numbers& xs, const char* extra)
    {
        vl_CCollection other;
        vl_CAttributeReference ox, oe;
        other.AddAttribute(ox, "x", 0);
        other.AddAttribute(oe, extra, 0);
        other.InsertCases(0, static_cast<int32_t>(xs.size()), 0);
        for (size_t i = 0; i < xs.size(); ++i) {
            other.SetNumber(static_cast<int32_t>(i), ox, xs[i]);
            // The extra value is 100 more than x, so x = 9 comes with 109 and a value that landed
            // in the wrong case can be told.
            other.SetNumber(static_cast<int32_t>(i), oe, 100 + xs[i]);
        }
        // The copy takes the cases named by an index set, so the set has to cover all of them.
        qel_CIndexSet all;
        all.SetToRange(other.GetCaseCount());
        vl_CCollectionCases copy(other.GetCases(), all);
        const qel_Bytes bytes = qel_WrittenBytes(copy);
        // Built from the two ends of the byte range and not from a C string, because the bytes are
        // binary and a zero among them would cut the text short.
        return std::string(bytes.begin(), bytes.end());
    }
    std::string UndoText() const
    {
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        return undo.c_str();
    }

    vl_CStringListsScope texts{{581, 644}};
    CHistoryOwner owner;
    vl_CCollection collection;
    vl_CAttributeReference x;
};

TEST_F(VlCaseCommands, PasteAppendsSelectsAndUndoesWithItsAttributes)
{
    // Cases are selected beforehand to show that the paste replaces the selection: only the new
    // cases 10 to 12 are selected after it. Undo does not bring this earlier selection back.
    collection.SelectCases(0, true, 2);
    vl_CNotificationRecorder recorder(&collection, {"Ccin"}, vl_DescribeCaseData);
    auto* command = new vl_CInsertCasesCommand(&owner, collection, CasesItem({7, 8, 9}, "extra"));
    ASSERT_TRUE(command->Do(true));

    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 8, 9}));
    // The last pasted case has x = 9, hence 100 + 9.
    EXPECT_EQ(Column(collection, "extra").back(), 109);
    EXPECT_EQ(Selected(), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Ccin(10,3;tag 3)"}));
    EXPECT_EQ(UndoText(), "&Undo Paste Cases");

    owner.history.Undo();
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(Column(collection, "extra").empty()) << "the attribute only the pasted cases brought goes";
    EXPECT_TRUE(Selected().empty());

    // Emptied so that the log compared below holds only what redo sends.
    recorder.Clear();
    owner.history.Redo();
    EXPECT_EQ(Column(collection, "x").size(), 13u);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"Ccin(10,3;tag 5)"}));
}

TEST_F(VlCaseCommands, DropHasItsOwnUndoText)
{
    auto* command =
        new vl_CInsertCasesCommand(&owner, collection, CasesItem({1}, "x2"), vl_UCaseCommandKinds::kDrop);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(UndoText(), "&Undo Drop Cases");
}

TEST_F(VlCaseCommands, DroppedIconsMoveByTheDragLessOne)
{
    COrigins origins;
    origins.points.assign(10, {40, 40});
    // The two positions past the ten cases stand for the places the collection gave the dropped
    // cases, so the command has something to move.
    origins.points.resize(12, {40, 40});
    // The drag started 5 units right of and 2 below the drop point.
    auto* command = new vl_CInsertCasesCommand(&owner, collection, CasesItem({1, 2}, "x2"), qel_CPoint(100, 50),
                                               qel_CPoint(105, 52), &origins);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(UndoText(), "&Undo Drop Cases");
    // Drop point less start point is (100 - 105, 50 - 52) = (-5, -2). One less in each direction
    // makes (-6, -3), which takes (40, 40) to (34, 37).
    EXPECT_EQ(origins.points[10], std::make_pair(34.0, 37.0));
    EXPECT_EQ(origins.points[11], std::make_pair(34.0, 37.0));
    EXPECT_EQ(origins.points[9], std::make_pair(40.0, 40.0)) << "the cases there before stay";

    // Without a start point the icons stay where the collection put them.
    const double nan = std::nan("");
    // The collection has 12 cases by now, so the dropped one gets index 12. Moving it would have
    // grown the vector to 13 entries; a size of 12 proves that its origin was never set.
    auto* unplaced = new vl_CInsertCasesCommand(&owner, collection, CasesItem({3}, "x2"), qel_CPoint(100, 50),
                                                qel_CPoint(nan, nan), &origins);
    ASSERT_TRUE(unplaced->Do(true));
    EXPECT_EQ(origins.points.size(), 12u);
}

TEST_F(VlCaseCommands, MovingIconsAndUndoingPutsThemBackExactly)
{
    COrigins origins;
    for (int32_t i = 0; i < 10; ++i)
        origins.points.emplace_back(10.5 * i, 3.25 * i);
    const Points before = origins.points;
    qel_CIndexSet set;
    set.Add(1);
    set.Add(4);
    set.Add(40); // no such case
    vl_CNotificationRecorder recorder(&collection, {"NSbg", "NSen", "Ccvl"}, vl_DescribeCaseData);
    // The offset has no exact binary form, so moving there and back may round. The origins after
    // undo are therefore compared within a small tolerance, while the moved ones are compared with
    // the same sum worked out here.
    auto* command = new vl_CMoveCasesCommand(&owner, collection, &origins, set, qel_CPoint(0.1, -7.3));
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(UndoText(), "&Undo Drag Cases");
    EXPECT_EQ(origins.points[4], std::make_pair(42.0 + 0.1, 13.0 - 7.3));
    EXPECT_EQ(origins.points[2], before[2]);
    // Cases 1 and 4 are not neighbours, so each is told on its own, between one opening and one
    // closing message. Index 40 leaves no entry.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"NSbg", "Ccvl(1,1)", "Ccvl(4,1)", "NSen"}));
    owner.history.Undo();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(origins.points[i].first, before[i].first, 1e-12);
    // Index 40 was skipped by the move and by undo alike; setting its origin would have made the
    // vector longer.
    EXPECT_EQ(origins.points.size(), 10u);

    // A collection without appearances moves nothing.
    auto* none = new vl_CMoveCasesCommand(&owner, collection, nullptr, set, qel_CPoint(5, 5));
    none->Do(true);
    EXPECT_NEAR(origins.points[4].first, before[4].first, 1e-12);
}

TEST_F(VlCaseCommands, MalformedItemThrowsAndChangesNothing)
{
    std::string item = CasesItem({1, 2}, "extra");
    // Half of the item keeps a readable beginning, so reading starts and fails only inside it. The
    // sizes in the expected message follow from what CasesItem stores and change with it.
    item.resize(item.size() / 2);
    auto* command = new vl_CInsertCasesCommand(&owner, collection, item);
    // The store's layer claims more bytes than the cut item holds.
    QEL_EXPECT_THROW_MSG(command->Do(true), qel_XFormatError,
                         "qel_MStreamable: layer 'ClCs': 269 bytes claimed at byte 28, but only 183 bytes remain");
    // The item is read before anything is added, so a failure leaves neither cases nor the extra
    // attribute behind, and the history gets no step.
    EXPECT_EQ(Column(collection, "x").size(), 10u);
    EXPECT_TRUE(Column(collection, "extra").empty());
    EXPECT_FALSE(owner.history.CanUndo());
}

TEST_F(VlCaseCommands, DeleteRestoresCasesWhereTheyWere)
{
    qel_CIndexSet set;
    set.Add(2);
    set.Add(5);
    auto* command = new vl_CDeleteCasesCommand(&owner, collection, set, 0);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(UndoText(), "&Undo Delete Cases");

    owner.history.Undo();
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Nothing was selected before the deletion: undo itself selects the cases it gives back, which
    // lets the user see them.
    EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 5}));

    owner.history.Redo();
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 3, 4, 6, 7, 8, 9}));
    EXPECT_TRUE(Selected().empty());
}

// Undo gives the collection back as it was stored, not only its values: the cases go
// back into their array at their old indices, so that the order keeps its runs. Rows: the
// cases in the array's order; the order moved round (cases 3.. first), where the deleted
// cases stand in the array in the other order than in the collection; every case (the
// array goes, and the cases come back in a new one with their values).
TEST_F(VlCaseCommands, DeleteUndoesToTheSameStoredCases)
{
    struct SRow {
        const char* name;
        int32_t rotateTo;
        std::vector<int32_t> deleted;
    } rows[] = {
        {"in the array's order", 0, {2, 5}},
        {"the order moved round", 3, {1, 8}},
        {"one run at the end", 0, {7, 8, 9}},
        {"every case", 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Rotating by 3 makes the values read 3 to 9, then 0, 1, 2. Deleting the indices 1 and 8
        // then takes the values 4 and 1, which stand the other way round in the array. Zero leaves
        // the order alone.
        if (row.rotateTo != 0)
            collection.GetCases().GetOrder().Rotate(0, row.rotateTo, collection.GetCaseCount());
        qel_CIndexSet set;
        for (const int32_t i : row.deleted)
            set.Add(i);
        // Selected first, as the user selects what to delete: the store keeps the
        // selection, and undo selects the cases it gives back.
        collection.SetSelection(set);
        // Taken after the selection is set, as the selection is part of these bytes and undo is
        // expected to end with the same one.
        const qel_Bytes stored = qel_WrittenBytes(collection.GetCases());
        const Numbers values = Column(collection, "x");
        ASSERT_TRUE((new vl_CDeleteCasesCommand(&owner, collection, set, 0))->Do(true));
        const qel_Bytes deleted = qel_WrittenBytes(collection.GetCases());
        // The second round undoes what redo did, so it fails if redo does not save the removed
        // cases as well as the first deletion did.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            owner.history.Undo();
            EXPECT_EQ(Column(collection, "x"), values);
            EXPECT_EQ(Selected(), row.deleted);
            if (row.deleted.size() < values.size()) {
                EXPECT_EQ(qel_WrittenBytes(collection.GetCases()), stored);
            }
            owner.history.Redo();
            EXPECT_EQ(qel_WrittenBytes(collection.GetCases()), deleted);
        }
        // The rounds end with a redo, so one more undo brings all ten cases back for the next row.
        owner.history.Undo();
        // The steps were recorded for the rotated order, so they are dropped before the order is
        // turned back by hand. With 10 cases and a rotation by 3, a further rotation by 7 puts
        // value 0 first again.
        owner.history.Clear();
        if (row.rotateTo != 0)
            collection.GetCases().GetOrder().Rotate(0, collection.GetCaseCount() - row.rotateTo,
                                                    collection.GetCaseCount());
    }
}

TEST_F(VlCaseCommands, DeleteThroughAFilterUsesCollectionIndices)
{
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&collection);
    auto formula = std::make_unique<vl_CFilterFormula>();
    ASSERT_EQ(formula->GetFormula().TypeTextClassic("x>4"), 0);
    filter.SetFilterOn(true);
    filter.SetFormula(std::move(formula));
    // The filter lets through the values 5 to 9, so its index 0 is case 5 of the collection and
    // its index 2 is case 7. Had the command used the filter's indices on the collection, the
    // values 0 and 2 would have gone.
    ASSERT_EQ(filter.GetCaseCount(), 5);
    qel_CIndexSet set;
    set.Add(0); // 5
    set.Add(2); // 7
    auto* command = new vl_CDeleteCasesCommand(&owner, filter, set, vl_UCaseCommandKinds::kCut);
    ASSERT_TRUE(command->Do(true));
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(UndoText(), "&Undo Cut Cases");
    owner.history.Undo();
    EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The selection too is given in the collection's indices, not in the filter's 0 and 2.
    EXPECT_EQ(Selected(), (std::vector<int32_t>{5, 7}));
}

TEST_F(VlCaseCommands, UndoOfDeletionAfterOtherRemovalsAppendsWhatNoLongerFits)
{
    qel_CIndexSet set;
    set.Add(8);
    set.Add(9);
    auto* command = new vl_CDeleteCasesCommand(&owner, collection, set, vl_UCaseCommandKinds::kClear);
    ASSERT_TRUE(command->Do(true));
    // Made directly on the collection, so the history knows nothing of it. The deleted cases were
    // at 8 and 9, but only three cases are left; undo puts them at the end, as 3 and 4, in their
    // old order.
    collection.RemoveCases(0, 5); // 5 6 7 left
    owner.history.Undo();
    EXPECT_EQ(Column(collection, "x"), (Numbers{5, 6, 7, 8, 9}));
    EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4}));
}

TEST_F(VlCaseCommands, DeleteUndoTextsFollowKindAndCount)
{
    // Rows: kind, number of cases, the undo and redo texts.
    struct Row {
        int32_t kind;
        int32_t count;
        const char* undo;
        const char* redo;
    };
    // Clear, cut and drag have one fixed text each, even for a single case. The number of cases
    // decides between singular and plural only for kind 0 and for 7, a kind without a text of its
    // own.
    const Row rows[] = {
        {vl_UCaseCommandKinds::kClear, 1, "&Undo Clear Cases", "&Redo Clear Cases"},
        {vl_UCaseCommandKinds::kCut, 1, "&Undo Cut Cases", "&Redo Cut Cases"},
        {vl_UCaseCommandKinds::kCut, 3, "&Undo Cut Cases", "&Redo Cut Cases"},
        {vl_UCaseCommandKinds::kDragOut, 2, "&Undo Drag Cases", "&Redo Drag Cases"},
        {0, 1, "&Undo Delete Case", "&Redo Delete Case"},
        {0, 2, "&Undo Delete Cases", "&Redo Delete Cases"},
        {7, 1, "&Undo Delete Case", "&Redo Delete Case"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " x " + std::to_string(row.count));
        qel_CIndexSet set;
        // The end of the range is included, so a count of 3 gives the indices 0 to 2.
        set.AddRange(0, row.count - 1);
        // Never done, so it stays on the stack, outside the history, and the collection is
        // unchanged for the next row. The texts depend only on what the constructor was given.
        vl_CDeleteCasesCommand command(&owner, collection, set, row.kind);
        EXPECT_EQ(std::string(command.GetUndoText().c_str()), row.undo);
        EXPECT_EQ(std::string(command.GetRedoText().c_str()), row.redo);
    }
}

TEST_F(VlCaseCommands, NewCasesGoBeforeTheIndexOrAtTheEnd)
{
    // Rows: node index, count, where the empty cases land.
    struct Row {
        const char* name;
        int32_t index;
        int32_t count;
        int32_t first;
    };
    const Row rows[] = {
        {"inside", 3, 4, 3},
        {"at the first case", 0, 1, 0},
        {"at the case count appends", 10, 2, 10},
        {"past the end appends", 99, 2, 10},
        {"before no case appends", -1, 3, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* command = new vl_CNewCaseCommand(&owner, collection, row.count, row.index);
        ASSERT_TRUE(command->Do(true));
        // The command can still be asked after Do because the history keeps it. It reports the
        // index really used: 99 and -1 both come out as 10, the case count.
        EXPECT_EQ(command->GetIndex(), row.first);
        const Numbers after = Column(collection, "x");
        ASSERT_EQ(after.size(), static_cast<size_t>(10 + row.count));
        // A new case has no value and reads as NaN. NaN is not equal to itself, so these cases are
        // tested one by one and not by comparing lists.
        for (int32_t i = 0; i < row.count; ++i)
            EXPECT_TRUE(std::isnan(after[static_cast<size_t>(row.first + i)])) << "case " << row.first + i;
        EXPECT_EQ(UndoText(), "&Undo New Cases");
        owner.history.Undo();
        EXPECT_EQ(Column(collection, "x"), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        owner.history.Redo();
        EXPECT_EQ(Column(collection, "x").size(), static_cast<size_t>(10 + row.count));
        // Takes the new cases out again, since each row expects to start from the ten original
        // ones.
        owner.history.Undo();
    }
}

} // namespace
