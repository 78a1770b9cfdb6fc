/*
 * Frames a test object on the page with a title bar, the view of the test's text and an object
 * menu that is shown while the frame is selected. SetComponent caches the component and its
 * content, CreateSubviews builds the views from them, and InstallHandlers follows, as one handler
 * needs the text view. The object menu is shared: the frame holds it, the view fills it and the
 * context menu copies it. Registration at the end ties the frame classes, creation commands and
 * test-specific views to their ids.
 */
#include "vl_CStatFrame.h"

#include "bdl_CFrameArchiver.h"
#include "qel_CControlTextView.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_CHostWindow.h"
#include "qel_CStdFonts.h"
#include "qel_CTableControlText.h"
#include "qel_LStreamableClass.h"
#include "qel_UClassRegistry.h"
#include "qel_UDeferredCommands.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CDocumentMenuHandler.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CNewStatTestCommand.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatMenuHandler.h"
#include "vl_CStatModel.h"
#include "vl_CStatPlaceholder.h"
#include "vl_CStatTestNode.h"
#include "vl_CStatView.h"
#include "vl_CStatViewEditFormulaHdlr.h"
#include "vl_CAnova.h"
#include "vl_CAnovaTableView.h"
#include "vl_CAttributePanel.h"
#include "vl_CChiSquare.h"
#include "vl_CMultipleRegression.h"
#include "vl_CMultipleRegressionView.h"
#include "vl_CSpecPanelView.h"
#include "vl_CTestSpecificViewCreator.h"
#include "vl_CTitleBarView.h"
#include "qel_UStringLists.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kObjectMenuTexts = vl_UResourceIDs::kStatObjectMenuList;

// "&Test", "E&stimate" or "&Model", as the component's kind says.
std::unique_ptr<qel_CMenu> MakeObjectMenu(const vl_CStatContent* content)
{
    // A missing content counts as kind 1. The list order differs from the kind numbers: kind 0
    // reads item 1, kind 2 reads item 2, and kind 1 falls through to item 0.
    const int32_t kind = content != nullptr ? content->GetModel().GetKind() : 1;
    const int32_t item = kind == 0 ? 1 : kind == 2 ? 2 : 0;
    return std::make_unique<qel_CMenu>(vl_CStatFrame::kObjectMenuID,
                                       qel_CStringListItem(kObjectMenuTexts, item).GetString());
}
}  // namespace

vl_CStatFrame::vl_CStatFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    SetRefreshAllOnResize(true);
    SetObjectMenuMaker();
    // Repeated here because the base constructor, though given the component, cannot reach this
    // class's SetComponent, which fills mComponent and mContent.
    SetComponent(component);
}

// The Create functions handed to the frame archiver use this form. No component is known yet, so
// SetComponent has to follow before subviews or handlers can be made.
vl_CStatFrame::vl_CStatFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window)
{
    SetRefreshAllOnResize(true);
    SetObjectMenuMaker();
}

void vl_CStatFrame::SetObjectMenuMaker()
{
    // A menu the bar took along is started again, and the view fills it.
    mObjectMenu.SetMaker([this] {
        // The maker reads mContent and mStatView when it runs, not when it is set, so a new menu
        // gets the title of the current component's kind. The view receives a plain pointer;
        // ownership leaves with the return value.
        std::unique_ptr<qel_CMenu> menu = MakeObjectMenu(mContent);
        if (mStatView != nullptr) {
            mStatView->SetObjectMenu(menu.get());
            mStatView->RebuildObjectMenu();
        }
        return menu;
    });
}

vl_CStatFrame::~vl_CStatFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CStatTestFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatTestFrame>(window);
}

std::unique_ptr<bdl_CComponentFrame> vl_CStatEstimateFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CStatEstimateFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CStatFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatFrame, vl_CFilteredFrame>::Instance();
}

const qel_MStreamable::CClassNode& vl_CStatTestFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatTestFrame, vl_CStatFrame>::Instance();
}

const qel_MStreamable::CClassNode& vl_CStatEstimateFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CStatEstimateFrame, vl_CStatFrame>::Instance();
}

void vl_CStatFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    // The old menu is taken off the bar before SetMenu below replaces it.
    mObjectMenu.Hide();
    // The cast gives null for a component of another class, and mContent then becomes null too.
    // DeclinesStoredRecord relies on this to tell a foreign component from none at all.
    mComponent = dynamic_cast<vl_CStatComponent*>(component);
    mContent = mComponent == nullptr ? nullptr : mComponent->GetStatContent();
    mObjectMenu.SetMenu(MakeObjectMenu(mContent));
}

vl_CTitleBarView* vl_CStatFrame::GetTitleBar() const { return mTitleBar; }

qel_CControlTextView* vl_CStatFrame::GetTextView() const
{
    return mStatView != nullptr ? mStatView->GetTextView() : nullptr;
}

qel_CMenu& vl_CStatFrame::GetObjectMenu() const
{
    // Needs a menu to be present, which SetComponent provides even when the content is null.
    return *mObjectMenu.GetMenu();
}

