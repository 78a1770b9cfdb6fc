/*
 * Lays out a summary table in its frame and ties it to the model, the menus and the undo history.
 * SetComponent has to come first: it finds the content and listens to the model, and without it
 * CreateSubviews and InstallHandlers add nothing to what the base does. The title bar takes the
 * top and the filter bar the bottom, while the table and the formula rows share the rest.
 * GetFormulaRect decides that split, GetContentRect subtracts its height, and RelayoutForFilter
 * applies both. FitToContent enlarges the frame when the table has outgrown it.
 */
#include "vl_CMeasuresTableFrame.h"

#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainer.h"
#include "qel_CHostWindow.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CMoveFrameCommand.h"
#include "qel_CResourceFile.h"
#include "qel_CScrollerView.h"
#include "qel_CTable.h"
#include "qel_LStreamableClass.h"
#include "qel_UStringLists.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CMTHeaderView.h"
#include "vl_CMTModel.h"
#include "vl_CMTView.h"
#include "vl_CMeasEditFormulaHandler.h"
#include "vl_CMeasuresMenuHandler.h"
#include "vl_CMeasuresTableComponent.h"
#include "vl_CMeasuresTableContent.h"
#include "vl_CStackedFormulaView.h"
#include "vl_CTitleBarView.h"

#include <algorithm>

namespace {
constexpr int16_t kMenuTexts = 775;
constexpr int32_t kMenuTitleItem = 0;
}  // namespace

const qel_MStreamable::CClassNode& vl_CAnalysisTableFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CAnalysisTableFrame, vl_CFilteredFrame>::Instance();
}

vl_CMeasuresTableFrame::vl_CMeasuresTableFrame(qel_CHostWindow* window) : vl_CAnalysisTableFrame(window)
{
    SetRefreshAllOnResize(true);
}

vl_CMeasuresTableFrame::vl_CMeasuresTableFrame(bdl_CComponent* component, qel_CHostWindow* window,
                                               const qel_CRect& bounds)
    : vl_CAnalysisTableFrame(component, window, bounds)
{
    SetRefreshAllOnResize(true);
    // A virtual call made during the base's construction cannot reach this class's override, so
    // the component is set here, when the members exist.
    SetComponent(component);
}

vl_CMeasuresTableFrame::~vl_CMeasuresTableFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CMeasuresTableFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CMeasuresTableFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CMeasuresTableFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CMeasuresTableFrame, vl_CAnalysisTableFrame>::Instance();
}

void vl_CMeasuresTableFrame::SetComponent(bdl_CComponent* component)
{
    vl_CAnalysisTableFrame::SetComponent(component);
    // Listening to the old model stops before mContent is replaced, since afterwards the frame has
    // no way to reach that model.
    if (mContent != nullptr)
        StopListening(&mContent->GetModel());
    mComponent = dynamic_cast<vl_CMeasuresTableComponent*>(component);
    mContent = mComponent == nullptr ? nullptr : mComponent->GetMeasuresContent();
    if (mContent != nullptr) {
        vl_CMTModel& model = mContent->GetModel();
        ListenTo(&model, kNotifyChangeBatchBegins);
        ListenTo(&model, kNotifyChangeBatchEnds);
    }
    // The old menu goes before the test below, so a component of another kind leaves the frame
    // without a menu.
    mTableMenu.SetMenu(nullptr);
    if (mContent == nullptr)
        return;
    const qel_CString title = qel_CStringListItem(kMenuTexts, kMenuTitleItem).GetString();
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    // Without the menu resource (a test's resource file) the menu has its title only.
    if (file.FindMenu(kMenuID) == nullptr) {
        mTableMenu.SetMenu(std::make_unique<qel_CMenu>(kMenuID, title));
        return;
    }
    auto menu = std::make_unique<qel_CMenu>(file, kMenuID);
    // An empty string from the list leaves the title that the menu resource gave.
    if (!title.empty())
        menu->SetTitle(title);
    mTableMenu.SetMenu(std::move(menu));
}

qel_CMenu* vl_CMeasuresTableFrame::GetTableMenu() const
{
    return mTableMenu.GetMenu();
}

void vl_CMeasuresTableFrame::SelectHook()
{
    vl_CAnalysisTableFrame::SelectHook();
    mTableMenu.Show(GetPlatformWindow());
}

void vl_CMeasuresTableFrame::DeselectHook()
{
    // The reverse of SelectHook: the menu goes while the base still counts the frame as selected.
    mTableMenu.Hide();
    vl_CAnalysisTableFrame::DeselectHook();
}

