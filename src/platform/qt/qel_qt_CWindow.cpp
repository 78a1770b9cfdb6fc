/*
 * Bridges a Qt widget and a framework window: Qt's events come in as event records, and pixels go
 * out through a backing store that covers the visible part of the widget. Input handlers fill a
 * record and pass it to DispatchEvent. An invalidation queues one RunQueuedUpdate, the views draw
 * into the port, and its Flush asks Qt for a repaint, which paintEvent serves by copying. Moves,
 * resizes and parent changes end in FitBackingStore, which keeps the pixels still in view and
 * invalidates the rest. Update holds are counted for all windows together; drag data and the
 * wheel's remainder belong to one window.
 */
#include "qel_qt_CWindow.h"

#include "qel_CFrameView.h"
#include "qel_CSystemEvent.h"
#include "qel_UAlerts.h"
#include "qel_UClock.h"
#include "qel_UEventServices.h"
#include "qel_UModifierKeys.h"
#include "qel_UMouseTracking.h"
#include "qel_qt_CMimeDataClient.h"
#include "qel_qt_CMouseSource.h"
#include "qel_qt_CToolTipService.h"
#include "qel_qt_UMimeData.h"

#include "qel_CDropHandler.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QMoveEvent>
#include <QPointer>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QApplication>

#include <cmath>
#include <exception>
#include <vector>

namespace {

// Main thread only: the holds of the queued updates, and the windows whose update waits.
int sUpdateHolds = 0;
// A QPointer turns null when its window is deleted, so a window may go away while its update waits
// here.
std::vector<QPointer<qel_qt_CWindow>> sHeldUpdates;

int16_t ClampCoordinate(double value)
{
    // The negated comparison also catches NaN, which would otherwise reach the cast to an integer,
    // undefined for it.
    if (!(value > -32768.0)) {
        return -32768;
    }
    // Floor, not truncation, so that fractions below zero fall on their own pixel: -0.5 gives -1,
    // 10.7 gives 10.
    return value > 32767.0 ? int16_t(32767) : static_cast<int16_t>(std::floor(value));
}

} // namespace

qel_qt_CWindow::CBackingStore::CBackingStore(QWidget& widget, int width, int height)
    : qel_qt_CImagePort(width, height), mWidget(widget)
{
}

void qel_qt_CWindow::CBackingStore::Flush()
{
    // The dirty rectangle is half-open and counted from the surface's own corner. With the home at
    // (0, 300), dirty columns 10 to 30 and rows 5 to 15 repaint 20 by 10 pixels at (10, 305) of
    // the widget.
    const qel_SPixelRect dirty = TakeDirtyRect();
    if (dirty.left < dirty.right && dirty.top < dirty.bottom) {
        // Surface pixels lie at their place on the canvas, which is the widget's.
        mWidget.update(QRect(mHome.h + dirty.left, mHome.v + dirty.top, dirty.right - dirty.left,
                             dirty.bottom - dirty.top));
    }
}

void qel_qt_CWindow::CBackingStore::Fit(const QRect& part)
{
    // The pixels move from where they lie, even while a drawing scope has the origin
    // elsewhere; the scope puts back an origin it moved itself.
    SetOrigin(mHome.h, mHome.v);
    // The casts keep their values because GetVisiblePart cuts the part to the 16-bit plane.
    Reframe(static_cast<int16_t>(part.left()), static_cast<int16_t>(part.top()), part.width(), part.height());
    // Flush, GetHeld and the next Fit all place the pixels by this origin, so it must change
    // together with the surface.
    mHome = GetOrigin();
}

qel_qt_CWindow::qel_qt_CWindow(int width, int height, QWidget* parent)
    : QWidget(parent), mPort(*this, 1, 1)
{
    // A parent given here is set inside QWidget's constructor, before this class's event() can see
    // a parent change, so the filter is installed by hand.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    // Qt holds back the resize event of a widget that is not shown yet, which is why the port,
    // still 1 by 1, is fitted directly below.
    resize(width, height);
    // The pixels of the part that can be seen, not of the whole widget.
    FitBackingStore();
    // Without this Qt sends moves only while a button is down, and the framework's mouse tracking
    // would miss the others.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Promises Qt that paintEvent covers all it is asked for, so nothing is erased first. The
    // white fill in paintEvent keeps the promise outside the held pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
}

