#include "qel_CTableView.h"

#include "qel_CFrameView.h"
#include "qel_CTableLayoutHelper.h"
#include "qel_TableTestSupport.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Offscreen surfaces in memory (text is measured 12 pixels high), installed while it lives.
class CMemoryPortFactory : public qel_MPortFactory {
public:
    CMemoryPortFactory() : mPrevious(qel_MPortFactory::Install(this)) {}
    ~CMemoryPortFactory() override { qel_MPortFactory::Install(mPrevious); }
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_MPortFactory* mPrevious;
};

// A view that records the cells it is asked to edit instead of opening an editor.
class CRecordingTableView : public qel_CTableView {
public:
    using qel_CTableView::qel_CTableView;
    void BeginEditing(const qel_STableCell& cell) override
    {
        edited = cell;
        begun.push_back(cell);
    }
    bool GetEditedCell(qel_STableCell& cell) const override
    {
        cell = edited;
        return edited.IsValid();
    }
    qel_STableCell edited;
    std::vector<qel_STableCell> begun;
};

// Cells selectable except those of a chosen column.
class CSelectableLayout : public qel_CStdLayoutHelper {
public:
    using qel_CStdLayoutHelper::qel_CStdLayoutHelper;
    bool CanSelectCell(const qel_STableCell& cell) const override { return cell.column != skipColumn; }
    int32_t skipColumn = -1;
};

// A table of 4 columns 10 wide and 6 rows 5 high, with grid lines, in a view 25 by 12 at
// the window's top-left corner, scrolled by cells.
class QelTableView : public ::testing::Test {
protected:
    QelTableView()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 30, 15)));
        table = MakeStandardTable(4, 6, 10, 5);
        view = new CRecordingTableView(window.GetFrameView(), qel_CRect(0, 0, 25, 12), qel_FourChar("tabl"));
        layout = std::make_unique<CSelectableLayout>(table.get());
        layout->SetGridLines(true, true);
        view->SetTable(table.get());
        view->SetLayout(layout.get(), false);
        scroller.AttachView(view, 3);
        keys = std::make_unique<qel_CTableKeyHandler>(view, qel_CTableKeyHandler::kAllKeys);
        window.UpdateNow();
    }
    ~QelTableView() override { window.GetFrameView()->DeleteAllSubviews(); }

    std::string Row(int32_t y) { return Picture(window.Port(), 0, y, 25, y + 1); }
    bool Key(uint8_t code, uint16_t modifiers = 0)
    {
        qel_CVirtualKeyEvent event(kEventVirtualKeyDown, KeyRecord(code, 0, modifiers), &window);
        return keys->DispatchVirtualKeyDown(event);
    }
    qel_CScrollInfo& Horizontal() { return *scroller.GetHorizontal(); }
    qel_CScrollInfo& Vertical() { return *scroller.GetVertical(); }

    CMemoryPortFactory factory;
    CTestWindow window{30, 15};
    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<CSelectableLayout> layout;
    CRecordingTableView* view = nullptr;
    qel_CScroller scroller{std::make_unique<qel_CTableScrollInfo>(kScrollHorizontal),
                           std::make_unique<qel_CTableScrollInfo>(kScrollVertical)};
    std::unique_ptr<qel_CTableKeyHandler> keys;
};

TEST_F(QelTableView, DrawsSelectionAndGridOnTheBackingStore)
{
    EXPECT_EQ(view->GetPreferredSize().x, 40);
    EXPECT_EQ(view->GetPreferredSize().y, 30);
    // Column lines fall one pixel inside each cell's right edge, row lines likewise.
    EXPECT_EQ(Row(2), ".........#.........#.....\n");
    EXPECT_EQ(Row(4), "#########################\n");
    RangeSelection(*table).Select({0, 0, 0, 0});
    window.UpdateNow();
    EXPECT_EQ(Row(2), "+++++++++#.........#.....\n");
    EXPECT_EQ(Row(7), ".........#.........#.....\n");
}

