/*
 * Implements the box that shows a collection: a title bar with a button, a scroller holding the
 * cases, and a filter bar supplied by the base class. SetComponent finds the content, collection
 * and filter and listens to them, CreateSubviews builds the views from them, and InstallHandlers
 * adds the menu, edit and animation handlers. Notifications then drive the title button, the
 * layout and the status text through ReceiveNotification. Drops are judged by FindAcceptableFormat
 * and split in ReceiveItem into files, text and formats that have a registered handler. The three
 * model pointers can be null at any time after construction, so the methods test them before use.
 */
#include "qel_UCommands.h"
#include "vl_CCollectionFrame.h"

#include "bdl_CComponent.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameContainerView.h"
#include "qel_CCanvas.h"
#include "qel_CDroppedFileList.h"
#include "qel_CFileSpec.h"
#include "qel_CInterchangeClient.h"
#include "qel_CInterchangeFormatData.h"
#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UDeferredCommands.h"
#include "qel_UEventServices.h"
#include "qel_CMenu.h"
#include "qel_CResourceFile.h"
#include "qel_CSystemEvent.h"
#include "qel_UInterchangeFormats.h"
#include "qel_UMouseSource.h"
#include "qel_CPen.h"
#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CStatusBar.h"
#include "qel_CViewContext.h"
#include "qel_LStreamableClass.h"
#include "qel_UParamTokens.h"
#include "qel_CTextResource.h"
#include "qel_UStringLists.h"
#include "vl_CAppPreferences.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollapsedCollectionView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAnimHandler.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionDropHandler.h"
#include "vl_CCollectionItemHandlers.h"
#include "vl_CCollectionMenuHandler.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CCorralView.h"
#include "vl_CDataSourceView.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_CTitleBarView.h"
#include "vl_MCollectionImports.h"
#include "vl_MWebImports.h"
#include "vl_MCollectionEditHandlers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace {
constexpr qel_FourCC kTitleBarID = qel_FourChar("ctit");
constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");
// This code and the next two are compared with, or listened for as, the codes of notifications, so
// they must keep the same four characters as the senders use.
constexpr uint32_t kButtonPressed = qel_FourChar("VwCh");
constexpr uint32_t kBatchEnds = qel_FourChar("NSen");
constexpr uint32_t kSelectionChanged = qel_FourChar("Tslc");
// The drag formats the frame looks at itself: FindAcceptableFormat turns down the attribute
// format, and CanAcceptDrag tests the data source and measure formats for a drag that began in
// this same frame.
constexpr qel_FourCC kAttributeFormat = qel_FourChar("DCar");
constexpr qel_FourCC kDataSourceFormat = qel_FourChar("DCrf");
constexpr qel_FourCC kMeasureFormat = qel_FourChar("DCla");
constexpr qel_FourCC kDragRecord = qel_FourChar("Qdrg");

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    // The length is compared first because the subtraction is unsigned: for "a" and ".txt" 1 - 4
    // would wrap to a huge position and substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The local path a "file:" URL names, with its %XX escapes decoded; empty for any other
// URL, a remote host, or an escape that is not two hex digits or decodes to a zero byte.
std::string LocalPathOfFileURL(std::string_view url)
{
    // Dropped text often ends in a line break or blanks, which would otherwise become part of the
    // path.
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.back())))
        url.remove_suffix(1);
    while (!url.empty() && std::isspace(static_cast<unsigned char>(url.front())))
        url.remove_prefix(1);
    if (Lowered(url.substr(0, std::min<size_t>(url.size(), 7))) != "file://")
        return {};
    url.remove_prefix(7);
    if (Lowered(url.substr(0, std::min<size_t>(url.size(), 9))) == "localhost")
        url.remove_prefix(9);
    if (url.empty() || url.front() != '/')
        return {};
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') {
            path += url[i];
            continue;
        }
        // Both digits must lie inside the text. In "/a%20b" the percent sign is at 2 and the
        // digits at 3 and 4, which gives a blank and "/a b"; in "/a%2" the test 2 + 2 >= 4 ends
        // the search with an empty path.
        if (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(url[i + 2])))
            return {};
        const char hex[3] = {url[i + 1], url[i + 2], 0};
        const char c = static_cast<char>(std::strtol(hex, nullptr, 16));
        // A zero byte would cut the path short wherever it is later used as a C string.
        if (c == 0)
            return {};
        path += c;
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return path;
}

