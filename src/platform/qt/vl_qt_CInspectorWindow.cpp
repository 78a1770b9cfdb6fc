#include "vl_qt_CInspectorWindow.h"

#include <QApplication>

#include "CVelmoraApp.h"
#include "CMainFrame.h"
#include "qel_CIdleTaskList.h"
#include "qel_qt_CWindow.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

vl_qt_CInspectorWindow::vl_qt_CInspectorWindow(QWidget* mainWindow, QMdiSubWindow* document, const QString& title)
    : QWidget(mainWindow, Qt::Tool), mDocument(document)
{
    setWindowTitle(title);
    setMinimumSize(kMinimumSize, kMinimumSize);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mContent = new qel_qt_CWindow(kMinimumSize, kMinimumSize, this);
    layout->addWidget(mContent);
    mContent->installEventFilter(this);
    setFocusProxy(mContent);
    // The inspector stands over its own document alone: another document brought forward
    // hides it, its own brings it back.
    if (document != nullptr && document->mdiArea() != nullptr)
        connect(document->mdiArea(), &QMdiArea::subWindowActivated, this,
                [this](QMdiSubWindow* window) { DocumentActivated(window); });
}

bool vl_qt_CInspectorWindow::IsDocumentBehind() const
{
    if (mDocument == nullptr || mDocument->mdiArea() == nullptr)
        return false;
    const QMdiSubWindow* front = mDocument->mdiArea()->activeSubWindow();
    return front != nullptr && front != mDocument;
}

void vl_qt_CInspectorWindow::DocumentActivated(QMdiSubWindow* window)
{
    // No window in front is the document area losing the activation (to this window, a
    // dialog or another program): nothing came forward.
    if (window == nullptr)
        return;
    if (window == mDocument) {
        if (mHiddenBehind) {
            mHiddenBehind = false;
            show();
        }
    } else if (isVisible()) {
        mHiddenBehind = true;
        hide();
    }
}

vl_qt_CInspectorWindow::~vl_qt_CInspectorWindow()
{
    mContent->removeEventFilter(this);
    // The framework window's root goes while the framework window still stands.
    mContent->DeleteFrameView();
}

qel_CHostWindow& vl_qt_CInspectorWindow::GetHostWindow() { return *mContent; }

void vl_qt_CInspectorWindow::SetTitle(const qel_CString& title) { setWindowTitle(QString::fromStdString(title)); }

qel_CString vl_qt_CInspectorWindow::GetTitle() const { return windowTitle().toStdString(); }

qel_CRect vl_qt_CInspectorWindow::GetGlobalBounds() const
{
    const QRect r = geometry();
    return qel_CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

void vl_qt_CInspectorWindow::SetGlobalBounds(const qel_CRect& bounds)
{
    const int width = std::max(kMinimumSize, static_cast<int>(std::lround(bounds.GetWidth())));
    const int height = std::max(kMinimumSize, static_cast<int>(std::lround(bounds.GetHeight())));
    setGeometry(QRect(static_cast<int>(std::lround(bounds.left)), static_cast<int>(std::lround(bounds.top)), width,
                      height));
}

void vl_qt_CInspectorWindow::Show()
{
    if (IsDocumentBehind()) {
        mHiddenBehind = true;
        return;
    }
    show();
}

void vl_qt_CInspectorWindow::Hide()
{
    mHiddenBehind = false;
    hide();
}

bool vl_qt_CInspectorWindow::IsShown() const { return isVisible() || mHiddenBehind; }

void vl_qt_CInspectorWindow::Select()
{
    // Behind another document it waits for its own to come forward.
    if (IsDocumentBehind()) {
        mHiddenBehind = true;
        return;
    }
    show();
    raise();
    activateWindow();
}

namespace {

// A popup menu (the inspector's context menus among them) is up or has the activation.
bool IsPopupActive()
{
    if (QApplication::activePopupWidget() != nullptr)
        return true;
    const QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->windowType() == Qt::Popup;
}

} // namespace

bool vl_qt_CInspectorWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The commands typed here go to this document, which is in front (another in front
        // has hidden this window): a document area that has let its window go gets it
        // back, but no other document is ever sent behind.
        if (mDocument != nullptr) {
            if (QMdiArea* area = mDocument->mdiArea(); area != nullptr && area->activeSubWindow() == nullptr)
                area->setActiveSubWindow(mDocument);
        }
        if (mOwner != nullptr)
            mOwner->TargetGained();
    } else if (event->type() == QEvent::WindowDeactivate && mOwner != nullptr && !IsPopupActive()) {
        // A popup menu of the inspector's own (a context menu) leaves its target alone: the
        // item chosen goes to the target that enabled it.
        mOwner->TargetLost();
    }
    return QWidget::event(event);
}

bool vl_qt_CInspectorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The framework window takes the keys; Escape still stops the animations first.
    if (watched == mContent && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        qel_CIdleTaskList::Instance().CancelAll();
    return QWidget::eventFilter(watched, event);
}

void vl_qt_CInspectorWindow::closeEvent(QCloseEvent* event)
{
    if (mOwner == nullptr) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    mOwner->CloseRequested();
}

void vl_qt_CInspectorWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        qel_CIdleTaskList::Instance().CancelAll();
    if (mKeys)
        mKeys(*event);
    else
        QWidget::keyPressEvent(event);
}

void vl_qt_CInspectorWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    ReportBounds();
}

void vl_qt_CInspectorWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ReportBounds();
}

void vl_qt_CInspectorWindow::ReportBounds()
{
    if (mBounds)
        mBounds(frameGeometry());
    if (mOwner != nullptr)
        mOwner->BoundsChanged();
}

std::unique_ptr<vl_MInspectorWindowHost> vl_qt_CInspectorWindowFactory::MakeWindow(qel_CHostWindow* documentWindow,
                                                                                  const qel_CRect& bounds,
                                                                                  const qel_CString& title)
{
    // The document window is a page widget inside the document's sub-window.
    QMdiSubWindow* document = nullptr;
    for (auto* widget = dynamic_cast<QWidget*>(documentWindow); widget != nullptr; widget = widget->parentWidget()) {
        if ((document = qobject_cast<QMdiSubWindow*>(widget)) != nullptr)
            break;
    }
    CVelmoraApp* app = CVelmoraApp::Get();
    QWidget* main = app != nullptr ? app->FindMainFrame() : nullptr;
    auto window = std::make_unique<vl_qt_CInspectorWindow>(main, document, QString::fromStdString(title));
    window->SetGlobalBounds(bounds);
    return window;
}

qel_CRect vl_qt_CInspectorWindowFactory::GetScreenBoundsAt(const qel_CPoint& point) const
{
    const QPoint at(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return qel_CRect(0, 0, 1024, 768);
    const QRect area = screen->availableGeometry();
    return qel_CRect(area.left(), area.top(), area.left() + area.width(), area.top() + area.height());
}

qel_CPoint vl_qt_CInspectorWindowFactory::GetMinimumSize() const
{
    return qel_CPoint(vl_qt_CInspectorWindow::kMinimumSize, vl_qt_CInspectorWindow::kMinimumSize);
}