qel_qt_CWindow::~qel_qt_CWindow()
{
    // The views go while the port and this class's overrides still exist; members and base classes
    // are destroyed after this body.
    DeleteFrameView();
}

qel_CPoint qel_qt_CWindow::GlobalToLocal(const qel_CPoint& global) const
{
    const QPointF local = mapFromGlobal(QPointF(global.x, global.y));
    return qel_CPoint(local.x(), local.y());
}

qel_CPoint qel_qt_CWindow::LocalToGlobal(const qel_CPoint& local) const
{
    const QPointF global = mapToGlobal(QPointF(local.x, local.y));
    return qel_CPoint(global.x(), global.y());
}

bool qel_qt_CWindow::IsFront() const
{
    if (!isActiveWindow())
        return false;
    // Every window shown inside the main window's document area shares its activation:
    // of those, only the one in the area's active sub-window is in front.
    for (const QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        // The nearest sub-window on the way up decides. One that belongs to no area counts as
        // front on the activation tested above.
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(widget)) {
            const QMdiArea* area = sub->mdiArea();
            return area == nullptr || area->activeSubWindow() == sub;
        }
    }
    return true;
}

void qel_qt_CWindow::Select()
{
    show();
    raise();
    activateWindow();
}

void qel_qt_CWindow::SetTitle(const qel_CString& title)
{
    setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
}

qel_SEventRecord qel_qt_CWindow::MakeRecord(const QPointF& global, Qt::KeyboardModifiers modifiers)
{
    qel_SEventRecord record;
    record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
    record.whereH = ClampCoordinate(global.x());
    record.whereV = ClampCoordinate(global.y());
    record.modifiers = ToFrameworkModifiers(modifiers);
    return record;
}

uint16_t qel_qt_CWindow::ToFrameworkModifiers(Qt::KeyboardModifiers modifiers)
{
    uint16_t bits = 0;
    if (modifiers & Qt::ControlModifier) {
        bits |= kCommandKey;
    }
    if (modifiers & Qt::ShiftModifier) {
        bits |= kShiftKey;
    }
    if (modifiers & Qt::AltModifier) {
        bits |= kOptionKey;
    }
    if (modifiers & Qt::MetaModifier) {
        bits |= kControlKey;
    }
    return bits;
}

uint8_t qel_qt_CWindow::ToFrameworkKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return kKeyShift;
    case Qt::Key_Alt:
        return kKeyOption;
    case Qt::Key_Control:
        return kKeyCommand;
    case Qt::Key_Meta:
        return kKeyControl;
    case Qt::Key_Return:
        return kKeyReturn;
    case Qt::Key_Enter:
        return kKeyEnter;
    // Qt reports Shift-Tab as a key of its own. Both become the tab key, and the shift shows in
    // the record's modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return kKeyTab;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Delete:
        return kKeyForwardDelete;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_PageUp:
        return kKeyPageUp;
    case Qt::Key_PageDown:
        return kKeyPageDown;
    case Qt::Key_Left:
        return kKeyLeftArrow;
    case Qt::Key_Right:
        return kKeyRightArrow;
    case Qt::Key_Up:
        return kKeyUpArrow;
    case Qt::Key_Down:
        return kKeyDownArrow;
    default:
        return 0;
    }
}

void qel_qt_CWindow::ScheduleUpdate()
{
    // Many invalidations before the event loop turns thus share one update. The flag also stays
    // set while the update waits under a hold.
    if (mUpdateQueued) {
        return;
    }
    mUpdateQueued = true;
    // A queued call on this widget: it is dropped with the widget.
    QTimer::singleShot(0, this, [this] { RunQueuedUpdate(); });
}

void qel_qt_CWindow::HoldUpdates()
{
    ++sUpdateHolds;
}

