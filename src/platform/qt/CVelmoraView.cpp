#include "CVelmoraView.h"

#include "CApplicationCommands.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CPagePrinter.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "bdl_CTextComponent.h"
#include "qel_CEditView.h"
#include "qel_CEventDispatcher.h"
#include "qel_CFrameView.h"
#include "qel_CMenuBar.h"
#include "qel_CMenuHandler.h"
#include "qel_CStatusBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoMenuHandler.h"
#include "qel_UAlerts.h"
#include "vl_CContainerContent.h"
#include "vl_CPasteTextOnPageHandler.h"
#include "vl_CAppPreferenceValues.h"
#include "vl_CDeleteComponentsCommand.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CInspectorHelperAttach.h"
#include "vl_CMeterInsertMenuHandler.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CToolbarWindow.h"
#include "vl_CImportMenuHandler.h"
#include "vl_CImportModuleRegistry.h"
#include "vl_qt_CImportTextItemHandler.h"
#include "vl_qt_CImportUrlItemHandler.h"
#include "vl_MDocumentContent.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {
// The root of the page: its command owner is the document, so that commands made on the
// page mark it changed.
class CPageFrameView : public qel_CFrameView {
public:
    CPageFrameView(qel_CHostWindow* window, const qel_CRect& rect, vl_CDocument& document)
        : qel_CFrameView(window, rect), mDocument(document)
    {
    }
    qel_MCommandOwner* GetCommandOwner() const override { return &mDocument; }

private:
    vl_CDocument& mDocument;
};

// The page's keyboard target in the page window's target chain: the Edit menu and the
// other menus reach the target frame's own chain (its edit view while a text box is
// edited) before the page's handlers; Delete with no frame taking it deletes the selected
// frames with their components, undoably. The content is found anew at each event: Revert
// replaces it under the same page.
// Offers the menu command to the page's active frame, through the frame's own dispatcher;
// answers whether the frame obeyed it.
bool RouteToActiveFrame(bdl_COverlapFrameContainer& page, qel_CHostWindow& window, const qel_CMenuEvent& event)
{
    bdl_CComponentFrame* target = page.GetTarget();
    return target != nullptr && target->GetEventDispatcher() != nullptr &&
           target->GetEventDispatcher()->RouteMenuCommand(kEventMenuCommand, event.GetRecord(), &window, target);
}

class CPageTargetHandler : public qel_MEventHandler {
public:
    // Ahead of the page's other handlers.
    static constexpr int32_t kPriority = 100;

    CPageTargetHandler(CVelmoraDoc& document, qel_CHostWindow& window)
        : qel_MEventHandler(nullptr, kPriority), mDocument(document), mWindow(window)
    {
    }

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        vl_CContainerContent* content = Content();
        if (menuBar == nullptr || !update || content == nullptr)
            return false;
        bdl_COverlapFrameContainer& page = content->GetPage();
        bool handled = false;
        if (bdl_CComponentFrame* target = page.GetTarget(); target != nullptr && target->GetEventDispatcher() != nullptr)
            handled = target->GetEventDispatcher()->RouteUpdateMenus(kEventUpdateMenus, qel_SEventRecord{}, &mWindow,
                                                                      target, menuBar);
        if (!page.GetSelection().empty() && !IsEditing(page))
            menuBar->EnableCommand(kCommandClear, true);
        return handled;
    }

    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        vl_CContainerContent* content = Content();
        if (content == nullptr)
            return false;
        bdl_COverlapFrameContainer& page = content->GetPage();
        if (RouteToActiveFrame(page, mWindow, event))
            return true;
        if (event.GetCommand() != kCommandClear || page.GetSelection().empty() || IsEditing(page))
            return false;
        const std::vector<bdl_CComponentFrame*> frames = page.GetSelection();
        (new vl_CDeleteComponentsCommand(&content->GetComponents(), &content->GetComponents(), &page, frames))->Do(true);
        return true;
    }

