#include "qel_CKeyButtonView.h"

#include "qel_qt_ControlTestSupport.h"
#include "qel_qt_KeyboardTestSupport.h"

#include "qel_IconTestSupport.h"

#include "qel_StandardColors.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qel_CColor kYellow = qel_CColor::From8Bit(255, 255, 0);
constexpr qel_CColor kCyan = qel_CColor::From8Bit(0, 255, 255);

// A pane at (10, 10) with the rows [[a, b], [c]]: keys 1001, 1002, 1003 with pressed icons
// 2001, 2002, 2003. Normal icons are red, pressed ones blue; 3001 green and 3002 yellow serve
// as alternates (each opaque in its left half).
class QelKeyButtonPane : public CControlWindowTest {
protected:
    QelKeyButtonPane()
    {
        icons.source.known = {{1001, 0xFF0000}, {1002, 0xFF0000}, {1003, 0xFF0000}, {2001, 0x0000FF},
                              {2002, 0x0000FF}, {2003, 0x0000FF}, {3001, 0x00FF00}, {3002, 0xFFFF00},
                              {3003, 0x00FFFF}};
        pane = new qel_CKeyButtonPaneView(Root(), qel_CRect(10, 10, 90, 70),
                                          {{{1001, 2001}, {1002, 2002}}, {{1003, 2003}}});
        pane->BuildContents();
        log.ListenTo(pane, kNotifyViewChanged);
        log.describe = [this](qel_CNotification& n) {
            auto* click = dynamic_cast<qel_CButtonNotification*>(&n);
            if (click == nullptr) {
                return std::string("plain");
            }
            return std::to_string(click->GetViewID()) + " " + std::to_string(click->GetModifiers()) +
                   (n.GetSender() == static_cast<qel_MNotifier*>(pane) ? " from pane" : " from key");
        };
        Redraw();
    }

    bool Click(const qel_CPoint& at, uint32_t when, uint16_t modifiers = 0, std::vector<qel_CPoint> path = {})
    {
        if (path.empty()) {
            path = {at};
        }
        // The old mouse goes first, so that the new one is installed over the default.
        mouse.reset();
        mouse = std::make_unique<CScriptedWindowMouse>(window, std::move(path));
        const bool handled = Press(at, when, modifiers);
        window.DispatchEvent(kEventMouseUp, Record(at, when + 1, modifiers));
        QApplication::processEvents();
        return handled;
    }

    CInstalledIconSource icons;
    CTestKeyboard keyboard;
    qel_CKeyButtonPaneView* pane = nullptr;
    CNotificationLog log;
    std::unique_ptr<CScriptedWindowMouse> mouse;
};

} // namespace

// The last row of the layout is placed at the top; keys are 27 x 23 on a 29 x 25 grid with
// a gap of 2, and resizing the pane keeps them there.
TEST_F(QelKeyButtonPane, LaysTheLastRowOutAtTheTop)
{
    ASSERT_EQ(pane->CountSubviews(), 3u);
    EXPECT_EQ(pane->GetViewID(), 0u);
    struct SRow {
        int32_t key;
        const char* frame;
    };
    const SRow rows[] = {{1003, "2 2 29 25"}, {1001, "2 27 29 50"}, {1002, "31 27 58 50"}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::to_string(row.key) + (pass == 0 ? " built" : " after resizing"));
            qel_CKeyButtonView* key = pane->FindKey(row.key);
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(Text(key->GetFrameInSuper()), row.frame);
            EXPECT_EQ(key->GetIconID(), row.key);
            EXPECT_EQ(key->GetPressedIconID(), row.key + 1000);
        }
        pane->SetSize(qel_CPoint(120, 90));
    }
    EXPECT_EQ(pane->FindKey(4711), nullptr);
}