// The address of an internet shortcut: the value of its "URL=" line.
std::string ShortcutAddress(std::string_view text)
{
    // Walks the text line by line, breaking at either a carriage return or a line feed. A pair of
    // them gives an extra empty line, which matches nothing. The key is compared without regard to
    // case, and a "URL=" with no value is passed over.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (line.size() > 4 && Lowered(line.substr(0, 4)) == "url=")
            return std::string(line.substr(4));
        start = end + 1;
    }
    return {};
}

// Turns a reference back into a component at the time of use. Null when there is no container, the
// reference is empty, or what it finds is not a collection component.
vl_CCollectionComponent* FindCollectionComponent(const bdl_CComponentReference& reference)
{
    bdl_CContainerInterface* container = bdl_CContainerInterface::Get();
    if (container == nullptr || reference.IsEmpty())
        return nullptr;
    return dynamic_cast<vl_CCollectionComponent*>(container->FindReferencedComponent(reference));
}

// Imports the file into the component's collection; false for a file of a kind the box
// does not import.
bool ImportFileInto(vl_CCollectionComponent& component, const std::string& path)
{
    vl_CCollectionContent* content = component.GetCollectionContent();
    if (content == nullptr)
        return false;
    const std::string lowered = Lowered(path);
    // A shortcut is followed to its target: a web address is imported from the internet, a local
    // file as text whatever its extension.
    if (EndsWith(lowered, ".url")) {
        const std::string address = ShortcutAddress(vl_UCollectionImports::ReadFileBytes(path, 64 * 1024));
        const std::string web = vl_UWebImports::WebAddressOf(address);
        if (!web.empty())
            return vl_CInternetImportOrigin::ImportIntoCollection(component, vl_CURL(web));
        const std::string local = LocalPathOfFileURL(address);
        // A shortcut that leads to another shortcut is refused, so a chain or a loop of them is
        // never followed.
        if (local.empty() || EndsWith(Lowered(local), ".url"))
            return false;
        return vl_CTextFileImportOrigin::ImportIntoCollection(component, local);
    }
    // The collection remembers the file, to import from it again.
    if (EndsWith(lowered, ".txt") || EndsWith(lowered, ".csv"))
        return vl_CTextFileImportOrigin::ImportIntoCollection(component, path);
    return false;
}

// ImportFileInto, with a file that cannot be read or is too long said in a stop alert: the
// drop's caller would drop the error without a word. False then, and nothing imported.
bool ImportFileOrSayWhy(vl_CCollectionComponent& component, const std::string& path, bool& refused)
{
    refused = false;
    try {
        if (ImportFileInto(component, path))
            return true;
        // Set only when the import answered false without an alert from here. After an exception
        // it stays false, because the reason has already been shown, and callers use it to avoid a
        // second message.
        refused = true;
    } catch (const qel_XPlatformError& error) {
        const std::string why = error.what();
        qel_UAlerts::ShowStopAlert("The file " + path + " could not be read" + (why.empty() ? "." : ": " + why));
    } catch (const qel_XFormatError& error) {
        qel_UAlerts::ShowStopAlert(error.what());
    }
    return false;
}

} // namespace

vl_CCollectionFrame::vl_CCollectionFrame(qel_CHostWindow* window) : vl_CFilteredFrame(window) {}

vl_CCollectionFrame::vl_CCollectionFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds)
    : vl_CFilteredFrame(component, window, bounds)
{
    // Called here, once this class's members exist: a call made while the base class is being
    // constructed would not reach this class's version.
    SetComponent(component);
}

vl_CCollectionFrame::~vl_CCollectionFrame() = default;

std::unique_ptr<bdl_CComponentFrame> vl_CCollectionFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<vl_CCollectionFrame>(window);
}

const qel_MStreamable::CClassNode& vl_CCollectionFrame::ClassNode()
{
    return qel_LStreamableClass<vl_CCollectionFrame, vl_CFilteredFrame>::Instance();
}

// The three rectangle functions are the single source of the frame's geometry. CreateSubviews,
// RelayoutForFilter, Draw and GetHandlePartAt all use them, so a change here keeps drawing and
// mouse hits in step.
qel_CRect vl_CCollectionFrame::TitleBarRect(const qel_CPoint& size, double titleBarHeight)
{
    return qel_CRect(0, 0, size.x, titleBarHeight);
}