TEST_F(QelTableView, ScrollsByCellsWithTheKeysAndTheScrollBarSteps)
{
    // The right edge at 25 lies halfway into column 2 (20..30): the line step completes it.
    EXPECT_EQ(Horizontal().GetLineStep(kScrollForward), 5);
    scroller.ScrollBy(qel_CPoint(Horizontal().GetLineStep(kScrollForward), 0));
    window.UpdateNow();
    EXPECT_EQ(Horizontal().GetPosition(), 5);
    EXPECT_EQ(Row(2), "....#.........#.........#\n");
    // Back: the left edge at 5 is halfway into column 0.
    EXPECT_EQ(Horizontal().GetLineStep(kScrollBackward), 5);
    // Page Down puts the row cut by the bottom edge (row 2, 10..15) at the top.
    EXPECT_EQ(Vertical().GetPageStep(kScrollForward), 10);
    const qel_CKeyEvent pageDown(kEventVirtualKeyDown, KeyRecord(kKeyPageDown, 0), nullptr);
    EXPECT_TRUE(scroller.HandleScrollKey(pageDown));
    window.UpdateNow();
    EXPECT_EQ(Vertical().GetPosition(), 10);
    EXPECT_EQ(Row(4), "#########################\n"); // the line under row 2
    EXPECT_EQ(Vertical().GetPageStep(kScrollBackward), 12); // less than a page back: the page
}

TEST_F(QelTableView, LineStepsGoOneCellFurtherWhenLittleIsHidden)
{
    // Rows: the widths of columns 0 to 2, the step right. The right edge stays at 25.
    struct Row {
        double widths[3];
        double step;
    };
    const Row rows[] = {
        {{10, 10, 60}, 55}, // 5 into a 60-wide column: the rest of it
        {{60, 10, 10}, 35}, // 25 into it, more than half hidden: the rest
        {{30, 10, 10}, 15}, // 5 of 30 hidden: one column further
        {{10, 16, 10}, 11}, // 1 of 16 hidden: to the end of column 2
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        for (int32_t c = 0; c < 3; ++c)
            table->GetGeometry()->SetColumnWidth(c, row.widths[c]);
        EXPECT_EQ(Horizontal().GetLineStep(kScrollForward), row.step);
    }
}

TEST_F(QelTableView, ABatchOfChangesInvalidatesOnce)
{
    const int32_t before = view->GetInvalidationCount();
    table->BeginChangeBatch();
    for (int32_t i = 0; i < 1000; ++i)
        table->NotifyCellChange(kTableCellsChanged, {i % 4, i % 6});
    table->InsertRows(6, 2);
    EXPECT_EQ(view->GetInvalidationCount(), before);
    EXPECT_EQ(view->GetPreferredSize().y, 30);
    table->EndChangeBatch();
    EXPECT_EQ(view->GetInvalidationCount(), before + 2); // the cells, then the relayout
    EXPECT_EQ(view->GetPreferredSize().y, 40);
    // Outside a batch each change invalidates at once; a selection change that names no
    // cell invalidates nothing.
    table->NotifyCellChange(kTableCellsChanged, {1, 1});
    EXPECT_EQ(view->GetInvalidationCount(), before + 3);
    table->NotifyRangeChange(kTableSelectionChanged, qel_STableRange());
    EXPECT_EQ(view->GetInvalidationCount(), before + 3);
}

