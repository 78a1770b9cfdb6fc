#include "qel_qt_CWindow.h"

#include "qel_qt_CAlertPresenter.h"
#include "qel_qt_CEventServices.h"
#include "qel_qt_CMouseSource.h"
#include "qel_qt_DrawingTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_UServices.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr qel_CColor kRed = qel_CColor::From8Bit(255, 0, 0);

// Fills its bounds with one colour and logs the events it handles.
class CEventView : public qel_CSuperView {
public:
    CEventView(qel_CSuperView* superView, const qel_CRect& frame, std::vector<std::string>& log)
        : qel_CSuperView(superView, frame, qel_FourChar("evvw")), mLog(log)
    {
    }

    void Draw(qel_CCanvas& canvas) override
    {
        qel_CViewContext context(canvas, *this);
        qel_CPenColors pen;
        InitPenColors(pen, kRed, WhiteColor, kTransferCopy);
        context.DrawRect(GetLocalBounds(), 2, pen);
    }
    bool CanBeTarget() const override { return true; }
    bool HandleMouseDown(const qel_CMouseEvent& event) override
    {
        mLog.push_back("down " + std::to_string(event.GetClickCount()));
        if (onDown) {
            onDown();
        }
        return true;
    }
    bool HandleMouseUp(const qel_CMouseEvent& event) override
    {
        mLog.push_back("up " + std::to_string(event.GetClickCount()));
        return true;
    }
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override
    {
        mLog.push_back("key " + std::to_string(event.GetKeyCode()) + (event.IsCommandPeriod() ? " cmd-." : ""));
        if (event.GetKeyCode() == kKeyEscape) {
            throw std::runtime_error("escape");
        }
        return event.GetKeyCode() != 0 || event.IsCommandKeyDown();
    }
    bool HandleCharKey(const qel_CCharKeyEvent& event) override
    {
        mLog.push_back(std::string("char ") + static_cast<char>(event.GetCharCode()));
        return true;
    }
    bool HandleContextClick(const qel_CMouseEvent& event) override
    {
        mLog.push_back("context " + std::to_string(event.GetClickCount()));
        return true;
    }
    bool AdjustCursor(const qel_CPoint&) override
    {
        if (logsCursor) {
            mLog.push_back("cursor");
        }
        return true;
    }

    std::function<void()> onDown;
    bool logsCursor = false;

private:
    std::vector<std::string>& mLog;
};

class QelQtWindow : public CDrawingTest {
protected:
    QelQtWindow()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 120, 80)));
        view = new CEventView(window.GetFrameView(), qel_CRect(10, 20, 40, 50), log);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }

    void Send(QEvent::Type type, QPointF local, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, local, window.mapToGlobal(local), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), modifiers);
        QApplication::sendEvent(&window, &event);
    }

    void Key(int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&window, &event);
    }

    qel_qt_CWindow window{120, 80};
    std::vector<std::string> log;
    CEventView* view = nullptr;
};

} // namespace

// The tree is drawn into the backing store by the queued update, and the widget shows

