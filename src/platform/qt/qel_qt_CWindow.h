// qel_qt_CWindow: the widget that hosts one framework window, with its raster backing
// store, and turns Qt's input into framework events.
#pragma once

#include "qel_CHostWindow.h"
#include "qel_qt_CImagePort.h"

#include <QWidget>

#include <memory>

class QMimeData;
class qel_qt_CMimeDataClient;

struct qel_SEventRecord;

// One QWidget per framework window. The framework's views draw into the backing store (a
// QImage port) whenever they like; flushing the port asks Qt to repaint what changed, and
// paintEvent only copies that part of the backing store to the screen. An invalidation
// queues one update on the main thread, which draws the pending region of the view tree.
//
// Input becomes framework events in the neutral key and modifier set (Ctrl command, Alt
// option, Meta control): presses and releases of the left button (a double click is a
// second press; the dispatcher counts series itself), the context-menu request or a
// Meta-click as a context click, mouse movement, keys and their characters, activation.
// A key-down that the target chain leaves is then offered as a menu key to the
// dispatcher's menu bar (qel_CEventDispatcher::DispatchMenuKey: with Ctrl held, or the
// Delete and Backspace keys alone). Drags go to the root
// frame view's drop handler. The mouse moving over the window, coming into it and leaving
// it drives the enter and leave calls of qel_UMouseTracking (leaving the window for the
// desktop leaves all tracking); Qt's tool-tip request shows the tip of the framework's tool
// tips under the mouse (qel_qt_CToolTipService). Every event goes through the dispatcher's guard; an exception
// in a queued update is reported with the same error alert. Main thread only.
class qel_qt_CWindow : public QWidget, public qel_CHostWindow {
public:
    qel_qt_CWindow(int width, int height, QWidget* parent = nullptr);
    ~qel_qt_CWindow() override;

    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    // The place of the backing store's pixels on the canvas (the top-left of the visible
    // part it was last fitted to), whatever origin a drawing scope gave the port meanwhile.
    qel_SPixelPoint GetCanvasOrigin() const override { return mPort.GetHome(); }
    // The backing store's pixels (shared; copy() for a snapshot). They cover the part of
    // the widget its ancestors let be seen (GetVisiblePart), never more: a page larger
    // than the window, shown in a scroll area, costs the window's pixels only.
    const QImage& GetBackingStore() const { return mPort.GetImage(); }
    // The widget's rectangle (its own coordinates, which are the canvas coordinates) cut
    // by its parent's (a scroll area's viewport shows part of a page); the whole widget
    // for a top-level one.
    QRect GetVisiblePart() const;
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override;
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override;
    bool IsFront() const override;
    void Select() override;
    void SetTitle(const qel_CString& title);

    // The record of a Qt input event: when now, where global and clamped to 16 bits, the
    // neutral modifiers.
    static qel_SEventRecord MakeRecord(const QPointF& global, Qt::KeyboardModifiers modifiers);
    static uint16_t ToFrameworkModifiers(Qt::KeyboardModifiers modifiers);
    // The neutral key code of a Qt key; 0 for keys that only type a character.
    static uint8_t ToFrameworkKeyCode(int key);

    // Main thread. While held (the calls pair, and nest), the windows' queued updates wait
    // and the views keep what they last drew; the last release queues them again. Work
    // that lets the event loop turn while its models are halfway through a change (a
    // simulation run inside a change batch) holds them.
    static void HoldUpdates();
    static void ReleaseUpdates();

protected:
    void ScheduleUpdate() override;
    bool event(QEvent* event) override;
    // Never moves the focus: Tab and Shift-Tab are the framework's keys (typing into a
    // table, renaming a collection), delivered as key events like any other.
    bool focusNextPrevChild(bool next) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A window moved inside its parent (a page scrolled) shows another part of itself.
    void moveEvent(QMoveEvent* event) override;
    // The parent resized: another part of the window may be seen.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The wheel goes to the views under the mouse (qel_CFrameView::ScrollWheelAt), in
    // lines: a notch is the desktop's wheel scroll lines, finer wheels add up to whole
    // lines. What no view scrolls is left to the parent (a page's scroll area scrolls the
    // page).
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Drags over the window go to its root frame view's drop handler, when it has one;
    // the client reads a copy of the drag's data taken on entry.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window's port: flushing it repaints the pixels painted since the last flush.
    class CBackingStore : public qel_qt_CImagePort {
    public:
        CBackingStore(QWidget& widget, int width, int height);
        void Flush() override;
        // Where the pixels lie on the canvas; Fit moves them there.
        qel_SPixelPoint GetHome() const { return mHome; }
        // The surface becomes the canvas rectangle, keeping the pixels inside it.
        void Fit(const QRect& part);
        QRect GetHeld() const { return QRect(mHome.h, mHome.v, GetPixelWidth(), GetPixelHeight()); }

    private:
        QWidget& mWidget;
        qel_SPixelPoint mHome;
    };

    // Makes the backing store cover the visible part: the pixels it still shows stay, the
    // part that came into view is invalidated.
    void FitBackingStore();
    void MousePress(QMouseEvent* event);
    void DispatchKey(QKeyEvent* event, uint16_t kind);
    void RunQueuedUpdate();
    // LeaveAllTracking when this is the current window of the mouse.
    void LeaveIfCurrent();
    // The drag now over the window; none between drags.
    void EndDrag();

    std::unique_ptr<QMimeData> mDragData;
    std::unique_ptr<qel_qt_CMimeDataClient> mDragClient;

    CBackingStore mPort;
    bool mUpdateQueued = false;
    // The wheel's turn not yet a whole line, in lines, and whether the last whole line
    // scrolled a view of the window.
    QPointF mWheelRest;
    bool mWheelTaken = false;
};
