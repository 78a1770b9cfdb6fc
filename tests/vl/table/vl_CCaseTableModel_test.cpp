// The case table model: the sizes of its four tables as the collection changes, its status
// notification and its 'CTmd' layer.
#include "vl_CCaseTableModel.h"

#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_Exceptions.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataSorter.h"
#include "vl_CCaseTableSharedLayout.h"
#include "vl_CFilterFormula.h"
#include "vl_CaseTableTestSupport.h"
#include "vl_NotificationRecorder.h"

#include <string>

namespace {

// Checks that the model keeps its header, row header and body tables in step with the data it is
// bound to, and that its layer in a stream brings the same state back. For a bound model, the
// header has a column for each attribute plus one for a new attribute, and the body a row for each
// case plus one for a new case. The value lock drops both extras; a filter formula drops only the
// extra row. Sizes puts these counts into one string, so a change can be checked in a single
// comparison. Hidden header rows still count, at height 0.
class VlCaseTableModel : public CCaseTableFixture {
protected:
    // "header CxR, rows R, body CxR".
    static std::string Sizes(const vl_CCaseTableModel& model)
    {
        const auto size = [](const qel_CTable& table) {
            return std::to_string(table.GetColumnCount()) + "x" + std::to_string(table.GetRowCount());
        };
        return "header " + size(model.GetColumnHeaderTable()) + ", rows " +
               std::to_string(model.GetRowHeaderTable().GetRowCount()) + ", body " + size(model.GetBodyTable());
    }
};

TEST_F(VlCaseTableModel, TablesFollowTheCollectionAndItsLock)
{
    vl_CCaseTableModel model;
    // Bound to nothing, the model still has the new-attribute column and the new-case row, so the
    // header is 1 wide and the body has a row but no column.
    EXPECT_EQ(Sizes(model), "header 1x3, rows 1, body 0x1") << "the empty table";
    Fill({"a", "b", "c"}, 5);
    model.SetCaseDataNode(&collection);
    // 3 + 1 header columns and 5 + 1 rows; the body has no column for a new attribute.
    EXPECT_EQ(Sizes(model), "header 4x3, rows 6, body 3x6");
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetRowHeight(1), 0) << "units row hidden";
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetRowHeight(2), 0) << "formula row hidden";

    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_EQ(Sizes(model), "header 3x3, rows 5, body 3x5");
    collection.SetLockFlags(0);
    EXPECT_EQ(Sizes(model), "header 4x3, rows 6, body 3x6");

    // 5 + 2 cases and the new-case row make 8 rows; removing three cases then leaves 4 + 1.
    collection.AppendCases(2, 0);
    EXPECT_EQ(Sizes(model), "header 4x3, rows 8, body 3x8");
    collection.RemoveCases(0, 3);
    EXPECT_EQ(Sizes(model), "header 4x3, rows 5, body 3x5");
    vl_CAttributeReference d;
    collection.AddAttribute(d, "d", 0);
    EXPECT_EQ(Sizes(model), "header 5x3, rows 5, body 4x5");
    collection.RemoveAttribute(Attribute("a"));
    EXPECT_EQ(Sizes(model), "header 4x3, rows 5, body 3x5");

    model.SetCaseDataNode(nullptr);
    EXPECT_EQ(Sizes(model), "header 1x3, rows 1, body 0x1");
}

TEST_F(VlCaseTableModel, LockedWhenBoundStartsWithoutNewRowAndColumn)
{
    Fill({"a", "b", "c"}, 5);
    // Locked before the binding, so the model has to read the lock while it binds and cannot wait
    // for a change of it.
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    EXPECT_EQ(Sizes(model), "header 3x3, rows 5, body 3x5");
    // Cases the program appends to the locked collection go to the end of the rows.
    model.GetBodyGeometry().SetRowHeight(0, 33);
    // The height 33 marks row 0. If the new rows went in at the top, the mark would move down with
    // the old first row.
    collection.AppendCases(2, 0);
    EXPECT_EQ(Sizes(model), "header 3x3, rows 7, body 3x7");
    EXPECT_EQ(model.GetBodyGeometry().GetRowHeight(0), 33) << "the first row stays the first";
}

