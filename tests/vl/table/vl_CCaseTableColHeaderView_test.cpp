#include "vl_CCaseTableColHeaderView.h"

#include "qel_CTableGeometry.h"
#include "qel_CUndoHistory.h"
#include "DropTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CStdFonts.h"
#include "qel_CWriteStream.h"
#include "qel_UDeferredCalls.h"
#include "vl_CAttribute.h"
#include "vl_CCaseTableLayout.h"
#include "vl_CaseTableViewTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VlCaseTableColHeaderView : public CTableViewFixture {
protected:
    // Attributes a and b with three cases, the units and formula rows shown.
    void ShowAll() { ShowAll(collection); }
    void ShowAll(vl_CCollection& cases)
    {
        Show(cases, {"a", "b"}, 3);
        model->SetUnitsRowShown(true);
        model->SetFormulaRowShown(true);
    }
    std::string Value(int32_t column, int32_t row) const
    {
        return model->GetBodyLayout().GetCellText(qel_STableCell(column, row)).c_str();
    }
    double Width(int32_t column) const { return model->GetColumnHeaderGeometry().GetColumnWidth(column); }
    // Presses at local in the header and drags by each offset in turn before releasing.
    bool Drag(const qel_CPoint& local, const std::vector<qel_CPoint>& offsets, uint16_t clicks = 1)
    {
        std::vector<qel_CPoint> points;
        for (const qel_CPoint& offset : offsets)
            points.push_back(Header().LocalToCanvas(qel_CPoint(local.x + offset.x, local.y + offset.y)));
        CScriptedMouse mouse(points);
        return Header().HandleMouseDown(Press(Header(), local, clicks));
    }

    CAlertRecorder alerts;
};

} // namespace

// Names start editing on a double click (a single one selects the column), units and
// formulas on a single click, and so does the new-attribute cell.
TEST_F(VlCaseTableColHeaderView, StartsEditingOnTheClicksThatAskForIt)
{
    struct SRow {
        const char* name;
        qel_STableCell cell;
        uint16_t clicks;
        const char* edited;
        bool selected;
    };
    const SRow rows[] = {
        {"one click on a name", {0, 0}, 1, "none", true},
        {"two clicks on a name", {0, 0}, 2, "0,0", false},
        {"one click on a unit", {1, 1}, 1, "1,1", false},
        {"one click on a formula", {1, 2}, 1, "1,2", false},
        {"one click on the new-attribute cell", {2, 0}, 1, "2,0", false},
    };
    ShowAll();
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        Header().FinishEditing(0);
        Shared().ClearSelection();
        EXPECT_TRUE(Click(Header(), Middle(Header(), row.cell), row.clicks));
        EXPECT_EQ(Edited(Header()), row.edited);
        EXPECT_EQ(Shared().IsAttributeSelected(row.cell.column), row.selected);
    }
}