void qel_qt_CWindow::ReleaseUpdates()
{
    // A release without a hold does nothing. After two holds the first release brings the count to
    // 1 and returns, and the second goes on to run the updates.
    if (sUpdateHolds == 0 || --sUpdateHolds > 0)
        return;
    // The list is emptied before anything runs. If a new hold begins before the queued calls
    // arrive, the windows enter themselves again.
    std::vector<QPointer<qel_qt_CWindow>> held;
    held.swap(sHeldUpdates);
    // RunQueuedUpdate is queued directly: mUpdateQueued is still set for these windows, so
    // ScheduleUpdate would return without doing anything.
    for (const QPointer<qel_qt_CWindow>& window : held) {
        if (window != nullptr)
            QTimer::singleShot(0, window.data(), [w = window.data()] { w->RunQueuedUpdate(); });
    }
}

void qel_qt_CWindow::RunQueuedUpdate()
{
    if (sUpdateHolds > 0) {
        // Still queued: a later schedule adds nothing, and the release runs it.
        sHeldUpdates.emplace_back(this);
        return;
    }
    // Cleared before the drawing, so that an invalidation made during it queues another update,
    // and an exception cannot leave the flag set and block later ones.
    mUpdateQueued = false;
    try {
        UpdateNow();
    } catch (...) {
        // Exceptions stop here because Qt's event loop does not support them passing through it.
        qel_UAlerts::ReportException(std::current_exception());
    }
}

bool qel_qt_CWindow::event(QEvent* event)
{
    // The parent's size bounds what can be seen (a scroll area's viewport).
    if (event->type() == QEvent::ParentAboutToChange && parentWidget() != nullptr) {
        // This is the last moment the old parent can be reached; at ParentChange parentWidget() is
        // already the new one.
        parentWidget()->removeEventFilter(this);
    } else if (event->type() == QEvent::ParentChange) {
        // A window that became top-level has no parent to watch, and its visible part is then the
        // whole widget.
        if (parentWidget() != nullptr) {
            parentWidget()->installEventFilter(this);
        }
        FitBackingStore();
    }
    if (event->type() == QEvent::ToolTip) {
        if (!qel_qt_CToolTipService::ShowTipFor(*this, *static_cast<QHelpEvent*>(event))) {
            // An ignored request goes on to the parent widget, which may have a tip of its own;
            // returning true alone would not pass it on.
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

bool qel_qt_CWindow::focusNextPrevChild(bool /*next*/)
{
    // QWidget::event asks this before it hands a Tab to keyPressEvent, and false lets the key go
    // on to there.
    return false;
}

void qel_qt_CWindow::enterEvent(QEnterEvent* event)
{
    // The same as a move to the place where the mouse came in.
    DispatchEvent(kEventMouseMoved, MakeRecord(event->globalPosition(), event->modifiers()));
    QWidget::enterEvent(event);
}

void qel_qt_CWindow::LeaveIfCurrent()
{
    if (qel_UMouseTracking::GetCurrentWindow() != this) {
        // The mouse is in another framework window already, which left this one.
        return;
    }
    try {
        qel_UMouseTracking::LeaveAllTracking();
    } catch (...) {
        qel_UAlerts::ReportException(std::current_exception());
    }
}

void qel_qt_CWindow::leaveEvent(QEvent* event)
{
    LeaveIfCurrent();
    QWidget::leaveEvent(event);
}

void qel_qt_CWindow::hideEvent(QHideEvent* event)
{
    // A window hidden under a still mouse leaves tracking in the same way as one the mouse moved
    // out of.
    LeaveIfCurrent();
    QWidget::hideEvent(event);
}

void qel_qt_CWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QImage& image = mPort.GetImage();
    const QRect held = mPort.GetHeld();
    for (const QRect& rect : event->region()) {
        // The held rectangle is in widget coordinates, the image starts at its own (0, 0). With
        // the held part at (0, 300), row 320 of the widget is read from row 20 of the image.
        const QRect shown = rect & held;
        if (!shown.isEmpty()) {
            painter.drawImage(shown, image, shown.translated(-held.left(), -held.top()));
        }
    }
    // Outside the visible part (a grab of the whole widget) the window has no pixels.
    for (const QRect& rect : event->region().subtracted(QRegion(held))) {
        painter.fillRect(rect, Qt::white);
    }
}

QRect qel_qt_CWindow::GetVisiblePart() const
{
    QRect part = rect();
    if (!isWindow() && parentWidget() != nullptr) {
        // The parent's origin seen from this widget. A page scrolled down by 300 lies at y -300 in
        // its viewport, so the origin maps to (0, 300), and a viewport 600 high shows rows 300 to
        // 899.
        part &= QRect(mapFromParent(QPoint(0, 0)), parentWidget()->size());
    }
    // Within the plane the framework draws on.
    return part & QRect(-32768, -32768, 65535, 65535);
}

bool qel_qt_CWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter just watches: the base class answers false, so the parent still gets its event.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        FitBackingStore();
    }
    return QWidget::eventFilter(watched, event);
}