bool vl_CStatFrame::DeclinesStoredRecord() const
{
    // True when a component was set but is not a vl_CStatComponent, for example a placeholder kept
    // for an unknown kind of test. A frame with no component yet does not decline.
    return GetComponent() != nullptr && mComponent == nullptr;
}

qel_CRect vl_CStatFrame::GetTextRect() const
{
    qel_CRect rect = GetLocalBounds();
    // Leaves the title bar's height free at the top, one unit at each side, and the filter bar
    // plus one unit at the bottom. With a filter bar 18 high the bottom moves up by 19; with
    // height 0 it moves up by 1.
    rect.top += vl_CTitleBarView::GetStdHeight();
    rect.left += 1;
    rect.right -= 1;
    rect.bottom -= GetFilterBarHeight() + 1;
    return rect;
}

void vl_CStatFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    // Does nothing without a content, and a second call keeps the views already built.
    if (mContent == nullptr || mStatView != nullptr)
        return;
    const qel_CRect bounds = GetLocalBounds();
    mTitleBar = new vl_CTitleBarPopupView(
        this, qel_CRect(bounds.left, bounds.top, bounds.right, bounds.top + vl_CTitleBarView::GetStdHeight()),
        kTitleBarID, mComponent, kPopupMenuID);
    // The title bar stretches sideways at a fixed height, while the text view below is bound on
    // four sides and takes up the rest of a resize.
    mTitleBar->SetBinding(kBindLeft | kBindRight | kBindTop | kBindFixedHeight);
    mTitleBar->BuildContents();
    mStatView = new vl_CStatView(this, GetTextRect(), kTextViewID, mContent->GetModel(), mComponent, mObjectMenu.GetMenu());
    mStatView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mStatView->BuildContents();
    mStatView->SetKindPopup(mTitleBar->GetPopup());
    // Comes last, when the view has both the object menu and the title bar's popup. The menu from
    // MakeObjectMenu has only a title until this fills it.
    mStatView->RebuildObjectMenu();
}

void vl_CStatFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    // A call without a content leaves the flag unset, so a later call can still install the
    // handlers; once they are in, further calls would only add duplicates.
    if (mContent == nullptr || mHandlersInstalled)
        return;
    mHandlersInstalled = true;
    AdoptHandler(new vl_CStatPopupHandler(*this));
    AdoptHandler(new vl_CStatMenuHandler(*this));
    AdoptHandler(new vl_CCollectMeasuresHandler(*this));
    // This handler keeps to the text view it is given, so CreateSubviews has to run before
    // InstallHandlers for formula editing to be available.
    if (mStatView != nullptr)
        AdoptHandler(new vl_CStatViewEditFormulaHdlr(*this, GetCommandOwner(), *mStatView));
    AdoptHandler(new vl_CInspectModelHandler(*this));
}

std::unique_ptr<qel_CPopupMenu> vl_CStatFrame::CreateContextMenu(const qel_CMouseEvent& event)
{
    // The attribute panel selects the role under the click first.
    if (mStatView != nullptr && mStatView->GetAttributePanel() != nullptr) {
        // The panel's function is called for the selection it makes; its result is ignored, and
        // the menu returned to the caller is built below.
        vl_CAttributePanel& panel = *mStatView->GetAttributePanel();
        if (panel.IsShown() && panel.GetFrameInCanvas().Contains(event.GetLocalWhere()))
            panel.CreateContextMenu(event);
    }
    const qel_CMenu& objectMenu = GetObjectMenu();
    // An empty object menu means no context menu at all, even over the result text.
    if (mContent == nullptr || objectMenu.CountItems() == 0)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(kObjectMenuID, qel_CString());
    // The items are copied because the caller owns and discards the popup, while the object menu
    // stays with the frame.
    menu->CopyItemsFrom(objectMenu);
    // A click on the test's view adds the result text's own items and the formula items of
    // its nuggets; one on the title bar offers the object menu alone.
    if (mStatView != nullptr && mStatView->GetFrameInCanvas().Contains(event.GetLocalWhere())) {
        menu->AppendSeparator();
        mStatView->AddContextMenuItems(*menu);
    }
    // The program's resources hold the menu; resources without it (a test's own tables)
    // leave the object's commands out rather than the whole menu.
    const qel_CResourceFile& resources = qel_CResourceFile::Get();
    if (resources.FindMenu(kObjectCommandsMenuID) != nullptr) {
        menu->AppendSeparator();
        // The popup read from the resources is a temporary, so its items are copied out. The
        // removal loop below runs from the last item down because removing one shifts those after
        // it: with matches at 4 and 5, an upward walk would remove 4 and step over the other, now
        // at 4.
        menu->CopyItemsFrom(qel_CPopupMenu(resources, kObjectCommandsMenuID));
        // Only a model object is inspected: a test or an estimate offers no Inspect.
        if (mContent->GetModel().GetKind() != kStatLinearModel)
            for (int32_t i = menu->CountItems() - 1; i >= 0; --i)
                if (menu->GetItemCommand(i) == vl_CInspectModelHandler::kInspectCommand)
                    menu->RemoveItem(i);
    }
    return menu;
}

