#include "CChildFrame.h"

#include "CVelmoraDoc.h"
#include "CVelmoraView.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(std::unique_ptr<CVelmoraDoc> document, vl_CToolbarWindow& toolShelf, qel_CMenuBar* menuBar)
    : mDocument(std::move(document))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    mView = new CVelmoraView(*mDocument, toolShelf, menuBar);
    setWidget(mView);
    mDocument->SetFrame(this);
}

CChildFrame::~CChildFrame()
{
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
    QMdiSubWindow::closeEvent(event);
}
