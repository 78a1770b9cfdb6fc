/*
 * Serves the document page's menu commands through small handlers that vl_CDocumentMenuHandler
 * creates and adopts. An update pass sets item texts and enabled states from the page's active
 * frame, its hidden frames, the components and the clipboard; a chosen command then looks at that
 * state again before it acts. Handlers that change the document undoably open a compound scope on
 * its undo history, run their commands inside and commit at the end. The menu command point is
 * shared state: CreateContextMenu stores it and vl_CInsertMenuHandler uses it up.
 */
#include "vl_CDocumentMenuHandler.h"

#include "bdl_CComponent.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CComponentFrame.h"
#include "bdl_CComponentWindow.h"
#include "bdl_CFrameContainer.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CPictureComponent.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CPicture.h"
#include "qel_CPictureCanvas.h"
#include "qel_MClipboardService.h"
#include "qel_UCommands.h"
#include "qel_UInterchangeFormats.h"
#include "qel_CHideObjectCommand.h"
#include "qel_CHideObjectHandler.h"
#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CResourceFile.h"
#include "qel_UStringLists.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_CCommand.h"
#include "vl_CAttrFormulaRegistry.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CComponentMenuHandlers.h"
#include "vl_CDeleteComponentsCommand.h"
#include "vl_CEngineContent.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_UResourceIDs.h"

#include <limits>
#include <stdexcept>
#include <vector>

namespace {
// An item number has meaning only together with its list: 11 is the show page breaks text in
// kDocumentItemTexts but the delete text in kEditItemTexts. Further down, kRerandomizeItem belongs
// to kDocumentItemTexts and kCopyAsPictureItem to kEditItemTexts, although they stand after other
// lists.
constexpr int16_t kDocumentItemTexts = vl_UResourceIDs::kDocumentItemsList;
constexpr int32_t kInspectObjectItem = 9;
constexpr int32_t kShowPageBreaksItem = 11;
constexpr int32_t kHidePageBreaksItem = 12;
constexpr int16_t kEditItemTexts = qel_UResourceIDs::kEditItemsList;
constexpr int32_t kHideItem = 1;
constexpr int32_t kCutItem = 2;
constexpr int32_t kCopyItem = 3;
constexpr int32_t kPasteItem = 4;
constexpr int32_t kClearItem = 6;
constexpr int32_t kDeleteItem = 11;
constexpr int32_t kSelectAllItem = 19;
constexpr int32_t kShowHiddenObjectItem = 24;
constexpr int32_t kShowHiddenObjectsItem = 25;
constexpr int16_t kObjectNames = qel_UResourceIDs::kObjectNamesList;
constexpr int32_t kObjectItem = 1;
constexpr int16_t kUndoTexts = qel_UResourceIDs::kUndoRedoList;
constexpr int32_t kUndoShowHiddenObjects = 24;
constexpr int32_t kUndoShowHiddenObject = 26;
constexpr qel_FourCC kTextFrameClass = qel_FourChar("TxtF");
constexpr qel_FourCC kCollectionClass = qel_FourChar("DCol");
constexpr int32_t kRerandomizeItem = 13;
constexpr int32_t kCopyAsPictureItem = 21;
constexpr int16_t kPasteTexts = 320;
constexpr int32_t kPastePictureItem = 1;

using qel_UCommands::kClear;
using qel_UCommands::kCopy;
using qel_UCommands::kCut;
using qel_UCommands::kPaste;
using qel_UCommands::kSelectAll;

// Lives outside the handlers because the click is known when the popup menu is made, while the
// command chosen from it arrives in a later call to another handler.
qel_CPoint gMenuCommandPoint;

qel_CString ListItem(int16_t list, int32_t item)
{
    return qel_CStringListItem(list, item).GetString();
}

// Fills the first "<1>" only; a text without the placeholder stays as it is, so a resource text
// that names no object is still usable.
void ReplacePlaceholder(qel_CString& text, const qel_CString& value)
{
    const size_t at = text.find("<1>");
    if (at != std::string::npos)
        text.replace(at, 3, value);
}
} // namespace

const qel_CPoint& vl_UMenuCommandPoint::Get()
{
    return gMenuCommandPoint;
}

void vl_UMenuCommandPoint::Set(const qel_CPoint& point)
{
    gMenuCommandPoint = point;
}

