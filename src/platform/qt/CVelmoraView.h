// CVelmoraView: the document window's view: the page in a scroll area, and the placement
// of new objects with the tools of the tool shelf.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_qt_CWindow.h"
#include "vl_CAutoScroller.h"

#include <QRectF>
#include <QScrollArea>
#include <QTimer>

#include <optional>

class bdl_CFrameContainer;
class bdl_CFrameContainerView;
class CVelmoraDoc;
class CVelmoraView;
class qel_CMenuBar;
class vl_CToolbarWindow;

// The page: a framework window whose root frame view serves the document's commands
// (Close, Save, Save As, Revert, Undo, Redo, and the application's New, Open and Quit),
// with the document as command owner. For a document over the component container the
// root is the container's page (vl_CContainerContent::ShowOn), bound to the document:
// clicks select, move and resize frames, keys and the menus go to the page's target
// frame first, and Delete removes the selected frames. While a creation tool is armed,
// the mouse does not reach the page's frames: the view places the new object
// (CVelmoraView). Main thread.
class CQuarloPageWindow : public qel_qt_CWindow {
public:
    CQuarloPageWindow(CVelmoraView& view, CVelmoraDoc& document, qel_CMenuBar* menuBar);
    // The frames go back to the document's content.
    ~CQuarloPageWindow() override;

    // Shows the document's content again after it was replaced (Revert); the page and
    // its handlers stay.
    void ShowContent();

    // While a tracker holds the mouse near the edge of the visible part of the page, the
    // view scrolls a line at a time (vl_CAutoScroller: after 650 ms, then every 75 ms).
    bool AutoScroll(const qel_CPoint& point) override;
    // The part of the page the scroll area shows, where new objects go.
    qel_CRect GetVisibleCanvasRect() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The wheel scrolls what is under the mouse on the page (a test's text, a case table),
    // else the page itself.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A drag the page's frames do not take, carrying exactly one text file (.txt, .csv,
    // .dat, .htm, .html, .rtf), is taken by the page: dropped, the file is imported into a
    // new collection at the drop point, as one undo step, once the drop is over. Errors
    // show as alerts.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The document's inspectors show and hide with this page (once per page shown).
    void AttachInspectors(bdl_CFrameContainerView& page);

    CVelmoraView& mView;
    CVelmoraDoc& mDocument;
    const bdl_CFrameContainer* mInspectedPage = nullptr;
    vl_CAutoScroller mAutoScroller;
};

// The view of one document in its child frame. The page can always be scrolled one
// window-full beyond its content along each axis; the line step is 15 pixels, the page
// step the window. With a creation tool armed on the shelf an outline of the new object's
// default size (reduced to fit the window) follows the mouse on a 5-unit grid, never above
// 5; releasing the left button makes the object there through the document's content and
// returns the shelf to the pointer. Every view follows the shelf's tool, but only the
// front document's page takes the keyboard when a tool is chosen. Escape, opening a menu and the application's losing
// the focus disarm the tool; leaving the page only hides the outline (a 40 ms timer
// notices). Keys: Page Up and Page Down scroll a page, Home to the top-left corner, End
// to the bottom, Ctrl+Home restores the window to at most 640 by 480. Main thread.
class CVelmoraView : public QScrollArea {
public:
    static constexpr int kLineStep = 15;
    static constexpr double kGrid = 5;
    static constexpr int kPlacementTimerMs = 40;

    CVelmoraView(CVelmoraDoc& document, vl_CToolbarWindow& toolShelf, qel_CMenuBar* menuBar, QWidget* parent = nullptr);
    ~CVelmoraView() override;

    CVelmoraDoc& GetDocument() const { return mDocument; }
    CQuarloPageWindow& GetPage() const { return *mPage; }
    vl_CToolbarWindow& GetToolShelf() const { return mToolShelf; }

    // The shelf selects the tool; the cursor follows it and a shown outline goes.
    void SelectTool(qel_FourCC tool);
    // Each coordinate to the nearest multiple of 5; a vertical one below 5 becomes 5.
    static QPointF SnapPlacementPoint(const QPointF& point);
    // The outline shown now, in page coordinates; none when hidden.
    const std::optional<QRectF>& GetPlacementOutline() const { return mOutline; }
    bool IsPlacementTimerRunning() const { return mTimer.isActive(); }

    // The page's size from its content plus one window-full along each axis, and the
    // scroll steps.
    void UpdateScrollSizes();

    // Page input while a tool is armed; false leaves the event to the framework.
    bool PlacementMouseMove(const QPointF& point);
    bool PlacementMouseRelease(const QPointF& point);
    bool PlacementMousePress();
    // The view's keys; false leaves the key to the framework.
    bool HandleKey(QKeyEvent& event);
    // Scrolls the page as the wheel over it does.
    void ScrollPageByWheel(QWheelEvent* event) { QScrollArea::wheelEvent(event); }
    // Hides the outline when the mouse is no longer over the page.
    void CheckPlacementOutline();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void HideOutline();

    CVelmoraDoc& mDocument;
    vl_CToolbarWindow& mToolShelf;
    CQuarloPageWindow* mPage;
    std::optional<QRectF> mOutline;
    QTimer mTimer;
    int mToolListener = 0;
};