TEST_F(QelTableView, NavigationKeysWrapAndSkipCellsThatCannotBeSelected)
{
    // Rows: the edited cell, the key, shift, the cell edited next.
    struct Row {
        const char* name;
        qel_STableCell from;
        uint8_t key;
        uint16_t modifiers;
        qel_STableCell to;
    };
    const uint16_t shift = 0x0200;
    const Row rows[] = {
        {"tab at the end of a row", {3, 1}, kKeyTab, 0, {0, 2}},
        {"tab on the last cell", {3, 5}, kKeyTab, 0, {0, 0}},
        {"shift-tab on the first cell", {0, 0}, kKeyTab, shift, {3, 5}},
        {"return runs down", {2, 3}, kKeyReturn, 0, {2, 4}},
        {"return at the bottom wraps to the next column", {2, 5}, kKeyReturn, 0, {3, 0}},
        {"shift-return runs up", {2, 3}, kKeyReturn, shift, {2, 2}},
        {"down with shift still runs down", {2, 3}, kKeyDownArrow, shift, {2, 4}},
        {"left arrow", {2, 3}, kKeyLeftArrow, 0, {1, 3}},
        {"up arrow", {2, 3}, kKeyUpArrow, 0, {2, 2}},
        {"no cell edited: the first", {}, kKeyRightArrow, 0, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        view->edited = row.from;
        view->begun.clear();
        EXPECT_TRUE(Key(row.key, row.modifiers));
        ASSERT_EQ(view->begun.size(), 1u);
        EXPECT_EQ(view->begun[0], row.to);
    }
    // Column 1 cannot be selected: the right arrow skips it.
    layout->skipColumn = 1;
    view->edited = {0, 2};
    view->begun.clear();
    Key(kKeyRightArrow);
    EXPECT_EQ(view->begun.at(0), qel_STableCell(2, 2));
    // Nothing selectable: handled, nothing moves.
    qel_CStdLayoutHelper plain(table.get());
    view->SetLayout(&plain, false);
    view->begun.clear();
    EXPECT_TRUE(Key(kKeyTab));
    EXPECT_TRUE(view->begun.empty());
    EXPECT_FALSE(Key(kKeyEscape));
    view->SetLayout(layout.get(), false);
}

TEST_F(QelTableView, ForgetsALayoutThatIsDestroyed)
{
    auto temporary = std::make_unique<qel_CStdLayoutHelper>(table.get());
    view->SetLayout(temporary.get(), false);
    temporary.reset();
    EXPECT_EQ(view->GetLayout(), nullptr);
    window.GetFrameView()->Invalidate();
    window.UpdateNow();
    EXPECT_EQ(Row(2), ".........................\n"); // only the background
}

TEST(QelStdLayoutHelper, BoundariesOriginsAndMeasures)
{
    CMemoryPortFactory factory;
    auto table = MakeStandardTable(3, 2);
    qel_CStdLayoutHelper layout(table.get());
    // Rows: x, the boundary grabbed (columns 60 wide).
    const std::pair<double, int32_t> rows[] = {{57, 0}, {61, 0}, {62, kTableNone}, {1, kTableNone}, {119, 1},
                                               {121, 1}, {200, kTableNone}};
    for (const auto& [x, boundary] : rows) {
        SCOPED_TRACE(x);
        EXPECT_EQ(layout.ColumnBoundaryAt(qel_CPoint(x, 5)), boundary);
    }
    EXPECT_EQ(layout.RowBoundaryAt(qel_CPoint(5, 17)), 0);
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).x, 90);
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).y, 30);
    layout.SetAlignment(qel_CTextAlignment(0, 0));
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).x, 63);
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).y, 23);
    layout.SetAlignment(qel_CTextAlignment(1, 16));
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).x, 117);
    EXPECT_EQ(layout.GetTextOrigin({1, 1}).y, 37);
    EXPECT_EQ(layout.GetCellText({3, 12}), "3,12");
}

} // namespace

#include "qel_CMenu.h"

