#include "CChildFrame.h"

#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "vl_UInspectorWindows.h"

#include <QCloseEvent>
#include <QTimer>

#include <utility>

CChildFrame::CChildFrame(std::unique_ptr<CVelmoraDoc> document, vl_CToolbarWindow& toolShelf, qel_CMenuBar* menuBar)
    : mDocument(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    mView = new CVelmoraView(*mDocument, toolShelf, menuBar);
    setWidget(mView);
    mDocument->SetFrame(this);
    // The area puts a restored window back where it was before it was maximised; the place
    // asked for since is taken once the area is done.
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
        const Qt::WindowStates away = Qt::WindowMaximized | Qt::WindowMinimized;
        if ((was & away) == 0 || (now & away) != 0 || !mNormalGeometry.isValid())
            return;
        QTimer::singleShot(0, this, [this] {
            if (mNormalGeometry.isValid() && (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) == 0)
                setGeometry(std::exchange(mNormalGeometry, QRect()));
        });
    });
}

void CChildFrame::SetNormalGeometry(const QRect& rect)
{
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != 0) {
        mNormalGeometry = rect;
        return;
    }
    mNormalGeometry = QRect();
    setGeometry(rect);
}

CChildFrame::~CChildFrame()
{
    // The document's inspectors show its components: they close before it does.
    if (const uint32_t owner = mDocument->GetOwnerID(); owner != 0)
        vl_UInspectorWindows::CloseDocumentInspectors(owner);
    // The view goes with the widget tree, before the document it shows.
    delete widget();
    mDocument->SetFrame(nullptr);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!mDocument->SaveModified()) {
        event->ignore();
        return;
    }
    // The window goes later, from the event loop; its inspectors go with the close.
    if (const uint32_t owner = mDocument->GetOwnerID(); owner != 0)
        vl_UInspectorWindows::CloseDocumentInspectors(owner);
    QMdiSubWindow::closeEvent(event);
}
