/*
 * Plays scripted clicks on push, check box, radio and icon buttons in a window and compares the
 * pixels drawn, the notifications sent and the values left behind. The fixture puts one push
 * button in the window; tests add other views to the same root and point the shared log at the one
 * they watch. Each click replaces the scripted mouse, whose shots of the window during tracking
 * stay readable until the next click. Pixels are read only after a redraw or after pending events
 * have run, since a change of state by itself may only mark the view as needing to be drawn.
 */
#include "qel_CButtonView.h"

#include "qel_qt_ControlTestSupport.h"

#include "qel_IconTestSupport.h"

#include "qel_CIconButtonView.h"
#include "qel_CRadioClusterView.h"
#include "qel_CTextButtonView.h"
#include "qel_StandardColors.h"
#include "qel_UEventServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qel_CColor kLight = qel_CColor::From8Bit(192, 192, 192);
constexpr qel_CColor kShadow = qel_CColor::From8Bit(128, 128, 128);
constexpr qel_CColor kFace = qel_CColor::From8Bit(160, 160, 164);

// "VwCh <view id> <modifiers> <value>" for button notifications, "VwCh" for plain ones.
std::string DescribeClick(qel_CNotification& notification, const qel_CButtonView* button)
{
    std::string text = qel_FourCharText(notification.GetCode());
    // Only a button's own notification carries a view ID and modifiers. The radio cluster's tests
    // install describers of their own, because what matters there is the selected index.
    if (auto* click = dynamic_cast<qel_CButtonNotification*>(&notification)) {
        text += " " + qel_FourCharText(click->GetViewID()) + " " + std::to_string(click->GetModifiers());
    }
    // The value is read while the notification is being delivered, so the text records what a
    // receiver would see at that moment, which can differ from the value after the click.
    if (button != nullptr) {
        text += button->GetValue() ? " on" : " off";
    }
    return text;
}

class QelButtonView : public CControlWindowTest {
protected:
    QelButtonView()
    {
        button = new qel_CButtonView(Root(), qel_CRect(20, 20, 60, 40), qel_FourChar("push"), false);
        Listen(button);
        Redraw();
    }

    // The log has one describer, so a later call replaces the earlier one and entries from then on
    // report the value of the new view. The pointer is captured as it is: the view must live as
    // long as it can still notify.
    void Listen(qel_CButtonView* view)
    {
        log.ListenTo(view, kNotifyViewChanged);
        log.describe = [view](qel_CNotification& n) { return DescribeClick(n, view); };
    }

    // Presses at the start and follows the path; the mouse goes up at the path's end.
    bool Click(const qel_CPoint& start, std::vector<qel_CPoint> path, uint32_t when = 0, uint16_t modifiers = 0)
    {
        // Destroys the old script before the next is built. The assignment alone would construct
        // the new one first, and two would exist at once.
        mouse.reset();
        mouse = std::make_unique<CScriptedWindowMouse>(window, std::move(path));
        const bool handled = Press(start, when, modifiers);
        // Sent even when the press was refused, so that no click leaves the button down for the
        // next one. The events processed afterwards let the final look reach the window before a
        // test reads pixels.
        window.DispatchEvent(kEventMouseUp, Record(start, when + 1, modifiers));
        QApplication::processEvents();
        return handled;
    }

    qel_CButtonView* button = nullptr;
    CNotificationLog log;
    // Kept after the click so that tests can look at its shots. An empty list means that no
    // tracking took place.
    std::unique_ptr<CScriptedWindowMouse> mouse;
};

} // namespace

