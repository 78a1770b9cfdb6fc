// A started application for the tests of the document window: the real program,
// headless, with one untitled page and its preferences in a folder of the test.
#pragma once

#include "CChildFrame.h"
#include "CPageCommandDriver.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCalls.h"
#include "qel_qt_DrawingTestSupport.h"
#include "ViewTestSupport.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"

#include <QApplication>
#include <QImage>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

struct CAppAlertRecorder : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Alerts are recorded, not shown; whatever is open at the end closes without questions.
class CQuarloAppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-window-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "config");
        setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        BeforeStart();
        mApp = std::make_unique<CVelmoraApp>(DataFolder());
        ASSERT_TRUE(mApp->InitInstance({}));
        mAppPresenter = qel_MAlertPresenter::Install(&mAlerts);
    }
    void TearDown() override
    {
        // What the test left queued runs while the program still stands, as its event loop
        // would run it (an inspector a command asked for, say), not in a later test.
        RunDeferredCallbacks();
        qel_MAlertPresenter::Install(mAppPresenter);
        for (CVelmoraDoc* document : mApp->GetDocuments())
            document->GetDocument().SetChanged(false);
        mApp.reset();
        // Closing the program's windows may queue calls that find nothing left to do.
        RunDeferredCallbacks();
        std::filesystem::remove_all(mFolder);
    }
    // Runs the program's events and deferred calls until the condition holds (true) or the
    // seconds have passed (false).
    static bool RunUntil(const std::function<bool()>& condition, int seconds = 15)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            QApplication::processEvents();
            RunDeferredCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Runs them for the milliseconds.
    static void RunFor(int milliseconds)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        RunUntil([&] { return std::chrono::steady_clock::now() > until; });
    }
    // The program's data folder: the resource folder, unless a test gives its own.
    virtual QString DataFolder() { return QStringLiteral(QUARLO_RESOURCE_DIR); }
    // What a test sets up in its folder before the program starts (nothing here).
    virtual void BeforeStart() {}
    // Brings the document's window to the front of the document area, as a click on it
    // does: its page gets the keyboard.
    void ActivateDocument(CVelmoraDoc& document) const
    {
        mApp->GetMainFrame().GetDocumentArea().setActiveSubWindow(document.GetFrame());
        document.GetFrame()->GetView().GetPage().setFocus();
        QApplication::processEvents();
    }
    CQuarloPageWindow& Page() const { return mApp->GetMainFrame().GetActiveChild()->GetView().GetPage(); }
    CVelmoraView& PageView() const { return mApp->GetMainFrame().GetActiveChild()->GetView(); }
    // Scrolls the active page as dragging its scroll bars does, once the page's size follows
    // its content.
    void ScrollPageTo(int x, int y) const
    {
        PageView().UpdateScrollSizes();
        PageView().horizontalScrollBar()->setValue(x);
        PageView().verticalScrollBar()->setValue(y);
        QApplication::processEvents();
        ASSERT_EQ(PageView().horizontalScrollBar()->value(), x);
        ASSERT_EQ(PageView().verticalScrollBar()->value(), y);
    }
    // The pixels of the active page's backing store, as the program left it once its
    // events ran, that differ from the same part of the page drawn again whole: 0 when every
    // redraw landed where it belongs. The whole redraw stays in the backing store.
    int PixelsApartFromAFullRedraw() const
    {
        QApplication::processEvents();
        RunDeferredCallbacks();
        QApplication::processEvents();
        const QImage drawn = Page().GetBackingStore().copy();
        Page().InvalidateCanvasRect(qel_CRect(-30000, -30000, 30000, 30000));
        Page().UpdateNow();
        const QImage& full = Page().GetBackingStore();
        if (drawn.size() != full.size())
            return drawn.width() * drawn.height();
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                differing += drawn.pixel(x, y) != full.pixel(x, y) ? 1 : 0;
        return differing;
    }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mApp->GetDocuments()[0]->GetDocument().GetContent());
    }
    static void Key(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QString text = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &press);
    }
    // A mouse event as the window system delivers it, at a point in the widget.
    static void Mouse(QWidget& widget, QEvent::Type type, QPointF local, Qt::MouseButton button)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // A click that does not move: the button is already up for any tracker or drag the
    // press starts (the release only arrives once the press is handled).
    static void Click(QWidget& widget, QPointF local)
    {
        CScriptedMouse still({});
        Mouse(widget, QEvent::MouseMove, local, Qt::NoButton);
        Mouse(widget, QEvent::MouseButtonPress, local, Qt::LeftButton);
        Mouse(widget, QEvent::MouseButtonRelease, local, Qt::LeftButton);
    }
    // A right-button press or release on the page (or the widget) at the point (window
    // canvas).
    void RightButton(QEvent::Type type, const QPoint& at) const { RightButton(Page(), type, at); }
    static void RightButton(QWidget& widget, QEvent::Type type, const QPoint& at)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::RightButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    // Right-clicks the page at the point (window canvas), notes the context menu's
    // items ("text", or "text (off)" when disabled, "text >" for a submenu, followed by its
    // items as "text > item") and triggers the item of the text ("submenu/item" for one in
    // a submenu; none: the menu closes).
    std::vector<std::string> ChooseInContextMenu(const QPoint& at, const QString& text)
    {
        return ChooseInContextMenu(Page(), at, text);
    }
    // The same in another window of the program (an inspector's).
    static std::vector<std::string> ChooseInContextMenu(QWidget& widget, const QPoint& at, const QString& text)
    {
        std::vector<std::string> offered;
        auto* chooser = new QTimer;
        chooser->setInterval(5);
        QObject::connect(chooser, &QTimer::timeout, [&offered, chooser, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            chooser->stop();
            chooser->deleteLater();
            const auto shown = [](const QAction& action, const std::string& prefix) {
                return prefix + action.text().toStdString() + (action.menu() != nullptr ? " >" : "") +
                       (action.isEnabled() ? "" : " (off)");
            };
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                offered.push_back(shown(*action, ""));
                if (action->text() == text)
                    chosen = action;
                if (action->menu() == nullptr)
                    continue;
                for (QAction* inner : action->menu()->actions()) {
                    offered.push_back(shown(*inner, action->text().toStdString() + " > "));
                    if (action->text() + QLatin1Char('/') + inner->text() == text)
                        chosen = inner;
                }
            }
            if (chosen != nullptr)
                chosen->trigger();
            else
                menu->close();
        });
        chooser->start();
        RightButton(widget, QEvent::MouseButtonPress, at);
        QContextMenuEvent context(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
        QApplication::sendEvent(&widget, &context);
        RightButton(widget, QEvent::MouseButtonRelease, at);
        QApplication::processEvents();
        return offered;
    }
    static int DarkPixels(const QImage& image, const QRect& rect)
    {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        return count;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<CVelmoraApp> mApp;
    CAppAlertRecorder mAlerts;
    qel_MAlertPresenter* mAppPresenter = nullptr;
};
