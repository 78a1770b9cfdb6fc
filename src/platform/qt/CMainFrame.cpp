#include "CMainFrame.h"

#include "CApplicationCommands.h"
#include "CChildFrame.h"
#include "CVelmoraApp.h"
#include "qel_CFrameView.h"
#include "qel_CMenuBar.h"
#include "qel_CMenuHandler.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextResource.h"
#include "qel_qt_CWindow.h"
#include "vl_CToolbarWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

namespace {
// The application's commands while no document is open.
class CApplicationMenuHandler : public qel_CMenuHandler {
public:
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        if (menuBar == nullptr || !update)
            return false;
        menuBar->EnableCommand(kCommandNew, true);
        menuBar->EnableCommand(kCommandOpen, true);
        menuBar->EnableCommand(kCommandQuit, true);
        CApplicationCommands::UpdateMenus(*menuBar);
        if (CVelmoraApp* app = CVelmoraApp::Get())
            app->UpdateWindowMenu(menuBar);
        return false;
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        CVelmoraApp* app = CVelmoraApp::Get();
        if (app == nullptr)
            return false;
        switch (event.GetCommand()) {
        case kCommandNew:
            app->NewDocument();
            return true;
        case kCommandOpen:
            app->ChooseDocuments();
            return true;
        case kCommandQuit:
            app->Quit();
            return true;
        default:
            return app->ObeyWindowCommand(event.GetCommand()) || CApplicationCommands::Obey(*app, event.GetCommand());
        }
    }
};
} // namespace

void vl_qt_CStatusBar::SetText(qel_CHostWindow* /*window*/, const char* text)
{
    if (text == nullptr || *text == '\0') {
        ShowDefaultText(nullptr);
        return;
    }
    ShowCaption(QString::fromUtf8(text));
}

void vl_qt_CStatusBar::ShowDefaultText(qel_CHostWindow* /*window*/)
{
    qel_CString text = qel_CTextResource(57345).GetText();
    ShowCaption(QString::fromStdString(text));
}

void vl_qt_CStatusBar::ShowCaption(const QString& text)
{
    // The caption sits two blanks in from the bar's edge. The mouse moving over one frame
    // asks for the same text again and again: an unchanged caption is left alone, so the
    // bar neither repaints nor announces a change.
    const QString caption = QStringLiteral("  ") + text;
    if (mBar.currentMessage() != caption)
        mBar.showMessage(caption);
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Quarlo"));
    mToolShelf = new vl_CToolbarWindow(this);
    addToolBar(Qt::TopToolBarArea, mToolShelf);
    mArea = new QMdiArea(this);
    mArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mArea);
    statusBar()->setSizeGripEnabled(true);
    // The engine writes into the status bar through the framework's one status bar.
    mFrameworkStatusBar = std::make_unique<vl_qt_CStatusBar>(*statusBar());
    mPreviousStatusBar = qel_CStatusBar::Install(mFrameworkStatusBar.get());
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    mToolShelf->SetPromptListener([this](const QString& prompt) { statusBar()->showMessage(prompt); });

    mAppWindow = std::make_unique<qel_qt_CWindow>(10, 10);
    mAppWindow->AdoptFrameView(std::make_unique<qel_CFrameView>(mAppWindow.get(), qel_CRect(0, 0, 10, 10)));
    mAppWindow->GetFrameView()->AdoptHandler(new CApplicationMenuHandler);
    mAppWindow->GetFrameView()->BecomeTarget(false);
    resize(1024, 720);
    setAcceptDrops(true);
}

namespace {
// The local files of a drop, in the order dropped.
QStringList DroppedFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr)
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    }
    return files;
}
} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    CVelmoraApp* app = CVelmoraApp::Get();
    if (files.isEmpty() || app == nullptr)
        return;
    event->acceptProposedAction();
    for (const QString& file : files)
        app->OpenDocument(file);
}

CMainFrame::~CMainFrame()
{
    // The documents go before the shelf their views listen to, also those closed whose
    // deletion is still queued.
    for (CChildFrame* child : findChildren<CChildFrame*>())
        delete child;
    qel_CStatusBar::Install(mPreviousStatusBar);
    mAppWindow->DeleteFrameView();
}

CChildFrame* CMainFrame::GetActiveChild() const
{
    return dynamic_cast<CChildFrame*>(mArea->activeSubWindow());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    CVelmoraApp* app = CVelmoraApp::Get();
    if (app != nullptr && !app->CloseAllDocuments()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::changeEvent(QEvent* event)
{
    // Leaving the program puts the armed tool down.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && QApplication::activeWindow() == nullptr)
        mToolShelf->SelectTool(vl_CToolbarWindow::kPointerTool);
    QMainWindow::changeEvent(event);
}

void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // Without a document the menu keys go to the application's commands.
    if ((event->modifiers() & Qt::ControlModifier) != 0 && GetActiveChild() == nullptr) {
        QApplication::sendEvent(mAppWindow.get(), event);
        if (event->isAccepted())
            return;
    }
    QMainWindow::keyPressEvent(event);
}