// The pressed look follows the mouse in and out of the button; the click is completed by
// releasing inside, and the receivers hear it while a push button is still on.
TEST_F(QelButtonView, TracksTheMouseAndDrawsThePressedLookOnTheBackingStore)
{
    EXPECT_EQ(At(21, 21), kLight) << "raised before the press";
    EXPECT_EQ(At(59, 30), BlackColor);
    EXPECT_EQ(At(40, 30), kFace);

    // The point (100, 80) lies outside the button, which spans 20 to 60 across and 20 to 40 down;
    // the other two lie inside. Three points give four shots, the first of them showing the button
    // as pressed before the path is followed, hence the extra leading entry in the expected looks.
    ASSERT_TRUE(Click(qel_CPoint(30, 30), {{30, 30}, {100, 80}, {31, 31}}, 0, kShiftKey));
    ASSERT_EQ(mouse->shots.size(), 4u);
    const std::vector<bool> pressed = {true, true, false, true};
    for (size_t i = 0; i < pressed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(mouse->shots[i], 21, 21), pressed[i] ? BlackColor : kLight);
        EXPECT_EQ(At(mouse->shots[i], 22, 22), pressed[i] ? kShadow : kFace);
    }
    // The entry says "on" although the value is off once the click is over: a push button is on
    // only while its receivers are being told.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh push " + std::to_string(kShiftKey) + " on"}));
    EXPECT_FALSE(button->GetValue());
    EXPECT_EQ(At(21, 21), kLight) << "raised again after the click";
}

// The result of a click tells whether it was completed, not whether the press reached the button:
// this press is tracked, yet it returns false because the last point is outside.
TEST_F(QelButtonView, ReleasingOutsideLeavesTheValueAndSendsNothing)
{
    EXPECT_FALSE(Click(qel_CPoint(30, 30), {{35, 30}, {100, 80}}));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(button->GetValue());
    EXPECT_EQ(At(mouse->shots.back(), 21, 21), kLight);
}

// Buttons that must not react: no tracking at all (the mouse is never asked), no
// notification, and the value unchanged.
TEST_F(QelButtonView, RefusesSecondClicksAndDisabledButtons)
{
    EXPECT_TRUE(Click(qel_CPoint(30, 30), {{30, 30}}, 100));
    // The first click goes up at 101, so this press comes 4 ticks later at the same place.
    EXPECT_FALSE(Click(qel_CPoint(30, 30), {{30, 30}}, 105)) << "the second click of a double click";
    EXPECT_TRUE(mouse->shots.empty());
    EXPECT_EQ(log.entries.size(), 1u);

    button->SetEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(At(59, 30), kShadow) << "a disabled button draws flat";
    EXPECT_FALSE(Click(qel_CPoint(30, 30), {{30, 30}}, 500));
    EXPECT_TRUE(mouse->shots.empty());

    // The two ways of disabling are separate. Enabling the button again first makes sure that the
    // next refusal comes from the handler alone, and the black edge at the end shows that the
    // handler's state leaves the bevel as it was.
    button->SetEnabled(true);
    button->Disable();
    EXPECT_FALSE(Click(qel_CPoint(30, 30), {{30, 30}}, 900)) << "a disabled handler gets no mouse-down";
    EXPECT_TRUE(mouse->shots.empty());
    EXPECT_EQ(log.entries.size(), 1u);
    QApplication::processEvents();
    EXPECT_EQ(At(59, 30), BlackColor) << "keeps its raised bevel";
}

// The update region serves as the witness: it is emptied first, so whatever it holds afterwards
// was added by the setters. The first three setters repeat the state the button already has and
// must add nothing.
TEST_F(QelButtonView, ChangesOfStateRedrawOnlyWhenTheyChangeSomething)
{
    window.UpdateNow();
    button->SetValue(false);
    button->SetFramed(false);
    button->SetEnabled(true);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty());
    button->SetFramed(true);
    EXPECT_FALSE(window.GetUpdateRegion().IsEmpty());
    window.UpdateNow();
    EXPECT_EQ(At(21, 21), BlackColor) << "the sunken outer frame";
    EXPECT_EQ(At(22, 22), kLight);

    auto* title = new qel_CCheckBoxView(Root(), qel_CRect(0, 60, 80, 80), qel_FourChar("chk "), "On");
    window.UpdateNow();
    title->SetTitle("On");
    EXPECT_FALSE(window.GetUpdateRegion().IsEmpty()) << "a title always redraws";
}