void vl_UMenuCommandPoint::Reset()
{
    gMenuCommandPoint = qel_CPoint(0, 0);
}

// --- Page breaks

vl_CShowPageBreaksHandler::vl_CShowPageBreaksHandler(bdl_CFrameContainer& page)
    : qel_CToggleItemHandler(kCmdShowPageBreaks), mPage(page)
{
    SetItemTexts(kDocumentItemTexts, kShowPageBreaksItem, kHidePageBreaksItem);
}

bool vl_CShowPageBreaksHandler::GetState()
{
    return mPage.ArePageBreaksShown();
}

void vl_CShowPageBreaksHandler::SetState(bool state)
{
    mPage.ShowPageBreaks(state);
    // Page breaks can run across the whole page, so all of it is redrawn and not just one frame's
    // area.
    mPage.InvalidateAll();
}

// --- Edit menu defaults

vl_CEditMenuHandler::vl_CEditMenuHandler(std::function<void()> preferences) : mPreferences(std::move(preferences))
{
}

// Sets a baseline that handlers adopted later override: Paste is disabled here, for instance, and
// enabled again by vl_CPastePictureHandler when there is a picture. It answers false even after
// setting the items, since it claims none of them for itself.
bool vl_CEditMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr || !update)
        return false;
    menuBar->EnableCommand(kCmdRenameCollection, false);
    const std::pair<int32_t, int32_t> items[] = {
        {kCut, kCutItem}, {kCopy, kCopyItem}, {kPaste, kPasteItem}, {kClear, kClearItem}, {kSelectAll, kSelectAllItem}};
    for (const auto& [command, item] : items) {
        menuBar->SetCommandTextFromResource(command, kEditItemTexts, item);
        menuBar->EnableCommand(command, false);
    }
    // An empty std::function converts to false, so without an action the item is disabled.
    menuBar->EnableCommand(kCmdPreferences, static_cast<bool>(mPreferences));
    return false;
}

bool vl_CEditMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    // The second test matters if the command arrives although its item is disabled: calling an
    // empty std::function would throw std::bad_function_call.
    if (event.GetCommand() != kCmdPreferences || !mPreferences)
        return false;
    mPreferences();
    return true;
}

// --- Delete

vl_CDeleteComponentHandler::vl_CDeleteComponentHandler(qel_MCommandOwner& document,
                                                       bdl_CComponentContainer& components, bdl_CFrameContainer& page)
    : qel_CMenuItemHandler(kCmdDeleteComponent), mDocument(document), mComponents(components), mPage(page)
{
}

bool vl_CDeleteComponentHandler::IsItemEnabled()
{
    return mPage.GetTarget() != nullptr;
}

bool vl_CDeleteComponentHandler::GetItemText(bool enabled, qel_CString& text)
{
    qel_CString name;
    if (enabled && mPage.GetTarget() != nullptr && mPage.GetTarget()->GetComponent() != nullptr)
        mPage.GetTarget()->GetComponent()->GetDisplayName(name, 1);
    // Covers three cases at once: the item is disabled, the active frame has no component, or the
    // component gives an empty display name. The text therefore never shows a gap where the name
    // belongs.
    if (name.empty())
        name = ListItem(kObjectNames, kObjectItem);
    text = ListItem(kEditItemTexts, kDeleteItem);
    ReplacePlaceholder(text, name);
    return true;
}

bool vl_CDeleteComponentHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    // The first selected frame goes; with none selected, the active one.
    bdl_CComponentFrame* frame = dynamic_cast<bdl_CComponentFrame*>(mPage.GetFirstSelectedFrame());
    if (frame == nullptr)
        frame = mPage.GetTarget();
    // The frame is chosen before this call, because the active frame can no longer be asked for
    // afterwards. ContainsFrame then confirms that the page still holds the frame before its
    // pointer goes into a command. With no frame left the command still counts as handled, and no
    // undo step is opened.
    mPage.ClearTarget();
    if (frame == nullptr || !mPage.ContainsFrame(frame))
        return true;
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    auto* command = new vl_CDeleteComponentsCommand(&mDocument, &mComponents, &mPage, {frame});
    command->Do(true);
    scope.CommitUnnamed();
    return true;
}

// --- Show hidden