// Shift, Alt, Ctrl and Meta going down reach the target as the framework's shift, option,
// command and control key codes, and each asks the view under the still mouse for its
// cursor again (a click there would now do something else); other keys do not.
TEST_F(QelQtWindow, SendsModifierKeysAndUpdatesTheCursor)
{
    QCursor::setPos(window.mapToGlobal(QPoint(15, 25)));
    QApplication::processEvents();
    // A click makes the view the target of keys.
    Send(QEvent::MouseButtonPress, {15, 25});
    Send(QEvent::MouseButtonRelease, {15, 25});
    ASSERT_EQ(window.GetFrameView()->GetTarget(), view);
    view->logsCursor = true;
    struct SRow {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> expected;
    };
    const SRow rows[] = {
        {"shift", Qt::Key_Shift, Qt::ShiftModifier, {"key 56", "cursor"}},
        {"alt", Qt::Key_Alt, Qt::AltModifier, {"key 58", "cursor"}},
        {"ctrl", Qt::Key_Control, Qt::ControlModifier, {"key 55", "cursor"}},
        {"meta", Qt::Key_Meta, Qt::MetaModifier, {"key 59", "cursor"}},
        {"return", Qt::Key_Return, Qt::NoModifier, {"key 36"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        Key(row.key, QString(), row.modifiers);
        EXPECT_EQ(log, row.expected);
    }
}

// exactly those pixels.
TEST_F(QelQtWindow, DrawsTheTreeIntoTheBackingStoreAndShowsIt)
{
    QApplication::processEvents();
    const QImage& store = window.GetBackingStore();
    EXPECT_EQ(store.pixel(10, 20), 0xFFFF0000u);
    EXPECT_EQ(store.pixel(39, 49), 0xFFFF0000u);
    EXPECT_EQ(store.pixel(40, 49), 0xFFFFFFFFu);
    EXPECT_EQ(store.pixel(9, 20), 0xFFFFFFFFu);
    EXPECT_TRUE(window.GetUpdateRegion().IsEmpty());

    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), store.size());
    EXPECT_EQ(shown, store);

    // Moving the view: one queued update redraws the old and the new place.
    view->SetLocation(qel_CPoint(60, 20));
    EXPECT_FALSE(window.GetUpdateRegion().IsEmpty());
    QApplication::processEvents();
    EXPECT_EQ(store.pixel(10, 20), 0xFFFFFFFFu);
    EXPECT_EQ(store.pixel(60, 20), 0xFFFF0000u);
}

TEST_F(QelQtWindow, FollowsTheWidgetsSize)
{
    view->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    window.resize(150, 90);
    QApplication::processEvents();
    EXPECT_EQ(window.GetFrameView()->GetSize().x, 150);
    EXPECT_EQ(window.GetFrameView()->GetSize().y, 90);
    EXPECT_EQ(view->GetFrameInSuper().right, 70);
    EXPECT_EQ(window.GetBackingStore().width(), 150);
    EXPECT_EQ(window.GetBackingStore().pixel(69, 30), 0xFFFF0000u);
}

// A page far larger than the window that shows it, as a scroll area shows a page: the
// backing store holds only the part its parent lets be seen, follows that part as the page
// moves (scrolls) and the parent grows, and draws the view where the canvas has it.
TEST(QelQtWindowInAParent, TheBackingStoreIsTheVisiblePartOnly)
{
    EnsureDrawingPlatform();
    QWidget viewport;
    viewport.resize(300, 200);
    auto* page = new qel_qt_CWindow(20000, 20000, &viewport);
    std::vector<std::string> log;
    page->AdoptFrameView(std::make_unique<qel_CFrameView>(page, qel_CRect(0, 0, 20000, 20000)));
    new CEventView(page->GetFrameView(), qel_CRect(1100, 600, 1130, 630), log);
    viewport.show();
    QApplication::processEvents();
    EXPECT_EQ(page->GetBackingStore().size(), QSize(300, 200));
    EXPECT_EQ(page->GetVisiblePart(), QRect(0, 0, 300, 200));

    // Scrolled so that canvas (1000, 500) is at the viewport's top-left.
    page->move(-1000, -500);
    QApplication::processEvents();
    EXPECT_EQ(page->GetVisiblePart(), QRect(1000, 500, 300, 200));
    const QImage& store = page->GetBackingStore();
    EXPECT_EQ(store.size(), QSize(300, 200));
    EXPECT_EQ(store.pixel(100, 100), 0xFFFF0000u) << "the view's top-left";
    EXPECT_EQ(store.pixel(99, 100), 0xFFFFFFFFu);
    const QImage shown = viewport.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(100, 100), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(129, 129), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(130, 130), 0xFFFFFFFFu);

    // A larger viewport shows more of the page, and the store follows.
    viewport.resize(500, 400);
    QApplication::processEvents();
    EXPECT_EQ(page->GetBackingStore().size(), QSize(500, 400));
    EXPECT_EQ(page->GetBackingStore().pixel(100, 100), 0xFFFF0000u);
}