namespace {

// Chooses a given item and records what the menu showed.
class CChoosingPopups : public qel_MPopupMenuService {
public:
    CChoosingPopups() : mPrevious(qel_MPopupMenuService::Install(this)) {}
    ~CChoosingPopups() override { qel_MPopupMenuService::Install(mPrevious); }
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow*, const qel_CPoint& topLeft, int32_t, int16_t& menuId,
                   int32_t& item) override
    {
        shownAt = topLeft;
        for (int32_t i = 0; i < menu.CountItems(); ++i)
            if (menu.IsItemMarked(i))
                marked = i;
        menuId = menu.GetMenuID();
        item = choose;
        return choose >= 0;
    }
    int32_t choose = -1;
    int32_t marked = -1;
    qel_CPoint shownAt;

private:
    qel_MPopupMenuService* mPrevious;
};

// Cell texts kept by the layout itself.
class CTextLayout : public qel_CStdLayoutHelper {
public:
    using qel_CStdLayoutHelper::qel_CStdLayoutHelper;
    qel_CString GetCellText(const qel_STableCell& cell) const override
    {
        return cell == qel_STableCell(1, 2) ? text : qel_CString();
    }
    void SetCellText(const qel_STableCell&, const qel_CString& newText) override { text = newText; }
    qel_CString text = "Median";
};

TEST_F(QelTableView, CellMenusMarkTheCellsTextAndSetTheChosenOne)
{
    CTextLayout texts(table.get());
    view->SetLayout(&texts, false);
    qel_CPopupMenu menu(qel_CPopupMenu::GetTemporaryMenuID(), "");
    menu.AppendItem("Mean", 1);
    menu.AppendItem("Median", 2);
    menu.AppendItem("Mode", 3);
    CChoosingPopups popups;
    popups.choose = 2;
    view->PopUpCellMenu({1, 2}, menu);
    EXPECT_EQ(popups.marked, 1);
    EXPECT_EQ(popups.shownAt.x, window.position.x + 10); // the cell's top-left corner
    // The cell (10..15) was scrolled into the 12-high view first: 3 up.
    EXPECT_EQ(popups.shownAt.y, window.position.y + 7);
    EXPECT_EQ(texts.text, "Mode");
    popups.choose = -1;
    view->PopUpCellMenu({1, 2}, menu);
    EXPECT_EQ(texts.text, "Mode");
    view->SetLayout(layout.get(), false);
}

} // namespace

namespace {

TEST_F(QelTableView, ForgetsATableThatIsDestroyed)
{
    scroller.GetHorizontal()->RemoveView(view);
    scroller.GetVertical()->RemoveView(view);
    table.reset();
    EXPECT_EQ(view->GetTable(), nullptr);
    EXPECT_EQ(view->GetPreferredSize().x, 0);
    window.UpdateNow();
    EXPECT_EQ(Row(2), ".........................\n");
}

} // namespace

#include "qel_CEventDispatcher.h"
#include "qel_CMenuBar.h"