vl_CShowHiddenItemHandler::vl_CShowHiddenItemHandler(qel_MCommandOwner& document, bdl_CFrameContainer& page)
    : qel_CMenuItemHandler(kCmdShowHidden), mDocument(document), mPage(page)
{
}

bool vl_CShowHiddenItemHandler::IsItemEnabled()
{
    return mPage.CountHiddenFrames() > 0;
}

bool vl_CShowHiddenItemHandler::GetItemText(bool enabled, qel_CString& text)
{
    // The singular text needs exactly one hidden frame; a disabled item, with a count of zero,
    // gets the plural one.
    const bool one = enabled && mPage.CountHiddenFrames() == 1;
    text = ListItem(kEditItemTexts, one ? kShowHiddenObjectItem : kShowHiddenObjectsItem);
    return true;
}

bool vl_CShowHiddenItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    // Counted before the loop, because showing the frames changes the count. Read afterwards, a
    // single hidden frame would no longer count as 1 and the undo step would get the plural text.
    const int32_t hidden = mPage.CountHiddenFrames();
    std::vector<bdl_CComponentFrame*> shown;
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    for (bdl_CComponentFrame* frame = mPage.GetFirstFrame(); frame != nullptr; frame = mPage.GetFrameAfter(frame)) {
        if (frame->IsVisibleInHierarchy())
            continue;
        (new qel_CHideObjectCommand(mPage, *frame, false))->Do(true);
        shown.push_back(frame);
    }
    // Reordering waits until the walk is over: GetFrameAfter steps through the page's frames, and
    // moving one to the front in between could make the walk skip frames or meet them twice. The
    // frames are raised in walk order, so the last one found ends up in front of the others.
    for (bdl_CComponentFrame* frame : shown)
        mPage.BringFrameToFront(frame);
    // Each case names a pair of neighbouring texts in the undo list: items 26 and 27 for one
    // frame, 24 and 25 for several. Inserting a text between the two of a pair would break the +1.
    if (hidden == 1)
        scope.Commit(kUndoTexts, kUndoShowHiddenObject, kUndoShowHiddenObject + 1);
    else
        scope.Commit(kUndoTexts, kUndoShowHiddenObjects, kUndoShowHiddenObjects + 1);
    return true;
}

// --- Pictures

vl_CCopyPictureHandler::vl_CCopyPictureHandler(bdl_CFrameContainer& page)
    : qel_CMenuItemHandler(kCommand), mPage(page)
{
}

bool vl_CCopyPictureHandler::IsItemEnabled()
{
    return mPage.GetTarget() != nullptr;
}

bool vl_CCopyPictureHandler::GetItemText(bool enabled, qel_CString& text)
{
    // A disabled item leaves the text argument untouched and answers false.
    if (!enabled)
        return false;
    text = ListItem(kEditItemTexts, kCopyAsPictureItem);
    return true;
}

bool vl_CCopyPictureHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    bdl_CComponentFrame* frame = mPage.GetTarget();
    if (frame == nullptr)
        return false;
    try {
        // The picture takes the frame's rectangle in canvas coordinates, the same coordinates
        // DrawTree draws in, so the drawing falls inside the picture without being shifted.
        auto picture = std::make_unique<qel_CPicture>(frame->GetFrameInCanvas());
        {
            // The inner block ends the canvas's life before the picture is moved into the format
            // data. The canvas works on the picture by reference, so it has to be finished with it
            // before ownership passes on.
            qel_CPictureCanvas canvas(*picture, nullptr);
            frame->DrawTree(canvas);
        }
        const qel_CPictureFormatData data(std::move(picture));
        qel_MClipboardService::Get().PutFormats({&data});
    } catch (const std::exception&) {
        // A picture that could not be drawn or copied is not worth an alert: the user
        // sees that Paste gives nothing new and can try again.
    }
    return true;
}

vl_CPastePictureHandler::vl_CPastePictureHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components,
                                                 bdl_CFrameContainer& page)
    : qel_CMenuItemHandler(kCommand), mDocument(document), mComponents(components), mPage(page)
{
}

bool vl_CPastePictureHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    // Paste belongs to the other handlers unless there is a picture to paste.
    if (!IsItemEnabled())
        return false;
    return qel_CMenuItemHandler::UpdateMenus(menuBar, update);
}