qel_CRect vl_CMeasuresTableFrame::GetContentRect() const
{
    qel_CRect rect = GetLocalBounds();
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.bottom -= GetFilterBarHeight();
    // GetFormulaRect works from the frame's own bounds and does not call back here, so the two
    // cannot recurse. In a frame 200 high with a title bar of 20, no filter bar and rows of 30,
    // the table gets 20 to 170.
    rect.bottom -= GetFormulaRect().GetHeight();
    return rect;
}

qel_CRect vl_CMeasuresTableFrame::GetFormulaRect() const
{
    qel_CRect rect = GetLocalBounds();
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.bottom -= GetFilterBarHeight();
    // An empty rectangle on the bottom edge, so that GetContentRect subtracts nothing while the
    // rows do not exist yet.
    if (mFormulaView == nullptr)
        return qel_CRect(rect.left, rect.bottom, rect.right, rect.bottom);
    // The rows give way to the table's minimum height, down to none.
    const double table = mTableView != nullptr ? mTableView->GetMinimumSize().y : 0;
    // With 80 between the bars and a table minimum of 60, the room is 20, and rows that want 30
    // get 20. With a minimum of 90 the difference is -10, which becomes 0 and hides the rows
    // instead of giving them a negative height.
    const double room = std::max(0.0, rect.GetHeight() - table);
    const double height = std::min(mFormulaView->GetPreferredSize().y, room);
    return qel_CRect(rect.left, rect.bottom - height, rect.right, rect.bottom);
}

void vl_CMeasuresTableFrame::SizeChanged(const qel_CPoint& oldSize)
{
    vl_CAnalysisTableFrame::SizeChanged(oldSize);
    RelayoutForFilter();
}

void vl_CMeasuresTableFrame::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    vl_CAnalysisTableFrame::OnSubviewPreferredSizeChanged(view);
    // The null test matters before CreateSubviews, when a null view would otherwise equal the null
    // mFormulaView.
    if (view != nullptr && view == mFormulaView)
        RelayoutForFilter();
}

void vl_CMeasuresTableFrame::CreateSubviews()
{
    vl_CAnalysisTableFrame::CreateSubviews();
    // An existing table view means that the subviews were already built, so a second call adds no
    // duplicates.
    if (mContent == nullptr || mTableView != nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    mTitleBar = new vl_CTitleBarView(this, qel_CRect(bounds.left, bounds.top, bounds.right,
                                                     bounds.top + vl_CTitleBarView::GetStdHeight()),
                                     kTitleBarID, mComponent);
    mTitleBar->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mTitleBar->BuildContents();

    // The formula view does not exist yet, so this rectangle reaches down to the filter bar. The
    // call to RelayoutForFilter at the end makes room for the rows.
    mTableView = new vl_CMTView(this, GetContentRect(), mContent->GetModel(), mComponent);
    // Placed by RelayoutForFilter whenever the frame's size changes.
    mTableView->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    mTableView->BuildContents();
    // The scroller belongs to the table's view, so it can be fetched only after that view has
    // built its contents.
    mScroller = mTableView->GetBodyScroller();

    mFormulaView = new vl_CStackedFormulaView(this, GetFormulaRect(), kFormulaViewID, &mContent->GetModel(), 0);
    mFormulaView->SetLabel(kFormulaLabelList, kFormulaLabelItem);
    mFormulaView->SetBinding(kBindLeft | kBindTop | kBindFixedWidth | kBindFixedHeight);
    mFormulaView->BuildContents();
    RelayoutForFilter();
}

std::unique_ptr<qel_CDropHandler> vl_CMeasuresTableFrame::MakeDropHandler()
{
    return std::make_unique<vl_COrnamentedDropHandler>(*this, *this);
}

void vl_CMeasuresTableFrame::ShowOrnaments(qel_CDragClient&)
{
    if (mTableView != nullptr && mTableView->GetCorner() != nullptr)
        mTableView->GetCorner()->ShowDropArrows();
}

void vl_CMeasuresTableFrame::HideOrnaments()
{
    if (mTableView != nullptr && mTableView->GetCorner() != nullptr)
        mTableView->GetCorner()->HideDropArrows();
}

void vl_CMeasuresTableFrame::InstallHandlers()
{
    vl_CAnalysisTableFrame::InstallHandlers();
    // A set mMenuHandler marks the handlers as installed, which keeps a repeated call from
    // adopting them twice.
    if (mComponent == nullptr || mMenuHandler != nullptr || GetCommandOwner() == nullptr)
        return;
    // The formula items first, then the Summary menu.
    if (mContent != nullptr && mTableView != nullptr)
        AdoptHandler(new vl_CMeasEditFormulaHandler(mContent->GetModel(), *mTableView));
    // The pointer is kept as well as adopted because CreateContextMenu asks this handler which
    // items to enable.
    mMenuHandler = new vl_CMeasuresMenuHandler(GetCommandOwner(), *this, *mComponent);
    AdoptHandler(mMenuHandler);
}

std::unique_ptr<qel_CPopupMenu> vl_CMeasuresTableFrame::CreateContextMenu(const qel_CMouseEvent&)
{
    if (mMenuHandler == nullptr)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), vl_CMeasuresMenuHandler::kContextMenuID);
    mMenuHandler->EnableItems(*menu);
    return menu;
}