// What is typed into a header cell becomes its command: a new attribute, a rename, a unit.
// The placeholder, an empty name and a name another attribute has change nothing.
TEST_F(VlCaseTableColHeaderView, TurnsHeaderEditsIntoCommands)
{
    struct SRow {
        const char* name;
        qel_STableCell cell;
        const char* text;
        const char* names;
        const char* undo;
        size_t alerts;
    };
    const SRow rows[] = {
        {"a new name", {2, 0}, "c", "a b c", "&Undo New Attribute", 0},
        {"the placeholder", {2, 0}, "<new>", "a b", "", 0},
        {"a rename", {0, 0}, "x", "x b", "&Undo Rename Attribute", 0},
        {"another attribute's name", {0, 0}, "B", "a b", "", 1},
        {"a unit", {1, 1}, "cm", "a b", "&Undo Units Change", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection cases;
        document.GetUndoHistory().Clear();
        alerts.alerts.clear();
        ShowAll(cases);
        Header().BeginEditing(row.cell);
        Type(Header(), row.text);
        Key(Header(), kKeyReturn);
        EXPECT_EQ(Names(), row.names);
        EXPECT_EQ(document.GetUndoHistory().CanUndo(), row.undo[0] != '\0');
        if (row.undo[0] != '\0') {
            EXPECT_EQ(DocumentUndoText(), row.undo);
        }
        EXPECT_EQ(alerts.alerts.size(), row.alerts);
        RunDeferredCallbacks();
        document.GetUndoHistory().Clear();
        Forget();
    }
}

// Tab after a new name goes on naming in the next new-attribute cell; a refused rename
// keeps the edit on its cell; Return ends the edit.
TEST_F(VlCaseTableColHeaderView, TabMovesAlongTheNameRowAndStaysAfterARefusal)
{
    ShowAll();
    Header().BeginEditing(qel_STableCell(2, 0));
    Type(Header(), "c");
    EXPECT_TRUE(Key(Header(), kKeyTab));
    EXPECT_EQ(Names(), "a b c");
    EXPECT_EQ(Edited(Header()), "3,0") << "the new-attribute column moved right";
    Type(Header(), "d");
    Key(Header(), kKeyTab);
    EXPECT_EQ(Names(), "a b c d");

    Header().BeginEditing(qel_STableCell(0, 0));
    Type(Header(), "c");
    Key(Header(), kKeyTab);
    EXPECT_EQ(Names(), "a b c d");
    EXPECT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(Edited(Header()), "0,0") << "the refused name is edited again";
    Type(Header(), "e");
    Key(Header(), kKeyTab);
    EXPECT_EQ(Names(), "e b c d");
    EXPECT_EQ(Edited(Header()), "1,0");
    Key(Header(), kKeyReturn);
    EXPECT_EQ(Edited(Header()), "none");
}

// A formula typed into the formula row is one undoable formula change that keeps the values
// it replaces.
TEST_F(VlCaseTableColHeaderView, FormulaRowEditsAreUndoable)
{
    ShowAll();
    EXPECT_TRUE(Click(Header(), Middle(Header(), qel_STableCell(1, 2))));
    ASSERT_EQ(Edited(Header()), "1,2");
    Type(Header(), "a*2");
    Key(Header(), kKeyReturn);
    EXPECT_NE(model->GetColumnHeaderLayout().GetFormulaText(1), "") << "typed into a formula";
    EXPECT_EQ(Value(1, 1), "22");
    EXPECT_EQ(DocumentUndoText(), "&Undo Formula Change");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(model->GetColumnHeaderLayout().GetFormulaText(1), "");
    EXPECT_EQ(Value(1, 1), "21");
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Value(1, 1), "22");
}

// The formula row shows a formula as it is typed. Its shown text need not type back into
// the same formula ("a^2+1" types as a to the power 3), so an edit left as it opened must
// leave the formula alone.
TEST_F(VlCaseTableColHeaderView, FormulaRowShowsTypedFormAndKeepsAnUntouchedFormula)
{
    ShowAll();
    EXPECT_TRUE(Click(Header(), Middle(Header(), qel_STableCell(1, 2))));
    Type(Header(), "a^2\x0b+1");
    Key(Header(), kKeyReturn);
    EXPECT_EQ(std::string(model->GetColumnHeaderLayout().GetCellText(qel_STableCell(1, 2))), "a^2+1");
    EXPECT_EQ(Value(1, 1), "122");

    EXPECT_TRUE(Click(Header(), Middle(Header(), qel_STableCell(1, 2))));
    ASSERT_EQ(Edited(Header()), "1,2");
    Key(Header(), kKeyReturn);
    EXPECT_EQ(Value(1, 1), "122") << "not retyped as a to the power 3";
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Value(1, 1), "21") << "no second formula change was made";
}