private:
    vl_CContainerContent* Content() const
    {
        return dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
    }
    // A frame's own keyboard target inside it (an edit view) keeps Delete for its text.
    static bool IsEditing(const bdl_COverlapFrameContainer& page)
    {
        const bdl_CComponentFrame* target = page.GetTarget();
        return target != nullptr && target->GetTarget() != nullptr && target->GetTarget() != target;
    }

    CVelmoraDoc& mDocument;
    qel_CHostWindow& mWindow;
};

// Paste of text onto the page, which makes a new collection with a case table. The
// content is found anew at each event, as the page's target handler finds it.
class CPagePasteTextHandler : public qel_CMenuHandler {
public:
    explicit CPagePasteTextHandler(CVelmoraDoc& document) : mDocument(document) {}

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        vl_CContainerContent* content = Content();
        return content != nullptr && Handler(*content).UpdateMenus(menuBar, update);
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        vl_CContainerContent* content = Content();
        return content != nullptr && Handler(*content).ObeyCommand(event);
    }

private:
    vl_CContainerContent* Content() const
    {
        return dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
    }
    static vl_CPasteTextOnPageHandler Handler(vl_CContainerContent& content)
    {
        return vl_CPasteTextOnPageHandler(&content.GetComponents(), &content.GetComponents(), &content.GetPage());
    }

    CVelmoraDoc& mDocument;
};

// The document's and the application's commands of the File menu.
class CDocumentMenuHandler : public qel_CMenuHandler {
public:
    explicit CDocumentMenuHandler(CVelmoraDoc& document) : mDocument(document) {}

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        if (menuBar == nullptr || !update)
            return false;
        const vl_CDocument& document = mDocument.GetDocument();
        menuBar->EnableCommand(kCommandNew, true);
        menuBar->EnableCommand(kCommandOpen, true);
        menuBar->EnableCommand(kCommandQuit, true);
        if (CVelmoraApp* app = CVelmoraApp::Get())
            app->UpdateWindowMenu(menuBar);
        menuBar->EnableCommand(kCommandClose, true);
        menuBar->EnableCommand(kCommandSave, document.CanSave());
        menuBar->EnableCommand(kCommandSaveAs, true);
        menuBar->EnableCommand(kCommandRevert, document.CanRevert() && document.IsChanged());
        menuBar->EnableCommand(kCommandPageSetup, true);
        menuBar->EnableCommand(kCommandPrint, true);
        menuBar->EnableCommand(kCommandPrintPreview, true);
        CApplicationCommands::UpdateMenus(*menuBar);
        return false;
    }

    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        CVelmoraApp* app = CVelmoraApp::Get();
        switch (event.GetCommand()) {
        case kCommandNew:
            if (app != nullptr)
                app->NewDocument();
            return true;
        case kCommandOpen:
            if (app != nullptr)
                app->ChooseDocuments();
            return true;
        case kCommandQuit:
            if (app != nullptr)
                app->Quit();
            return true;
        case kCommandClose:
            // The frame's close asks the save question; the frame goes after this event.
            if (CChildFrame* frame = mDocument.GetFrame())
                QMetaObject::invokeMethod(frame, [frame] { frame->close(); }, Qt::QueuedConnection);
            return true;
        case kCommandSave:
            mDocument.DoFileSave();
            return true;
        case kCommandSaveAs:
            mDocument.DoFileSaveAs();
            return true;
        case kCommandRevert:
            mDocument.DoRevert();
            return true;
        case kCommandPageSetup:
        case kCommandPrint:
        case kCommandPrintPreview:
            if (app != nullptr && mDocument.GetFrame() != nullptr)
                Print(*app, event.GetCommand());
            return true;
        default:
            return app != nullptr &&
                   (app->ObeyWindowCommand(event.GetCommand()) || CApplicationCommands::Obey(*app, event.GetCommand()));
        }
    }

