#include "qel_CToolbarButtonView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_IconTestSupport.h"

#include "qel_CCursor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_StandardColors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A creator that logs what it is asked and answers as told.
class CCreator : public qel_CToolCreatorHelper {
public:
    explicit CCreator(std::vector<std::string>& log) : mLog(log) {}
    ~CCreator() override { mLog.push_back("creator gone"); }
    bool HandleMouseDown(const qel_CMouseEvent&) override
    {
        mLog.push_back("creator click");
        return takesClicks;
    }
    bool DrawLabel(qel_CGraphicsContext&, const qel_CTextStyle&, const qel_CString& label) override
    {
        mLog.push_back("creator label " + std::string(label));
        return drawsLabel;
    }
    const qel_CCursor* GetCursor() override { return cursor; }

    bool takesClicks = false;
    bool drawsLabel = false;
    const qel_CCursor* cursor = nullptr;

private:
    std::vector<std::string>& mLog;
};

// A toolbar button at (20, 10) with the red off icon 400 and the blue on icon 401 (32
// pixels, opaque in their left half).
class QelToolbarButtonView : public CControlWindowTest {
protected:
    QelToolbarButtonView()
    {
        icons.source.known = {{400, 0xFF0000}, {401, 0x0000FF}};
        button = new qel_CToolbarButtonView(Root(), qel_CRect(20, 10, 60, 70), qel_FourChar("tool"), 400, 401,
                                            kIconSizeStandard, false, 1);
        log.ListenTo(button, kNotifyViewChanged);
        log.describe = [](qel_CNotification& n) {
            return std::string(dynamic_cast<qel_CButtonNotification*>(&n) != nullptr ? "button click" : "VwCh");
        };
        Redraw();
    }

    // A press through the dispatcher; no mouse is scripted, so any tracking would end at
    // once.
    bool Down(uint32_t when)
    {
        const bool handled = Press(qel_CPoint(30, 20), when);
        window.DispatchEvent(kEventMouseUp, Record(qel_CPoint(30, 20), when + 1));
        QApplication::processEvents();
        return handled;
    }

    CInstalledIconSource icons;
    qel_CToolbarButtonView* button = nullptr;
    CNotificationLog log;
};

} // namespace

// The button turns on at the press, without tracking, announces a plain 'VwCh', and stays on;
// presses on a button that is on, or disabled, are taken and do nothing.
TEST_F(QelToolbarButtonView, TurnsOnAtThePressAndStaysOn)
{
    EXPECT_EQ(button->GetTag(), 1);
    EXPECT_EQ(At(30, 20), RedColor);
    EXPECT_TRUE(Down(0));
    EXPECT_TRUE(button->GetValue());
    EXPECT_EQ(At(30, 20), BlueColor);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh"}));

    EXPECT_TRUE(Down(500)) << "already on";
    EXPECT_EQ(log.entries.size(), 1u);

    button->SetValue(false);
    button->SetEnabled(false);
    EXPECT_TRUE(Down(1000)) << "disabled";
    EXPECT_FALSE(button->GetValue());
    EXPECT_EQ(log.entries.size(), 1u);
}

// A shown label widens and heightens the button and hangs centred under the icon; a hidden
// or empty one counts for nothing.
TEST_F(QelToolbarButtonView, SizesAndPlacesItsLabel)
{
    const qel_CPoint measured = qel_CGraphicsContext::MeasureStringOffscreen("Slider with a long name",
                                                                             GetStandardFonts().GetProportionalStyle());
    struct SRow {
        const char* name;
        bool show;
        const char* label;
        std::string size;
        std::string rect;
    };
    const SRow rows[] = {
        {"hidden", false, "Slider with a long name", "32 32", "0 0 0 0"},
        {"shown but empty", true, "", "32 32", "0 0 0 0"},
        {"shown", true, "Slider with a long name",
         Text(qel_CPoint(measured.x + 1, 32 + measured.y)),
         Text(qel_CRect(20 - measured.x / 2, 32, 20 + measured.x / 2, 32 + measured.y))},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        button->SetLabel(row.label);
        button->SetShowLabel(row.show);
        EXPECT_EQ(Text(button->GetPreferredSize()), row.size);
        EXPECT_EQ(Text(button->GetLabelRect()), row.rect);
    }
    ASSERT_GT(measured.x, 40.0) << "wider than the button, so it widens it";

    button->SetLabel("Go");
    Redraw();
    const qel_CRect label = button->LocalToWindow(button->GetLabelRect());
    bool ink = false;
    for (int y = static_cast<int>(label.top); y < static_cast<int>(label.bottom); ++y) {
        for (int x = static_cast<int>(label.left); x < static_cast<int>(label.right) + 1; ++x) {
            ink = ink || qGray(window.GetBackingStore().pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(ink) << "the label is drawn under the icon";
}

// A creator sees every press first and may take it; it may draw the label itself; its
// cursor is the button's. Replacing it deletes the old one, handing back the same keeps it.
TEST_F(QelToolbarButtonView, LetsACreatorTakeItsClicksLabelAndCursor)
{
    std::vector<std::string> creatorLog;
    auto owned = std::make_unique<CCreator>(creatorLog);
    CCreator* creator = owned.get();
    button->SetDelegate(std::move(owned));
    EXPECT_EQ(owned, nullptr);
    button->SetLabel("Meter");
    button->SetShowLabel(true);
    Redraw();
    EXPECT_EQ(creatorLog, (std::vector<std::string>{"creator label Meter"}));

    creator->takesClicks = true;
    EXPECT_TRUE(Down(0));
    EXPECT_FALSE(button->GetValue()) << "the creator took it";
    creator->takesClicks = false;
    EXPECT_TRUE(Down(500));
    EXPECT_TRUE(button->GetValue());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh"}));

    const std::unique_ptr<qel_CCursor> hand = qel_CCursor::FromHandle(nullptr, 77);
    creator->cursor = hand.get();
    EXPECT_EQ(button->GetCursor(qel_CPoint(5, 5)), hand.get());
    EXPECT_TRUE(button->AdjustCursor(qel_CPoint(30, 20)));

    creatorLog.clear();
    button->SetDelegate(std::unique_ptr<qel_CToolCreatorHelper>(creator));
    EXPECT_TRUE(creatorLog.empty()) << "the same creator stays";
    button->SetDelegate(nullptr);
    EXPECT_EQ(creatorLog, (std::vector<std::string>{"creator gone"}));
    EXPECT_EQ(button->GetCursor(qel_CPoint(5, 5)), nullptr);
}

// A creator that draws the label keeps the button from drawing it.
TEST_F(QelToolbarButtonView, LeavesTheLabelToACreatorThatDrawsIt)
{
    std::vector<std::string> creatorLog;
    auto creator = std::make_unique<CCreator>(creatorLog);
    creator->drawsLabel = true;
    button->SetDelegate(std::move(creator));
    button->SetLabel("Meter");
    button->SetShowLabel(true);
    Redraw();
    const qel_CRect label = button->LocalToWindow(button->GetLabelRect());
    for (int y = static_cast<int>(label.top); y < static_cast<int>(label.bottom); ++y) {
        for (int x = static_cast<int>(label.left); x < static_cast<int>(label.right); ++x) {
            ASSERT_EQ(At(x, y), WhiteColor) << x << " " << y;
        }
    }
    // Gone before the log it writes to.
    button->SetDelegate(nullptr);
}