TEST_F(QelQtWindow, TurnsQtInputIntoFrameworkEvents)
{
    Send(QEvent::MouseButtonPress, {15, 25});
    Send(QEvent::MouseButtonRelease, {15, 25});
    Send(QEvent::MouseButtonDblClick, {15, 25});
    Send(QEvent::MouseButtonRelease, {15, 25});
    // A Meta-click is a context click, as is Qt's context-menu request.
    Send(QEvent::MouseButtonPress, {15, 25}, Qt::LeftButton, Qt::MetaModifier);
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(15, 25), window.mapToGlobal(QPoint(15, 25)));
    QApplication::sendEvent(&window, &context);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1", "down 2", "up 2", "context 1", "context 1"}));
    EXPECT_EQ(window.GetFrameView()->GetTarget(), view);

    log.clear();
    Key(Qt::Key_Return, "\r");
    Key(Qt::Key_A, "a");
    Key(Qt::Key_Period, QString(), Qt::ControlModifier);
    Key(Qt::Key_PageDown, QString());
    EXPECT_EQ(log, (std::vector<std::string>{"key 36", "key 0", "char a", "key 0 cmd-.", "key 121"}));

    struct SRow {
        Qt::KeyboardModifiers qt;
        uint16_t expected;
    };
    const SRow rows[] = {
        {Qt::NoModifier, 0},
        {Qt::ControlModifier, kCommandKey},
        {Qt::AltModifier, kOptionKey},
        {Qt::MetaModifier, kControlKey},
        {Qt::ShiftModifier | Qt::ControlModifier, kShiftKey | kCommandKey},
    };
    for (const SRow& row : rows) {
        EXPECT_EQ(qel_qt_CWindow::ToFrameworkModifiers(row.qt), row.expected);
    }
}

TEST_F(QelQtWindow, ReportsAnExceptionInAHandlerAndGoesOn)
{
    struct CRecorder : qel_MAlertPresenter {
        void ShowAlert(qel_EAlertKind, const qel_CString& text) override { alerts.push_back(text); }
        std::vector<std::string> alerts;
    } recorder;
    {
        const qel_StInstalled<qel_MAlertPresenter> installed(&recorder);
        view->BecomeTarget(false);
        Key(Qt::Key_Escape, QString(QChar(27)));
        Key(Qt::Key_Return, "\r");
    }
    ASSERT_EQ(recorder.alerts.size(), 1u);
    EXPECT_NE(recorder.alerts[0].find("Error Code: 0"), std::string::npos);
    EXPECT_EQ(log, (std::vector<std::string>{"key 53", "key 36"}));

    // Alert texts are shown as plain text, whatever they hold.
    const auto box = qel_qt_CAlertPresenter::MakeMessageBox(qel_EAlertKind::kStop, "<b>x</b> & y");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("<b>x</b> & y"));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
}

// A tracking loop inside a mouse-down handler runs a nested event loop fed by Qt's mouse
// events; the release that ends it arrives as a mouse-up afterwards.
TEST_F(QelQtWindow, FeedsTrackingLoopsFromQtsEvents)
{
    qel_qt_CMouseSource source;
    std::vector<qel_CPoint> samples;
    int turns = 0;
    view->onDown = [&] {
        qel_MMouseSource& mouse = qel_MMouseSource::Get();
        while (mouse.StillDown()) {
            ++turns;
            samples.push_back(mouse.GetMouseInWindow(window));
        }
    };
    const QPointF end(31, 36);
    QApplication::postEvent(&window, new QMouseEvent(QEvent::MouseMove, end, window.mapToGlobal(end), Qt::NoButton,
                                                     Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(&window, new QMouseEvent(QEvent::MouseButtonRelease, end, window.mapToGlobal(end),
                                                     Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    Send(QEvent::MouseButtonPress, {15, 25});
    ASSERT_GE(turns, 1);
    EXPECT_EQ(samples.front().x, 31);
    EXPECT_EQ(samples.front().y, 36);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1"}));
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"down 1", "up 1"}));
    // Released: the loop ends at once.
    EXPECT_FALSE(source.StillDown());
}

TEST_F(QelQtWindow, AnswersEventServicesFromQt)
{
    qel_qt_CEventServices services;
    EXPECT_GT(services.GetDoubleClickTicks(), 0u);
    services.SetCursor(132);
    EXPECT_EQ(services.GetCursor(), 132);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SizeFDiagCursor);
    services.SetCursor(kArrowCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
