#include "vl_qt_CInspectorWindow.h"

#include "qel_CIdleTaskList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

vl_qt_CInspectorWindow::vl_qt_CInspectorWindow(QWidget* mainWindow, QMdiSubWindow* document, const QString& title)
    : QWidget(mainWindow, Qt::Tool), mDocument(document)
{
    setWindowTitle(title);
    setMinimumSize(kMinimumSize, kMinimumSize);
    setFocusPolicy(Qt::StrongFocus);
}

bool vl_qt_CInspectorWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && mDocument != nullptr) {
        if (QMdiArea* area = mDocument->mdiArea())
            area->setActiveSubWindow(mDocument);
    }
    return QWidget::event(event);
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
}
