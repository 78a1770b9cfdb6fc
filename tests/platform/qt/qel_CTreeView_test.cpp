// The tree view in a real window: items under parents, user objects, clicks on rows and
// triangles, keys, what the backing store shows, scrolling and the approximate state.
#include "qel_CTreeView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTreeViewApproxState.h"
#include "qel_ObjectTestSupport.h"
#include "qel_StandardColors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets a flag when it is deleted, so a test can see who deleted it and when.
class CFlaggedObject : public qel_NTreeView::MUserObject {
public:
    explicit CFlaggedObject(bool& deleted) : mDeleted(deleted) {}
    ~CFlaggedObject() override { mDeleted = true; }

private:
    bool& mDeleted;
};

// A tree view over (10, 10) - (150, 90) of the window; its list runs from (11, 11) to the
// scroll bar's edge. The tree: Fruit (1) with Apple (2), Pear (3); Roots (4) with Beet (5)
// under which Red (6); Seeds (7) without children.
class QelTreeView : public CControlWindowTest {
protected:
    QelTreeView()
    {
        tree = new qel_CTreeView(Root(), qel_CRect(10, 10, 150, 90), GetDefaultTextFont(), qel_FourChar("tree"));
        const int32_t fruit = tree->InsertItem("Fruit", 0, false);
        tree->InsertItem("Apple", fruit, false);
        tree->InsertItem("Pear", fruit, false);
        const int32_t roots = tree->InsertItem("Roots", 0, false);
        const int32_t beet = tree->InsertItem("Beet", roots, false);
        tree->InsertItem("Red", beet, false);
        tree->InsertItem("Seeds", 0, false);
        log.describe = [](qel_CNotification& n) { return qel_FourCharText(n.GetCode()); };
        for (const qel_FourCC code : {qel_FourChar("CNcl"), qel_FourChar("CNdc"), qel_FourChar("CNgf"),
                                      qel_FourChar("TVsd"), qel_FourChar("TVid"), qel_FourChar("TVcl")})
            log.ListenTo(tree, code);
        Root()->Activate();
        Redraw();
    }

    qel_CTreeListView& List() { return tree->GetList(); }
    // A point of the window inside the item's row: on its text, or on its triangle.
    qel_CPoint OnText(int32_t item)
    {
        const qel_CRect row = List().GetRowRect(item);
        return List().LocalToCanvas(qel_CPoint(row.left + 60, (row.top + row.bottom) / 2));
    }
    qel_CPoint OnTriangle(int32_t item)
    {
        return List().LocalToCanvas(List().GetTriangleRect(item).GetCenter());
    }
    void Click(const qel_CPoint& point)
    {
        mWhen += 100;
        Press(point, mWhen);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
        window.UpdateNow();
    }
    void DoubleClick(const qel_CPoint& point)
    {
        Click(point);
        Press(point, mWhen += 2);
        window.DispatchEvent(kEventMouseUp, Record(point, ++mWhen));
        window.UpdateNow();
    }
    void Key(uint8_t keyCode)
    {
        window.DispatchEvent(kEventVirtualKeyDown, TypedKeyRecord(keyCode, 0));
        window.UpdateNow();
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> texts;
        for (const int32_t item : List().GetRows())
            texts.push_back(List().GetItemText(item));
        return texts;
    }
    std::string Selected()
    {
        qel_CString text;
        return tree->GetSelectedItemText(text) ? std::string(text) : std::string("(none)");
    }
    std::vector<std::string> TakeLog()
    {
        std::vector<std::string> entries = std::move(log.entries);
        log.entries.clear();
        return entries;
    }
    // The colour in the middle of an item's row, right of its text.
    qel_CColor RowFill(int32_t item)
    {
        const qel_CRect row = List().GetRowRect(item);
        const qel_CPoint p = List().LocalToCanvas(qel_CPoint(row.right - 4, row.top + 2));
        return At(int(p.x), int(p.y));
    }

    qel_CTreeView* tree = nullptr;
    CNotificationLog log;
    uint32_t mWhen = 1000;
};

using Strings = std::vector<std::string>;

} // namespace