void vl_CMeasuresTableFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar,
                                               qel_CPopupMenu& menu)
{
    vl_CAnalysisTableFrame::UpdateContextMenu(event, menuBar, menu);
    UpdateWindowCommands(menuBar,
                         {kCmdViewInWindow, vl_CDuplicateComponentHandler::kCommandDuplicate, kCmdDeleteComponent});
}

void vl_CMeasuresTableFrame::RelayoutForFilter()
{
    if (mTableView != nullptr)
        mTableView->SetFrame(GetContentRect());
    if (mFormulaView != nullptr)
        mFormulaView->SetFrame(GetFormulaRect());
}

vl_CCaseDataFilter* vl_CMeasuresTableFrame::GetFilter() const
{
    // The content's node is itself the filter, so the frame holds no filter state of its own and
    // GetFilterState answers with the same object.
    return mContent == nullptr ? nullptr : &mContent->GetNode();
}

vl_CCaseDataFilter* vl_CMeasuresTableFrame::GetFilterState() const { return GetFilter(); }

bool vl_CMeasuresTableFrame::HandleMouseDown(const qel_CMouseEvent& event)
{
    if (vl_CAnalysisTableFrame::HandleMouseDown(event))
        return true;
    // A collapsed frame keeps the selection. The answer is false even after clearing, so the
    // caller still sees the click as not taken.
    if (mContent != nullptr && !IsCollapsed())
        mContent->GetModel().ClearSelection();
    return false;
}

void vl_CMeasuresTableFrame::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // Whatever the model sends stops here, even codes that are not acted on; notifications from
    // other senders go to the base.
    if (mContent != nullptr && notification.GetSender() == &mContent->GetModel()) {
        if (code == kNotifyChangeBatchBegins) {
            mInBatch = true;
        } else if (code == kNotifyChangeBatchEnds) {
            // The panes are arranged at the end of the batch, when the model has settled, and not
            // for each change within it.
            mInBatch = false;
            if (mTableView != nullptr)
                mTableView->ArrangePanes();
            Invalidate();
        }
        return;
    }
    vl_CAnalysisTableFrame::ReceiveNotification(notification);
}

qel_CPoint vl_CMeasuresTableFrame::GetWantedSize() const
{
    const qel_CPoint table = mTableView == nullptr ? qel_CPoint(0, 0) : mTableView->GetContentSize();
    const qel_CPoint formulas = mFormulaView == nullptr ? qel_CPoint(0, 0) : mFormulaView->GetPreferredSize();
    // The table and the rows are stacked, so the wider one sets the width and their heights add
    // up. A table of 200 by 100 with rows of 240 by 30, a title bar of 20 and no filter bar wants
    // 251 by 161.
    return qel_CPoint(std::max(table.x, formulas.x) + kScrollBarAllowance,
                      vl_CTitleBarView::GetStdHeight() + table.y + formulas.y + GetFilterBarHeight() +
                          kScrollBarAllowance);
}

bool vl_CMeasuresTableFrame::FitToContent()
{
    if (mTableView == nullptr || IsCollapsed())
        return false;
    const qel_CPoint now = GetSize();
    const qel_CPoint wanted = GetWantedSize();
    // Each direction grows by itself: a frame of 300 by 100 that wants 251 by 161 becomes 300 by
    // 161. A direction that does not grow keeps its exact value, so the equality test below is
    // reliable.
    const qel_CPoint size(std::max(now.x, wanted.x), std::max(now.y, wanted.y));
    if (size.x == now.x && size.y == now.y)
        return false;
    bdl_CContainerInterface* interface = bdl_CContainerInterface::Get();
    qel_MFrameContainer* container = interface != nullptr ? interface->GetFrameOwner(GetPlatformWindow()) : nullptr;
    // The rectangle and the scroll position are taken before the resize, because the command needs
    // the old ones to undo it.
    const qel_CRect before = GetFrameInCanvas();
    const qel_CPoint scroll = container != nullptr ? container->GetScrollPosition() : qel_CPoint();
    if (container != nullptr)
        container->ResizeFrame(*this, size);
    else
        SetSize(size);
    // The frame already has its new size here, and the command receives the earlier rectangle.
    // Without a container or a command owner the frame still grows, but no step is recorded.
    if (container != nullptr && GetCommandOwner() != nullptr)
        (new qel_CMoveFrameCommand(GetCommandOwner(), *container, *this, before, scroll, true))->Do(true);
    return true;
}