// A check box toggles: receivers read the new value and it stays.
TEST_F(QelButtonView, CheckBoxKeepsTheValueTheClickLeftAndDrawsItsCross)
{
    auto* box = new qel_CCheckBoxView(Root(), qel_CRect(80, 10, 150, 30), qel_FourChar("chk "), "Show");
    Listen(box);
    Redraw();
    EXPECT_EQ(At(81, 14), WhiteColor);
    EXPECT_EQ(At(80, 15), BlackColor) << "the box's frame";

    ASSERT_TRUE(Click(qel_CPoint(85, 20), {{85, 20}}, 0));
    EXPECT_TRUE(box->GetValue());
    // Two spaces follow "chk" because the ID has four characters, the last a space, and the
    // separator comes after it. The 0 is the modifiers.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh chk  0 on"}));
    EXPECT_EQ(At(81, 14), BlackColor) << "the cross";
    EXPECT_EQ(At(92, 14), BlackColor);

    // The second press comes 1000 ticks after the first, so that it counts as a click of its own
    // and not as the second half of a double click.
    ASSERT_TRUE(Click(qel_CPoint(85, 20), {{85, 20}}, 1000));
    EXPECT_FALSE(box->GetValue());
    EXPECT_EQ(log.entries.back(), "VwCh chk  0 off");
    EXPECT_EQ(At(81, 14), WhiteColor);

    EXPECT_GE(box->GetPreferredSize().y, 14.0);
    EXPECT_EQ(box->GetPreferredSize().x, box->GetTitleWidth());
}

