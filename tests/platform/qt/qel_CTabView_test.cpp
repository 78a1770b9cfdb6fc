/*
 * Builds a strip of five labelled tabs in a test window and checks how it lays them out, shortens
 * them when space runs out, tracks a click and paints itself. The tests size the strip first,
 * because each tab's mode, width and rectangle follow from the strip's width and the selection.
 * They then read the tabs back directly, as a string of mode digits or as pixels. Announcements
 * from the strip collect in a log, which shows when a selection is reported and when it is not.
 */
#include "qel_CTabView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_CNotifierView.h"
#include "qel_UTextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class QelTabView : public CControlWindowTest {
protected:
    QelTabView()
    {
        tabs = new qel_CTabView(Root(), qel_CRect(0, 0, 1000, 20), qel_FourChar("tabs"), 0, 0, 0);
        tabs->SetBinding(0);
        for (const char* label : {"Summary", "Graphs", "Attributes", "Categories", "Estimates"}) {
            tabs->AddTab(label);
        }
        log.ListenTo(tabs, kNotifyViewChanged);
        // The index is read while the notification is being delivered, so an entry "VwCh 1" also
        // proves that the selection had already changed by then.
        log.describe = [this](qel_CNotification& n) {
            return qel_FourCharText(n.GetCode()) + " " + std::to_string(tabs->GetSelectedIndex());
        };
    }

    // The strip's natural width: every tab at its full width.
    double NaturalWidth()
    {
        // Leaves the strip 1000 wide, so callers set the width they want afterwards. The result
        // holds only while all tabs fit into 1000 at full width.
        tabs->SetSize(qel_CPoint(1000, 20));
        return tabs->GetTab(tabs->CountTabs() - 1).rect.right;
    }

    std::string Modes()
    {
        // One digit per tab from left to right: 0 normal, 1 selected, 2 shortened. "00102" is five
        // tabs with the third selected and the last cut.
        std::string modes;
        for (int32_t i = 0; i < tabs->CountTabs(); ++i) {
            modes += std::to_string(tabs->GetTab(i).mode);
        }
        return modes;
    }

    bool ClickPath(const qel_CPoint& start, std::vector<qel_CPoint> path)
    {
        // The scripted mouse exists only until Press returns, so the whole drag has to play out
        // within that call.
        CScriptedMouse mouse(std::move(path));
        return Press(start);
    }

    qel_CTabView* tabs = nullptr;
    CNotificationLog log;
};

} // namespace

TEST_F(QelTabView, LaysTabsOutFromTheLeftWithTheirPadding)
{
    double x = 0;
    for (int32_t i = 0; i < tabs->CountTabs(); ++i) {
        SCOPED_TRACE(i);
        const qel_CTabView::STab& tab = tabs->GetTab(i);
        EXPECT_EQ(tab.mode, qel_CTabView::kTabNormal);
        EXPECT_EQ(tab.rect.left, x);
        // The 8 is padding around the label: a label 50 wide gives a tab 58 wide, and the next tab
        // starts at 58.
        EXPECT_EQ(tab.rect.GetWidth(), tab.normalWidth + 8);
        EXPECT_GT(tab.normalWidth, tab.shortWidth);
        x = tab.rect.right;
    }
    tabs->SelectTab(2);
    EXPECT_EQ(tabs->GetTab(2).mode, qel_CTabView::kTabSelected);
    EXPECT_EQ(tabs->GetTab(2).displayWidth, tabs->GetTab(2).boldWidth);
    EXPECT_GE(tabs->GetTab(2).boldWidth, tabs->GetTab(2).normalWidth);
    EXPECT_TRUE(log.entries.empty()) << "selecting from code announces nothing";
}

// One pixel too narrow: exactly one tab is shortened, the end farther from the selection
// (the right one on ties, and without a selection).
TEST_F(QelTabView, ShortensTheTabFarthestFromTheSelection)
{
    struct SRow {
        int32_t selected;
        const char* modes;
    };
    // With tab 3 selected the left end is three tabs away and the right end one, so tab 0 is cut:
    // "20010". With tab 2 both ends are two away and the right one is cut.
    const SRow rows[] = {{-1, "00002"}, {2, "00102"}, {3, "20010"}, {1, "01002"}, {4, "20001"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.selected);
        tabs->SelectTab(row.selected);
        // Measured after selecting, since the selected tab takes its bold width and can change the
        // total.
        const double natural = NaturalWidth();
        tabs->SetSize(qel_CPoint(natural - 1, 20));
        EXPECT_EQ(Modes(), row.modes);
    }
}