// Runs on each menu update as well as on direct queries, and makes a new clipboard client each
// time, so the answer follows the current clipboard. The active frame is tested first, which
// spares the clipboard access when the answer is already no.
bool vl_CPastePictureHandler::IsItemEnabled()
{
    if (mPage.GetTarget() != nullptr)
        return false;
    try {
        const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
        return clipboard != nullptr && (clipboard->HasFormat(qel_UInterchangeFormats::kPictureFormat, 0) ||
                                        clipboard->HasFormat(qel_UInterchangeFormats::kBitmapFormat, 0));
    } catch (const qel_XPlatformError&) {
        // No clipboard in this session: nothing to paste.
        return false;
    }
}

bool vl_CPastePictureHandler::GetItemText(bool enabled, qel_CString& text)
{
    if (!enabled)
        return false;
    text = ListItem(kPasteTexts, kPastePictureItem);
    return true;
}

bool vl_CPastePictureHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    // The clipboard may have changed since the item was enabled, so the client is made anew and
    // its content measured again.
    const std::unique_ptr<qel_CInterchangeClient> clipboard = qel_MClipboardService::Get().MakeClipboardClient();
    if (clipboard == nullptr)
        return true;
    // A bitmap ('Qbit') or a picture ('Qpic'), at its own size.
    const qel_CPoint size = bdl_CPictureFrame::GetClipboardImageSize(*clipboard);
    auto* page = dynamic_cast<bdl_COverlapFrameContainer*>(&mPage);
    // Only an overlapping-frames page offers PlaceNewFrame; other pages get nothing. Written as
    // !(x > 0), the size tests turn away NaN as well as zero and negative sizes, which x <= 0
    // would not do for NaN.
    if (page == nullptr || !(size.x > 0) || !(size.y > 0))
        return true;
    // Leaving the scope uncommitted undoes what ran in it, so no empty picture stays.
    qel_CCompoundCommandScope scope(mDocument.GetUndoHistory(), &mDocument);
    // NaN coordinates express no wish for a position, which leaves the choice of a free place to
    // the page. Zero would not do as a marker here, being an ordinary coordinate.
    const double anywhere = std::numeric_limits<double>::quiet_NaN();
    const qel_CRect bounds = page->PlaceNewFrame(qel_CPoint(anywhere, anywhere), size, false);
    // An empty rectangle, or one with NaN edges, means that no place was found, and the paste ends
    // before a component is made.
    if (!(bounds.right > bounds.left) || !(bounds.bottom > bounds.top))
        return true;
    auto* command = new vl_CNewComponentCommand(&mDocument, &mComponents, page, bdl_CPictureComponent::kClassID, "",
                                                bounds, 0);
    if (!command->Do(true))
        return true;
    // The command creates the component, and its frame is then looked up through the page. A
    // missing frame, or one of another class, ends the paste with the scope uncommitted, which
    // takes the new component away again.
    auto* frame = dynamic_cast<bdl_CPictureFrame*>(page->FindFrameOfComponent(command->GetComponent()));
    if (frame == nullptr)
        return true;
    // Once this frame is active, IsItemEnabled answers false, so a following Paste is left to the
    // other handlers until the page has no active frame.
    page->SetTarget(frame);
    std::unique_ptr<qel_CCommand> paste = frame->MakePasteCommand(*clipboard);
    if (paste == nullptr)
        return true;
    // Ownership is given up before Do, so this command runs on the same terms as the ones made
    // with plain new in this file, and the unique_ptr does not delete it at the end of the
    // function.
    paste.release()->Do(true);
    scope.CommitUnnamed();
    return true;
}

// --- Rerandomize

vl_CRandomizeDocItemHandler::vl_CRandomizeDocItemHandler(qel_MCommandOwner& document,
                                                         bdl_CComponentContainer& components)
    : qel_CMenuItemHandler(vl_UCommands::kRerandomize), mDocument(document), mComponents(components)
{
}

bool vl_CRandomizeDocItemHandler::IsItemEnabled()
{
    return mComponents.CountComponentsOfClass(kCollectionClass) > 0;
}

bool vl_CRandomizeDocItemHandler::GetItemText(bool /*enabled*/, qel_CString& text)
{
    text = ListItem(kDocumentItemTexts, kRerandomizeItem);
    return true;
}