qel_CRect vl_CCollectionFrame::ScrollerRect(const qel_CPoint& size, double filterBarHeight, double titleBarHeight)
{
    // Leaves one unit on each side for the outline. A frame of 300 by 200 with a title bar of 20
    // and no filter bar gives left 1, top 21, right 299 and bottom 199.
    return qel_CRect(1, titleBarHeight + 1, size.x - 1, size.y - filterBarHeight - 1);
}

qel_CRect vl_CCollectionFrame::SizeBoxRect(const qel_CPoint& size, double filterBarHeight, double titleBarHeight)
{
    const qel_CRect corral = ScrollerRect(size, filterBarHeight, titleBarHeight);
    return qel_CRect(corral.right, corral.bottom, corral.right + kSizeBox, corral.bottom + kSizeBox);
}

// Stops listening before the pointers are cleared, as afterwards there is no way to name the
// senders. Pointers already cleared by a dying notice are skipped, so a dead object is not
// touched.
void vl_CCollectionFrame::ForgetModels()
{
    if (mContent != nullptr)
        StopListening(mContent);
    if (mFilter != nullptr)
        StopListening(mFilter);
    if (mCollection != nullptr)
        StopListening(mCollection);
    mContent = nullptr;
    mCollection = nullptr;
    mFilter = nullptr;
}

void vl_CCollectionFrame::SetComponent(bdl_CComponent* component)
{
    vl_CFilteredFrame::SetComponent(component);
    // The old models must be let go before the new ones are stored, or the frame would go on
    // hearing from a collection it no longer shows.
    ForgetModels();
    mComponent = dynamic_cast<vl_CCollectionComponent*>(component);
    // Leaves with the content, collection and filter all null, though mComponent may be set; a
    // component alone is therefore no proof that there is a collection.
    if (mComponent == nullptr || mComponent->GetCollectionContent() == nullptr)
        return;
    mContent = mComponent->GetCollectionContent();
    mCollection = &mContent->GetCollection();
    mFilter = &mContent->GetFilter();
    for (const uint32_t code : {kNotifyNotifierDying, vl_CCollectionContent::kOriginChanged,
                                vl_CCollectionContent::kOriginStateChanged})
        ListenTo(mContent, code);
    ListenTo(mFilter, kNotifyNotifierDying);
    // A new filter formula changes the filtered count inside the filter's own batch.
    ListenTo(mFilter, kBatchEnds);
    for (const uint32_t code : {kNotifyNotifierDying, kBatchEnds, kNotifyCasesInserted, kNotifyCasesRemoved,
                                kNotifyCaseValuesChanged, kNotifyAttributeAdded, kNotifyAttributeRemoved,
                                kNotifyAllCleared, kSelectionChanged, kNotifyAttributeFormula})
        ListenTo(mCollection, code);
    // The title and the counts are drawn in the default text, whose size is a preference.
    StopListening(&GetAppPreferences());
    ListenTo(&GetAppPreferences(), vl_CAppPreferences::kChangedMessage);
    // A frame given its component after its handlers were installed follows the new
    // content's animation.
    if (mAnimHandler)
        mAnimHandler = std::make_unique<vl_CCollectionAnimHandler>(*this);
}

vl_CCaseDataFilter* vl_CCollectionFrame::GetFilter() const { return mFilter; }

void vl_CCollectionFrame::CreateSubviews()
{
    vl_CFilteredFrame::CreateSubviews();
    const qel_CPoint size = GetSize();
    mTitleBar = new vl_CTitleBarButtonView(this, TitleBarRect(size), kTitleBarID, mComponent, this);
    // Made even without a collection, so the layout and feedback code has a scroller to work with;
    // only the corral depends on the models.
    mScroller = new qel_CCorneredScrollerView(this, ScrollerRect(size, GetFilterBarHeight()), kScrollerID, 3);
    if (mCollection != nullptr) {
        const qel_CRect inside(0, 0, mScroller->GetSize().x, mScroller->GetSize().y);
        // Cases the collection had before it had a box (made by an import, read from a
        // file without places) go on the grid.
        mContent->GetAppearances().PlaceUnplacedCases(0, mCollection->GetCaseCount());
        mCorral = new vl_CCorralView(mScroller, inside, *mCollection, mFilter, mContent->GetAppearances());
        // The corral carries the ID of the component's owner, the same ID that GetTargetRecord
        // puts in a drag record.
        if (mComponent->GetOwner() != nullptr)
            mCorral->SetOwnerID(mComponent->GetOwner()->GetOwnerID());
        mScroller->SetScrolledView(mCorral);
    }
}