namespace {

// A frame view with a dispatcher of its own, as component frames have.
class CDispatchingFrame : public qel_CFrameView {
public:
    CDispatchingFrame(qel_CHostWindow* window, const qel_CRect& frame) : qel_CFrameView(window, frame) {}
    qel_CEventDispatcher* GetEventDispatcher() const override
    {
        return const_cast<qel_CEventDispatcher*>(&mDispatcher);
    }

private:
    qel_CEventDispatcher mDispatcher{nullptr};
};

// A menu of three commands for every cell; records the cells it was asked about.
class CMenuLayout : public qel_CStdLayoutHelper {
public:
    using qel_CStdLayoutHelper::qel_CStdLayoutHelper;
    std::unique_ptr<qel_CPopupMenu> MakeCellContextMenu(const qel_CMouseEvent&, const qel_STableCell& cell) override
    {
        asked.push_back(cell);
        auto menu = std::make_unique<qel_CPopupMenu>(qel_CPopupMenu::GetTemporaryMenuID(), "");
        menu->AppendItem("Cut", 1);
        menu->AppendItem("Copy", 2);
        menu->AppendItem("Paste", 3);
        return menu;
    }
    std::vector<qel_STableCell> asked;
};

// Records which items were enabled when the menu showed; chooses nothing.
class CEnabledItemsPopups : public qel_MPopupMenuService {
public:
    CEnabledItemsPopups() : mPrevious(qel_MPopupMenuService::Install(this)) {}
    ~CEnabledItemsPopups() override { qel_MPopupMenuService::Install(mPrevious); }
    bool TrackMenu(const qel_CMenu& menu, qel_CHostWindow*, const qel_CPoint&, int32_t, int16_t&, int32_t&) override
    {
        std::string shown;
        for (int32_t i = 0; i < menu.CountItems(); ++i)
            shown += menu.IsItemEnabled(i) ? '+' : '-';
        menus.push_back(shown);
        return false;
    }
    std::vector<std::string> menus;

private:
    qel_MPopupMenuService* mPrevious;
};

// A 2 x 2 table of 10 by 5 cells in a 40 by 30 view inside a frame with a dispatcher, with
// a super view that enables command 2 and hears the clicks the table view leaves.
class QelTableViewContextMenu : public ::testing::Test {
protected:
    QelTableViewContextMenu()
    {
        auto frame = std::make_unique<CDispatchingFrame>(&window, qel_CRect(0, 0, 50, 40));
        frameView = frame.get();
        window.AdoptFrameView(std::move(frame));
        panel = new CPanel(frameView, qel_CRect(0, 0, 50, 40), qel_FourChar("panl"), WhiteColor);
        table = MakeStandardTable(2, 2, 10, 5);
        view = new qel_CTableView(panel, qel_CRect(5, 5, 45, 35), qel_FourChar("tabl"));
        layout = std::make_unique<CMenuLayout>(table.get());
        view->SetTable(table.get());
        view->SetLayout(layout.get(), false);
    }
    ~QelTableViewContextMenu() override { frameView->DeleteAllSubviews(); }

    // A context click at a window point, offered to the table view and then along its
    // chain of next handlers, as the dispatcher does.
    bool ContextClick(int16_t x, int16_t y)
    {
        const qel_CMouseEvent event(kEventContextClick,
                                    MouseRecord(static_cast<int16_t>(x + window.position.x),
                                                static_cast<int16_t>(y + window.position.y)),
                                    &window, 1);
        for (qel_MEventHandler* h = view; h != nullptr; h = h->GetNextHandler())
            if (DeliverContextClick(h, event))
                return true;
        return false;
    }

    class CPanel : public CPaintView {
    public:
        using CPaintView::CPaintView;
        bool HandleContextClick(const qel_CMouseEvent&) override
        {
            ++heard;
            return true;
        }
        bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
        {
            if (menuBar != nullptr && update)
                menuBar->EnableCommand(2, true);
            return false;
        }
        int heard = 0;
    };

    CMemoryPortFactory factory;
    CTestWindow window{50, 40};
    CDispatchingFrame* frameView = nullptr;
    CPanel* panel = nullptr;
    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<CMenuLayout> layout;
    qel_CTableView* view = nullptr;
    CEnabledItemsPopups popups;
};

TEST_F(QelTableViewContextMenu, ShowsTheCellsMenuWithTheFramesTargetDecidingTheItems)
{
    // Window (5 + 12, 5 + 7) is content (12, 7): column 1, row 1.
    EXPECT_TRUE(ContextClick(17, 12));
    EXPECT_EQ(layout->asked, (std::vector<qel_STableCell>{{1, 1}}));
    // The click made the table view the frame's target; its chain (the panel) enabled Copy
    // after every item had been disabled.
    EXPECT_EQ(frameView->GetTarget(), view);
    EXPECT_EQ(popups.menus, (std::vector<std::string>{"-+-"}));
    EXPECT_EQ(panel->heard, 0);
}

TEST_F(QelTableViewContextMenu, LeavesClicksBesideTheCellsToTheSuperViews)
{
    // Right of the table's 20 pixels, and in a table view without a layout.
    EXPECT_TRUE(ContextClick(30, 7));
    view->SetLayout(nullptr, false);
    EXPECT_TRUE(ContextClick(7, 7));
    EXPECT_TRUE(layout->asked.empty());
    EXPECT_TRUE(popups.menus.empty());
    EXPECT_EQ(panel->heard, 2);
}

} // namespace

