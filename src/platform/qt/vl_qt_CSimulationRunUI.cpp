/*
 * Keeps the program responsive but guarded while a long run holds the thread of the event loop.
 * SetBusy nests: the outermost start installs an application-wide event filter and takes the
 * holds, and its matching end undoes them. In between, progress steps, cancel checks and waits
 * turn the event loop by hand, and the filter drops user input meant for anything but the progress
 * window. Stop and the cancel key merely leave a mark, which the run learns of through Step and
 * IsCancelRequested.
 */
#include "vl_qt_CSimulationRunUI.h"

#include "qel_Exceptions.h"
#include "qel_USystemCursors.h"
#include "qel_UUserCancel.h"
#include "qel_qt_CCancelKeyWatcher.h"
#include "qel_qt_CCursorServices.h"
#include "qel_qt_CDeferredCallWaker.h"
#include "qel_qt_CWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

// The run's progress window: its title above a bar, and Stop. Escape and closing the
// window stop as Stop does; the window stays until the run deletes it.
class CProgressWindow : public QDialog {
public:
    CProgressWindow(const QString& title, int steps, QWidget* parent) : QDialog(parent)
    {
        setObjectName(QString::fromLatin1(vl_qt_CSimulationRunUI::kProgressWindowName));
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(title, this));
        mBar = new QProgressBar(this);
        // A range of 0 to 0 makes QProgressBar show its moving busy indicator, which is what a
        // step count of zero or less gives.
        mBar->setRange(0, std::max(steps, 0));
        mBar->setValue(0);
        mBar->setMinimumWidth(260);
        layout->addWidget(mBar);
        auto* stop = new QPushButton(QStringLiteral("Stop"), this);
        stop->setObjectName(QString::fromLatin1(vl_qt_CSimulationRunUI::kStopButtonName));
        // Keeps Enter from pressing Stop through the dialog's default-button rule.
        stop->setAutoDefault(false);
        layout->addWidget(stop, 0, Qt::AlignRight);
        QObject::connect(stop, &QPushButton::clicked, this, [this] { mStopped = true; });
    }

    QProgressBar& Bar() const { return *mBar; }
    bool IsStopped() const { return mStopped; }
    // QDialog calls this on Escape. The base version is left out because it would hide the window
    // while the run still goes on.
    void reject() override { mStopped = true; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        mStopped = true;
        event->ignore();
    }

private:
    QProgressBar* mBar = nullptr;
    bool mStopped = false;
};

// What the user does with the mouse, the keyboard, a pen, a finger or a drag.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    // Close counts as input so that no window outside the progress window goes away under the run;
    // a close() called by code meets the same refusal.
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

struct vl_qt_CSimulationRunUI::SImpl {
    explicit SImpl(qel_qt_CCursorServices& services) : cursors(services) {}

    qel_qt_CCursorServices& cursors;
    // SetBusy(true) calls not yet matched.
    int depth = 0;
    // The cursor that showed before the run; null for the arrow.
    const qel_MPlatformCursor* previousCursor = nullptr;
    // The progress window open now, if any.
    QPointer<CProgressWindow> progress;
    // Since the event loop last turned inside the run.
    QElapsedTimer sincePump;

    // Qt delivers mouse and key events first to the native QWindow and then to the widget, and the
    // application filter sees both. Both have to be recognised, or a click on Stop would be
    // dropped at the first stage.
    bool IsInProgressWindow(QObject* watched) const
    {
        if (progress == nullptr || watched == nullptr)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window() == progress.data();
        if (auto* window = qobject_cast<QWindow*>(watched))
            return window == progress->windowHandle();
        return false;
    }
    void TurnEventLoop()
    {
        // Restarted before the events are handled, so that a PumpWhenDue reached from one of them
        // does not at once turn the loop again.
        sincePump.restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
    }
};

class vl_qt_CSimulationRunUI::CProgress : public vl_MSimulationProgress {
public:
    CProgress(vl_qt_CSimulationRunUI& owner, CProgressWindow* window) : mOwner(owner), mWindow(window) {}
    // The pointer is null when the window went first, and deleting null does nothing.
    ~CProgress() override { delete mWindow.data(); }

    bool Step() override
    {
        // True means go on: a run whose window has gone continues without a display.
        if (mWindow == nullptr)
            return true;
        ++mValue;
        // Steps beyond the announced count leave the bar full: with 3 steps, the fourth call sets
        // min(4, 3) = 3.
        mWindow->Bar().setValue(std::min(mValue, mWindow->Bar().maximum()));
        mOwner.PumpWhenDue();
        // Handling events may have deleted the window, hence the second null test.
        return mWindow == nullptr || !mWindow->IsStopped();
    }

private:
    vl_qt_CSimulationRunUI& mOwner;
    QPointer<CProgressWindow> mWindow;
    int mValue = 0;
};

vl_qt_CSimulationRunUI::vl_qt_CSimulationRunUI(qel_qt_CCursorServices& cursors)
    : mImpl(std::make_unique<SImpl>(cursors))
{
}