private:
    // The dialogs run after this event, so that the menu is gone when they show.
    void Print(CVelmoraApp& app, int32_t command)
    {
        CChildFrame* frame = mDocument.GetFrame();
        QPointer<CQuarloPageWindow> page(&frame->GetView().GetPage());
        // The document's own title, without the window's changed mark: it names the file of
        // a print to PDF.
        const QString title = QString::fromStdString(mDocument.GetDocument().GetTitle());
        QMetaObject::invokeMethod(
            frame,
            [&app, page, frame, command, title] {
                if (page == nullptr)
                    return;
                QPrinter& printer = app.GetPrinter();
                printer.setDocName(title);
                if (command == kCommandPageSetup)
                    CPagePrinter::RunPageSetup(printer, frame);
                else if (command == kCommandPrint)
                    CPagePrinter::RunPrintDialog(*page, printer, frame);
                else
                    CPagePrinter::RunPrintPreview(*page, printer, frame);
            },
            Qt::QueuedConnection);
    }

    CVelmoraDoc& mDocument;
};

// The document menu handler of the page's current content. Revert replaces the content
// (its components and command owner) under the same page, so the handler is made again for
// each new content; it runs ahead of the page's target chain, so that the frames' own
// handlers set the items after its defaults (and obey them before it).
class CPageCommandsHandler : public qel_MEventHandler {
public:
    static constexpr int32_t kPriority = 200;

    CPageCommandsHandler(CVelmoraDoc& document, qel_CHostWindow& window)
        : qel_MEventHandler(nullptr, kPriority), mDocument(document), mWindow(window)
    {
    }

    bool UpdateMenus(qel_CMenuBar* menuBar, bool update) override
    {
        vl_CDocumentMenuHandler* handler = Current();
        return handler != nullptr && DeliverUpdateMenus(handler, menuBar, update);
    }
    // The active frame hears a command first: its handlers set their items after this
    // handler's defaults, so an item it names (the box's "Import Again" in place of
    // "Rerandomize") must do what the frame says.
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        vl_CDocumentMenuHandler* handler = Current();
        if (handler == nullptr)
            return false;
        if (auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
            content != nullptr && RouteToActiveFrame(content->GetPage(), mWindow, event))
            return true;
        return DeliverCommand(handler, event);
    }
    // In the page's chain the handler leaves a context click to the page, which gives it to
    // the frame under the mouse, or, over the empty page, back here through mBackground.
    bool HandleContextClick(const qel_CMouseEvent&) override { return false; }
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override
    {
        vl_CDocumentMenuHandler* handler = Current();
        return handler != nullptr ? handler->CreateContextMenu(event) : nullptr;
    }
    void OnContextMenuChoice(qel_CPopupMenu& /*menu*/, int32_t command) override
    {
        // Nothing chosen: the click's place must not stay for the next New of the menu bar.
        if (command == 0)
            vl_UMenuCommandPoint::Reset();
    }