void qel_qt_CWindow::FitBackingStore()
{
    const QRect part = GetVisiblePart();
    // Read before Fit changes it, for the difference between the old and the new part is what must
    // be drawn. Scrolling from rows 0 to 599 to rows 100 to 699 exposes rows 600 to 699.
    const QRect held = mPort.GetHeld();
    if (part == held) {
        return;
    }
    mPort.Fit(part);
    // What came into view was not drawn yet.
    const QRegion exposed = QRegion(part).subtracted(QRegion(held));
    // QRect's right and bottom are the last pixels inside, the canvas rectangle ends one past
    // them: 10 pixels from 0 have right() 9 and end at 10.
    for (const QRect& r : exposed) {
        InvalidateCanvasRect(qel_CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    }
}

void qel_qt_CWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    FitBackingStore();
}

void qel_qt_CWindow::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    // Fitted first, so that anything the views draw while they take their new size meets a port
    // that covers the new part.
    FitBackingStore();
    if (qel_CFrameView* frame = GetFrameView()) {
        const qel_CPoint place = frame->GetLocationInCanvas();
        try {
            // The root frame keeps its place and reaches to the window's bottom right corner: at
            // (0, 20) in a window of 800 by 600 it asks for 800 by 580.
            frame->RequestSize(qel_CPoint(size.width() - place.x, size.height() - place.y));
        } catch (...) {
            qel_UAlerts::ReportException(std::current_exception());
        }
    }
    InvalidateCanvasRect(qel_CRect(0, 0, size.width(), size.height()));
}

void qel_qt_CWindow::MousePress(QMouseEvent* event)
{
    const qel_SEventRecord record = MakeRecord(event->globalPosition(), event->modifiers());
    // Other buttons send nothing from here; the usual right-click menu request arrives through
    // contextMenuEvent.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A Meta-click (the control key) is a context click.
    if ((record.modifiers & kControlKey) != 0) {
        DispatchEvent(kEventContextClick, record);
        return;
    }
    // The mouse source hears of the press before the dispatch, so that a handler reading it
    // meanwhile finds the new state.
    qel_qt_CMouseSource::NoteButtonPressed(event->globalPosition());
    DispatchEvent(kEventMouseDown, record);
}

void qel_qt_CWindow::mousePressEvent(QMouseEvent* event)
{
    MousePress(event);
}

void qel_qt_CWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so passing it on as a press keeps the
    // framework's downs and ups in pairs.
    MousePress(event);
}

void qel_qt_CWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    qel_qt_CMouseSource::NoteButtonReleased(event->globalPosition());
    DispatchEvent(kEventMouseUp, MakeRecord(event->globalPosition(), event->modifiers()));
}

void qel_qt_CWindow::mouseMoveEvent(QMouseEvent* event)
{
    qel_qt_CMouseSource::NoteMouseMoved(event->globalPosition());
    DispatchEvent(kEventMouseMoved, MakeRecord(event->globalPosition(), event->modifiers()));
}