#include "qel_CGraphicsContext.h"

namespace {

// Each cell filled with a colour of its own over the standard grid; records the cells it
// draws.
class CColourLayout : public qel_CStdLayoutHelper {
public:
    using qel_CStdLayoutHelper::qel_CStdLayoutHelper;
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override
    {
        drawn.push_back(cell);
        qel_CRect rect = GetTable()->GetGeometry()->GetCellRect(cell);
        rect.right -= 1;
        rect.bottom -= 1;
        const auto red = static_cast<uint16_t>(cell.column * 5000);
        const auto green = static_cast<uint16_t>(cell.row * 3000);
        qel_CPenColors paint;
        InitPenColors(paint, qel_CColor(red, green, 0x8000), qel_CColor(red, green, 0x8000), kTransferCopy);
        context.DrawRect(rect, 2, paint);
    }
    std::vector<qel_STableCell> drawn;
};

// A table of 12 columns and 20 rows of uneven sizes (row 4 hidden) shown in a 45 by 30 view
// at (3, 2) of a 60 by 40 window, scrolled by cells.
class QelTableViewScrolling : public ::testing::Test {
protected:
    QelTableViewScrolling()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 60, 40)));
        table = MakeStandardTable(12, 20);
        for (int32_t column = 0; column < 12; ++column)
            table->GetGeometry()->SetColumnWidth(column, 7 + (column * 5) % 9);
        for (int32_t row = 0; row < 20; ++row)
            table->GetGeometry()->SetRowHeight(row, 4 + (row * 3) % 5);
        HideShow(*table).SetRowHidden(4, true);
        view = new qel_CTableView(window.GetFrameView(), qel_CRect(3, 2, 48, 32), qel_FourChar("tabl"));
        layout = std::make_unique<CColourLayout>(table.get());
        layout->SetGridLines(true, true);
        view->SetTable(table.get());
        view->SetLayout(layout.get(), false);
        scroller.AttachView(view, 3);
        window.UpdateNow();
    }
    ~QelTableViewScrolling() override { window.GetFrameView()->DeleteAllSubviews(); }

    std::vector<qel_CColor> Pixels()
    {
        std::vector<qel_CColor> pixels;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 60; ++x)
                pixels.push_back(window.Port().GetPixel(x, y));
        return pixels;
    }
    // The window as a full redraw draws it.
    std::vector<qel_CColor> Redrawn()
    {
        window.GetFrameView()->Invalidate();
        window.UpdateNow();
        return Pixels();
    }
    std::vector<int32_t> DrawnRows() const
    {
        std::vector<int32_t> rows;
        for (const qel_STableCell& cell : layout->drawn)
            if (rows.empty() || rows.back() != cell.row)
                rows.push_back(cell.row);
        return rows;
    }

    CMemoryPortFactory factory;
    CTestWindow window{60, 40};
    std::unique_ptr<qel_CTable> table;
    std::unique_ptr<CColourLayout> layout;
    qel_CTableView* view = nullptr;
    qel_CScroller scroller{std::make_unique<qel_CTableScrollInfo>(kScrollHorizontal),
                           std::make_unique<qel_CTableScrollInfo>(kScrollVertical)};
};

