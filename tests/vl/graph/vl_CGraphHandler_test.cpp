// The graph menu's own items in a graph frame on a window in memory: one removal item per
// attribute of an axis (at most nine), removing, rescaling, showing links and locking the
// background as undoable steps, and commands that do not fit the graph left to others.
#include "vl_CGraphHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_COffscreenBitmap.h"
#include "qel_UAlerts.h"
#include "qel_UFormatProperties.h"
#include "vl_FakeNumberFormatDialog.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphLayout.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct SItem {
    std::string text;
    int32_t command;
    bool enabled;
    bool operator==(const SItem&) const = default;
};

// A menu bar with a graph menu: an item before, the run under test, an item after.
class CGraphMenuBar {
public:
    CGraphMenuBar()
    {
        auto menu = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
        menu->AppendItem("Before", 1);
        menu->AppendItem("Remove X Attribute", vl_CGraphHandler::kRemoveXCommand);
        menu->AppendItem("After", 2);
        mMenu = menu.get();
        bar.AppendMenu(std::move(menu));
    }
    // The items between "Before" and "After".
    std::vector<SItem> Run() const
    {
        std::vector<SItem> items;
        for (int32_t i = 1; i + 1 < mMenu->CountItems(); ++i) {
            qel_CString text;
            mMenu->GetItemText(i, text);
            items.push_back({text, mMenu->GetItemCommand(i), mMenu->IsItemEnabled(i)});
        }
        return items;
    }
    qel_CMenuBar bar;

private:
    qel_CMenu* mMenu;
};

class VlGraphHandler : public vl_CGraphFrameTest {
protected:
    void SetUp() override
    {
        vl_CGraphFrameTest::SetUp();
        MakeFrame({1, 2, 3}, {10, 30, 20});
        ASSERT_TRUE(DropOn(0, X()));
        ASSERT_TRUE(DropOn(1, Cases().y));
    }
    vl_CGraph& Graph() const { return Content().GetGraph(); }
    bool Choose(int32_t command) { return DeliverCommand(mFrame, qel_CMenuEvent(command, 0, 0, mWindow.get())); }
};

std::vector<qel_CString> Names(int count)
{
    std::vector<qel_CString> names;
    for (int i = 0; i < count; ++i)
        names.push_back("a" + std::to_string(i));
    return names;
}

std::vector<SItem> Expected(int count)
{
    if (count == 0)
        return {{"Remove X Attribute", vl_CGraphHandler::kRemoveXCommand, false}};
    std::vector<SItem> items;
    for (int i = 0; i < std::min(count, 9); ++i)
        items.push_back({"Remove X Attribute: a" + std::to_string(i), vl_CGraphHandler::kRemoveXCommand + i, true});
    return items;
}

} // namespace

// The removal run follows the attributes from one update to the next: none, one, three,
// ten (nine items), back to two and to none; the items around it stay.
TEST_F(VlGraphHandler, RemovalItemsFollowTheAttributes)
{
    CGraphMenuBar menu;
    for (const int count : {0, 1, 3, 10, 2, 0, 9}) {
        SCOPED_TRACE(count);
        vl_CGraphHandler::BuildRemoveAttributeItems(menu.bar, Names(count), 20, vl_CGraphHandler::kRemoveXCommand, 17);
        EXPECT_EQ(menu.Run(), Expected(count));
    }
    // A bar without the run is left alone.
    qel_CMenuBar empty;
    vl_CGraphHandler::BuildRemoveAttributeItems(empty, Names(2), 20, vl_CGraphHandler::kRemoveXCommand, 17);
    EXPECT_EQ(empty.FindMenu(3072), nullptr);
}