// A click on a key shows its pressed icon while held and reaches the pane's receivers with
// the key's id and the modifiers, the pane as sender; both clicks of a double click count.
TEST_F(QelKeyButtonPane, ForwardsEveryClickOfAKey)
{
    EXPECT_EQ(At(14, 39), RedColor) << "key 1001 at rest";
    CNotificationLog keyLog;
    qel_CKeyButtonView* key = pane->FindKey(1001);
    keyLog.ListenTo(key, kNotifyViewChanged);
    keyLog.describe = [key](qel_CNotification& n) {
        return std::string(n.GetSender() == static_cast<qel_MNotifier*>(key) ? "from key" : "from elsewhere");
    };

    ASSERT_TRUE(Click(qel_CPoint(20, 45), 0, kShiftKey, {{20, 45}, {21, 45}}));
    EXPECT_EQ(At(mouse->shots[0], 14, 39), BlueColor) << "pressed";
    EXPECT_EQ(At(14, 39), RedColor) << "springs back";
    EXPECT_FALSE(key->GetValue());
    EXPECT_TRUE(Click(qel_CPoint(20, 45), 3));
    EXPECT_EQ(window.GetDispatcher().GetClickCount(), 2u) << "the second click of a double click";
    EXPECT_TRUE(Click(qel_CPoint(45, 45), 500));
    EXPECT_FALSE(Click(qel_CPoint(45, 45), 600, 0, {{45, 45}, {100, 95}})) << "released outside";
    EXPECT_EQ(log.entries, (std::vector<std::string>{"1001 " + std::to_string(kShiftKey) + " from pane",
                                                     "1001 0 from pane", "1002 0 from pane"}));
    EXPECT_EQ(keyLog.entries, (std::vector<std::string>{"from key", "from key"}))
        << "the key's other receivers still see the key as sender";
}

// With the option key held, keys with alternate icons show them (the alternate pressed icon
// while pressed); the key does not redraw by itself when the option key changes.
TEST_F(QelKeyButtonPane, ShowsAlternateIconsWhileOptionIsHeld)
{
    pane->SetKeyAlternateIcons(1001, 3001, 3002);
    pane->SetKeyAlternateIcons(1003, 3003, -1);
    pane->SetKeyAlternateIcons(4711, 3001, 3002);
    qel_CKeyButtonView* a = pane->FindKey(1001);
    EXPECT_EQ(a->GetAlternateIconID(), 3001);
    EXPECT_EQ(a->GetAlternatePressedIconID(), 3002);
    Redraw();
    EXPECT_EQ(At(14, 39), RedColor) << "option up";

    keyboard.HoldOption(true);
    QApplication::processEvents();
    EXPECT_EQ(At(14, 39), RedColor) << "no redraw on its own";
    Redraw();
    EXPECT_EQ(At(14, 39), GreenColor) << "alternate icon";
    EXPECT_EQ(At(14, 14), kCyan) << "key 1003's alternate";
    EXPECT_EQ(At(43, 39), RedColor) << "key 1002 has no alternates";

    ASSERT_TRUE(Click(qel_CPoint(20, 45), 0));
    EXPECT_EQ(At(mouse->shots[0], 14, 39), kYellow) << "alternate pressed icon";
    ASSERT_TRUE(Click(qel_CPoint(20, 20), 100));
    EXPECT_EQ(At(mouse->shots[0], 14, 14), BlueColor) << "no alternate pressed icon: its own pressed one";
}

// The same alternate ids change nothing; a missing icon throws and leaves the key as it
// was.
TEST_F(QelKeyButtonPane, ReplacesAlternateIconsOnlyWhenTheyChange)
{
    pane->SetKeyAlternateIcons(1001, 3001, 3002);
    window.UpdateNow();
    pane->SetKeyAlternateIcons(1001, 3001, 3002);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty());
    pane->SetKeyAlternateIcons(1001, 3002, 3001);
    EXPECT_FALSE(window.GetUpdateRegion().IsEmpty());

    qel_CKeyButtonView* a = pane->FindKey(1001);
    QEL_EXPECT_THROW_MSG(a->SetAlternateIcons(3001, 9999), qel_XPlatformError, "");
    EXPECT_EQ(a->GetAlternateIconID(), 3002);
    EXPECT_EQ(a->GetAlternatePressedIconID(), 3001);
}