// Line and page steps each way, a diagonal jump, back to the start and to the far corner:
// after each, the window shows what a full redraw shows.
TEST_F(QelTableViewScrolling, MovedPixelsEqualAFullRedraw)
{
    struct SStep {
        const char* name;
        int32_t orientation; // 0: both, by ScrollTo
        bool page;
        int32_t direction;
        qel_CPoint to;
    };
    const SStep steps[] = {
        {"line down", kScrollVertical, false, kScrollForward, {}},
        {"line down again", kScrollVertical, false, kScrollForward, {}},
        {"page down", kScrollVertical, true, kScrollForward, {}},
        {"line right", kScrollHorizontal, false, kScrollForward, {}},
        {"page right", kScrollHorizontal, true, kScrollForward, {}},
        {"line up", kScrollVertical, false, kScrollBackward, {}},
        {"line left", kScrollHorizontal, false, kScrollBackward, {}},
        {"diagonal", 0, false, 0, {13, 9}},
        {"page up", kScrollVertical, true, kScrollBackward, {}},
        {"page left", kScrollHorizontal, true, kScrollBackward, {}},
        {"far corner", 0, false, 0, {1000, 1000}},
        {"start", 0, false, 0, {0, 0}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const qel_CPoint before = scroller.GetPositions();
        if (step.orientation == 0) {
            scroller.ScrollTo(step.to);
        } else {
            qel_CScrollInfo& info = step.orientation == kScrollHorizontal ? *scroller.GetHorizontal()
                                                                          : *scroller.GetVertical();
            double amount = step.page ? info.GetPageStep(step.direction) : info.GetLineStep(step.direction);
            if (step.direction == kScrollBackward)
                amount = -amount;
            scroller.ScrollBy(step.orientation == kScrollHorizontal ? qel_CPoint(amount, 0) : qel_CPoint(0, amount));
        }
        window.UpdateNow();
        const qel_CPoint after = scroller.GetPositions();
        ASSERT_TRUE(after.x != before.x || after.y != before.y);
        const std::vector<qel_CColor> scrolled = Pixels();
        EXPECT_TRUE(scrolled == Redrawn());
    }
}

// A line step down draws only the rows that come into view (with the row just below, which
// the redraw's clip touches at its edge), not the whole view again.
TEST_F(QelTableViewScrolling, ALineStepDrawsOnlyTheRowsComingIntoView)
{
    const qel_CPoint start = scroller.GetPositions();
    const double step = scroller.GetVertical()->GetLineStep(kScrollForward);
    const qel_CRect visible = view->GetLocalBounds();
    const qel_STableCell lastBefore = table->GetGeometry()->CellAt(qel_CPoint(0, visible.bottom - 1));
    layout->drawn.clear();
    scroller.ScrollBy(qel_CPoint(0, step));
    window.UpdateNow();
    ASSERT_GT(scroller.GetPositions().y, start.y);
    const qel_STableCell lastAfter = table->GetGeometry()->CellAt(qel_CPoint(0, view->GetLocalBounds().bottom));
    std::vector<int32_t> expected;
    for (int32_t row = lastBefore.row; row <= lastAfter.row; ++row)
        if (row != 4)
            expected.push_back(row);
    EXPECT_EQ(DrawnRows(), expected);
}

// Something drawn over the view (a later view of the window) would be moved along with it:
// the view is then drawn whole, and the window still equals a full redraw.
TEST_F(QelTableViewScrolling, RedrawsWholeWhenAnotherViewCoversIt)
{
    new CPaintView(window.GetFrameView(), qel_CRect(30, 10, 55, 20), qel_FourChar("over"), qel_CColor(0, 0, 0));
    Redrawn();
    layout->drawn.clear();
    scroller.ScrollBy(qel_CPoint(0, scroller.GetVertical()->GetLineStep(kScrollForward)));
    window.UpdateNow();
    EXPECT_EQ(DrawnRows().front(), table->GetGeometry()->CellAt(view->GetLocalBounds().TopLeft()).row);
    const std::vector<qel_CColor> scrolled = Pixels();
    EXPECT_TRUE(scrolled == Redrawn());
}

} // namespace