private:
    // The page's background: a context click on no frame shows the document's menu.
    class CBackground : public qel_MEventHandler {
    public:
        explicit CBackground(CPageCommandsHandler& owner) : qel_MEventHandler(nullptr, 0), mOwner(owner) {}
        bool HandleContextClick(const qel_CMouseEvent& event) override { return mOwner.ShowContextMenu(event); }

    private:
        CPageCommandsHandler& mOwner;
    };

    bool ShowContextMenu(const qel_CMouseEvent& event) { return qel_MEventHandler::HandleContextClick(event); }

    vl_CDocumentMenuHandler* Current()
    {
        auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
        if (content == nullptr)
            return nullptr;
        if (content != mContent || mHandler == nullptr) {
            mHandler.reset();
            bdl_MDocument& components = content->GetComponents();
            bdl_COverlapFrameContainer& page = content->GetPage();
            mCreator = std::make_unique<vl_CNewComponentCreator>(&components, &components, &page, &mWindow);
            mHandler = std::make_unique<vl_CDocumentMenuHandler>(components, components, page, &mWindow, *mCreator,
                                                                 [] { vl_CAppPreferenceValues::RunDialog(); });
            CVelmoraApp* app = CVelmoraApp::Get();
            mHandler->AdoptHandler(new vl_qt_CImportTextItemHandler(
                components, page, *mCreator, app != nullptr ? static_cast<QWidget*>(app->FindMainFrame()) : nullptr));
            mHandler->AdoptHandler(new vl_qt_CImportUrlItemHandler(
                components, page, *mCreator, app != nullptr ? static_cast<QWidget*>(app->FindMainFrame()) : nullptr,
                app != nullptr ? app->GetImportLocation() : mImportLocation));
            mHandler->AdoptHandler(new vl_CMeterInsertMenuHandler(*mCreator, components));
            mHandler->AdoptHandler(
                new vl_CImportMenuHandler(components, page, *mCreator, vl_CImportModuleRegistry::Get()));
            page.SetBackgroundHandler(&mBackground);
            mContent = content;
        }
        return mHandler.get();
    }

    CVelmoraDoc& mDocument;
    qel_CHostWindow& mWindow;
    const vl_CContainerContent* mContent = nullptr;
    std::unique_ptr<vl_CNewComponentCreator> mCreator;
    std::unique_ptr<vl_CDocumentMenuHandler> mHandler;
    // Import From URL's location when no application keeps one.
    std::string mImportLocation = "http://";
    CBackground mBackground{*this};
};

// The scroll area as the auto-scroller sees it: its visible part in the page's coordinates
// and its scroll bars' line steps.
class CPageScrollTarget : public vl_MScrollTarget {
public:
    explicit CPageScrollTarget(QScrollArea& area) : mArea(area) {}

    qel_CRect GetClientRect() const override
    {
        const double left = mArea.horizontalScrollBar()->value();
        const double top = mArea.verticalScrollBar()->value();
        const QSize size = mArea.viewport()->size();
        return qel_CRect(left, top, left + size.width(), top + size.height());
    }
    bool Scroll(EStep horizontal, EStep vertical, bool perform) override
    {
        if (!CanStep(*mArea.horizontalScrollBar(), horizontal) || !CanStep(*mArea.verticalScrollBar(), vertical))
            return false;
        if (perform) {
            Step(*mArea.horizontalScrollBar(), horizontal);
            Step(*mArea.verticalScrollBar(), vertical);
        }
        return true;
    }

private:
    static bool CanStep(const QScrollBar& bar, EStep step)
    {
        return step == kNone || (step == kLineUp ? bar.value() > bar.minimum() : bar.value() < bar.maximum());
    }
    static void Step(QScrollBar& bar, EStep step)
    {
        if (step != kNone)
            bar.triggerAction(step == kLineUp ? QAbstractSlider::SliderSingleStepSub
                                              : QAbstractSlider::SliderSingleStepAdd);
    }

    QScrollArea& mArea;
};
} // namespace

CQuarloPageWindow::CQuarloPageWindow(CVelmoraView& view, CVelmoraDoc& document, qel_CMenuBar* menuBar)
    : qel_qt_CWindow(400, 300), mView(view), mDocument(document)
{
    const qel_CRect rect(0, 0, 400, 300);
    qel_CFrameView* root = nullptr;
    if (auto* content = dynamic_cast<vl_CContainerContent*>(&document.GetDocument().GetContent())) {
        bdl_CFrameContainerView& page = content->ShowOn(*this, rect);
        AttachInspectors(page);
        auto* commands = new CPageCommandsHandler(document, *this);
        page.AdoptHandler(commands);
        page.AdoptHandler(new CPageTargetHandler(document, *this));
        page.AdoptHandler(new CPagePasteTextHandler(document));
        // Made now, so that the page's context menu works before any menu was opened.
        commands->UpdateMenus(nullptr, false);
        root = &page;
    } else {
        AdoptFrameView(std::make_unique<CPageFrameView>(this, rect, document.GetDocument()));
        root = GetFrameView();
    }
    root->AdoptHandler(new qel_CUndoMenuHandler(document.GetDocument().GetUndoHistory()));
    root->AdoptHandler(new CDocumentMenuHandler(document));
    root->BecomeTarget(false);
    GetDispatcher().SetMenuBar(menuBar);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

CQuarloPageWindow::~CQuarloPageWindow()
{
    if (auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
        content != nullptr && content->GetShownWindow() == this)
        content->Unshow();
    DeleteFrameView();
}

void CQuarloPageWindow::AttachInspectors(bdl_CFrameContainerView& page)
{
    bdl_CFrameContainer& container = page.GetContainer();
    if (&container == mInspectedPage)
        return;
    const auto* content = dynamic_cast<const vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
    if (content == nullptr)
        return;
    container.AdoptAttachment(std::make_unique<vl_CInspectorHelperAttach>(content->GetOwnerID()));
    mInspectedPage = &container;
}

void CQuarloPageWindow::ShowContent()
{
    if (auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent())) {
        AttachInspectors(content->ShowOn(*this, qel_CRect(0, 0, width(), height())));
        GetFrameView()->BecomeTarget(false);
    }
    update();
}