TEST_F(VlCaseTableModel, AFilterFormulaTakesTheNewCaseRowAway)
{
    Fill({"a"}, 5);
    vl_CCaseDataFilter filter;
    vl_CCaseDataSorter sorter;
    filter.SetUpstream(&collection);
    // The model is bound to the sorter, so a change of the filter's formula has to pass through
    // the sorter to reach it.
    sorter.SetUpstream(&filter);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&sorter);
    EXPECT_EQ(Sizes(model), "header 2x3, rows 6, body 1x6");
    auto formula = std::make_unique<vl_CFilterFormula>();
    // Column a holds 10 to 14, so a>11 lets 12, 13 and 14 through.
    ASSERT_EQ(formula->GetFormula().TypeTextClassic("a>11"), 0);
    filter.SetFormula(std::move(formula));
    EXPECT_EQ(Sizes(model), "header 2x3, rows 3, body 1x3") << "three cases shown, no new-case row";
    filter.SetFormula(nullptr);
    EXPECT_EQ(Sizes(model), "header 2x3, rows 6, body 1x6") << "the new-case row is back";
    // The chain is taken apart from the model's end, in the reverse order of its setup, so no node
    // loses its source while another still reads from it.
    model.SetCaseDataNode(nullptr);
    sorter.SetUpstream(nullptr);
    filter.SetUpstream(nullptr);
}

TEST_F(VlCaseTableModel, CaseSelectionRedrawsItsRowsInCaseMode)
{
    Fill({"a", "b"}, 6);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    // The cast holds only for notices that carry a range, so the recorders using it listen for
    // 'TBsl' alone.
    const auto describe = [](const qel_CNotification& n) {
        const qel_STableRange r = static_cast<const qel_CTableNotification&>(n).GetRange();
        return " " + std::to_string(r.firstColumn) + "," + std::to_string(r.firstRow) + "-" +
               std::to_string(r.lastColumn) + "," + std::to_string(r.lastRow);
    };
    vl_CNotificationRecorder rows(&model.GetRowHeaderTable(), {"TBsl"}, describe);
    vl_CNotificationRecorder body(&model.GetBodyTable(), {"TBsl"}, describe);
    // An attribute is selected first so that selecting cases has to switch the mode and drop that
    // selection. Clearing the logs afterwards leaves just what SelectCases causes.
    model.GetSharedLayout().SetAttributeSelected(0, true);
    rows.Clear();
    body.Clear();
    collection.SelectCases(2, true, 3);
    EXPECT_EQ(model.GetSharedLayout().GetSelectionMode(), vl_CCaseTableSharedLayout::kSelectCases);
    EXPECT_FALSE(model.GetSharedLayout().IsAttributeSelected(0));
    // Three cases from case 2 on are rows 2 to 4. The row header has the single column 0, while
    // the body's range spans columns 0 and 1. Only the last entry is compared, so the number of
    // notices does not matter.
    EXPECT_EQ(rows.log.back(), "TBsl 0,2-0,4");
    EXPECT_EQ(body.log.back(), "TBsl 0,2-1,4");
}

TEST_F(VlCaseTableModel, ClearingTheCollectionLeavesTheEmptyTable)
{
    Fill({"a", "b"}, 3);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    // The model stays bound while its collection is emptied, so the later Fill has to reach it
    // without another SetCaseDataNode.
    collection.Clear();
    EXPECT_EQ(Sizes(model), "header 1x3, rows 1, body 0x1");
    EXPECT_EQ(model.GetSharedLayout().GetEntries().size(), 0u);
    Fill({"c"}, 2);
    EXPECT_EQ(Sizes(model), "header 2x3, rows 3, body 1x3") << "new cases and attributes come back in";
}

TEST_F(VlCaseTableModel, AttachingWithoutASourceEmptiesTheTable)
{
    Fill({"a", "b"}, 3);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    vl_CCaseTableModel read;
    qel_ReadObject(read, bytes);
    // The stream carries the table's size, 3 cases + 1, though no collection stands behind the
    // reading model. AttachToDocument then finds no source and empties the table.
    EXPECT_EQ(read.GetBodyTable().GetRowCount(), 4) << "the stored table, before attaching";
    read.AttachToDocument();
    EXPECT_EQ(Sizes(read), "header 1x3, rows 1, body 0x1");
    EXPECT_EQ(read.GetRowHeaderGeometry().GetColumnWidth(0), read.GetRowHeaderWidth());
}

