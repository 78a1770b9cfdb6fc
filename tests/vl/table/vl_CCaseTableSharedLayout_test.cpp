// The case table's shared layout: columns following the collection, hiding and showing,
// attribute selection and clicks, and its 'CTsl' layer.
#include "vl_CCaseTableSharedLayout.h"

#include "qel_CTableHelper.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Table notifications as "CTai 1,1"; others by code alone.
std::string DescribeColumns(const qel_CNotification& notification)
{
    // The cast gives null for a notification that carries no column range, so 'CTst' and 'CTas'
    // add no text here, while a 'CTar' with first 3 and count 1 adds " 3,1".
    const auto* table = dynamic_cast<const qel_CTableNotification*>(&notification);
    return table != nullptr ? " " + std::to_string(table->first) + "," + std::to_string(table->count) : "";
}

// Pairs one layout with a recorder of its notifications. The collection and the Fill and Attribute
// helpers come from the base fixture, and each test binds the layout itself with SetCaseDataNode.
class VlCaseTableSharedLayout : public CCaseTableFixture {
protected:
    // Lists entries, not visible columns, so a hidden column keeps its place in the list and only
    // gains the mark "(hidden)".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : layout.GetEntries())
            names.push_back(entry.attribute.GetName() + (entry.hidden ? "(hidden)" : ""));
        return names;
    }

    vl_CCaseTableSharedLayout layout;
    // Declared after the layout it watches: members are destroyed in reverse order, so the
    // recorder goes first. Only the four listed codes are asked for.
    vl_CNotificationRecorder log{&layout, {"CTai", "CTar", "CTst", "CTas"}, DescribeColumns};
};

TEST_F(VlCaseTableSharedLayout, ColumnsFollowTheCollection)
{
    Fill({"a", "b", "c"}, 4);
    layout.SetCaseDataNode(&collection);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(layout.GetCaseCount(), 4);
    EXPECT_TRUE(log.log.empty()) << "binding sends no column notification";

    // Two attributes arriving at once after a keep the collection's order.
    vl_CAttributeReference d, e;
    // Each insert goes directly before b, so d comes first and e then lands between d and b. The
    // layout sees both only in the one AddNewColumns call below.
    collection.InsertAttribute(Attribute("b"), d, "d", 0);
    collection.InsertAttribute(Attribute("b"), e, "e", 0);
    layout.AddNewColumns();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d", "e", "b", "c"}));

    log.Clear();
    // Index 3 is b, which moved from 1 when d and e came in before it.
    layout.SetAttributeSelected(3, true);
    collection.RemoveAttribute(Attribute("b"));
    layout.RemoveStaleColumns();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "d", "e", "c"}));
    // The mode goes from none to attributes and back to none, hence 'CTst' twice. The 'CTar' names
    // b by the index it had before it went, 3, and a count of one.
    EXPECT_EQ(log.log, (std::vector<std::string>{"CTst", "CTas", "CTst", "CTar 3,1"}))
        << "removing the only selected attribute ends attribute mode";
    EXPECT_EQ(layout.GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectNone);
}

TEST_F(VlCaseTableSharedLayout, HidingAndShowingRenumbersTheVisibleColumns)
{
    Fill({"a", "b", "c"}, 1);
    layout.SetCaseDataNode(&collection);
    // HideColumn takes a visible index, ShowColumn below an entry index. Both are 1 for b here,
    // but once b is hidden visible column 1 is c. The 80 is the width to keep for b.
    EXPECT_EQ(layout.HideColumn(1, 80), 1);
    EXPECT_EQ(log.log, (std::vector<std::string>{"CTar 1,1"}));
    EXPECT_EQ(layout.GetVisibleCount(), 2);
    EXPECT_EQ(layout.GetHiddenCount(), 1);
    // The entries stay a, b, c at 0, 1, 2, while the visible columns are a at 0 and c at 1. The
    // two conversions must be each other's inverse for a column that shows.
    EXPECT_EQ(layout.VisibleToEntryIndex(1), 2) << "c is visible column 1";
    EXPECT_EQ(layout.EntryToVisibleIndex(2), 1);
    EXPECT_EQ(layout.VisibleIndexOf(Attribute("c")), 1);
    EXPECT_EQ(layout.VisibleIndexOf(Attribute("b")), kTableNone);
    log.Clear();
    EXPECT_EQ(layout.ShowColumn(1), 1);
    EXPECT_EQ(log.log, (std::vector<std::string>{"CTai 1,1"}));
    // The width saved at hiding is still there after the column is shown again.
    EXPECT_EQ(layout.GetSavedWidth(1), 80);
}