void qel_qt_CWindow::wheelEvent(QWheelEvent* event)
{
    qel_CFrameView* frame = GetFrameView();
    if (frame == nullptr) {
        event->ignore();
        return;
    }
    // 120 is one notch; up and left turns give positive deltas and scroll back.
    const double perNotch = QApplication::wheelScrollLines();
    const QPoint angle = event->angleDelta();
    // The signs turn here, so down and right count as positive lines. At 3 lines a notch, a turn
    // of -50 adds 1.25: one line is scrolled, and 0.25 is kept for the next turn if a view took
    // the line.
    mWheelRest -= QPointF(angle.x(), angle.y()) * perNotch / 120.0;
    // Truncation treats both directions alike: -0.75 gives no line yet, where floor would give a
    // whole one.
    const QPointF lines(std::trunc(mWheelRest.x()), std::trunc(mWheelRest.y()));
    mWheelRest -= lines;
    // A turn short of a line goes where the last whole line went.
    bool scrolled = mWheelTaken;
    if (!lines.isNull()) {
        qel_CPoint point(event->position().x(), event->position().y());
        const qel_CPoint place = frame->GetLocationInCanvas();
        // The point goes from the window's canvas to the root frame's own coordinates.
        point.x -= place.x;
        point.y -= place.y;
        try {
            scrolled = frame->ScrollWheelAt(point, qel_CPoint(lines.x(), lines.y()));
        } catch (...) {
            qel_UAlerts::ReportException(std::current_exception());
            // A scroll that failed counts as taken, so the parent does not scroll for the same
            // turn after the alert.
            scrolled = true;
        }
        mWheelTaken = scrolled;
    }
    if (scrolled) {
        event->accept();
    } else {
        // The rest belongs to whatever scrolls instead.
        mWheelRest = QPointF();
        event->ignore();
    }
}

void qel_qt_CWindow::contextMenuEvent(QContextMenuEvent* event)
{
    DispatchEvent(kEventContextClick, MakeRecord(QPointF(event->globalPos()), event->modifiers()));
}

void qel_qt_CWindow::DispatchKey(QKeyEvent* event, uint16_t kind)
{
    // Filled in here and not by MakeRecord, since a key event carries no mouse position.
    qel_SEventRecord record;
    record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
    record.modifiers = ToFrameworkModifiers(event->modifiers());
    const uint8_t keyCode = ToFrameworkKeyCode(event->key());
    char32_t character = 0;
    const QString text = event->text();
    if (!text.isEmpty()) {
        // The first code point alone is kept; toUcs4 joins a surrogate pair into one character.
        character = text.toUcs4().value(0);
    }
    // With command or control held Qt reports a control character or nothing; the
    // framework keeps the key's own character, which menu keys and command-period read.
    if ((character < 0x20 || character == 0x7F) && keyCode == 0 && event->key() >= 0x20 && event->key() < 0x7F) {
        // Qt's key values in this range are the ASCII characters, with letters as capitals.
        // Ctrl-C, whose text is 0x03 and whose key is 0x43, becomes 'c', and Ctrl-Shift-C stays
        // 'C'.
        character = static_cast<char32_t>(event->key());
        if (character >= 'A' && character <= 'Z' && (event->modifiers() & Qt::ShiftModifier) == 0) {
            character += 'a' - 'A';
        }
    }
    // The message holds the character in bits 0 to 7 and the key code in the eight above. A
    // character such as U+20AC does not fit and leaves 0 there, while record.character has it in
    // full.
    const uint32_t charCode = character < 0x100 ? static_cast<uint32_t>(character) : 0;
    record.message = (static_cast<uint32_t>(keyCode) << 8) | charCode;
    record.character = character;
    // The target chain sees the key first; a key it leaves may be a menu key (with Ctrl
    // held, or the delete keys: the dispatcher decides).
    bool handled = DispatchEvent(kind, record);
    if (!handled && kind == kEventVirtualKeyDown) {
        handled = DispatchMenuKey(record);
    }
    // A modifier going down or up changes what a click would do: the cursor under the
    // still mouse follows, as after a move.
    if (qel_IsModifierKeyCode(keyCode)) {
        // QKeyEvent::modifiers() gives the state after this key, so the move already carries the
        // change. Its result does not count as handling the key.
        DispatchEvent(kEventMouseMoved, MakeRecord(QPointF(QCursor::pos()), event->modifiers()));
    }
    if (!handled) {
        // Qt delivers key events accepted; an ignored one goes on to the parent widget.
        event->ignore();
    }
}

