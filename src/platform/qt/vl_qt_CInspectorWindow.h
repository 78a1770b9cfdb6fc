// vl_qt_CInspectorWindow: the small window beside a document in which an inspector shows
// one object.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QMdiSubWindow;

// A tool window of the main window, at least 100 by 100. Activating it (a click in it)
// makes its document's window the active document window. Escape cancels every
// cancellable task of the idle task list (animations and the like) before the key goes on
// to the inspector. Each move or resize reports the window's screen rectangle, which the
// inspector keeps with the object it shows. What it shows is the inspector's; the window
// only hosts it. Main thread only.
class vl_qt_CInspectorWindow : public QWidget {
public:
    static constexpr int kMinimumSize = 100;

    // document: the document window of the inspected object (not owned; may go first).
    vl_qt_CInspectorWindow(QWidget* mainWindow, QMdiSubWindow* document, const QString& title);

    void SetBoundsListener(std::function<void(const QRect&)> listener) { mBounds = std::move(listener); }
    // Called with the keys that reach the inspector's content (Escape included).
    void SetKeyListener(std::function<void(QKeyEvent&)> listener) { mKeys = std::move(listener); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReportBounds();

    QPointer<QMdiSubWindow> mDocument;
    std::function<void(const QRect&)> mBounds;
    std::function<void(QKeyEvent&)> mKeys;
};