TEST_F(VlCaseTableSharedLayout, IndexesOutsideTheColumnsAreRefused)
{
    // One attribute and one case leave 0 as the only valid index for columns and rows alike, so 1
    // is the first index past the end of both.
    Fill({"a"}, 1);
    layout.SetCaseDataNode(&collection);
    // Queries answer none or false for any index; changes refuse with a message.
    for (int32_t index : {-1, 1, kTableNone}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(layout.VisibleToEntryIndex(index), kTableNone);
        EXPECT_EQ(layout.EntryToVisibleIndex(index), kTableNone);
        EXPECT_FALSE(layout.IsAttributeSelected(index));
        // Despite its name the method does not pull an index back to the nearest case: 1 with a
        // single case gives none, not 0.
        EXPECT_EQ(layout.ClampCaseRow(index), kTableNone);
        vl_CAttributeReference out;
        layout.GetAttributeReference(index, out);
        EXPECT_TRUE(out.IsNull());
    }
    // The two messages count different things: HideColumn checks against the visible columns,
    // ShowColumn against all entries, hidden ones included.
    QEL_EXPECT_THROW_MSG(layout.HideColumn(1, 60), std::out_of_range,
                         "vl_CCaseTableSharedLayout::HideColumn: no visible column 1 among 1");
    QEL_EXPECT_THROW_MSG(layout.ShowColumn(-1), std::out_of_range,
                         "vl_CCaseTableSharedLayout::ShowColumn: no entry -1 among 1");
}

TEST_F(VlCaseTableSharedLayout, ClicksSelectExtendAndKeepAttributes)
{
    Fill({"a", "b", "c"}, 2);
    layout.SetCaseDataNode(&collection);
    // Rows: the click (column, extend), then which columns are selected.
    struct SRow {
        const char* name;
        int32_t column;
        bool extend;
        // True when the click landed on an attribute, even if it took the last selection away;
        // false for column 3, which lies past the three attributes.
        bool result;
        std::vector<bool> selected;
    };
    // The rows are one running sequence, each starting from the selection the row before left, so
    // their order matters. After row two a and c are selected; a plain click on c keeps both,
    // extending on a leaves c, and a plain click on b then replaces c.
    const std::vector<SRow> rows = {
        {"plain click selects", 0, false, true, {true, false, false}},
        {"extend adds", 2, true, true, {true, false, true}},
        {"plain click inside keeps the selection", 2, false, true, {true, false, true}},
        {"extend toggles off", 0, true, true, {false, false, true}},
        {"plain click elsewhere replaces", 1, false, true, {false, true, false}},
        {"extend off the last leaves nothing", 1, true, true, {false, false, false}},
        {"the new-attribute column clears", 3, false, false, {false, false, false}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(layout.ClickAttribute(qel_STableCell(row.column, 0), row.extend), row.result);
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(layout.IsAttributeSelected(c), row.selected[static_cast<size_t>(c)]) << c;
    }
    EXPECT_TRUE(layout.NoAttributeSelected());
}

TEST_F(VlCaseTableSharedLayout, SelectingCasesClearsAttributes)
{
    Fill({"a", "b"}, 3);
    layout.SetCaseDataNode(&collection);
    layout.SetAttributeSelected(0, true);
    layout.SetAttributeSelected(1, true);
    log.Clear();
    // The attribute flags are cleared before the mode change is announced, so a listener to 'CTst'
    // already finds no attribute selected.
    layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectCases);
    EXPECT_EQ(log.log, (std::vector<std::string>{"CTas", "CTst"})) << "one plain 'CTas' for all flags";
    EXPECT_TRUE(layout.NoAttributeSelected());
    // Cases are selected in the collection, and the layout reports them from there; attribute
    // flags are the layout's own. That is why leaving case mode has to change the collection.
    collection.SelectCases(1, true, 1);
    EXPECT_TRUE(layout.IsCaseSelected(1));
    layout.SetSelectionMode(vl_CCaseTableSharedLayout::kSelectAttributes);
    EXPECT_EQ(collection.CountSelected(), 0) << "leaving case mode deselects the cases";
}

TEST_F(VlCaseTableSharedLayout, LockedCollectionHasNoNewColumnOrRow)
{
    Fill({"a", "b"}, 3);
    layout.SetCaseDataNode(&collection);
    // The extra column and row sit one past the last real ones: index 2 after two attributes,
    // index 3 after three cases.
    EXPECT_TRUE(layout.IsNewAttributeColumn(2));
    EXPECT_TRUE(layout.IsNewCaseRow(3));
    // The layout is not bound again after the lock, so both queries must follow the collection's
    // current flags.
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(layout.IsNewAttributeColumn(2));
    EXPECT_FALSE(layout.IsNewCaseRow(3));
}

// The layer of a, b (hidden at 75) and c.
const char* const kThreeColumnsBytes =
    "0000 0001 'CTsl' 0037"
    " 00 00000003"
    " 0000 0001 'AtRf' 0002 01 'a' 00 00"
    " 0000 0001 'AtRf' 0002 01 'b' 01 00"
    " 0000 0001 'AtRf' 0002 01 'c' 00 00"
    " 0001"           // k: one hidden entry
    " 0001 42960000"; // entry 1, saved width 75.0