void qel_qt_CWindow::keyPressEvent(QKeyEvent* event)
{
    DispatchKey(event, kEventVirtualKeyDown);
}

void qel_qt_CWindow::keyReleaseEvent(QKeyEvent* event)
{
    DispatchKey(event, kEventVirtualKeyUp);
}

void qel_qt_CWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        qel_SEventRecord record = MakeRecord(QPointF(), Qt::NoModifier);
        // For an activation record this field says which way it went, kActivateFlag or 0, in place
        // of the keys held.
        record.modifiers = isActiveWindow() ? kActivateFlag : 0;
        DispatchEvent(kEventActivate, record);
    }
    QWidget::changeEvent(event);
}

namespace {

// Null both for a window without a frame view and for a frame without a drop handler. The drag
// events ask anew each time and do not keep the pointer.
qel_CDropHandler* DropHandlerOf(const qel_CHostWindow& window)
{
    return window.GetFrameView() != nullptr ? window.GetFrameView()->GetDropHandler() : nullptr;
}

qel_CPoint ToPoint(const QPointF& point)
{
    return qel_CPoint(point.x(), point.y());
}

} // namespace

void qel_qt_CWindow::EndDrag()
{
    // The client goes first because it was built on the data it reads.
    mDragClient.reset();
    mDragData.reset();
}

void qel_qt_CWindow::dragEnterEvent(QDragEnterEvent* event)
{
    qel_CDropHandler* handler = DropHandlerOf(*this);
    if (handler == nullptr || event->mimeData() == nullptr) {
        event->ignore();
        return;
    }
    try {
        // The event's mime data belongs to Qt and need not outlive this call, while the client is
        // used again by later moves, so it reads a copy kept until EndDrag.
        mDragData = qel_qt_UMimeData::CopyMimeData(*event->mimeData());
        mDragClient = std::make_unique<qel_qt_CMimeDataClient>(*mDragData);
        handler->DragEnter(*mDragClient, ToPoint(event->position()));
    } catch (...) {
        EndDrag();
        qel_UAlerts::ReportException(std::current_exception());
        event->ignore();
        return;
    }
    // Accepted whatever the first point says, so that the moves that may reach a target
    // keep coming.
    event->acceptProposedAction();
}

void qel_qt_CWindow::dragMoveEvent(QDragMoveEvent* event)
{
    qel_CDropHandler* handler = DropHandlerOf(*this);
    if (handler == nullptr || !mDragClient) {
        event->ignore();
        return;
    }
    // Stays false when the handler throws: this point is refused, and the drag itself goes on.
    bool accepted = false;
    try {
        accepted = handler->DragWithin(*mDragClient, ToPoint(event->position()));
    } catch (...) {
        qel_UAlerts::ReportException(std::current_exception());
    }
    if (accepted) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void qel_qt_CWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    qel_CDropHandler* handler = DropHandlerOf(*this);
    if (handler != nullptr && mDragClient) {
        try {
            handler->DragLeave(*mDragClient);
        } catch (...) {
            qel_UAlerts::ReportException(std::current_exception());
        }
    }
    // Reached after a throwing handler too, so nothing of this drag is left for the next one.
    EndDrag();
    event->accept();
}

void qel_qt_CWindow::dropEvent(QDropEvent* event)
{
    qel_CDropHandler* handler = DropHandlerOf(*this);
    if (handler == nullptr || event->mimeData() == nullptr) {
        EndDrag();
        event->ignore();
        return;
    }
    // The client made on entry is normally still here; a drop that finds none gets one from its
    // own data.
    if (!mDragClient) {
        mDragData = qel_qt_UMimeData::CopyMimeData(*event->mimeData());
        mDragClient = std::make_unique<qel_qt_CMimeDataClient>(*mDragData);
    }
    mDragClient->SetDropMark(1);
    const bool dropped = handler->Drop(*mDragClient, ToPoint(event->position()));
    // Qt sends no leave event after a drop, so the drag's copy is let go here.
    EndDrag();
    if (dropped) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}