// Counts the title's pixels by exact colour, so blended pixels at the edges of letters count for
// neither black nor grey. The redraw is asked for explicitly after the handler is disabled.
TEST_F(QelButtonView, TitleTurnsGreyWhenTheHandlerIsDisabled)
{
    auto* box = new qel_CCheckBoxView(Root(), qel_CRect(80, 10, 150, 30), qel_FourChar("chk "), "MMMM");
    Redraw();
    const auto inkOf = [this](qel_CColor colour) {
        int count = 0;
        // Starts at 99, 19 to the right of the view's left edge, to leave out the mark, whose
        // black frame would otherwise be counted as title ink.
        for (int x = 99; x < 150; ++x) {
            for (int y = 10; y < 30; ++y) {
                count += At(x, y) == colour ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(inkOf(BlackColor), 0);
    box->Disable();
    box->Invalidate();
    QApplication::processEvents();
    EXPECT_EQ(inkOf(BlackColor), 0);
    EXPECT_GT(inkOf(kShadow), 0);
}

TEST_F(QelButtonView, RadioClusterSelectsTheClickedButtonOnce)
{
    auto* cluster = new qel_CRadioClusterView(Root(), qel_CRect(80, 0, 160, 90), qel_FourChar("clus"));
    EXPECT_EQ(Text(cluster->GetPreferredSize()), "0 0");
    EXPECT_EQ(cluster->FindButtonAt(qel_CPoint(5, 5)), -1);
    for (const char* title : {"Mean", "Median", "Mode"}) {
        cluster->AddButton(title);
    }
    // Each button takes 20 down, so button 1 starts at 20 and button 2 at 40. The mark and title
    // rectangles include the cluster's left edge of 80, whereas the points given to FindButtonAt
    // are relative to the cluster: 25 falls in the second row, and 75 would be a fourth row, which
    // does not exist.
    cluster->SetButtonSpacing(20);
    log.ListenTo(cluster, kNotifyViewChanged);
    log.describe = [cluster](qel_CNotification& n) {
        return qel_FourCharText(n.GetCode()) + " " + std::to_string(cluster->GetSelectedIndex());
    };

    EXPECT_EQ(cluster->CountButtons(), 3);
    EXPECT_EQ(cluster->GetButton(2)->GetViewID(), 0x52420002u);
    EXPECT_EQ(Text(cluster->GetButtonMarkRect(1)), "80 20 94 34");
    EXPECT_EQ(Text(cluster->GetButtonTitleRect(2)), "99 40 160 60");
    EXPECT_EQ(cluster->FindButtonAt(qel_CPoint(5, 25)), 1);
    EXPECT_EQ(cluster->FindButtonAt(qel_CPoint(5, 75)), -1) << "below the last button";
    EXPECT_EQ(Text(cluster->GetPreferredSize()), "80 20");
    EXPECT_EQ(cluster->GetWidestTitleWidth(), cluster->GetButton(1)->GetTitleWidth()) << "Median";
    EXPECT_GT(cluster->GetButton(1)->GetTitleWidth(), cluster->GetButton(2)->GetTitleWidth());

    cluster->SetSelectedIndex(0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh 0"}));
    cluster->SetSelectedIndex(0);
    // The quiet form returns whether the selection changed and notifies nobody in either case;
    // selecting 2 further down returns true and still adds no entry.
    EXPECT_FALSE(cluster->SelectIndexQuietly(0));
    EXPECT_EQ(log.entries.size(), 1u);

    // In the window (85, 25) is (5, 25) in the cluster, which is button 1. Selecting it must also
    // turn button 0 off.
    ASSERT_TRUE(Click(qel_CPoint(85, 25), {{85, 25}}, 0));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh 0", "VwCh 1"}));
    EXPECT_FALSE(cluster->GetButton(0)->GetValue());
    EXPECT_TRUE(cluster->GetButton(1)->GetValue());

    Click(qel_CPoint(85, 25), {{85, 25}}, 1000);
    EXPECT_EQ(log.entries.size(), 2u) << "clicking the selected button";
    EXPECT_TRUE(cluster->GetButton(1)->GetValue());
    EXPECT_EQ(cluster->GetSelectedIndex(), 1);

    EXPECT_TRUE(cluster->SelectIndexQuietly(2));
    EXPECT_FALSE(cluster->GetButton(1)->GetValue());
    EXPECT_EQ(log.entries.size(), 2u);
}

// A listener that refuses the change puts the selection back while the click is under
// way: afterwards only the restored button is on.
TEST_F(QelButtonView, RadioClusterShowsASelectionPutBackDuringTheClick)
{
    auto* cluster = new qel_CRadioClusterView(Root(), qel_CRect(80, 0, 160, 90), qel_FourChar("clus"));
    for (const char* title : {"Keypress", "Time"})
        cluster->AddButton(title);
    cluster->SetButtonSpacing(20);
    cluster->SelectIndexQuietly(0);
    log.ListenTo(cluster, kNotifyViewChanged);
    // The describer doubles as the refusing listener, since it runs inside the notification. It
    // restores the selection quietly; a notifying call would log a further change from within this
    // one. The cluster must then leave button 1 off, although that is the button being clicked.
    log.describe = [cluster](qel_CNotification& n) {
        cluster->SelectIndexQuietly(0);
        return qel_FourCharText(n.GetCode());
    };
    ASSERT_TRUE(Click(qel_CPoint(85, 25), {{85, 25}}, 0));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"VwCh"}));
    EXPECT_EQ(cluster->GetSelectedIndex(), 0);
    EXPECT_TRUE(cluster->GetButton(0)->GetValue());
    EXPECT_FALSE(cluster->GetButton(1)->GetValue());
}

// Icons: the off icon is red, the on icon blue, the disabled one green (each opaque in its
// left half).
TEST_F(QelButtonView, IconButtonShowsTheIconOfItsState)
{
    // Must be in place before the icon views are drawn, as the ids 300 to 303 get their colours
    // from it.
    CInstalledIconSource icons;
    icons.source.known = {{300, 0xFF0000}, {301, 0x0000FF}, {302, 0x00FF00}, {303, 0xFF0000}};
    auto* icon = new qel_CIconButtonView(Root(), qel_CRect(80, 10, 112, 42), qel_FourChar("icon"), 300, 301,
                                         kIconSizeStandard, true, -1);
    EXPECT_EQ(Text(icon->GetPreferredSize()), "32 32");
    EXPECT_EQ(Text(icon->GetIconRect()), "0 0 32 32");
    Redraw();
    // The icon covers 80 to 112, so 82 is in its opaque left half and 110 in the transparent right
    // half, where the white background shows.
    EXPECT_EQ(At(82, 20), RedColor);
    EXPECT_EQ(At(110, 20), WhiteColor);

    Listen(icon);
    ASSERT_TRUE(Click(qel_CPoint(85, 20), {{85, 20}}, 0));
    EXPECT_TRUE(icon->GetValue());
    EXPECT_EQ(At(82, 20), BlueColor);

    icon->SetBinding(0);
    // The spare width is split evenly: (40 - 32) / 2 = 4. The icon's left half now begins at 84 in
    // the window, which is why the later checks read x = 86 instead of 82.
    icon->SetSize(qel_CPoint(40, 32));
    EXPECT_EQ(Text(icon->GetIconRect()), "4 0 36 32") << "centred across a wider button";

    auto* small = new qel_CIconButtonView(Root(), qel_CRect(120, 10, 136, 26), qel_FourChar("smal"), 300, 303,
                                          kIconSizeSmall, false, 302);
    EXPECT_EQ(Text(small->GetPreferredSize()), "16 16");
    small->SetEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(At(121, 12), GreenColor);

    window.UpdateNow();
    icon->SetIcons(300, 301);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty()) << "the same ids change nothing";
    // The click left the button on, so the second id, 303, shows first; the first id, 302, appears
    // only once the value is turned off.
    icon->SetIcons(302, 303);
    QApplication::processEvents();
    EXPECT_EQ(At(86, 20), RedColor) << "the new on icon";
    icon->SetValue(false);
    QApplication::processEvents();
    EXPECT_EQ(At(86, 20), GreenColor) << "the new off icon";
}