TEST_F(VlCaseTableSharedLayout, LayerWritesHiddenEntriesWithTheirWidths)
{
    Fill({"a", "b", "c"}, 1);
    layout.SetCaseDataNode(&collection);
    layout.HideColumn(1, 75);
    // The length 0x37 is 55 bytes: 1 and 4 up to the column count, three entries of 14, 2 for the
    // hidden count and 6 for the one index and width.
    EXPECT_EQ(qel_WrittenBytes(layout), qel_HexBytes(kThreeColumnsBytes));

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCaseTableSharedLayout read;
        // The node is set before reading so that the stored references can be matched with the
        // collection's attributes.
        read.SetCaseDataNode(&collection);
        qel_ReadObject(read, qel_HexBytes(kThreeColumnsBytes), variant);
        EXPECT_EQ(read.GetVisibleCount(), 2);
        ASSERT_EQ(read.GetEntries().size(), 3u);
        EXPECT_TRUE(read.GetEntries()[1].hidden);
        EXPECT_EQ(read.GetEntries()[1].savedWidth, 75);
        EXPECT_TRUE(read.GetEntries()[2].attribute == Attribute("c")) << "bound again through the node";
    }
}

TEST_F(VlCaseTableSharedLayout, ReadingSkipsFlaggedEntriesAndStrayWidths)
{
    Fill({"a", "b"}, 1);
    layout.SetCaseDataNode(&collection);
    // Width indexes count the entries kept, not those stored: a is dropped, so b becomes entry 0
    // and gets the 50.0.
    const qel_Bytes bytes = qel_HexBytes("0000 0001 'CTsl' 002F"
                                         " 00 00000002"
                                         " 0000 0001 'AtRf' 0002 01 'a' 00 01" // skip flag set
                                         " 0000 0001 'AtRf' 0002 01 'b' 01 00"
                                         " 0002"
                                         " 0000 42480000"   // entry 0 (b after the skip), 50.0
                                         " 0009 42480000"); // no entry 9: skipped
    qel_ReadObject(layout, bytes);
    // Reading replaces the columns a and b that binding had made, and a does not come back
    // although the collection still has it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"b(hidden)"}));
    EXPECT_EQ(layout.GetEntries()[0].savedWidth, 50);
}

TEST_F(VlCaseTableSharedLayout, RejectsANegativeCountAndStopsAtTheLayersEnd)
{
    // The count is read as signed, so FFFFFFFF arrives as -1.
    QEL_EXPECT_THROW_MSG(qel_ReadObject(layout, qel_HexBytes("0000 0001 'CTsl' 0007 00 FFFFFFFF 0000")),
                         qel_XFormatError, "vl_CCaseTableSharedLayout: negative column count -1");
    // A count far beyond the entries stored ends where the layer ends.
    qel_ReadObject(layout, qel_HexBytes("0000 0001 'CTsl' 0013 00 7FFFFFFF 0000 0001 'AtRf' 0002 01 'a' 00 00"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(VlCaseTableSharedLayout, ShortLayersReadWhatIsThere)
{
    Fill({"a", "b", "c"}, 1);
    const qel_Bytes bytes = qel_HexBytes(kThreeColumnsBytes);
    const int32_t full = 0x37;
    for (int32_t cut = 0; cut < full; ++cut) {
        SCOPED_TRACE(cut);
        qel_Bytes shortLayer(bytes.begin(), bytes.begin() + 10 + cut);
        // The low byte of the length is lowered to match the cut, which makes a complete but
        // shorter layer. Each cut is below 0x37, so one byte is enough.
        shortLayer[9] = static_cast<unsigned char>(cut);
        vl_CCaseTableSharedLayout read;
        read.SetCaseDataNode(&collection);
        // A cut inside a reference object is a format error; anywhere else the entries
        // read so far stay.
        const int32_t inEntry = (cut - 5) % 14;
        const bool insideReference = cut > 5 && cut < 5 + 3 * 14 && inEntry > 1 && inEntry < 12;
        if (insideReference) {
            EXPECT_THROW(qel_ReadObject(read, shortLayer), qel_XFormatError);
            continue;
        }
        EXPECT_NO_THROW(qel_ReadObject(read, shortLayer));
        EXPECT_LE(read.GetEntries().size(), 3u);

        // Here the length still says 0x37 while the bytes end early, so the stream itself is
        // broken and reading must fail wherever the cut falls.
        const qel_Bytes cutStream(bytes.begin(), bytes.begin() + 10 + cut);
        vl_CCaseTableSharedLayout broken;
        EXPECT_THROW(qel_ReadObject(broken, cutStream), qel_XFormatError);
    }
}

} // namespace
