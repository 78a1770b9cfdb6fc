#include "CMainFrame.h"

#include "CChildFrame.h"
#include "MMainFrameShell.h"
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
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace {
// The application's commands while no document is open.
class CApplicationMenuHandler : public qel_CMenuHandler {
public:
    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        if (menuBar == nullptr || !update)
            return false;
        if (MMainFrameShell* shell = MMainFrameShell::Get())
            shell->UpdateApplicationMenus(*menuBar);
        return false;
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        MMainFrameShell* shell = MMainFrameShell::Get();
        return shell != nullptr && shell->ObeyApplicationCommand(event.GetCommand());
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

namespace {
const QString kGeometryKey = QStringLiteral("MainWindow/geometry");
const QString kMaximizedKey = QStringLiteral("MainWindow/maximized");
const QString kDocumentsMaximizedKey = QStringLiteral("MainWindow/documentsMaximized");

// The shell's settings: where QSettings("Harrowfield Press", "Quarlo") keeps them, looked
// up afresh each time (QSettings itself remembers the folder of its first use).
std::unique_ptr<QSettings> OpenShellSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QStringLiteral("/Harrowfield Press/Quarlo.conf"), QSettings::IniFormat);
}
} // namespace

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
    resize(kDefaultWidth, kDefaultHeight);
    setAcceptDrops(true);
    mDocumentsMaximized = OpenShellSettings()->value(kDocumentsMaximizedKey, true).toBool();
}

void CMainFrame::ShowDocumentWindow(CChildFrame& frame)
{
    mShowingDocument = true;
    if (mDocumentsMaximized)
        frame.showMaximized();
    else
        frame.showNormal();
    mShowingDocument = false;
}

void CMainFrame::NoteDocumentWindowState(const CChildFrame& frame)
{
    if (mShowingDocument || mArea->activeSubWindow() != &frame || frame.isMinimized() || !frame.isVisible())
        return;
    mDocumentsMaximized = frame.isMaximized();
}

QRect CMainFrame::FitInto(const QRect& wanted, const QRect& area)
{
    if (!area.isValid() || !wanted.isValid())
        return wanted;
    QRect fitted(wanted.topLeft(), wanted.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

void CMainFrame::ShowAtSavedPlace()
{
    const std::unique_ptr<QSettings> settings = OpenShellSettings();
    const QRect saved = settings->value(kGeometryKey).toRect();
    const bool maximized = settings->value(kMaximizedKey, false).toBool();
    QScreen* screen = saved.isValid() ? QGuiApplication::screenAt(saved.center()) : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    QRect wanted = saved;
    if (!wanted.isValid()) {
        wanted = QRect(0, 0, kDefaultWidth, kDefaultHeight);
        wanted.moveCenter(area.isValid() ? area.center() : wanted.center());
    }
    // The rectangle is the window's inside; the frame the window system draws around it
    // has to fit as well. Until the window shows, only the title bar can be guessed.
    const auto place = [this, &wanted, &area](const QMargins& frame) {
        setGeometry(FitInto(wanted.marginsAdded(frame), area).marginsRemoved(frame));
    };
    const QMargins guessed(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    place(guessed);
    if (maximized) {
        showMaximized();
        return;
    }
    show();
    const QRect inside = geometry();
    const QRect outside = frameGeometry();
    const QMargins frame(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
                         outside.bottom() - inside.bottom());
    if (frame != guessed && frame != QMargins())
        place(frame);
}

void CMainFrame::SaveWindowState() const
{
    const bool maximized = isMaximized();
    const QRect normal = maximized || isMinimized() ? normalGeometry() : geometry();
    const std::unique_ptr<QSettings> settings = OpenShellSettings();
    if (normal.isValid())
        settings->setValue(kGeometryKey, normal);
    settings->setValue(kMaximizedKey, maximized);
    settings->setValue(kDocumentsMaximizedKey, mDocumentsMaximized);
}

QMenu* CMainFrame::createPopupMenu()
{
    // The window's own menu would list the tool shelf with a check box, and unchecking it
    // would hide the shelf with nothing in the program to bring it back.
    return nullptr;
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
    MMainFrameShell* shell = MMainFrameShell::Get();
    if (files.isEmpty() || shell == nullptr)
        return;
    event->acceptProposedAction();
    for (const QString& file : files)
        shell->OpenDocument(file);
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
    MMainFrameShell* shell = MMainFrameShell::Get();
    if (shell != nullptr && !shell->CloseAllDocuments()) {
        event->ignore();
        return;
    }
    SaveWindowState();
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
