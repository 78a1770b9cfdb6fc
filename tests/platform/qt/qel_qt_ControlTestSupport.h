// Support for the tests of controls, edit views and drops in a real window: a window with a
// root frame view, a mouse that follows a script and photographs the backing store at each
// step, and a receiver that logs notifications.
#pragma once

#include "qel_qt_CWindow.h"
#include "qel_qt_DrawingTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_MNotifier.h"
#include "qel_UMouseSource.h"

#include "ViewTestSupport.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Points and rectangles as "x y" and "left top right bottom", for comparisons.
inline std::string Text(const qel_CPoint& p)
{
    const auto n = [](double v) {
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.')
            t.pop_back();
        return t;
    };
    return n(p.x) + " " + n(p.y);
}
inline std::string Text(const qel_CRect& r)
{
    return Text(r.TopLeft()) + " " + Text(r.BottomRight());
}

// A key record of the neutral key set: the key code and the character it types.
inline qel_SEventRecord TypedKeyRecord(uint8_t keyCode, char32_t character, uint16_t modifiers = 0)
{
    qel_SEventRecord record;
    record.message = (static_cast<uint32_t>(keyCode) << 8) | (character < 0x100 ? character : 0);
    record.character = character;
    record.modifiers = modifiers;
    return record;
}

// The scripted mouse of the view tests that also photographs the backing store at each
// StillDown, before the mouse moves on: shots[0] shows the window right after the press.
class CScriptedWindowMouse : public CScriptedMouse {
public:
    CScriptedWindowMouse(const qel_qt_CWindow& window, std::vector<qel_CPoint> points)
        : CScriptedMouse(std::move(points)), mWindow(window)
    {
    }

    bool StillDown() override
    {
        shots.push_back(mWindow.GetBackingStore().copy());
        return CScriptedMouse::StillDown();
    }

    std::vector<QImage> shots;

private:
    const qel_qt_CWindow& mWindow;
};

// Logs every notification of the codes it listens for as the text that `describe` makes
// of it (by default the four characters of the code).
class CNotificationLog : public qel_MReceiver {
public:
    void ReceiveNotification(qel_CNotification& notification) override
    {
        entries.push_back(describe ? describe(notification) : qel_FourCharText(notification.GetCode()));
    }

    std::function<std::string(qel_CNotification&)> describe;
    std::vector<std::string> entries;
};

// A shown window of 160 x 100 whose root frame view is placed at the canvas origin; the
// queued update has drawn it when the constructor returns.
class CControlWindowTest : public CDrawingTest {
protected:
    CControlWindowTest()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 160, 100)));
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    qel_CFrameView* Root() { return window.GetFrameView(); }
    // Draws the whole tree into the backing store now.
    void Redraw()
    {
        Root()->Invalidate();
        window.UpdateNow();
    }

    // A record for a point of the window's canvas.
    qel_SEventRecord Record(const qel_CPoint& local, uint32_t when = 0, uint16_t modifiers = 0)
    {
        const qel_CPoint global = window.LocalToGlobal(local);
        qel_SEventRecord record;
        record.whereH = static_cast<int16_t>(global.x);
        record.whereV = static_cast<int16_t>(global.y);
        record.when = when;
        record.modifiers = modifiers;
        return record;
    }

    // A mouse-down at the point, through the window's dispatcher.
    bool Press(const qel_CPoint& local, uint32_t when = 0, uint16_t modifiers = 0)
    {
        return window.DispatchEvent(kEventMouseDown, Record(local, when, modifiers));
    }

    // The colour of a backing-store pixel.
    static qel_CColor At(const QImage& image, int x, int y)
    {
        const QRgb rgb = image.pixel(x, y);
        return qel_CColor::From8Bit(qRed(rgb), qGreen(rgb), qBlue(rgb));
    }
    qel_CColor At(int x, int y) const { return At(window.GetBackingStore(), x, y); }

    qel_qt_CWindow window{160, 100};
};
