// CMainFrame: the program's one main window: tool shelf, document area and status bar.
#pragma once

#include "qel_CStatusBar.h"

#include <QMainWindow>
#include <QRect>
#include <QString>

#include <memory>

class CChildFrame;
class QMdiArea;
class QMenu;
class QStatusBar;
class qel_qt_CWindow;
class vl_CToolbarWindow;

// The status bar of the framework, shown in the main window's status bar: a text for any
// window goes to the message area after two blanks; the default text is the idle prompt
// (text 57345). Setting the caption already shown changes nothing (no messageChanged).
class vl_qt_CStatusBar : public qel_CStatusBar {
public:
    explicit vl_qt_CStatusBar(QStatusBar& bar) : mBar(bar) {}
    void SetText(qel_CHostWindow* window, const char* text) override;
    void ShowDefaultText(qel_CHostWindow* window) override;

private:
    void ShowCaption(const QString& text);

    QStatusBar& mBar;
};

// A QMainWindow with the tool shelf across the top, the document area (QMdiArea) with one
// child frame per open document, and the status bar. It also holds the hidden window whose
// target chain serves the application's menu commands while no document is open, and
// takes the menu keys then. Deactivating the application returns the tool shelf to the
// pointer. Files dropped on it outside a document's page (the document area, the tool
// shelf, the status bar) open as documents, each as the Open command opens it; a drop
// without local files is refused. The shelf cannot be hidden: the main window offers no
// menu of its bars.
//
// Its place, size and maximised state outlive the program: closing the window keeps them
// in the shell's settings ("MainWindow/geometry", "MainWindow/maximized"), and the next
// ShowAtSavedPlace puts the window back, kept on the screen's available area. So does
// whether the document windows are maximised ("MainWindow/documentsMaximized", true the
// first time): the user maximising or restoring the document window in front decides how
// the next document windows show, in this run and the next. Main thread.
class CMainFrame : public QMainWindow {
public:
    // The size of the first window, before any was kept (reduced to fit the screen).
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 720;

    CMainFrame();
    ~CMainFrame() override;

    // Shows the window where it was when it last closed, or at its default size the first
    // time; either way within the available area of the screen it lands on.
    void ShowAtSavedPlace();
    // The window's rectangle moved and shrunk as little as keeps it inside the area (the
    // size first, then the place); an empty area changes nothing.
    static QRect FitInto(const QRect& wanted, const QRect& area);

    vl_CToolbarWindow& GetToolShelf() const { return *mToolShelf; }
    QMdiArea& GetDocumentArea() const { return *mArea; }
    // The window of the application's commands (hidden; not a document).
    qel_qt_CWindow& GetApplicationWindow() const { return *mAppWindow; }
    // The active child frame; none when no document is open.
    CChildFrame* GetActiveChild() const;
    // Whether document windows show maximised.
    bool AreDocumentsMaximized() const { return mDocumentsMaximized; }
    // Shows a new document window of the area maximised or not, as the document windows are.
    void ShowDocumentWindow(CChildFrame& frame);
    // A document window's state changed: when the user changed the one in front (it is the
    // active one, and no document window is being shown), the others follow it from now on.
    void NoteDocumentWindowState(const CChildFrame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // No menu of the tool bars: the tool shelf is always there.
    QMenu* createPopupMenu() override;

private:
    void SaveWindowState() const;

    vl_CToolbarWindow* mToolShelf;
    QMdiArea* mArea;
    std::unique_ptr<qel_qt_CWindow> mAppWindow;
    // The framework's status bar, writing into this window's; installed while it lives.
    std::unique_ptr<vl_qt_CStatusBar> mFrameworkStatusBar;
    qel_CStatusBar* mPreviousStatusBar = nullptr;
    bool mDocumentsMaximized = true;
    // While ShowDocumentWindow shows a window: its state changes are the program's own.
    bool mShowingDocument = false;
};