TEST_F(VlCaseTableModel, StatusGoesOutOncePerBatch)
{
    Fill({"a"}, 2);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    vl_CNotificationRecorder status(&model, {"CTcs"}, [](const qel_CNotification& n) {
        return " " + std::to_string(static_cast<const vl_CCaseTableModel::SNotification&>(n).caseCount);
    });
    {
        // The batch ends when this object is destroyed at the closing brace, so the log is checked
        // both inside the block and after it.
        qel_CChangeBatchScope batch(&collection);
        collection.AppendCases(1, 0);
        collection.AppendCases(3, 0);
        EXPECT_TRUE(status.log.empty());
    }
    // The one notice carries the final count, 2 + 1 + 3 = 6, and nothing tells of the step at 3
    // cases.
    EXPECT_EQ(status.log, (std::vector<std::string>{"CTcs 6"}));
    EXPECT_EQ(Sizes(model), "header 2x3, rows 7, body 1x7");
}

TEST_F(VlCaseTableModel, MovedCasesChangeNothing)
{
    Fill({"a"}, 3);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    vl_CNotificationRecorder body(&model.GetBodyTable(), {"TBri", "TBrr", "TBci", "TBcr"});
    vl_CNotificationRecorder status(&model, {"CTcs"});
    // Sorting moves cases without changing their number, so the tables need no new size and no
    // status goes out.
    collection.SortCases(Attribute("a"), false);
    EXPECT_TRUE(body.log.empty());
    EXPECT_TRUE(status.log.empty());
}

TEST_F(VlCaseTableModel, HiddenColumnKeepsItsWidthAndHeaderWidthsReachTheBody)
{
    Fill({"a", "b", "c"}, 2);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    model.GetColumnHeaderGeometry().SetColumnWidth(1, 80);
    EXPECT_EQ(model.GetBodyGeometry().GetColumnWidth(1), 80) << "dragging the header widens the body";
    // The result is the number of an entry, not a column. ShowAttribute takes that entry and
    // returns the column where the attribute comes back.
    const int32_t entry = model.HideAttribute(1);
    EXPECT_EQ(Sizes(model), "header 3x3, rows 3, body 2x3");
    EXPECT_EQ(model.ShowAttribute(entry), 1);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(1), 80);
    EXPECT_EQ(model.GetBodyGeometry().GetColumnWidth(1), 80);
    EXPECT_EQ(model.GetColumnHeaderGeometry().GetColumnWidth(3), model.GetNewAttributeColumnWidth());
}

TEST_F(VlCaseTableModel, LayerRoundTripsSwitchesAndHeights)
{
    Fill({"a", "b"}, 2);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    // Shown before its height is set, since a hidden row has height 0 in the geometry.
    model.SetFormulaRowShown(true);
    // Choosing the units row also ends its automatic setting, and the layer carries that as well.
    model.ChooseUnitsRowShown(true);
    model.GetColumnHeaderGeometry().SetRowHeight(0, 30);
    model.GetColumnHeaderGeometry().SetRowHeight(2, 44);
    model.GetColumnHeaderGeometry().SetColumnWidth(0, 90);
    const qel_Bytes bytes = qel_WrittenBytes(model);

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCaseTableModel read;
        // Bound before the read, so the stored widths and heights have to replace those the
        // binding set up.
        read.SetCaseDataNode(&collection);
        qel_ReadObject(read, bytes, variant);
        EXPECT_TRUE(read.IsFormulaRowShown());
        EXPECT_TRUE(read.IsUnitsRowShown());
        EXPECT_FALSE(read.IsUnitsRowAutomatic());
        EXPECT_EQ(read.GetColumnHeaderGeometry().GetRowHeight(0), 30);
        EXPECT_EQ(read.GetColumnHeaderGeometry().GetRowHeight(2), 44);
        // The layer stores the heights once, and the corner has to follow the header.
        EXPECT_EQ(read.GetCornerGeometry().GetRowHeight(2), 44);
        EXPECT_EQ(read.GetColumnHeaderGeometry().GetColumnWidth(0), 90);
    }
}