// Numbers run through the whole tree laid open, collapsed parents or not; a parent becomes
// expandable with its first child; only top-level items show until something is expanded.
TEST_F(QelTreeView, NumbersItemsThroughTheWholeTree)
{
    struct SRow {
        int32_t item;
        const char* text;
        int32_t parent;
        bool expandable;
        bool children;
    };
    // Every item, and one past the end.
    const SRow rows[] = {
        {1, "Fruit", 0, true, true}, {2, "Apple", 1, false, false}, {3, "Pear", 1, false, false},
        {4, "Roots", 0, true, true}, {5, "Beet", 4, true, true},    {6, "Red", 5, false, false},
        {7, "Seeds", 0, false, false}, {8, "", 0, false, false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.item);
        EXPECT_EQ(List().GetItemText(row.item), row.text);
        EXPECT_EQ(tree->GetParentItem(row.item), row.parent);
        EXPECT_EQ(List().IsExpandable(row.item), row.expandable);
        EXPECT_EQ(List().HasChildren(row.item), row.children);
        EXPECT_FALSE(List().IsExpanded(row.item));
    }
    EXPECT_EQ(List().CountItems(), 7);
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Seeds"}));
    EXPECT_EQ(List().GetPreferredSize().y, 3 * List().GetRowHeight());
    // Under an item that does not exist nothing is inserted.
    EXPECT_EQ(tree->InsertItem("Lost", 9, false), 0);
    EXPECT_EQ(List().CountItems(), 7);
}

// Sorted insertion goes before the first sibling that orders after the text, case
// ignored, and never among the children of a sibling; unsorted insertion appends after the
// parent's last descendant, which moves the later items' numbers up.
TEST_F(QelTreeView, InsertsSortedAmongSiblingsAndAppendsOtherwise)
{
    EXPECT_EQ(tree->InsertItem("banana", 1, true), 3);
    EXPECT_EQ(tree->InsertItem("apricot", 1, true), 3);
    EXPECT_EQ(tree->InsertItem("Quince", 1, true), 6);
    EXPECT_EQ(tree->InsertItem("Grain", 0, true), 7);
    EXPECT_EQ(tree->InsertItem("Yellow", 9, false), 11);
    std::vector<std::string> all;
    for (int32_t item = 1; item <= List().CountItems(); ++item)
        all.push_back(List().GetItemText(item));
    EXPECT_EQ(all, (Strings{"Fruit", "Apple", "apricot", "banana", "Pear", "Quince", "Grain", "Roots", "Beet", "Red",
                            "Yellow", "Seeds"}));
    EXPECT_EQ(tree->GetParentItem(11), 9);
    EXPECT_EQ(tree->GetParentItem(7), 0);
}