// The frame's menu update names the scatter plot's attributes; removing x leaves a dot
// plot of y in one undo step, which brings the scatter plot back; a removal item past the
// attributes is not obeyed.
TEST_F(VlGraphHandler, RemovesAnAxisAttributeInOneStep)
{
    CGraphMenuBar menu;
    vl_CGraphHandler handler(*mFrame);
    handler.UpdateMenus(&menu.bar, true);
    EXPECT_EQ(menu.Run(), (std::vector<SItem>{{"Remove X Attribute: x", vl_CGraphHandler::kRemoveXCommand, true}}));

    EXPECT_FALSE(Choose(vl_CGraphHandler::kRemoveXCommand + 1));
    EXPECT_FALSE(Choose(vl_CGraphHandler::kRemoveLegendCommand)) << "no legend attribute";
    EXPECT_TRUE(Choose(vl_CGraphHandler::kRemoveXCommand));
    EXPECT_EQ(Graph().GetAttributeCount(0), 0);
    EXPECT_EQ(Graph().GetAttributeCount(1), 1);
    EXPECT_NE(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    EXPECT_EQ(UndoText(), "&Undo Remove Attribute");
    handler.UpdateMenus(&menu.bar, true);
    EXPECT_EQ(menu.Run(), Expected(0));

    History().Undo();
    EXPECT_EQ(Graph().GetAttributeCount(0), 1);
    EXPECT_EQ(Graph().GetFirstPlot()->GetClassID(), kPlotKindScatter);
    History().Redo();
    EXPECT_EQ(Graph().GetAttributeCount(0), 0);
}

// Rescale puts hand-set bounds back to the data's; Show Axis Links shows the icons and
// the item turns into Hide Axis Links; each undoes.
TEST_F(VlGraphHandler, RescalesAndShowsLinks)
{
    auto* axis = dynamic_cast<vl_CCellLinearAxis*>(Graph().GetAxis(1));
    ASSERT_NE(axis, nullptr);
    const double upper = axis->GetUpperBound();
    axis->SetUpperBound(1000);
    EXPECT_TRUE(Choose(vl_CGraphHandler::kRescaleCommand));
    EXPECT_DOUBLE_EQ(axis->GetUpperBound(), upper);
    EXPECT_EQ(UndoText(), "&Undo Rescale Axes");
    History().Undo();
    EXPECT_DOUBLE_EQ(axis->GetUpperBound(), 1000);

    auto bar = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
    bar->AppendItem("Show Axis Links", vl_CGraphHandler::kShowLinksCommand);
    qel_CMenu* menu = bar.get();
    qel_CMenuBar menuBar;
    menuBar.AppendMenu(std::move(bar));
    vl_CGraphHandler handler(*mFrame);
    const bool shown = Graph().GetShowAxisLinks();
    EXPECT_TRUE(Choose(vl_CGraphHandler::kShowLinksCommand));
    EXPECT_EQ(Graph().GetShowAxisLinks(), !shown);
    handler.UpdateMenus(&menuBar, true);
    qel_CString text;
    menu->GetItemText(0, text);
    EXPECT_EQ(std::string(text), shown ? "Show Axis Links" : "Hide Axis Links");
    History().Undo();
    EXPECT_EQ(Graph().GetShowAxisLinks(), shown);
    EXPECT_FALSE(Choose(vl_CGraphHandler::kUnlinkCommand)) << "no link is selected";
}

// With a background the lock item is enabled: locking records the axes' bounds and the
// item turns into Unlock; changing the axes and undoing unlocks with the bounds there were
// before. Without a background the item is disabled and not obeyed.
TEST_F(VlGraphHandler, LocksTheBackgroundToTheAxes)
{
    auto bar = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
    bar->AppendItem("Lock", vl_CGraphHandler::kLockBackgroundCommand);
    qel_CMenu* menu = bar.get();
    qel_CMenuBar menuBar;
    menuBar.AppendMenu(std::move(bar));
    vl_CGraphHandler handler(*mFrame);
    vl_CGraphLayout& layout = Content().GetLayout();
    handler.UpdateMenus(&menuBar, true);
    EXPECT_FALSE(menu->IsItemEnabled(0));
    EXPECT_FALSE(Choose(vl_CGraphHandler::kLockBackgroundCommand));

    auto image = std::make_unique<qel_COffscreenBitmap>(qel_CRect(0, 0, 2, 2), 32);
    layout.SwapBackgroundImage(image);
    layout.SetBackgroundBounds({1, 2, 3, 4});
    handler.UpdateMenus(&menuBar, true);
    qel_CString text;
    menu->GetItemText(0, text);
    EXPECT_EQ(std::string(text), "Lock Graph Background to Axes");
    EXPECT_TRUE(menu->IsItemEnabled(0));

    auto* horizontal = dynamic_cast<vl_CCellLinearAxis*>(Graph().GetAxis(0));
    ASSERT_NE(horizontal, nullptr);
    EXPECT_TRUE(Choose(vl_CGraphHandler::kLockBackgroundCommand));
    EXPECT_TRUE(layout.IsBackgroundLocked());
    EXPECT_DOUBLE_EQ(layout.GetBackgroundBounds().left, horizontal->GetLowerBound());
    EXPECT_DOUBLE_EQ(layout.GetBackgroundBounds().right, horizontal->GetUpperBound());
    EXPECT_EQ(UndoText(), "&Undo Lock Graph Background");
    handler.UpdateMenus(&menuBar, true);
    menu->GetItemText(0, text);
    EXPECT_EQ(std::string(text), "Unlock Graph Background from Axes");

    horizontal->SetUpperBound(1000);
    History().Undo();
    EXPECT_FALSE(layout.IsBackgroundLocked());
    EXPECT_DOUBLE_EQ(layout.GetBackgroundBounds().left, 1);
    EXPECT_DOUBLE_EQ(layout.GetBackgroundBounds().bottom, 4);
    History().Redo();
    EXPECT_TRUE(layout.IsBackgroundLocked());
}

namespace {

// The scatter plot with a plotted value and a plotted function.
class VlGraphFormatNumbers : public VlGraphHandler {
protected:
    void SetUp() override
    {
        VlGraphHandler::SetUp();
        mPlot = Graph().GetLastPlot();
        for (const auto& [kind, text] : {std::pair{kFormulaKeyPlottedValue, "mean(y)"},
                                         std::pair{kFormulaKeyPlottedFunction, "2*x"}}) {
            mPlot->SetNewFormulaKind(kind);
            int16_t index = 0;
            mPlot->AddFormula(index);
            vl_CFormula typed;
            typed.TypeText(text);
            mPlot->SetFormula(index, typed, false);
        }
        mValue = IndexOf(kFormulaKeyPlottedValue);
        mFunction = IndexOf(kFormulaKeyPlottedFunction);
        ASSERT_GE(mValue, 0);
        ASSERT_GE(mFunction, 0);
    }
    int32_t IndexOf(qel_FourCC kind) const
    {
        const vl_CExpressionList& list = *Graph().GetExpressionList();
        for (int32_t i = 0; i < list.GetCount(); ++i) {
            const auto* plotted = dynamic_cast<const vl_CPlottedFormulaExpression*>(list.GetAt(i));
            if (plotted != nullptr && plotted->GetPlottedKind() == kind)
                return i;
        }
        return -1;
    }
    // Selects the expression at the index; none for -1.
    void Select(int32_t index)
    {
        vl_CExpressionList& list = *Graph().GetExpressionList();
        list.DeselectAll();
        if (index >= 0)
            list.GetAt(index)->SetSelected(true);
    }
    // The digits of the plot's expressions as a whole, then of the plotted value's.
    std::vector<int32_t> Digits() const
    {
        return {qel_UFormatProperties::GetFormatDigits(*mPlot->GetExpressionListProperties()),
                qel_UFormatProperties::GetFormatDigits(*mPlot->GetExpressionProperties(mValue))};
    }
    bool Enabled()
    {
        qel_CMenuBar bar;
        auto menu = std::make_unique<qel_CMenu>(3072, qel_CString("Graph"));
        menu->AppendItem("Format Numbers", vl_CGraphHandler::kFormatNumbersCommand);
        qel_CMenu* graphMenu = menu.get();
        bar.AppendMenu(std::move(menu));
        vl_CGraphHandler(*mFrame).UpdateMenus(&bar, true);
        return graphMenu->IsItemEnabled(0);
    }

    vl_CFakeNumberFormatDialog mDialog;
    vl_CPlot* mPlot = nullptr;
    int32_t mValue = -1;
    int32_t mFunction = -1;
};

} // namespace

// Format Numbers runs the number format dialog with the format of the selected plotted
// value, or of the plot's expressions as a whole when nothing is selected, and records the
// change as one step that undoes and redoes; an unchanged choice records nothing.
TEST_F(VlGraphFormatNumbers, FormatsTheSelectionAndUndoes)
{
    struct SRow {
        const char* name;
        bool value; // the plotted value selected, else nothing
        qel_FourCC notation;
        int32_t digits; // the digits of what was formatted
        bool recorded;
    };
    const SRow rows[] = {
        {"the whole plot", false, qel_UFormatProperties::kNotationFixed, 2, true},
        {"the plotted value", true, qel_UFormatProperties::kNotationFixed, 0, true},
        {"the same format", true, qel_UFormatProperties::kNotationDynamic, 6, false},
        {"scientific", false, qel_UFormatProperties::kNotationScientific, 15, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(Digits(), (std::vector<int32_t>{6, 6}));
        Select(row.value ? mValue : -1);
        const size_t formatted = row.value ? 1 : 0;
        ASSERT_TRUE(Enabled());
        const std::string undoBefore = UndoText();
        mDialog.shown.clear();
        mDialog.Choose(row.notation, row.digits);
        ASSERT_TRUE(Choose(vl_CGraphHandler::kFormatNumbersCommand));
        EXPECT_EQ(mDialog.shown.size(), 1u);
        EXPECT_EQ(Digits()[formatted], row.digits);
        if (!row.recorded) {
            EXPECT_EQ(UndoText(), undoBefore) << "nothing recorded";
            continue;
        }
        const qel_CPropertyList& list =
            row.value ? *mPlot->GetExpressionProperties(mValue) : *mPlot->GetExpressionListProperties();
        EXPECT_EQ(qel_UFormatProperties::GetFormatBsFr(list), row.notation);
        EXPECT_EQ(UndoText(), "&Undo Format Change");
        History().Undo();
        EXPECT_EQ(Digits(), (std::vector<int32_t>{6, 6}));
        History().Redo();
        EXPECT_EQ(Digits()[formatted], row.digits);
        History().Undo();
    }
}

// A plotted function takes no number format: the item is disabled and not obeyed while it
// is selected, and the dialog is not shown. Cancel records nothing.
TEST_F(VlGraphFormatNumbers, RefusesWhatCannotBeFormatted)
{
    Select(mFunction);
    EXPECT_FALSE(Enabled());
    EXPECT_FALSE(Choose(vl_CGraphHandler::kFormatNumbersCommand));
    EXPECT_TRUE(mDialog.shown.empty());

    Select(mValue);
    const std::string undoBefore = UndoText();
    mDialog.Cancel();
    ASSERT_TRUE(Choose(vl_CGraphHandler::kFormatNumbersCommand));
    EXPECT_EQ(mDialog.shown.size(), 1u);
    EXPECT_EQ(Digits(), (std::vector<int32_t>{6, 6}));
    EXPECT_EQ(UndoText(), undoBefore);
}