bool vl_CRandomizeDocItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    for (bdl_CComponent* component = mComponents.GetFirstComponent(); component != nullptr;
         component = mComponents.GetNextComponent(component)) {
        if (component->GetArchiveID() != kCollectionClass)
            continue;
        // The collection is reached through the component's content and its case data node. A
        // component whose content is of another type, or whose node leads to no collection, is
        // skipped and the others are still processed.
        const auto* content = dynamic_cast<const vl_CContent*>(component->GetContent());
        vl_CCollection* collection =
            content != nullptr ? vl_CCollection::CollectionOf(content->GetCaseDataNode()) : nullptr;
        if (collection == nullptr)
            continue;
        // A collection may have no formula registry; then nothing is recomputed, but its cases are
        // still announced as changed.
        if (vl_CAttrFormulaRegistry* registry = collection->GetFormulaRegistry())
            registry->RecomputeAll();
        // Comes after RecomputeAll so that listeners which read values in response find the new
        // ones. The range starts at case 0 and spans the full case count.
        collection->BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, collection->GetCaseCount());
    }
    // Done once, after all collections, and also when each of them was skipped.
    mDocument.GetUndoHistory().Clear();
    mDocument.MarkChanged();
    return true;
}

// --- View in window

vl_CViewInWindowItemHandler::vl_CViewInWindowItemHandler(qel_CHostWindow* window, bdl_CFrameContainer& page)
    : qel_CMenuItemHandler(kCmdViewInWindow), mWindow(window), mPage(page)
{
}

bool vl_CViewInWindowItemHandler::IsItemEnabled()
{
    const bdl_CComponentFrame* frame = mPage.GetTarget();
    // Text boxes are recognized by the frame's archive ID, not by the class of the component in
    // it.
    return frame != nullptr && frame->GetArchiveID() != kTextFrameClass;
}

bool vl_CViewInWindowItemHandler::DoCommand(const qel_CMenuEvent& /*event*/)
{
    bdl_CComponentWindow::Open(mWindow, mPage.GetTarget());
    return true;
}

// --- Insert

vl_CInsertMenuHandler::vl_CInsertMenuHandler(vl_CNewComponentCreator& creator) : mCreator(creator) {}

// The one table that links New commands to kinds: UpdateMenus and ObeyCommand both go through it,
// so a new kind needs its case here and its command in the list in UpdateMenus. The result 0 marks
// a foreign command, and CanMake refuses it too.
qel_FourCC vl_CInsertMenuHandler::KindOfCommand(int32_t command)
{
    switch (command) {
    case kCmdNewCollection:
        return vl_CNewComponentCreator::kCollection;
    case kCmdNewCaseTable:
        return vl_CNewComponentCreator::kCaseTable;
    case kCmdNewGraph:
        return vl_CNewComponentCreator::kGraph;
    case kCmdNewSummaryTable:
        return vl_CNewComponentCreator::kSummaryTable;
    case kCmdNewSlider:
        return vl_CNewComponentCreator::kSlider;
    case kCmdNewText:
        return vl_CNewComponentCreator::kTextBox;
    case kCmdNewEstimate:
        return qel_FourChar("stes");
    case kCmdNewTest:
        return qel_FourChar("stts");
    case kCmdNewModel:
        return qel_FourChar("stmd");
    default:
        return 0;
    }
}

bool vl_CInsertMenuHandler::CanMake(qel_FourCC kind)
{
    switch (kind) {
    case vl_CNewComponentCreator::kCollection:
    case vl_CNewComponentCreator::kCaseTable:
    case vl_CNewComponentCreator::kGraph:
    case vl_CNewComponentCreator::kSummaryTable:
    case vl_CNewComponentCreator::kSlider:
    case vl_CNewComponentCreator::kTextBox:
        return true;
    default:
        // The statistics come with their own makers; until their layer is in the program
        // their items stay disabled.
        return kind != 0 && vl_UNewComponentCommands::HasComponentCommandMaker(kind);
    }
}

bool vl_CInsertMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr || !update)
        return false;
    menuBar->EnableCommand(kCmdNewSubmenu, true);
    // Enabling uses the same KindOfCommand and CanMake pair as ObeyCommand, so an item is enabled
    // exactly when choosing it would get past those checks.
    for (const int32_t command : {kCmdNewCollection, kCmdNewCaseTable, kCmdNewGraph, kCmdNewSummaryTable, kCmdNewSlider,
                                  kCmdNewText, kCmdNewEstimate, kCmdNewTest, kCmdNewModel})
        menuBar->EnableCommand(command, CanMake(KindOfCommand(command)));
    return false;
}