// Dragging a column's right edge changes its width by the drag, one undoable step; it stops
// at 20, and a release at the press point runs nothing.
TEST_F(VlCaseTableColHeaderView, DragsAColumnEdgeThroughAnUndoableWidthChange)
{
    struct SRow {
        const char* name;
        std::vector<qel_CPoint> offsets;
        double width;
        bool moved;
    };
    ShowAll();
    const double start = Width(0);
    const SRow rows[] = {
        {"wider", {{10, 0}, {30, 3}}, start + 30, true},
        {"narrower than allowed", {{-20, 0}, {-200, 0}}, 20, true},
        {"back where it began", {{15, 0}, {0, 0}}, start, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        document.GetUndoHistory().Clear();
        double left = 0, right = 0;
        model->GetColumnHeaderGeometry().GetColumnExtent(0, left, right);
        Drag(qel_CPoint(right - 2, 10), row.offsets);
        EXPECT_EQ(Width(0), row.width);
        EXPECT_EQ(model->GetBodyGeometry().GetColumnWidth(0), row.width) << "the body follows";
        EXPECT_EQ(document.GetUndoHistory().CanUndo(), row.width != start);
        if (row.width != start) {
            EXPECT_EQ(DocumentUndoText(), "&Undo Column Width Change");
            document.GetUndoHistory().Undo();
            EXPECT_EQ(Width(0), start);
        }
        EXPECT_EQ(Edited(Header()), "none");
    }
}

// A double click on a column edge that does not move fits the column to its contents; at
// the fitted width it runs nothing.
TEST_F(VlCaseTableColHeaderView, DoubleClickOnAnEdgeFitsTheColumn)
{
    ShowAll();
    model->GetColumnHeaderGeometry().SetColumnWidth(0, 200);
    double fitted = 0;
    ASSERT_TRUE(model->GetFittedColumnWidth(0, fitted));
    Drag(qel_CPoint(198, 10), {}, 2);
    EXPECT_EQ(Width(0), fitted);
    EXPECT_EQ(DocumentUndoText(), "&Undo Column Width Change");
    document.GetUndoHistory().Clear();
    Drag(qel_CPoint(fitted - 2, 10), {}, 2);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
}

// The formula row's bottom edge changes the row's height in the header and the corner, and
// stops at 14 points for the 11-point standard text.
TEST_F(VlCaseTableColHeaderView, DragsTheFormulaRowsBottomEdge)
{
    ShowAll();
    double top = 0, bottom = 0;
    model->GetColumnHeaderGeometry().GetRowExtent(2, top, bottom);
    Drag(qel_CPoint(30, bottom - 1), {{0, 5}, {0, 12}});
    EXPECT_EQ(model->GetColumnHeaderGeometry().GetRowHeight(2), bottom - top + 12);
    EXPECT_EQ(model->GetCornerGeometry().GetRowHeight(2), bottom - top + 12);
    EXPECT_EQ(DocumentUndoText(), "&Undo Row Height Change");
    model->GetColumnHeaderGeometry().GetRowExtent(2, top, bottom);
    Drag(qel_CPoint(30, bottom - 1), {{0, -100}});
    EXPECT_EQ(model->GetColumnHeaderGeometry().GetRowHeight(2), 14 * GetDefaultTextFont().GetSize() / 11);
}

// The selected attributes drag as 'DCar' and as their names; dropped back on the header
// they move before the nearest column boundary, one undoable step. A drag that does not
// come from the header is refused.
TEST_F(VlCaseTableColHeaderView, MovesDraggedAttributesToTheNearestBoundary)
{
    Show({"a", "b", "c", "d"}, 2);
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(Header());
    Shared().SetAttributeSelected(0, true);
    Shared().SetAttributeSelected(1, true);
    const auto bytes = [&](qel_FourCC code) {
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        header.WriteFormat(stream, code);
        const auto& written = sink.GetBytes();
        return std::string(written.begin(), written.end());
    };
    EXPECT_EQ(bytes(qel_FourChar("Qtxt")), "a,b");
    const std::string attributes = bytes(qel_FourChar("DCar"));
    ASSERT_GE(attributes.size(), 4u);
    EXPECT_EQ(attributes.substr(0, 4), std::string("\0\0\0\2", 4)) << "two entries";

    qel_SDragSourceRecord record;
    header.GetTargetRecord(record);
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{qel_FourChar("DCar"), attributes},
                      {qel_UInterchangeFormats::kDragSourceFormat,
                       std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
    // Just right of the middle of d: the boundary after d, the end.
    double left = 0, right = 0;
    model->GetColumnHeaderGeometry().GetColumnExtent(3, left, right);
    EXPECT_EQ(header.NearestBoundary(right - 5), 4);
    EXPECT_EQ(header.NearestBoundary(left + 5), 3);
    EXPECT_EQ(header.NearestBoundary(-3), 0);
    const qel_CPoint drop = header.LocalToCanvas(qel_CPoint(right - 5, 10));
    EXPECT_TRUE(header.DragEnter(drag, drop));
    EXPECT_TRUE(header.ReceiveDrag(drag, drop));
    EXPECT_EQ(Names(), "c d a b");
    EXPECT_EQ(DocumentUndoText(), "&Undo Move Attributes");
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Names(), "a b c d");

    CItemsDrag foreign({{{qel_FourChar("DCar"), attributes}}});
    EXPECT_FALSE(header.CanAcceptDrag(foreign));
}

// The insertion bar a drag over the header shows is drawn over the pixels (XOR) and taken
// away again as the mouse moves to another boundary and leaves: no bar is left behind.
TEST_F(VlCaseTableColHeaderView, DropFeedbackLeavesNoBarBehind)
{
    Show({"a", "b", "c"}, 2);
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(Header());
    Shared().SetAttributeSelected(0, true);
    qel_SDragSourceRecord record;
    header.GetTargetRecord(record);
    const auto recordBytes = record.ToBytes();
    CItemsDrag drag({{{qel_FourChar("DCar"), std::string("\0\0\0\0", 4)},
                      {qel_UInterchangeFormats::kDragSourceFormat,
                       std::string(reinterpret_cast<const char*>(recordBytes.data()), recordBytes.size())}}});
    qel_CGraphicsPort& port = window->GetWindowPort();
    const auto pixels = [&port] {
        std::vector<qel_CColor> all;
        for (int32_t v = 0; v < port.GetPixelHeight(); ++v)
            for (int32_t h = 0; h < port.GetPixelWidth(); ++h)
                all.push_back(port.GetPixel(h, v));
        return all;
    };
    const auto differing = [](const std::vector<qel_CColor>& a, const std::vector<qel_CColor>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] == b[i] ? 0 : 1;
        return n;
    };
    double left = 0, right = 0;
    model->GetColumnHeaderGeometry().GetColumnExtent(1, left, right);
    window->UpdateNow();
    const std::vector<qel_CColor> before = pixels();
    ASSERT_TRUE(header.DragEnter(drag, header.LocalToCanvas(qel_CPoint(left + 2, 10))));
    const std::vector<qel_CColor> entered = pixels();
    EXPECT_GT(differing(entered, before), 0u) << "the bar shows at the boundary before b";
    header.DragWithin(drag, header.LocalToCanvas(qel_CPoint(right - 2, 10)));
    EXPECT_GT(differing(pixels(), entered), 0u) << "the bar moves to the boundary after b";
    header.DragLeave(drag);
    EXPECT_EQ(differing(pixels(), before), 0u);
}