qel_CRect CQuarloPageWindow::GetVisibleCanvasRect()
{
    return CPageScrollTarget(mView).GetClientRect();
}

bool CQuarloPageWindow::AutoScroll(const qel_CPoint& point)
{
    CPageScrollTarget target(mView);
    return mAutoScroller.AutoScroll(target, point);
}

void CQuarloPageWindow::paintEvent(QPaintEvent* event)
{
    qel_qt_CWindow::paintEvent(event);
    if (const std::optional<QRectF>& outline = mView.GetPlacementOutline()) {
        QPainter painter(this);
        // A white source exclusive-or'ed inverts what lies under the dots: visible on any
        // page, and gone again when the same place is drawn once more.
        QPen pen(Qt::white);
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawRect(outline->adjusted(0, 0, -1, -1));
    }
}

void CQuarloPageWindow::mousePressEvent(QMouseEvent* event)
{
    if (!mView.PlacementMousePress())
        qel_qt_CWindow::mousePressEvent(event);
}

void CQuarloPageWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!mView.PlacementMousePress())
        qel_qt_CWindow::mouseDoubleClickEvent(event);
}

void CQuarloPageWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!mView.PlacementMouseMove(event->position()))
        qel_qt_CWindow::mouseMoveEvent(event);
}

void CQuarloPageWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mView.PlacementMouseRelease(event->position()))
        qel_qt_CWindow::mouseReleaseEvent(event);
}

void CQuarloPageWindow::wheelEvent(QWheelEvent* event)
{
    qel_qt_CWindow::wheelEvent(event);
    if (event->isAccepted())
        return;
    // Handed on here rather than left to propagate: Qt carries only the window system's
    // own wheel events on to the parent.
    mView.ScrollPageByWheel(event);
    event->accept();
}

namespace {
// The one local text file a drag carries; empty for anything else.
std::string DroppedTextFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    const std::string path = data->urls().front().toLocalFile().toStdString();
    return vl_UPageTextImport::IsImportableTextFile(path) ? path : std::string();
}
} // namespace

