#include "qel_CPushButtonView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_IconTestSupport.h"

#include "qel_Exceptions.h"
#include "qel_CTextStyle.h"
#include "qel_StandardColors.h"
#include "qel_UServices.h"
#include "qel_qt_CIconSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The faces of the program's icons 1793 and 1794: the middle of the normal face is light,
// that of the pressed face darker; both have a dark outline.
bool IsLight(const qel_CColor& c)
{
    return c.red > 0xE000 && c.green > 0xE000 && c.blue > 0xE000 && !(c == WhiteColor);
}
bool IsPressedFace(const qel_CColor& c)
{
    return c.red > 0x9000 && c.red < 0xD000 && c.blue > c.red;
}

class QelPushButtonView : public CControlWindowTest {
protected:
    QelPushButtonView()
    {
        button = new qel_CPushButtonView(Root(), qel_CRect(20, 20, 120, 40), qel_FourChar("okay"), "OK");
        log.ListenTo(button, kNotifyViewChanged);
        log.describe = [this](qel_CNotification& n) {
            auto* click = dynamic_cast<qel_CButtonNotification*>(&n);
            return qel_FourCharText(click != nullptr ? click->GetViewID() : 0) + (button->GetValue() ? " on" : " off");
        };
        Redraw();
    }

    bool Click(const qel_CPoint& at, std::vector<qel_CPoint> path, uint32_t when = 0)
    {
        // The old mouse goes first, so that the new one is installed over the default.
        mouse.reset();
        mouse = std::make_unique<CScriptedWindowMouse>(window, std::move(path));
        const bool handled = Press(at, when);
        window.DispatchEvent(kEventMouseUp, Record(at, when + 1));
        QApplication::processEvents();
        return handled;
    }

    // The darkest pixel of row y between x0 and x1: the title's ink.
    static int Darkest(const QImage& image, int y0, int y1, int x0, int x1)
    {
        int darkest = 255;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        }
        return darkest;
    }

    qel_qt_CIconSource mIcons;
    qel_StInstalled<qel_MIconSource> mInstalled{&mIcons};
    qel_CPushButtonView* button = nullptr;
    CNotificationLog log;
    std::unique_ptr<CScriptedWindowMouse> mouse;
};

} // namespace

TEST_F(QelPushButtonView, AsksForItsTitleWidthAndTheStandardHeight)
{
    EXPECT_EQ(qel_CPushButtonView::GetStandardHeight(), 20.0);
    EXPECT_EQ(button->GetPreferredSize().x, button->GetTitleWidth() + 8.0);
    EXPECT_EQ(button->GetPreferredSize().y, 20.0);
    EXPECT_EQ(button->GetTitleFont().GetSize(), 11.0);
    EXPECT_FALSE(button->Toggles());
}

// The face stretches across the whole button with its caps kept: the outline runs along
// both ends, the corners stay clear, and the title sits in the middle.
TEST_F(QelPushButtonView, DrawsItsFaceAcrossTheButtonWithTheTitleCentred)
{
    EXPECT_EQ(At(20, 20), WhiteColor) << "rounded corner left out";
    EXPECT_EQ(At(119, 20), WhiteColor);
    EXPECT_LT(qGray(window.GetBackingStore().pixel(20, 30)), 128) << "left outline";
    EXPECT_LT(qGray(window.GetBackingStore().pixel(119, 30)), 128) << "right outline";
    EXPECT_TRUE(IsLight(At(30, 24))) << "face, left of the title";
    EXPECT_TRUE(IsLight(At(110, 24)));
    EXPECT_LT(Darkest(window.GetBackingStore(), 24, 37, 60, 80), 64) << "title ink in the middle";
    EXPECT_GT(Darkest(window.GetBackingStore(), 24, 37, 24, 50), 128) << "no ink at the left";
    EXPECT_EQ(At(121, 30), WhiteColor) << "nothing outside";
}

// Pressed while held inside, a completed click announces itself while the button is still
// on and springs back; released outside, nothing.
TEST_F(QelPushButtonView, ClicksWithThePressedFace)
{
    ASSERT_TRUE(Click(qel_CPoint(30, 30), {{30, 30}, {200, 90}, {31, 31}}));
    ASSERT_EQ(mouse->shots.size(), 4u);
    const std::vector<bool> pressed = {true, true, false, true};
    for (size_t i = 0; i < pressed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsPressedFace(At(mouse->shots[i], 30, 24)), pressed[i]);
    }
    EXPECT_EQ(log.entries, (std::vector<std::string>{"okay on"}));
    EXPECT_FALSE(button->GetValue());
    EXPECT_TRUE(IsLight(At(30, 24)));

    EXPECT_FALSE(Click(qel_CPoint(30, 30), {{30, 30}, {200, 90}}, 500));
    EXPECT_EQ(log.entries.size(), 1u);
}

// Disabled (itself or its handler), it takes no click and its title turns grey (96).
TEST_F(QelPushButtonView, GreysItsTitleWhenDisabled)
{
    const int enabledInk = Darkest(window.GetBackingStore(), 24, 37, 60, 80);
    EXPECT_LT(enabledInk, 40);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "button disabled" : "handler disabled");
        if (way == 0) {
            button->SetEnabled(false);
        } else {
            button->SetEnabled(true);
            button->Disable();
        }
        Redraw();
        const int ink = Darkest(window.GetBackingStore(), 24, 37, 60, 80);
        EXPECT_GE(ink, 80);
        EXPECT_LE(ink, 110);
        EXPECT_FALSE(Click(qel_CPoint(30, 30), {{30, 30}}, 1000u * static_cast<uint32_t>(way + 1)));
    }
    EXPECT_TRUE(log.entries.empty());
}

// A missing face icon is reported as the missing resource; the button is not made.
TEST_F(QelPushButtonView, RefusesToBeMadeWithoutItsFaces)
{
    const size_t before = Root()->CountSubviews();
    {
        CFakeIconSource none;
        const qel_StInstalled<qel_MIconSource> installed(&none);
        try {
            new qel_CPushButtonView(Root(), qel_CRect(0, 0, 40, 20), 0, "No");
            ADD_FAILURE() << "made without faces";
        } catch (const qel_XPlatformError& error) {
            EXPECT_EQ(error.GetCode(), kResourceNotFound);
            EXPECT_STREQ(error.what(), "");
        }
    }
    EXPECT_EQ(Root()->CountSubviews(), before);
    Redraw();
    EXPECT_TRUE(IsLight(At(30, 24))) << "the buttons made before keep their faces";
}