void vl_CCollectionFrame::InstallHandlers()
{
    vl_CFilteredFrame::InstallHandlers();
    std::unique_ptr<qel_MEventHandler> menu = std::make_unique<vl_CCollectionMenuHandler>(*this);
    AdoptHandler(menu);
    // The title bar was created without asking the origin for its title, so the first title is set
    // here and the bar laid out for it.
    UpdateTitleButton();
    if (mCollection != nullptr)
        vl_MCollectionEditHandlers::Get().InstallEditHandlers(*this, *mCollection, GetCommandOwner());
    mAnimHandler = std::make_unique<vl_CCollectionAnimHandler>(*this);
}

void vl_CCollectionFrame::RelayoutForFilter()
{
    // Also called by LayoutTitleBar, because the scroller lies between both bars. Before
    // CreateSubviews has run there is no scroller and nothing to do.
    if (mScroller != nullptr)
        mScroller->SetFrame(ScrollerRect(GetSize(), GetFilterBarHeight(), GetTitleBarHeight()));
}

double vl_CCollectionFrame::GetTitleBarHeight() const
{
    // Once the bar exists its real height counts, since LayoutTitleBar may have made it taller
    // than the constant.
    return mTitleBar != nullptr ? mTitleBar->GetSize().y : kTitleBarHeight;
}

void vl_CCollectionFrame::LayoutTitleBar()
{
    if (mTitleBar == nullptr || mLayingOutTitleBar)
        return;
    // The count check makes this a single registration however often the layout runs, and a name
    // view that replaces an earlier one is picked up at the next layout.
    if (vl_CDataSourceView* name = mTitleBar->GetDataSourceView(); name != nullptr && GetListenCount(name) == 0)
        ListenTo(name, vl_CDataSourceView::kChanged);
    // One row when the button fits beside the name; otherwise the height of a button bar is added
    // for a second row.
    const double wanted = mTitleBar->HoldsButtonBesideName()
                              ? kTitleBarHeight
                              : kTitleBarHeight + vl_CTitleBarButtonView::GetButtonBarHeight();
    // An unchanged height ends the work here, without moving the scroller or redrawing.
    if (wanted == mTitleBar->GetSize().y)
        return;
    // The bar's own layout tells the name again, which must not come back here.
    mLayingOutTitleBar = true;
    try {
        mTitleBar->SetSize(qel_CPoint(GetSize().x, wanted));
    } catch (...) {
        // If the flag stayed set after an exception, every later call would return at once and the
        // title bar would never be laid out again.
        mLayingOutTitleBar = false;
        throw;
    }
    mLayingOutTitleBar = false;
    // The scroller starts below the title bar, so it must move with the new height, and the size
    // box and outline drawn by the frame move too.
    RelayoutForFilter();
    Invalidate();
}

void vl_CCollectionFrame::RequestSize(const qel_CPoint& size)
{
    // After the subviews have followed the size: the bar has its new width then.
    vl_CFilteredFrame::RequestSize(size);
    LayoutTitleBar();
}

void vl_CCollectionFrame::Draw(qel_CCanvas& canvas)
{
    // A collapsed frame shows its collapsed view, so none of this is drawn.
    if (IsCollapsed())
        return;
    qel_CViewContext context(canvas, *this);
    const qel_CPoint size = GetSize();
    const double bar = GetFilterBarHeight();
    // The size box takes the face colour on screen, white in print and offscreen.
    const qel_CColor face = canvas.IsPrinting() || canvas.IsOffscreen() ? qel_CColor::From8Bit(255, 255, 255)
                                                                         : GetColorScheme().GetFaceColor();
    qel_CPenColors faceColours;
    InitPenColors(faceColours, face, face, kTransferCopy);
    context.DrawRect(SizeBoxRect(size, bar, GetTitleBarHeight()), 3, faceColours);
    // Drawn after the size box, so the outline stays on top where the two meet.
    context.DrawRect(qel_CRect(0, GetTitleBarHeight(), size.x, size.y - bar), 1);
}

qel_CCollapsedView* vl_CCollectionFrame::MakeCollapsedView()
{
    // The collapsed view takes the component by reference, so without one, or without content, the
    // base class's view is used.
    if (mComponent == nullptr || mContent == nullptr)
        return vl_CFilteredFrame::MakeCollapsedView();
    return new vl_CCollapsedCollectionView(this, GetLocalBounds(), *mComponent);
}