// An adopted object is deleted when another is adopted for its item and with the tree
// view; a borrowed one never is, and replacing an adopted one by a borrowed one deletes it.
TEST_F(QelTreeView, OwnsTheObjectsItAdopted)
{
    bool firstGone = false, secondGone = false, borrowedGone = false, replacedGone = false;
    std::unique_ptr<qel_NTreeView::MUserObject> first = std::make_unique<CFlaggedObject>(firstGone);
    std::unique_ptr<qel_NTreeView::MUserObject> second = std::make_unique<CFlaggedObject>(secondGone);
    std::unique_ptr<qel_NTreeView::MUserObject> replaced = std::make_unique<CFlaggedObject>(replacedGone);
    CFlaggedObject borrowed(borrowedGone);

    qel_NTreeView::MUserObject* firstAddress = first.get();
    tree->AdoptUserObject(2, first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(tree->GetUserObject(2), firstAddress);
    qel_NTreeView::MUserObject* secondAddress = second.get();
    tree->AdoptUserObject(2, second);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(tree->GetUserObject(2), secondAddress);

    tree->AdoptUserObject(3, replaced);
    tree->SetUserObject(3, &borrowed);
    EXPECT_TRUE(replacedGone);
    EXPECT_EQ(tree->GetUserObject(3), &borrowed);
    EXPECT_EQ(tree->GetUserObject(4), nullptr);
    EXPECT_EQ(tree->GetUserObject(99), nullptr);

    Root()->DeleteAllSubviews();
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(borrowedGone);
}

// A click on a row selects its item and is announced as a click; the second click of a
// double click is announced as a double click, with no second selection change. The first
// click also gives the list the keyboard target.
TEST_F(QelTreeView, AnnouncesClicksAndDoubleClicks)
{
    Click(OnText(4));
    EXPECT_EQ(TakeLog(), (Strings{"CNgf", "TVsd", "CNcl"}));
    EXPECT_EQ(tree->GetSelectedItem(), 4);
    EXPECT_TRUE(List().IsTarget());
    DoubleClick(OnText(7));
    EXPECT_EQ(TakeLog(), (Strings{"TVsd", "CNcl", "CNdc"}));
    EXPECT_EQ(Selected(), "Seeds");
    EXPECT_FALSE(tree->SelectedItemHasChildren());
}

// The triangle opens and closes its item without touching the selection; closing an item
// whose descendant is selected moves the selection up to it.
TEST_F(QelTreeView, ExpandsAndCollapsesByTheTriangle)
{
    Click(OnTriangle(4));
    EXPECT_EQ(TakeLog(), (Strings{"CNgf", "TVid"}));
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Beet", "Seeds"}));
    Click(OnTriangle(5));
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Beet", "Red", "Seeds"}));
    Click(OnText(6));
    TakeLog();
    Click(OnTriangle(4));
    EXPECT_EQ(TakeLog(), (Strings{"TVcl", "TVsd"}));
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Seeds"}));
    EXPECT_EQ(Selected(), "Roots");
    // Beet stays expanded inside its closed parent and shows again with it.
    EXPECT_TRUE(List().IsExpanded(5));
    Click(OnTriangle(4));
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Beet", "Red", "Seeds"}));
    // A click on the triangle's place of an item without children selects it.
    Click(OnTriangle(7));
    EXPECT_EQ(Selected(), "Seeds");
}

// The arrows walk the rows that show; Right opens and then enters an item, Left closes it
// and then goes to the parent; Home and End reach the ends and stop there.
TEST_F(QelTreeView, MovesTheSelectionByKeys)
{
    Click(OnText(1));
    struct SStep {
        uint8_t key;
        const char* selected;
        Strings rows;
    };
    const Strings top{"Fruit", "Roots", "Seeds"};
    const Strings rootsOpen{"Fruit", "Roots", "Beet", "Seeds"};
    const Strings beetOpen{"Fruit", "Roots", "Beet", "Red", "Seeds"};
    const SStep steps[] = {
        {kKeyDownArrow, "Roots", top},     {kKeyRightArrow, "Roots", rootsOpen}, {kKeyRightArrow, "Beet", rootsOpen},
        {kKeyRightArrow, "Beet", beetOpen}, {kKeyRightArrow, "Red", beetOpen},    {kKeyRightArrow, "Red", beetOpen},
        {kKeyDownArrow, "Seeds", beetOpen}, {kKeyDownArrow, "Seeds", beetOpen},   {kKeyUpArrow, "Red", beetOpen},
        {kKeyLeftArrow, "Beet", beetOpen},  {kKeyLeftArrow, "Beet", rootsOpen},   {kKeyLeftArrow, "Roots", rootsOpen},
        {kKeyLeftArrow, "Roots", top},      {kKeyLeftArrow, "Roots", top},        {kKeyEnd, "Seeds", top},
        {kKeyHome, "Fruit", top},           {kKeyUpArrow, "Fruit", top},
    };
    int index = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(index++);
        Key(step.key);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(Rows(), step.rows);
    }
}

// Keys reach the list only while it holds the keyboard target.
TEST_F(QelTreeView, IgnoresKeysWithoutTheTarget)
{
    List().SelectItem(1);
    Key(kKeyDownArrow);
    EXPECT_EQ(Selected(), "Fruit");
}