TEST_F(QelTabView, ShortenedTabsKeepThreeCharactersAndTheEllipsis)
{
    tabs->SetSize(qel_CPoint(40, 20));
    EXPECT_EQ(Modes(), "02222") << "from the right, never more than all but one";
    for (int32_t i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const qel_CString shown = tabs->GetShownLabel(i);
        EXPECT_EQ(shown, tabs->GetTab(i).label.substr(0, 3) + qel_UTextUtilities::GetEllipsis());
    }

    // Slightly too narrow: the shortened tab keeps what fits of its label.
    const double natural = NaturalWidth();
    tabs->SetSize(qel_CPoint(natural - 3, 20));
    const qel_CTabView::STab& last = tabs->GetTab(4);
    EXPECT_EQ(last.mode, qel_CTabView::kTabShortened);
    EXPECT_EQ(last.displayWidth, last.normalWidth - 3);
    EXPECT_GE(last.shownChars, 3);
    // "Estimates" has nine characters, so fewer than nine means that something was really cut.
    EXPECT_LT(last.shownChars, 9);
    EXPECT_EQ(tabs->GetShownLabel(4), last.label.substr(0, static_cast<size_t>(last.shownChars)) +
                                          qel_UTextUtilities::GetEllipsis());

    tabs->AddTab("Map");
    // The width is still that of the five earlier tabs, so the strip is too narrow by the whole
    // new tab.
    tabs->SetSize(qel_CPoint(natural, 20));
    EXPECT_EQ(Modes().back(), '0') << "a label of three characters is not worth cutting";
    EXPECT_EQ(Modes()[4], '2') << "the next one is cut instead";

    auto* single = new qel_CTabView(Root(), qel_CRect(0, 40, 10, 60), qel_FourChar("one "), 0, 0, 0);
    single->AddTab("A long single tab");
    EXPECT_EQ(single->GetTab(0).mode, qel_CTabView::kTabNormal) << "one tab is never shortened";
}

TEST_F(QelTabView, SelectsTheTabReleasedOver)
{
    tabs->SetSize(qel_CPoint(160, 20));
    const qel_CRect first = tabs->GetTab(0).rect;
    const qel_CRect second = tabs->GetTab(1).rect;
    EXPECT_TRUE(ClickPath(first.GetCenter(), {second.GetCenter()}));
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh 1"}));

    // The release point is still within the first tab's horizontal span but at y 60, below the 20
    // high strip.
    EXPECT_FALSE(ClickPath(first.GetCenter(), {qel_CPoint(first.left + 2, 60)})) << "released outside every tab";
    EXPECT_EQ(tabs->GetSelectedIndex(), 1);
    EXPECT_EQ(log.entries.size(), 1u);

    EXPECT_TRUE(ClickPath(second.GetCenter(), {second.GetCenter()}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh 1", "VwCh 1"})) << "the selected tab announces too";
}

TEST_F(QelTabView, DrawsEdgesAndLabels)
{
    tabs->SetSize(qel_CPoint(160, 20));
    Redraw();
    const qel_CRect first = tabs->GetTab(0).rect;
    EXPECT_EQ(At(static_cast<int>(first.left) + 3, 0), qel_CColor::From8Bit(146, 146, 146));
    EXPECT_EQ(At(static_cast<int>(first.left) + 3, 19), qel_CColor::From8Bit(153, 153, 153));
    EXPECT_EQ(At(0, 10), qel_CColor::From8Bit(126, 126, 126));
    // Inset from the tab's edges so that their grey lines don't count as ink of the label.
    const qel_SPixelRect label =
        InkBoundsIn(window.GetWindowPort(), PixelRect(static_cast<int>(first.left) + 2, 3, static_cast<int>(first.right) - 2, 17));
    int dark = 0;
    for (int x = label.left; x < label.right; ++x) {
        for (int y = 3; y < 17; ++y) {
            const qel_CColor c = At(x, y);
            dark += c.red < 0x4000 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10) << "the label's ink";
}