// The layer of a model bound to nothing: the empty table.
const char* const kEmptyModelBytes =
    "0000 0001 'CTmd' 006C"
    // the body table: no column, the new-case row
    " 0000 0001 'Tabl' 003B 00000000 00000001"
    "  0000 0003 'TbHl' 0000 'TbGm' 001C 'TGht' 0000"
    "   'dbl ' 'runl' 00000000"          // no column runs
    "   00000001 4034000000000000 00000000" // one row of height 20
    "  00"                                // the selection is not saved
    // the shared layout: no entries, no hidden widths
    " 0000 0001 'CTsl' 0007 00 00000000 0000"
    " 00"                                 // formula row hidden
    " 00000002 4034000000000000 4034000000000000" // heights of rows 0 and 2
    " 00";                                // units row hidden

TEST_F(VlCaseTableModel, EmptyModelGoldenBytes)
{
    vl_CCaseTableModel model;
    // The length 006C is 108 bytes: 69 for the body table with its header, 17 for the shared
    // layout and 22 for the plain fields.
    EXPECT_EQ(qel_WrittenBytes(model), qel_HexBytes(kEmptyModelBytes));
    vl_CCaseTableModel read;
    // Switched on first, so that the 00 in the stream is seen to switch it off and does not merely
    // match the default.
    read.SetFormulaRowShown(true);
    qel_ReadObject(read, qel_HexBytes(kEmptyModelBytes));
    EXPECT_FALSE(read.IsFormulaRowShown());
    EXPECT_EQ(Sizes(read), "header 0x3, rows 1, body 0x1") << "the header follows the body read";
}

TEST_F(VlCaseTableModel, HiddenFormulaRowKeepsItsHeightInTheLayer)
{
    Fill({"a"}, 1);
    vl_CCaseTableModel model;
    model.SetCaseDataNode(&collection);
    model.SetFormulaRowShown(true);
    model.GetColumnHeaderGeometry().SetRowHeight(2, 44);
    // Hiding takes the row's height in the geometry to 0, so the 44 has to be remembered apart
    // from it and written from there.
    model.SetFormulaRowShown(false);
    vl_CCaseTableModel read;
    qel_ReadObject(read, qel_WrittenBytes(model));
    EXPECT_FALSE(read.IsFormulaRowShown());
    read.SetFormulaRowShown(true);
    EXPECT_EQ(read.GetColumnHeaderGeometry().GetRowHeight(2), 44);
}

TEST_F(VlCaseTableModel, ThreeHeaderHeightsTakeTheThird)
{
    vl_CCaseTableModel model;
    const qel_Bytes bytes = qel_WrittenBytes(model);
    // The layer's tail: formula row, count, h0, h2, units row. Replace it by a count of 3.
    const qel_Bytes tail = qel_HexBytes("01 00000003 4039000000000000 4041000000000000 4042000000000000 00");
    // The old tail is 1 + 4 + 8 + 8 + 1 = 22 bytes; one more height of 8 bytes makes the new one
    // 30.
    qel_Bytes edited(bytes.begin(), bytes.end() - 22);
    edited.insert(edited.end(), tail.begin(), tail.end());
    // The 'CTmd' layer's length (16 bits, after the header and class id) grows by 8.
    const size_t lengthAt = 4 + 4;
    // The length is stored high byte first: 108 + 8 is 116, written as 00 74. Without this change
    // the layer would end 8 bytes before its last field does.
    const int32_t length = (edited[lengthAt] << 8 | edited[lengthAt + 1]) + 8;
    edited[lengthAt] = static_cast<unsigned char>(length >> 8);
    edited[lengthAt + 1] = static_cast<unsigned char>(length);
    vl_CCaseTableModel read;
    qel_ReadObject(read, edited);
    // The new tail switches the row on, as a hidden row would show height 0 and not the stored
    // one. Its three heights are 25, 34 and 36.
    EXPECT_TRUE(read.IsFormulaRowShown());
    EXPECT_EQ(read.GetColumnHeaderGeometry().GetRowHeight(0), 25);
    EXPECT_EQ(read.GetColumnHeaderGeometry().GetRowHeight(2), 36) << "the third height, not the middle one";
}