namespace {

// 'DCar' bytes for attributes of a component: the count, then each entry.
std::string DraggedAttributes(const bdl_CComponentReference& source, const std::vector<vl_CAttributeReference>& refs)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    stream.WriteInt32(static_cast<int32_t>(refs.size()));
    for (const vl_CAttributeReference& ref : refs) {
        source.Write(stream);
        ref.Write(stream);
    }
    const auto& written = sink.GetBytes();
    return std::string(written.begin(), written.end());
}

} // namespace

// One attribute dragged from another collection and dropped on a column relates that
// collection to the table's through the column's attribute, one undoable step; two
// attributes, an attribute of the table's own collection, malformed bytes and a drop
// beside the attribute columns are refused.
TEST_F(VlCaseTableColHeaderView, RelatesAnotherCollectionDroppedOnAColumn)
{
    Show({"id", "x"}, 3);
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(Header());
    vl_CCollection other;
    Fill(other, {"id", "y"}, 3);
    const bdl_CComponentReference otherRef = Ref(AddSource(other));
    vl_CAttributeReference otherId, otherY;
    ASSERT_TRUE(other.FindAttribute("id", otherId, false));
    ASSERT_TRUE(other.FindAttribute("y", otherY, false));

    double left = 0, right = 0;
    model->GetColumnHeaderGeometry().GetColumnExtent(0, left, right);
    const qel_CPoint onId = header.LocalToCanvas(qel_CPoint((left + right) / 2, 10));
    {
        SCOPED_TRACE("refused");
        CItemsDrag two({{{qel_FourChar("DCar"), DraggedAttributes(otherRef, {otherId, otherY})}}});
        EXPECT_FALSE(header.CanAcceptDrag(two));
        vl_CAttributeReference ownX;
        ASSERT_TRUE(collection.FindAttribute("x", ownX, false));
        CItemsDrag own({{{qel_FourChar("DCar"), DraggedAttributes(frame->GetTableComponent()->GetTableContent().GetSourceComponent(), {ownX})}}});
        EXPECT_FALSE(header.CanAcceptDrag(own));
        CItemsDrag cut({{{qel_FourChar("DCar"), DraggedAttributes(otherRef, {otherId}).substr(0, 9)}}});
        EXPECT_FALSE(header.CanAcceptDrag(cut));
    }
    CItemsDrag drag({{{qel_FourChar("DCar"), DraggedAttributes(otherRef, {otherId})}}});
    ASSERT_TRUE(header.CanAcceptDrag(drag));
    const std::string before = Names();
    const qel_CPoint beside = header.LocalToCanvas(qel_CPoint(model->GetColumnHeaderGeometry().GetTotalWidth() - 2, 10));
    EXPECT_TRUE(header.DragEnter(drag, beside));
    header.ReceiveDrag(drag, beside);
    EXPECT_EQ(Names(), before) << "the new-attribute column relates nothing";

    EXPECT_TRUE(header.DragEnter(drag, onId));
    EXPECT_TRUE(header.ReceiveDrag(drag, onId));
    EXPECT_NE(Names(), before);
    EXPECT_NE(Names().find("y"), std::string::npos) << Names();
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Names(), before);
    Forget();
}