int32_t vl_CCollectionFrame::GetHandlePartAt(const qel_CPoint& point) const
{
    if (IsCollapsed())
        return 0;
    const qel_CRect frame = GetFrameInCanvas();
    // From canvas to frame coordinates. With the frame at (100, 50), the point (399, 249) becomes
    // (299, 199), which for a frame of 300 by 200 without a filter bar is the first point of the
    // size box.
    const qel_CPoint local(point.x - frame.left, point.y - frame.top);
    const qel_CRect box = SizeBoxRect(GetSize(), GetFilterBarHeight(), GetTitleBarHeight());
    // The left and top edges belong to the box, the right and bottom edges do not.
    const bool inside = local.x >= box.left && local.x < box.right && local.y >= box.top && local.y < box.bottom;
    return inside ? kResizeCornerPart : 0;
}

bool vl_CCollectionFrame::GetStatusText(qel_CString& text) const
{
    if (mCollection == nullptr || mFilter == nullptr)
        return false;
    int32_t attributes = 0;
    std::unique_ptr<vl_CAttributeIterator> it = mCollection->NewAttributeIterator();
    vl_CAttributeReference ref;
    // Only attributes for which IsEligibleAttribute answers false are counted.
    for (it->First(ref); !it->IsDone(); it->Next(ref))
        if (!ref.IsEligibleAttribute())
            ++attributes;
    text = qel_CStringListItem(kStatusTexts, 0).GetString();
    // The numbers are those of the tokens in the text resource: 1 all cases, 2 selected cases, 3
    // cases that pass the filter, 4 attributes. A changed resource text must keep this numbering.
    ReplaceParamToken(text, 1, mCollection->GetCaseCount());
    ReplaceParamToken(text, 2, mCollection->CountSelected());
    ReplaceParamToken(text, 3, mFilter->GetCaseCount());
    ReplaceParamToken(text, 4, attributes);
    return true;
}

void vl_CCollectionFrame::ShowStatusText()
{
    qel_CString text;
    if (GetStatusText(text))
        qel_CStatusBar::Get().SetTextString(GetPlatformWindow(), text);
}

bool vl_CCollectionFrame::UpdateStatusText(const qel_CPoint& /*point*/)
{
    if (mCollection == nullptr || mFilter == nullptr)
        return false;
    ShowStatusText();
    // True tells the caller that the frame has supplied the text; without models it answers false
    // and leaves the status bar alone.
    return true;
}

bool vl_CCollectionFrame::IsMouseOverFrame() const
{
    qel_CHostWindow* window = GetPlatformWindow();
    // Asks for the mouse position now, because a notification carries none. Without a window the
    // answer is false.
    return window != nullptr && GetFrameInCanvas().Contains(qel_MMouseSource::Get().GetMouseInWindow(*window));
}

void vl_CCollectionFrame::PerformOriginAction()
{
    if (mContent == nullptr)
        return;
    // Importing again is an undoable import of its own: the history stays.
    if (auto* web = dynamic_cast<vl_CInternetImportOrigin*>(&mContent->GetOrigin())) {
        web->Reimport(mComponent);
        return;
    }
    mContent->ForwardToSources(GetPlatformWindow(), mComponent, true);
    if (mComponent != nullptr) {
        // Unlike a web import, this regeneration leaves no earlier step to undo, so the history is
        // emptied and the document is marked as changed explicitly.
        mComponent->GetUndoHistory().Clear();
        mComponent->MarkChanged();
    }
}

bool vl_CCollectionFrame::GetActionTitle(qel_CString& title) const
{
    // Cleared first, so a caller that ignores the answer, as UpdateTitleButton does, gets an empty
    // title and not an old one.
    title.clear();
    if (mContent == nullptr)
        return false;
    mContent->GetOrigin().GetRegenerateCommandText(title);
    return !title.empty();
}

void vl_CCollectionFrame::UpdateTitleButton()
{
    if (mTitleBar == nullptr)
        return;
    qel_CString title;
    GetActionTitle(title);
    mTitleBar->SetButtonTitle(title);
    // A longer or shorter title can decide whether the button still fits beside the name, so the
    // height is worked out again.
    LayoutTitleBar();
}