void CQuarloPageWindow::dragEnterEvent(QDragEnterEvent* event)
{
    qel_qt_CWindow::dragEnterEvent(event);
    if (!event->isAccepted() && !DroppedTextFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CQuarloPageWindow::dragMoveEvent(QDragMoveEvent* event)
{
    qel_qt_CWindow::dragMoveEvent(event);
    if (!event->isAccepted() && !DroppedTextFile(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CQuarloPageWindow::dropEvent(QDropEvent* event)
{
    const std::string path = DroppedTextFile(event->mimeData());
    qel_qt_CWindow::dropEvent(event);
    auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent());
    if (event->isAccepted() || path.empty() || content == nullptr)
        return;
    event->acceptProposedAction();
    const qel_CPoint point(event->position().x(), event->position().y());
    // The import shows its own alerts; it runs once the drag is over, not inside it.
    CVelmoraDoc* document = &mDocument;
    QMetaObject::invokeMethod(
        this,
        [document, path, point] {
            auto* shown = dynamic_cast<vl_CContainerContent*>(&document->GetDocument().GetContent());
            if (shown == nullptr)
                return;
            try {
                vl_UPageTextImport::ImportTextFile(&shown->GetComponents(), &shown->GetComponents(), &shown->GetPage(),
                                                   path, point);
            } catch (...) {
                qel_UAlerts::ReportException(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

void CQuarloPageWindow::keyPressEvent(QKeyEvent* event)
{
    // While a text box edits, or a frame's field shows its caret (a cell of a table being
    // edited), Home, End and the page keys move the caret, not the page.
    bdl_CContainerInterface* containers = bdl_CContainerInterface::Get();
    bdl_CComponentFrame* frame = containers != nullptr ? containers->GetTargetFrame(this) : nullptr;
    auto* text = dynamic_cast<bdl_CTextFrame*>(frame);
    const bool field = frame != nullptr && dynamic_cast<qel_CEditView*>(frame->GetTarget()) != nullptr;
    if ((text != nullptr && text->IsEditing()) || field || !mView.HandleKey(*event))
        qel_qt_CWindow::keyPressEvent(event);
}

CVelmoraView::CVelmoraView(CVelmoraDoc& document, vl_CToolbarWindow& toolShelf, qel_CMenuBar* menuBar,
                           QWidget* parent)
    : QScrollArea(parent), mDocument(document), mToolShelf(toolShelf)
{
    mPage = new CQuarloPageWindow(*this, document, menuBar);
    setWidget(mPage);
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setFocusProxy(mPage);
    mTimer.setInterval(kPlacementTimerMs);
    QObject::connect(&mTimer, &QTimer::timeout, this, [this] { CheckPlacementOutline(); });
    mToolListener = mToolShelf.AddToolListener([this](qel_FourCC tool) {
        SelectTool(tool);
        // Every view hears the shelf; only the front document's page takes the keyboard,
        // since a page of a window behind would bring its window forward with it.
        const CVelmoraApp* app = CVelmoraApp::Get();
        const CMainFrame* main = app != nullptr ? app->FindMainFrame() : nullptr;
        if (main != nullptr && main->GetActiveChild() == mDocument.GetFrame())
            mPage->setFocus();
    });
    SelectTool(mToolShelf.GetCurrentTool());
    UpdateScrollSizes();
}

CVelmoraView::~CVelmoraView()
{
    mToolShelf.RemoveToolListener(mToolListener);
}

QPointF CVelmoraView::SnapPlacementPoint(const QPointF& point)
{
    QPointF snapped(kGrid * std::round(point.x() / kGrid), kGrid * std::round(point.y() / kGrid));
    if (snapped.y() < kGrid)
        snapped.setY(kGrid);
    return snapped;
}

void CVelmoraView::HideOutline()
{
    if (!mOutline.has_value())
        return;
    const QRect old = mOutline->toAlignedRect().adjusted(-1, -1, 1, 1);
    mOutline.reset();
    mPage->update(old);
}

void CVelmoraView::SelectTool(qel_FourCC tool)
{
    mToolShelf.SelectTool(tool);
    const bool armed = mToolShelf.GetCurrentTool() != vl_CToolbarWindow::kPointerTool;
    mPage->setCursor(armed ? Qt::CrossCursor : Qt::ArrowCursor);
    HideOutline();
    if (!armed)
        mTimer.stop();
}

void CVelmoraView::UpdateScrollSizes()
{
    double contentWidth = 0;
    double contentHeight = 0;
    mDocument.GetDocument().GetContent().GetContentSize(contentWidth, contentHeight);
    const QSize client = viewport()->size();
    const int width = static_cast<int>(contentWidth + client.width());
    const int height = static_cast<int>(contentHeight + client.height());
    if (mPage->size() != QSize(width, height))
        mPage->resize(width, height);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setPageStep(client.height());
}

void CVelmoraView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateScrollSizes();
}

bool CVelmoraView::PlacementMousePress()
{
    // Clicks do not reach the frames while a tool is armed; the release places.
    if (mToolShelf.GetCurrentTool() == vl_CToolbarWindow::kPointerTool)
        return false;
    // The press still ends every click series: clicks at one spot before and after a
    // placement are no double click there.
    mPage->GetDispatcher().EndClickSeries();
    if (auto* content = dynamic_cast<vl_CContainerContent*>(&mDocument.GetDocument().GetContent()))
        content->GetPage().EndClickSeriesBesides(nullptr);
    return true;
}

bool CVelmoraView::PlacementMouseMove(const QPointF& point)
{
    const vl_CToolbarWindow::STool* tool = mToolShelf.GetCurrentToolEntry();
    if (tool == nullptr) {
        qel_CStatusBar::Get().ShowDefaultText(mPage);
        mPage->setCursor(Qt::ArrowCursor);
        return false;
    }
    mPage->setCursor(Qt::CrossCursor);
    HideOutline();
    // The default size, reduced in proportion to fit the window.
    double width = tool->width;
    double height = tool->height;
    const QSize client = viewport()->size();
    if (width > client.width() || height > client.height()) {
        const double scale = std::min(client.width() / width, client.height() / height);
        width *= scale;
        height *= scale;
    }
    const QPointF corner = SnapPlacementPoint(point);
    mOutline = QRectF(corner, QSizeF(width, height));
    mPage->update(mOutline->toAlignedRect().adjusted(-1, -1, 1, 1));
    if (!mTimer.isActive())
        mTimer.start();
    return true;
}

bool CVelmoraView::PlacementMouseRelease(const QPointF& point)
{
    const vl_CToolbarWindow::STool* tool = mToolShelf.GetCurrentToolEntry();
    if (tool == nullptr)
        return false;
    const qel_FourCC componentClass = tool->componentClass;
    SelectTool(vl_CToolbarWindow::kPointerTool);
    const QPointF corner = SnapPlacementPoint(point);
    if (CChildFrame* frame = mDocument.GetFrame()) {
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
    if (!mDocument.GetDocument().GetContent().CreateComponent(componentClass, corner.x(), corner.y())) {
        qel_CStatusBar::Get().SetText(mPage, "This object is not recognized by this version of Quarlo.");
        QApplication::beep();
        return true;
    }
    mDocument.GetDocument().MarkChanged();
    UpdateScrollSizes();
    mPage->update();
    return true;
}

void CVelmoraView::CheckPlacementOutline()
{
    const QPoint local = mPage->mapFromGlobal(QCursor::pos());
    if (mPage->rect().contains(local) && viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
        return;
    HideOutline();
    mTimer.stop();
}

bool CVelmoraView::HandleKey(QKeyEvent& event)
{
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    switch (event.key()) {
    case Qt::Key_Escape:
        if (mToolShelf.GetCurrentTool() != vl_CToolbarWindow::kPointerTool) {
            SelectTool(vl_CToolbarWindow::kPointerTool);
            return true;
        }
        return false;
    case Qt::Key_PageUp:
        vertical->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_End:
        vertical->setValue(vertical->maximum());
        horizontal->setValue(horizontal->maximum());
        return true;
    case Qt::Key_Home:
        if ((event.modifiers() & Qt::ControlModifier) != 0) {
            // Back to a window of at most 640 by 480.
            if (CChildFrame* frame = mDocument.GetFrame()) {
                QRect r = frame->isMaximized() ? frame->normalGeometry() : frame->geometry();
                frame->showNormal();
                r.setWidth(std::min(r.width(), 640));
                r.setHeight(std::min(r.height(), 480));
                frame->setGeometry(r);
            }
            return true;
        }
        vertical->setValue(vertical->minimum());
        horizontal->setValue(horizontal->minimum());
        return true;
    default:
        return false;
    }
}