#include "qel_CCursor.h"
#include "qel_CDragReference.h"

namespace {

// Cursors that name their resource; records every cursor set, and the cursor current
// when a drag ran.
class CNumberedCursors : public qel_MCursorServices {
public:
    struct CNumbered : qel_MPlatformCursor {
        explicit CNumbered(int32_t n) : number(n) {}
        int32_t number;
    };
    CNumberedCursors() : mPrevious(qel_MCursorServices::Install(this)) {}
    ~CNumberedCursors() override { qel_MCursorServices::Install(mPrevious); }
    std::unique_ptr<qel_MPlatformCursor> LoadCursor(bool framework, int32_t number) override
    {
        return std::make_unique<CNumbered>(framework ? -number : number);
    }
    void SetCursor(const qel_MPlatformCursor& cursor) override
    {
        set.push_back(static_cast<const CNumbered&>(cursor).number);
    }
    void SetArrowCursor() override { set.push_back(0); }
    std::vector<int32_t> set;

private:
    qel_MCursorServices* mPrevious;
};

class CCursorNotingTracker : public qel_MDragTracker {
public:
    explicit CCursorNotingTracker(const CNumberedCursors& cursors)
        : mCursors(cursors), mPrevious(qel_MDragTracker::Install(this))
    {
    }
    ~CCursorNotingTracker() override { qel_MDragTracker::Install(mPrevious); }
    void TrackDrag(const qel_CDragReference&, const qel_CMouseEvent&) override
    {
        during = mCursors.set.empty() ? -1 : mCursors.set.back();
    }
    int32_t during = -1;

private:
    const CNumberedCursors& mCursors;
    qel_MDragTracker* mPrevious;
};

} // namespace

// Dragging a selected attribute's name shows cursor 129 while the drag runs and cursor 128
// once it is over.
TEST_F(VlCaseTableColHeaderView, ShowsTheDragCursorWhileAttributesAreDragged)
{
    Show({"a", "b"}, 2);
    auto& header = dynamic_cast<vl_CCaseTableColHeaderView&>(Header());
    Shared().SetAttributeSelected(0, true);
    CNumberedCursors cursors;
    CCursorNotingTracker tracker(cursors);
    const qel_CPoint name = Middle(header, qel_STableCell(0, 0));
    CScriptedMouse mouse({header.LocalToCanvas(name), header.LocalToCanvas(qel_CPoint(name.x + 20, name.y))});
    Click(header, name);
    EXPECT_EQ(tracker.during, 129);
    ASSERT_FALSE(cursors.set.empty());
    EXPECT_EQ(cursors.set.back(), 128);
    Forget();
}