// The backing store: the tree view's frame in black, white inside, the selected row in the
// highlight colour while the window is active, the triangles of expandable items only,
// pointing right when closed and down when open.
TEST_F(QelTreeView, DrawsRowsSelectionAndTriangles)
{
    EXPECT_EQ(At(10, 50), BlackColor);
    EXPECT_EQ(At(80, 10), BlackColor);
    EXPECT_EQ(At(80, 89), BlackColor);
    EXPECT_EQ(RowFill(4), WhiteColor);
    Click(OnText(4));
    EXPECT_EQ(RowFill(4), GetColorScheme().GetHiliteColor());
    EXPECT_EQ(RowFill(1), WhiteColor);
    // In a window that is not in front the selection is grey.
    Root()->Deactivate();
    window.UpdateNow();
    EXPECT_EQ(RowFill(4), qel_CColor::From8Bit(212, 212, 212));
    Root()->Activate();
    window.UpdateNow();

    // Ink in a triangle's square, column by column: a right-pointing triangle's columns
    // shrink from left to right, a downward one's rows shrink from top to bottom.
    const auto inkedIn = [&](int32_t item, bool byColumns) {
        const qel_CRect square = List().LocalToCanvas(List().GetTriangleRect(item));
        std::vector<int> counts;
        for (int a = int(byColumns ? square.left : square.top); a < int(byColumns ? square.right : square.bottom); ++a) {
            int inked = 0;
            for (int b = int(byColumns ? square.top : square.left); b < int(byColumns ? square.bottom : square.right); ++b) {
                const qel_CColor c = byColumns ? At(a, b) : At(b, a);
                if (c != WhiteColor && c != GetColorScheme().GetHiliteColor())
                    ++inked;
            }
            if (inked > 0)
                counts.push_back(inked);
        }
        return counts;
    };
    const std::vector<int> closed = inkedIn(1, true);
    ASSERT_GE(closed.size(), 2u);
    EXPECT_GT(closed.front(), closed.back());
    EXPECT_TRUE(inkedIn(7, true).empty());
    Click(OnTriangle(1));
    const std::vector<int> open = inkedIn(1, false);
    ASSERT_GE(open.size(), 2u);
    EXPECT_GT(open.front(), open.back());
    // The opened item's children push Roots down by two rows.
    EXPECT_EQ(List().GetRowRect(4).top, 3 * List().GetRowHeight());
    EXPECT_EQ(RowFill(4), GetColorScheme().GetHiliteColor());
}

// More rows than fit give a scroll bar; End brings the last row into view and its
// highlight is on the screen; the saved place takes the list back to where it was.
TEST_F(QelTreeView, ScrollsTheSelectionIntoView)
{
    for (int i = 0; i < 12; ++i)
        tree->InsertItem("Extra " + std::to_string(i), 0, false);
    window.UpdateNow();
    qel_CScrollerView& scroller = tree->GetScrollerView();
    EXPECT_TRUE(scroller.HasVerticalScrollBar());
    Click(OnText(1));
    Key(kKeyEnd);
    EXPECT_EQ(Selected(), "Extra 11");
    const double position = scroller.GetScroller()->GetPosition(kScrollVertical);
    EXPECT_GT(position, 0);
    const qel_CRect last = List().LocalToCanvas(List().GetRowRect(List().CountItems()));
    EXPECT_LE(last.bottom, 89);
    EXPECT_EQ(RowFill(List().CountItems()), GetColorScheme().GetHiliteColor());

    const std::vector<unsigned char> place = List().SavePlace();
    Key(kKeyHome);
    EXPECT_EQ(scroller.GetScroller()->GetPosition(kScrollVertical), 0);
    List().RestorePlace(place);
    EXPECT_EQ(scroller.GetScroller()->GetPosition(kScrollVertical), position);

    // Page Down moves by the rows that show less one: the first page stays in view, the
    // next one scrolls.
    Key(kKeyHome);
    const int32_t shown = static_cast<int32_t>(List().GetSize().y / List().GetRowHeight());
    ASSERT_GE(shown, 2);
    Key(kKeyPageDown);
    EXPECT_EQ(tree->GetSelectedItem(), List().GetRows()[static_cast<size_t>(shown - 1)]);
    EXPECT_EQ(scroller.GetScroller()->GetPosition(kScrollVertical), 0);
    Key(kKeyPageDown);
    EXPECT_EQ(tree->GetSelectedItem(), List().GetRows()[static_cast<size_t>(2 * (shown - 1))]);
    EXPECT_GT(scroller.GetScroller()->GetPosition(kScrollVertical), 0);
    Key(kKeyPageUp);
    EXPECT_EQ(tree->GetSelectedItem(), List().GetRows()[static_cast<size_t>(shown - 1)]);
}