void vl_CCollectionFrame::ReceiveNotification(qel_CNotification& notification)
{
    vl_CFilteredFrame::ReceiveNotification(notification);
    const uint32_t code = notification.GetCode();
    // The sender is checked as well as the code, so the same code from another object is not taken
    // for a change of preferences.
    if (code == vl_CAppPreferences::kChangedMessage && notification.GetSender() == &GetAppPreferences()) {
        // The title may be drawn in another size now, smaller or larger.
        Invalidate();
        return;
    }
    if (code == kNotifyNotifierDying) {
        qel_MNotifier* sender = notification.GetSender();
        // The collection and the filter were both obtained from the content, so the end of one
        // makes the frame let go of all three. The pointers are only cleared here; calling
        // ForgetModels would reach into an object that is being destroyed.
        if (sender == mContent || sender == mFilter || sender == mCollection) {
            mContent = nullptr;
            mCollection = nullptr;
            mFilter = nullptr;
        }
        return;
    }
    // Each of these can change what the origin offers as its action, and with it the button's
    // title.
    if (code == vl_CCollectionContent::kOriginStateChanged || code == vl_CCollectionContent::kOriginChanged ||
        code == kNotifyAttributeFormula) {
        UpdateTitleButton();
        return;
    }
    if (code == vl_CDataSourceView::kChanged) {
        LayoutTitleBar();
        return;
    }
    if (code == kButtonPressed) {
        // A press on the title button does nothing while the collection's values are locked,
        // because the action would replace them.
        if (mCollection != nullptr && !mCollection->IsLocked(vl_CCollection::kLockValuesFlag))
            PerformOriginAction();
        return;
    }
    qel_MNotifier* sender = notification.GetSender();
    // What is left are changes to cases, attributes, selection or filter. While the sender is in a
    // batch the text waits, which spares a recount at each step, and kBatchEnds is listened to for
    // the result. The mouse test keeps a box from overwriting the status text that belongs to
    // another.
    if ((sender == nullptr || !sender->IsInChangeBatch()) && IsMouseOverFrame())
        ShowStatusText();
}

// ---- Drops

void vl_CCollectionFrame::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    // File and text are the two formats ReceiveItem deals with itself; the rest belong to
    // registered handlers.
    vl_CCollectionDropHandler::CollectFormats(codes);
    codes.push_back(qel_UInterchangeFormats::kFileFormat);
    codes.push_back(qel_UInterchangeFormats::kTextFormat);
}

bool vl_CCollectionFrame::FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code)
{
    // Turned down before the general search, even if the item also offers a format the frame would
    // take, such as text.
    if (drag.HasFormat(kAttributeFormat, item))
        return false;
    if (!qel_MDroppableView::FindAcceptableFormat(drag, item, code))
        return false;
    // The formats without a handler are file and text, which are accepted here whatever the
    // collection holds. For the others a handler must agree to this collection's origin and to
    // whether it is empty.
    if (!vl_CCollectionDropHandler::HasHandlerFor(code))
        return true;
    if (mCollection == nullptr)
        return false;
    return vl_CCollectionDropHandler::AnyAccepts(*this, mCollection->GetOriginClassID(),
                                                 mCollection->GetCaseCount() == 0, drag, item, code);
}

bool vl_CCollectionFrame::CanAcceptDrag(qel_CDragClient& drag)
{
    if (drag.HasFormat(kDataSourceFormat, 0) || drag.HasFormat(kMeasureFormat, 0)) {
        const std::optional<qel_SDragSourceRecord> dragged =
            qel_SDragSourceRecord::FromHolder(drag.GetFormatData(kDragRecord, 0));
        qel_SDragSourceRecord here;
        GetTargetRecord(here);
        // Window and frame are compared only for a drag from this process, since the same values
        // from another process would mean nothing here. A drag without a record passes on to the
        // general check.
        if (dragged && dragged->IsFromThisProcess() && dragged->window == here.window && dragged->frame == here.frame)
            return false;
    }
    return qel_MDroppableView::CanAcceptDrag(drag);
}