void vl_CStatFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu)
{
    vl_CFilteredFrame::UpdateContextMenu(event, menuBar, menu);
    UpdateWindowCommands(menuBar,
                         {kCmdViewInWindow, vl_CDuplicateComponentHandler::kCommandDuplicate, kCmdDeleteComponent});
}

void vl_CStatFrame::SelectHook()
{
    // Pairs with DeselectHook, which hides the menu without checking the content, so a menu cannot
    // outlast a content that has gone.
    if (mContent != nullptr)
        mObjectMenu.Show(GetPlatformWindow());
}

void vl_CStatFrame::DeselectHook()
{
    mObjectMenu.Hide();
}

vl_CCaseDataFilter* vl_CStatFrame::GetFilter() const
{
    // The content's test node is itself the filter, so a formula set on the frame acts directly on
    // the cases the test reads. The content keeps ownership.
    return mContent == nullptr ? nullptr : &mContent->GetTestNode();
}

vl_CCaseDataFilter* vl_CStatFrame::GetFilterState() const
{
    return GetFilter();
}

void vl_CStatFrame::RelayoutForFilter()
{
    // The filter bar's height enters GetTextRect, so the view is given its rectangle again when
    // that height changes.
    if (mStatView != nullptr)
        mStatView->SetFrame(GetTextRect());
}

bool vl_CStatEstimateFrame::HandleMouseDown(const qel_CMouseEvent& event)
{
    const vl_CStatContent* content = GetStatContent();
    // A double click on a linear model opens the inspector. The command is posted rather than run
    // here, so it starts after this mouse event has been dealt with. Single clicks and interval
    // estimates go to the base.
    if (event.GetClickCount() >= 2 && content != nullptr && content->GetModel().GetKind() == kStatLinearModel) {
        qel_UDeferredCommands::PostCommand(kInspectCommand);
        return true;
    }
    return vl_CStatFrame::HandleMouseDown(event);
}

void vl_RegisterStatFrameClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CStatFrame::ClassNode());
    RegisterClassNode(vl_CStatTestFrame::ClassNode());
    RegisterClassNode(vl_CStatEstimateFrame::ClassNode());
    RegisterFrameCreator(vl_CStatTestFrame::kClassID,
                         std::make_unique<bdl_CPublicFrameCreator<vl_CStatTestComponent, vl_CStatTestFrame, vl_CStatFrame>>());
    RegisterFrameCreator(vl_CStatEstimateFrame::kClassID,
                         std::make_unique<bdl_CPublicFrameCreator<vl_CStatEstimateComponent, vl_CStatEstimateFrame, vl_CStatFrame>>());
    bdl_CFrameArchiver& archiver = bdl_CFrameArchiver::Get();
    // Mirrors the component archiver's registration: when the first creator's frame declines the
    // stored record, the second makes a placeholder frame in its stead.
    archiver.RegisterMayDecline(vl_CStatTestFrame::kClassID, &vl_CStatTestFrame::Create,
                                &vl_CStatPlaceholderFrame::CreateForTest);
    archiver.RegisterMayDecline(vl_CStatEstimateFrame::kClassID, &vl_CStatEstimateFrame::Create,
                                &vl_CStatPlaceholderFrame::CreateForEstimate);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CStatTestComponent::kClassID, &vl_CNewStatTestCommand::Make);
    vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CStatEstimateComponent::kClassID,
                                                           &vl_CNewStatEstimateCommand::Make);
    // 'stmd' names a command only. Linear models have no component class of their own; they are
    // vl_CStatEstimateComponent objects of kind 2.
    vl_UNewComponentCommands::RegisterComponentCommandMaker(qel_FourChar("stmd"), &vl_CNewStatModelCommand::Make);
    // The views particular to a kind of test, below the attribute panel.
    vl_CTestSpecificViewRegistry& views = GetTestSpecificViewRegistry();
    // The key is the test's class id, so a test without an entry here has no view of its own.
    views.Register(vl_CAnova::kClassID,
                   std::make_unique<vl_LIDTestSpecificViewCreator<vl_CAnovaTableView>>(vl_CAnovaTableView::kViewID));
    views.Register(vl_CMultipleRegression::kClassID,
                   std::make_unique<vl_LIDTestSpecificViewCreator<vl_CMultipleRegressionView>>(
                       vl_CMultipleRegressionView::kViewID));
    // Both chi-square tests use the same view class and view id, but each entry needs its own
    // creator, as the registry takes ownership of it.
    for (const qel_FourCC test : {vl_CChiSquareGoodness::kClassID, vl_CChiSquareInd::kClassID})
        views.Register(test,
                       std::make_unique<vl_LIDTestSpecificViewCreator<vl_CSpecPanelView>>(vl_CSpecPanelView::kViewID));
}
