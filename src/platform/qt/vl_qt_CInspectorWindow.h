// vl_qt_CInspectorWindow: the small window beside a document in which an inspector shows
// one object, and the factory that makes such windows.
#pragma once

#include "vl_CInspectorWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QMdiSubWindow;
class qel_qt_CWindow;

// A tool window of the main window, at least 100 by 100, filled by one framework window
// (the inspector's frame is its root). It belongs to its document's window: while another
// document window is in front it is hidden (and counts as shown), and it shows again when
// its own comes forward. Activating it (a click in it) tells the inspector it came to the
// front, and never brings another document forward; leaving the front tells it too. Escape cancels every cancellable task of the idle task list
// (animations and the like) before the key goes on to the inspector. Each move or resize
// reports the window's screen rectangle, which the inspector keeps with the object it
// shows; closing it asks the inspector to go (the window is then hidden, and deleted by
// the inspector from the event loop). Bounds are the client rectangle on the screen. What
// it shows is the inspector's; the window only hosts it. Main thread only.
class vl_qt_CInspectorWindow : public QWidget, public vl_MInspectorWindowHost {
public:
    static constexpr int kMinimumSize = 100;

    // document: the document window of the inspected object (not owned; may go first).
    vl_qt_CInspectorWindow(QWidget* mainWindow, QMdiSubWindow* document, const QString& title);
    ~vl_qt_CInspectorWindow() override;

    // Told the frame geometry after every move and resize.
    void SetBoundsListener(std::function<void(const QRect&)> listener) { mBounds = std::move(listener); }
    // Called with the keys that reach the inspector's content (Escape included) when the
    // framework window does not take them.
    void SetKeyListener(std::function<void(QKeyEvent&)> listener) { mKeys = std::move(listener); }
    // The framework window inside.
    qel_qt_CWindow& GetContentWindow() const { return *mContent; }

    qel_CHostWindow& GetHostWindow() override;
    void SetTitle(const qel_CString& title) override;
    qel_CString GetTitle() const override;
    qel_CRect GetGlobalBounds() const override;
    void SetGlobalBounds(const qel_CRect& bounds) override;
    void Show() override;
    void Hide() override;
    bool IsShown() const override;
    void Select() override;
    void SetOwner(vl_CInspectorWindow* owner) override { mOwner = owner; }
    // The inspector window this one hosts; null before it is given or once it has gone.
    vl_CInspectorWindow* GetOwner() const { return mOwner; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReportBounds();
    // Another document window is the document area's active one.
    bool IsDocumentBehind() const;
    void DocumentActivated(QMdiSubWindow* window);

    QPointer<QMdiSubWindow> mDocument;
    qel_qt_CWindow* mContent;
    vl_CInspectorWindow* mOwner = nullptr;
    // Hidden while another document is in front, to show again with its own.
    bool mHiddenBehind = false;
    std::function<void(const QRect&)> mBounds;
    std::function<void(QKeyEvent&)> mKeys;
};

// Makes the inspector windows of documents shown in the main window's document area, and
// answers the available geometry of the screens. Installed at start-up.
class vl_qt_CInspectorWindowFactory : public vl_MInspectorWindowFactory {
public:
    std::unique_ptr<vl_MInspectorWindowHost> MakeWindow(qel_CHostWindow* documentWindow, const qel_CRect& bounds,
                                                        const qel_CString& title) override;
    qel_CRect GetScreenBoundsAt(const qel_CPoint& point) const override;
    // 100 by 100.
    qel_CPoint GetMinimumSize() const override;
};