void vl_CCollectionFrame::ReceiveItem(qel_CDragClient& drag, int32_t item)
{
    qel_FourCC code = 0;
    // The format is determined again at the drop, with the same rules as during the drag, so a
    // collection that has changed meanwhile can still refuse.
    if (!FindAcceptableFormat(drag, item, code))
        return;
    const qel_CInterchangeFormatData* holder = drag.GetFormatData(code, item);
    if (holder == nullptr)
        return;
    if (code == qel_UInterchangeFormats::kFileFormat) {
        DropFile(*holder);
        return;
    }
    if (code == qel_UInterchangeFormats::kTextFormat) {
        const auto* bytes = static_cast<const char*>(holder->GetData());
        // The data is taken by its size and need not end in a zero byte; null data becomes an
        // empty string.
        DropText(bytes != nullptr ? std::string(bytes, static_cast<size_t>(holder->GetSize())) : std::string());
        return;
    }
    ReadFormatData(drag, *holder);
}

qel_CCommand* vl_CCollectionFrame::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    if (mComponent == nullptr)
        return nullptr;
    qel_CView* container = bdl_CFrameContainerView::Of(GetPlatformWindow());
    // The target is passed as a reference and not as a pointer, so a command can find the
    // component again at a later time. The result is null when no handler takes the format.
    return vl_CCollectionDropHandler::MakeDropCommand(code, *this, GetCommandOwner(), container,
                                                      bdl_CComponentReference(mComponent), stream);
}

qel_CRect vl_CCollectionFrame::GetFeedbackRect() const
{
    // An open box marks only the scroller, leaving out the title and filter bars; a collapsed one
    // marks its whole area.
    if (IsCollapsed() || mScroller == nullptr)
        return GetLocalBounds();
    return mScroller->GetFrameInSuper();
}

void vl_CCollectionFrame::GetTargetRecord(qel_SDragSourceRecord& record) const
{
    qel_MDroppableView::GetTargetRecord(record);
    if (mComponent != nullptr && mComponent->GetOwner() != nullptr)
        record.component = mComponent->GetOwner()->GetOwnerID();
}

qel_MCommandOwner* vl_CCollectionFrame::GetCommandOwner() const { return vl_CFilteredFrame::GetCommandOwner(); }

bool vl_CCollectionFrame::DropFile(const qel_CInterchangeFormatData& holder)
{
    if (mComponent == nullptr)
        return false;
    qel_CFileSpec file;
    qel_FourCC creator = 0;
    qel_FourCC type = 0;
    // Only the first file of a dropped list is imported.
    qel_CDroppedFileList(holder).GetFile(0, file, creator, type);
    qel_CString path;
    if (!file.GetFullPath(path) || !file.Exists())
        return false;
    bool refused = false;
    if (ImportFileOrSayWhy(*mComponent, path, refused))
        return true;
    // Shown only for a kind of file the box does not import; a read error has already had its own
    // alert.
    if (refused)
        qel_UAlerts::ShowNoteAlertFromResource(kNotImportableFileText);
    return false;
}

bool vl_CCollectionFrame::ImportChosenFile(const qel_CString& path)
{
    if (mComponent == nullptr || mCollection == nullptr)
        return false;
    return ImportChosenFile(*mComponent, path);
}

bool vl_CCollectionFrame::ImportChosenFile(vl_CCollectionComponent& component, const qel_CString& path)
{
    if (component.GetCollectionContent() == nullptr)
        return false;
    // A file too long to be held is refused from its size, saying what it holds and what
    // can be imported, as on every road.
    try {
        // The two exceptions part here: a size that is refused ends the import with its own
        // message, while a file that cannot be opened goes on to the import below, whose failure
        // names the file.
        vl_UCollectionImports::CheckImportableSize(path);
    } catch (const qel_XFormatError& error) {
        qel_UAlerts::ShowStopAlert(qel_CString(error.what()));
        return false;
    } catch (const qel_XPlatformError&) {
        // Said below, as a file that cannot be read.
    }
    // The import boundary: a file that cannot be read is said below with its name, as any
    // file that holds nothing to import.
    try {
        // The extension is not looked at, unlike for a dropped file: what the user has chosen is
        // tried as text. An answer of false and an exception both lead to the same alert.
        if (vl_CTextFileImportOrigin::ImportIntoCollection(component, path))
            return true;
    } catch (const qel_XPlatformError&) {
    } catch (const qel_XFormatError&) {
    }
    qel_CString text = qel_CTextResource(kCannotImportText).GetText();
    // Only the last part of the path is shown: "/tmp/data/a.txt" appears as "a.txt".
    ReplaceParamToken(text, 1, qel_CString(std::filesystem::path(std::string(path)).filename().string()));
    qel_UAlerts::ShowStopAlert(text);
    return false;
}