// Saving notes the expanded items; restoring the record itself re-expands them and goes
// back to the scroll place once; a record read back from its stream re-expands them but
// leaves the place alone.
TEST_F(QelTreeView, RestoresTheApproximateState)
{
    for (int i = 0; i < 12; ++i)
        tree->InsertItem("Extra " + std::to_string(i), 0, false);
    List().ExpandItem(4);
    List().ExpandItem(5);
    Click(OnText(1));
    Key(kKeyEnd);
    const double position = tree->GetScrollerView().GetScroller()->GetPosition(kScrollVertical);
    ASSERT_GT(position, 0);
    qel_CTreeViewApproxState state;
    tree->SaveApproxState(state);
    EXPECT_EQ(std::vector<std::string>(state.GetExpandedTexts().begin(), state.GetExpandedTexts().end()),
              (Strings{"Roots", "Beet"}));

    const qel_Bytes stored = qel_WrittenBytes(state);

    tree->CollapseAll();
    Key(kKeyHome);
    tree->RestoreApproxState(state);
    EXPECT_TRUE(List().IsExpanded(4));
    EXPECT_TRUE(List().IsExpanded(5));
    EXPECT_EQ(tree->GetScrollerView().GetScroller()->GetPosition(kScrollVertical), position);

    qel_CTreeViewApproxState read;
    qel_RegisterUIClasses();
    EXPECT_EQ(qel_ReadObject(read, stored), static_cast<int32_t>(stored.size()));
    tree->CollapseAll();
    Key(kKeyHome);
    tree->RestoreApproxState(read);
    EXPECT_TRUE(List().IsExpanded(4));
    EXPECT_TRUE(List().IsExpanded(5));
    EXPECT_EQ(tree->GetScrollerView().GetScroller()->GetPosition(kScrollVertical), 0);
}

// Installing the handlers selects the first item when nothing is selected, and leaves a
// selection alone.
TEST_F(QelTreeView, SelectsTheFirstItemWhenTheHandlersAreInstalled)
{
    tree->InstallHandlers();
    EXPECT_EQ(Selected(), "Fruit");
    List().SelectItem(7);
    tree->InstallHandlers();
    EXPECT_EQ(Selected(), "Seeds");
    // Selecting by text picks every item with that text.
    tree->InsertItem("Seeds", 1, false);
    TakeLog();
    tree->SelectItemsWithText("Seeds");
    EXPECT_EQ(TakeLog(), (Strings{"TVsd"}));
    EXPECT_TRUE(List().IsSelected(4));
    EXPECT_TRUE(List().IsSelected(8));
    EXPECT_EQ(tree->GetSelectedItem(), 4);
}

// Two expandable items with the same text: a saved state that names the text once
// re-expands only the first of them; a state with nothing expanded collapses everything.
TEST_F(QelTreeView, RestoresOnlyTheFirstOfTwoItemsWithOneText)
{
    const int32_t second = tree->InsertItem("Roots", 0, false);
    tree->InsertItem("Leek", second, false);
    ASSERT_EQ(second, 8);
    List().ExpandItem(4);
    qel_CTreeViewApproxState state;
    tree->SaveApproxState(state);
    List().ExpandItem(8);
    tree->RestoreApproxState(state);
    EXPECT_TRUE(List().IsExpanded(4));
    EXPECT_FALSE(List().IsExpanded(8));

    qel_CTreeViewApproxState nothing;
    tree->CollapseAll();
    tree->SaveApproxState(nothing);
    EXPECT_TRUE(nothing.GetExpandedTexts().empty());
    List().ExpandItem(1);
    List().ExpandItem(8);
    tree->RestoreApproxState(nothing);
    EXPECT_EQ(Rows(), (Strings{"Fruit", "Roots", "Seeds", "Roots"}));
}