// A radio press shows the face colour in the mark while the mouse is inside and the plain
// mark outside; releasing outside leaves the value off and says nothing; releasing inside
// turns it on, and releasing inside it again keeps it on and is heard again.
TEST_F(QelButtonView, RadioButtonHighlightsWhileInsideAndIsNeverTurnedOffByAClick)
{
    auto* radio = new qel_CRadioButtonView(Root(), qel_CRect(80, 10, 150, 30), qel_FourChar("rad "), "Mean");
    Listen(radio);
    Redraw();
    // The plain colour is sampled, not assumed. It has to differ from the face colour, or the
    // highlight checks below could not tell the two looks apart.
    const qel_CColor plainMark = At(83, 17);
    ASSERT_NE(plainMark, kFace);

    EXPECT_FALSE(Click(qel_CPoint(83, 17), {{84, 17}, {200, 80}, {84, 18}, {200, 80}}));
    ASSERT_EQ(mouse->shots.size(), 5u);
    const std::vector<bool> highlighted = {true, true, false, true, false};
    for (size_t i = 0; i < highlighted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(mouse->shots[i], 83, 17), highlighted[i] ? kFace : plainMark);
    }
    EXPECT_FALSE(radio->GetValue());
    EXPECT_FALSE(radio->IsHighlighted());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(At(83, 17), plainMark);

    // The second pass clicks a button that is already on. By itself the radio button notifies
    // again, whereas a cluster stays silent when its selected button is clicked.
    for (const uint32_t when : {1000u, 2000u}) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(Click(qel_CPoint(83, 17), {{84, 17}}, when));
        EXPECT_TRUE(radio->GetValue());
        EXPECT_FALSE(radio->IsHighlighted());
        EXPECT_EQ(log.entries.back(), "VwCh rad  0 on");
        EXPECT_EQ(At(87, 17), BlackColor) << "the dot";
        EXPECT_EQ(At(83, 17), plainMark);
    }
    EXPECT_EQ(log.entries.size(), 2u);
}