bool vl_CCollectionFrame::DropText(const std::string& bytes)
{
    if (mComponent == nullptr)
        return false;
    // Text from a drag may be padded with zero bytes, so it is cut at the first one; when there is
    // none, find answers npos and the whole text is kept.
    const std::string text = bytes.substr(0, bytes.find('\0'));
    const bdl_CComponentReference component(mComponent);
    // The import runs once the drag has finished, so that its alerts and the redraw do not
    // happen inside the platform's drag.
    return qel_UDeferredCommands::PostDeferredCall([component, text] { ImportDroppedText(component, text); });
}

bool vl_CCollectionFrame::ImportDroppedText(const bdl_CComponentReference& reference, const std::string& text)
{
    vl_CCollectionComponent* component = FindCollectionComponent(reference);
    if (component == nullptr || component->GetCollectionContent() == nullptr)
        return false;
    // The order decides the meaning: a file URL is tried first, then a web address, and only what
    // is neither is read as cases. Otherwise an address would be imported as if it were data.
    const std::string local = LocalPathOfFileURL(text);
    if (!local.empty()) {
        bool refused = false;
        if (ImportFileOrSayWhy(*component, local, refused))
            return true;
        if (refused)
            qel_UAlerts::ShowNoteAlertFromResource(kNotImportableFileText);
        return false;
    }
    // A web address is imported from: its text is not cases.
    const std::string web = vl_UWebImports::WebAddressOf(text);
    if (!web.empty())
        return vl_CInternetImportOrigin::ImportIntoCollection(*component, vl_CURL(web));
    // The one branch here that reads the text itself; when it holds nothing to import, the user is
    // told.
    if (vl_MCollectionImports::Get().ImportText(component->GetCollectionContent()->GetCollection(), component, text))
        return true;
    qel_UAlerts::ShowNoteAlertFromResource(kNoImportableDataText);
    return false;
}

// ---- Keys, context menu and cursor

bool vl_CCollectionFrame::HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event)
{
    // Tab opens the dialog that renames the collection; any other key is left to others by
    // answering false.
    if (event.GetKeyCode() != kKeyTab || mFilter == nullptr || mComponent == nullptr)
        return false;
    // An event without a window is accepted; one that names a different window is not for this
    // frame.
    if (event.GetWindow() != nullptr && event.GetWindow() != GetPlatformWindow())
        return false;
    vl_CRenameDataSourceHandler::AskNewName(GetWindow(), mComponent, *mFilter);
    return true;
}

std::unique_ptr<qel_CPopupMenu> vl_CCollectionFrame::CreateContextMenu(const qel_CMouseEvent& event)
{
    // A collapsed box offers the same commands; only an open one has cases to click on.
    if (!IsCollapsed() && mCorral != nullptr) {
        const uint32_t modifiers = event.GetModifiers();
        // The selection is settled before the menu is made, so its commands apply to the case
        // under the mouse. The last argument is true when Shift or Command is held.
        mCorral->SelectOnClick(mCorral->CanvasToLocal(event.GetLocalWhere()),
                               (modifiers & (kShiftKey | kCommandKey)) != 0);
    }
    return std::make_unique<qel_CPopupMenu>(qel_CResourceFile::Get(), kContextMenuID);
}

void vl_CCollectionFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar,
                                            qel_CPopupMenu& menu)
{
    vl_CFilteredFrame::UpdateContextMenu(event, menuBar, menu);
    // The page's handlers sit on the window's root view, outside the frame's chain: without
    // asking them these three stayed disabled while the Object menu offered them.
    UpdateWindowCommands(menuBar, {qel_UCommands::kViewInWindow, qel_UCommands::kDuplicateObject,
                                   qel_UCommands::kDeleteObject});
}

bool vl_CCollectionFrame::AdjustCursor(const qel_CPoint& point)
{
    // The mouse point is in the frame's own coordinates; the handle parts are on the page.
    const qel_CPoint origin = GetLocationInCanvas();
    // GetHandlePartAt takes canvas coordinates and subtracts the frame's position again, so it is
    // added here. With the frame at (100, 50), the local point (299, 199) is passed as (399, 249).
    if (GetHandlePartAt(qel_CPoint(point.x + origin.x, point.y + origin.y)) == kResizeCornerPart) {
        qel_MEventServices::Get().SetCursor(kSizeBoxCursor);
        return true;
    }
    return vl_CFilteredFrame::AdjustCursor(point);
}