bool vl_CInsertMenuHandler::ObeyCommand(const qel_CMenuEvent& event)
{
    const qel_FourCC kind = KindOfCommand(event.GetCommand());
    if (kind == 0)
        return false;
    // This has to be a copy. Get answers a reference to the shared point, and a reference kept
    // here would read (0, 0) after the Reset below. The reset comes before the CanMake test, so
    // even a refused command uses up the click and a later one from the menu bar does not land
    // there. Commands of other handlers have already left above and do not touch the point.
    const qel_CPoint point = vl_UMenuCommandPoint::Get();
    vl_UMenuCommandPoint::Reset();
    if (!CanMake(kind))
        return false;
    // Collections have their own creation call, with the arguments in another form; the other
    // kinds share CreateComponent.
    if (kind == vl_CNewComponentCreator::kCollection)
        mCreator.CreateCollection(point, true);
    else
        mCreator.CreateComponent(kind, point);
    return true;
}

// --- The document menu handler

vl_CDocumentMenuHandler::vl_CDocumentMenuHandler(qel_MCommandOwner& document, bdl_CComponentContainer& components,
                                                 bdl_CFrameContainer& page, qel_CHostWindow* window,
                                                 vl_CNewComponentCreator& creator, std::function<void()> preferences,
                                                 int32_t priority)
    : qel_CMenuHandler(nullptr, priority), mPage(page)
{
    // The sequence carries meaning. The Edit defaults must stay ahead of the paste, duplicate and
    // delete handlers: placed after vl_CPastePictureHandler, for example, they would disable the
    // Paste item it had just enabled.
    AdoptHandler(new vl_CShowPageBreaksHandler(page));
    AdoptHandler(new vl_CEditMenuHandler(std::move(preferences)));
    AdoptHandler(new vl_CCopyPictureHandler(page));
    AdoptHandler(new vl_CPastePictureHandler(document, components, page));
    AdoptHandler(new qel_CHideObjectHandler(kCmdHideObject, page, &document));
    AdoptHandler(new vl_CPasteCollectionHandler(&document, &components, &page));
    AdoptHandler(new vl_CDuplicateComponentHandler(&document, &components, &page));
    AdoptHandler(new vl_CDeleteComponentHandler(document, components, page));
    AdoptHandler(new vl_CInsertMenuHandler(creator));
    AdoptHandler(new vl_CRandomizeDocItemHandler(document, components));
    AdoptHandler(new vl_CShowHiddenItemHandler(document, page));
    AdoptHandler(new vl_CViewInWindowItemHandler(window, page));
}

bool vl_CDocumentMenuHandler::UpdateMenus(qel_CMenuBar* menuBar, bool update)
{
    if (menuBar == nullptr || !update)
        return false;
    menuBar->SetCommandTextFromResource(kCmdInspect, kDocumentItemTexts, kInspectObjectItem);
    qel_CString hide = ListItem(kEditItemTexts, kHideItem);
    // The generic object name fills the placeholder, so the item reads sensibly even when no later
    // handler sets a more precise text.
    ReplacePlaceholder(hide, ListItem(kObjectNames, kObjectItem));
    menuBar->SetCommandText(kCmdHideObject, hide);
    return false;
}

bool vl_CDocumentMenuHandler::ObeyCommand(const qel_CMenuEvent& /*event*/)
{
    // Commands are carried out by the adopted handlers; this level only prepares texts.
    return false;
}

std::unique_ptr<qel_CPopupMenu> vl_CDocumentMenuHandler::CreateContextMenu(const qel_CMouseEvent& event)
{
    const qel_CPoint local = event.GetLocalWhere();
    const qel_CRect bounds = mPage.GetBounds();
    const qel_CPoint scroll = mPage.GetScrollPosition();
    // Takes the click relative to the page's top left corner and adds the scroll position: with
    // local.x 60, bounds.left 10 and scroll.x 200, the stored x is 250. The point is set before
    // the menu exists, so it is ready for whichever command is chosen.
    vl_UMenuCommandPoint::Set(qel_CPoint(local.x - bounds.left + scroll.x, local.y - bounds.top + scroll.y));
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}