TEST_F(VlCaseTableModel, ShortLayersKeepDefaultsAndCutStreamsThrow)
{
    vl_CCaseTableModel model;
    // Switched on so that the stored byte differs from the default, which tells a read switch from
    // one that was cut off.
    model.SetFormulaRowShown(true);
    const qel_Bytes bytes = qel_WrittenBytes(model);
    const size_t lengthAt = 8;
    const int32_t full = bytes[lengthAt] << 8 | bytes[lengthAt + 1];
    // The layer comes last in the stream, so its 108 bytes counted back from the end give its
    // start, at 10.
    const size_t layerStart = bytes.size() - static_cast<size_t>(full);
    // Both ends count from the layer's start. The body ends at 69 and the shared layout at 86, so
    // cuts 2 to 68 and 71 to 85 fall inside an object.
    const int32_t bodyEnd = model.GetBodyTable().GetStreamedSize();
    const int32_t sharedEnd = bodyEnd + model.GetSharedLayout().GetStreamedSize();
    for (int32_t cut = 0; cut < full; ++cut) {
        SCOPED_TRACE(cut);
        // The layer's length says where it ends: an embedded object cut by it is a format
        // error; a layer that ends between objects (or a byte into one, before its header's
        // first word) or inside the plain fields reads.
        qel_Bytes shortLayer(bytes.begin(), bytes.begin() + static_cast<long>(layerStart) + cut);
        shortLayer[lengthAt] = static_cast<unsigned char>(cut >> 8);
        shortLayer[lengthAt + 1] = static_cast<unsigned char>(cut);
        vl_CCaseTableModel read;
        const bool insideObject = (cut > 1 && cut < bodyEnd) || (cut > bodyEnd + 1 && cut < sharedEnd);
        if (insideObject) {
            EXPECT_THROW(qel_ReadObject(read, shortLayer), qel_XFormatError);
        } else {
            EXPECT_NO_THROW(qel_ReadObject(read, shortLayer));
            // The switch is the byte at offset 86: a cut of 86 still leaves it out, and 87 takes
            // it in.
            EXPECT_EQ(read.IsFormulaRowShown(), cut > sharedEnd) << "the switch only once it was read";
        }

        // Here the length still claims all 108 bytes while the stream stops early, so even the
        // cuts accepted above are errors.
        const qel_Bytes cutStream(bytes.begin(), bytes.begin() + static_cast<long>(layerStart) + cut);
        vl_CCaseTableModel broken;
        EXPECT_THROW(qel_ReadObject(broken, cutStream), qel_XFormatError);
    }
}

} // namespace

#include "vl_CCaseDataNotification.h"
#include "vl_CollectionFormulaTestSupport.h"

namespace {

// A typed value reaches the case table once, with or without formulas over the changed
// attribute (which change every case's value), and the formula column reads the values
// computed afresh.
TEST_F(VlCaseTableModel, OneTypedValueReachesTheTableOnce)
{
    // a: 10 to 14; a becomes 10, 11, 40, 13, 14 (mean 17.6).
    struct SRow {
        const char* name;
        const char* formula;
        std::vector<double> column;
    };
    const SRow rows[] = {
        {"plain values", "", {}},
        {"a formula of its own case", "2*a", {20, 22, 80, 26, 28}},
        {"a formula of all cases", "a - mean(a)", {-7.6, -6.6, 22.4, -4.6, -3.6}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row has a collection of its own, so the formula of an earlier row cannot affect the
        // count.
        vl_CCollection cases;
        Fill(cases, {"a"}, 5);
        vl_CAttributeReference a;
        cases.FindAttribute("a", a, false);
        vl_CAttributeReference d;
        // Without a formula d stays unset. The expected column is empty too, so the loop below
        // does not read d.
        if (*row.formula != '\0')
            d = vl_CollectionTest::SetAttributeFormula(cases, "d", row.formula);
        vl_CCaseTableModel model;
        model.SetCaseDataNode(&cases);

        // Made after the binding, so the count holds only what SetNumber causes.
        vl_CDeliveryCounter counter({kNotifyCaseValuesChanged});
        cases.SetNumber(2, a, 40);
        // With mean(a) the one typed value changes d in all five cases, and the model must still
        // get a single notice.
        EXPECT_EQ(counter.To(&model), 1);
        // For case 0 the last formula gives 10 - 17.6 = -7.6, which has no exact binary form,
        // hence the tolerance.
        for (size_t i = 0; i < row.column.size(); ++i)
            EXPECT_NEAR(cases.GetNumber(static_cast<int32_t>(i), d), row.column[i], 1e-12) << i;
        model.SetCaseDataNode(nullptr);
    }
}

} // namespace