vl_qt_CSimulationRunUI::~vl_qt_CSimulationRunUI()
{
    // Ends whatever is still open, so the filter and the holds do not outlast this object: a depth
    // of 2 takes two calls, and the second does the release.
    while (mImpl->depth > 0)
        SetBusy(false);
}

bool vl_qt_CSimulationRunUI::IsRunning() const
{
    return mImpl->depth > 0;
}

void vl_qt_CSimulationRunUI::SetBusy(bool busy)
{
    SImpl& impl = *mImpl;
    if (busy) {
        if (impl.depth++ > 0)
            return;
        impl.previousCursor = impl.cursors.GetCurrent();
        try {
            qel_USystemCursors::GetFrameworkCursor4().Set();
        } catch (const qel_XPlatformError&) {
            // Without its art the run shows no busy cursor; it runs all the same.
        }
        // Qt asks the filter installed last first, which puts this one ahead of those already on
        // the application.
        qApp->installEventFilter(this);
        qel_qt_CWindow::HoldUpdates();
        qel_qt_CDeferredCallWaker::Hold();
        impl.sincePump.start();
        return;
    }
    // An end without a start is ignored, and an inner end just counts down: from 2 to 1 returns
    // here, from 1 to 0 goes on.
    if (impl.depth == 0 || --impl.depth > 0)
        return;
    // What came during the run's last stretch is dropped like the rest.
    impl.depth = 1;
    // The depth has to be nonzero during this turn, since eventFilter lets everything through at
    // zero.
    impl.TurnEventLoop();
    impl.depth = 0;
    qApp->removeEventFilter(this);
    // Comes after the last turn, which may itself have noted a cancel that must not reach the next
    // run.
    qel_UUserCancel::ResetUserCancel();
    qel_qt_CDeferredCallWaker::Release();
    qel_qt_CWindow::ReleaseUpdates();
    if (impl.previousCursor != nullptr)
        impl.cursors.SetCursor(*impl.previousCursor);
    else
        impl.cursors.SetArrowCursor();
}

std::unique_ptr<vl_MSimulationProgress> vl_qt_CSimulationRunUI::OpenProgress(const qel_CString& title, int32_t steps)
{
    auto* window = new CProgressWindow(QString::fromStdString(title.c_str()), steps, QApplication::activeWindow());
    delete mImpl->progress.data();
    mImpl->progress = window;
    window->show();
    window->raise();
    // Turns the loop at once, whatever the interval, so the new window gets its first events
    // before the work resumes.
    if (IsRunning())
        Pump();
    return std::make_unique<CProgress>(*this, window);
}

void vl_qt_CSimulationRunUI::Wait(double milliseconds)
{
    // Outside a run this is a plain sleep that handles no events.
    if (!IsRunning()) {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
        return;
    }
    // Between a run's items: the views have caught up, and draw what the run made so far.
    qel_qt_CWindow::ReleaseUpdates();
    mImpl->sincePump.restart();
    QEventLoop loop;
    // Rounded up so the wait is not cut short: 2.3 ms becomes 3. A negative time becomes 0 and
    // ends on the loop's first pass. The timer alone ends the wait; a Stop pressed meanwhile is
    // seen by the next Step.
    QTimer::singleShot(static_cast<int>(std::ceil(std::max(milliseconds, 0.0))), Qt::PreciseTimer, &loop,
                       &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeSocketNotifiers);
    qel_qt_CWindow::HoldUpdates();
}

bool vl_qt_CSimulationRunUI::IsCancelRequested()
{
    // Pumping first lets a cancel key still in the queue reach eventFilter before the answer is
    // read.
    PumpWhenDue();
    return qel_UUserCancel::CheckUserCancel();
}

void vl_qt_CSimulationRunUI::Pump()
{
    if (IsRunning())
        mImpl->TurnEventLoop();
}

void vl_qt_CSimulationRunUI::PumpWhenDue()
{
    // Cheap enough for a tight loop: until the interval has passed since the last turn, the call
    // just reads the timer.
    if (IsRunning() && mImpl->sincePump.elapsed() >= kPumpIntervalMs)
        mImpl->TurnEventLoop();
}

bool vl_qt_CSimulationRunUI::eventFilter(QObject* watched, QEvent* event)
{
    if (mImpl->depth == 0 || !IsUserInput(event->type()) || mImpl->IsInProgressWindow(watched))
        return QObject::eventFilter(watched, event);
    // The filter comes before the cancel key watcher's, which sees nothing it drops.
    if (event->type() == QEvent::KeyPress && qel_qt_CCancelKeyWatcher::IsCancelKey(*static_cast<QKeyEvent*>(event)))
        qel_UUserCancel::NoteUserCancel();
    // QWidget::close looks at the event's accepted flag, so a close event that was dropped but
    // left accepted would still hide the window.
    if (event->type() == QEvent::Close)
        event->ignore();
    return true;
}
