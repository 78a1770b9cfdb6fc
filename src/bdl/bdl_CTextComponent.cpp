/*
 * Holds styled text with its base style, stores both, and lets the user edit the text in place
 * inside a scrolling frame. The text lives in the content's expression; the frame listens to that
 * expression, and its edit view works on it directly. Plain text that arrives without a usable
 * expression waits as pending text until the frames have been read, and is then turned into the
 * expression. CreateSubviews makes the edit view only when there is a content, so a component has
 * to be set before it runs.
 */
#include "bdl_CTextComponent.h"

#include "bdl_CComponentContainer.h"

#include "qel_CMFSEditHandlers.h"
#include "qel_CMFSParamExpression.h"
#include "qel_CMFSStyleIO.h"
#include "qel_CMFSView.h"
#include "qel_CMenu.h"
#include "qel_CReadStream.h"
#include "qel_CResourceFile.h"
#include "qel_CScrollerView.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"
#include "qel_UCommands.h"
#include "qel_UFontMenus.h"
#include "qel_UMFSPalette.h"
#include "qel_LStreamableClass.h"
#include "qel_UResourceIDs.h"

#include <limits>

namespace {
// The texts of the palette's menu item.
constexpr int16_t kPaletteTextsList = qel_UResourceIDs::kEditItemsList;
constexpr int32_t kShowPaletteItem = 22;
constexpr int32_t kHidePaletteItem = 23;
} // namespace

// ---- bdl_CTextContent

bdl_CTextContent::bdl_CTextContent() : mStyle(MakeStandardStyle(11)) {}

bdl_CTextContent::~bdl_CTextContent() = default;

const qel_MStreamable::CClassNode& bdl_CTextContent::ClassNode()
{
    return qel_LStreamableClass<bdl_CTextContent, bdl_CContent>::Instance();
}

qel_SMFSStyle bdl_CTextContent::MakeStandardStyle(int32_t size)
{
    // Standard style 6 is "Arial" at 11 points as written, whatever size the standard
    // proportional style was given; the size is ours.
    qel_CTextStyle font = GetStandardFonts().GetStyle(6);
    font.SetSize(size);
    return MakeMFSStyleFromFont(font);
}

void bdl_CTextContent::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(0);
    // Between reading a text box that stored only its plain text and its frame's first
    // DidReadFrames, the pending text is the text.
    const std::string plain = mExpression.GetPlainText();
    if (plain.empty() && !mPendingText.empty())
        mPendingText.WriteToStream(stream);
    else
        qel_CString(plain).WriteToStream(stream);
    stream.WriteInt32(1);
    qel_SMFSExpressionWriter writer{&mExpression};
    // The length goes ahead of the expression so that a reader can step over one it does not
    // decode and still find the style behind it.
    stream.WriteInt32(writer.GetSize());
    writer.Write(stream);
    // Says whether the style is still the standard one at 11 points. ReadLayer reads past this
    // flag and takes the style that follows.
    stream.WriteBool(mStyle == MakeStandardStyle(11));
    qel_CMFSStyleIO(&mStyle).Write(stream);
}

void bdl_CTextContent::ReadLayer(qel_CReadStream& stream)
{
    {
        // Swapping with an empty expression clears the text while mExpression stays the same
        // object, which matters because a frame and its edit view hold the address of the
        // content's expression.
        qel_CMFSExpression empty{kMFSSlot};
        mExpression.Swap(empty);
    }
    // A record that ends after its plain text brings no style, so it keeps this 9-point one; a
    // content that was never read has 11 points from its constructor.
    mStyle = MakeStandardStyle(9);
    mPendingText.clear();
    stream.ReadInt32();
    mPendingText.ReadFromStream(stream);
    if (stream.GetBytesLeft() <= 0)
        return;
    const int32_t form = stream.ReadInt32();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, 1, "styled text");
    if (form < 2) {
        qel_SMFSExpressionReader{&mExpression}.Read(stream, n);
        // A stored expression that does not decode leaves the expression empty: the plain
        // text beside it stays pending, so the text box still shows its words.
        if (!mExpression.IsEmpty())
            mPendingText.clear();
    } else {
        // An expression of form 2 or above is stepped over by its length, so the style after it is
        // still read. The plain text stays pending and becomes the text in CommitPendingText.
        stream.SkipBytes(n);
    }
    stream.ReadBool();
    qel_CMFSStyleIO(nullptr, &mStyle).Read(stream);
}

// The new text is built aside and swapped in. The pending text must go as well: if "abc" were left
// there, SetText("") would leave the expression empty and WriteLayer would store "abc".
void bdl_CTextContent::SetText(std::string_view text)
{
    qel_CMFSExpression replacement{kMFSSlot};
    replacement.SetPlainText(text);
    mPendingText.clear();
    mExpression.Swap(replacement);
}

void bdl_CTextContent::CommitPendingText()
{
    if (mPendingText.empty())
        return;
    // SetText clears mPendingText while it still holds the view, so the view is taken from a copy.
    const qel_CString text = mPendingText;
    SetText(std::string_view(text.data(), text.size()));
}

// ---- bdl_CTextComponent

std::unique_ptr<bdl_CComponent> bdl_CTextComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<bdl_CTextComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

const qel_MStreamable::CClassNode& bdl_CTextComponent::ClassNode()
{
    return qel_LStreamableClass<bdl_CTextComponent, bdl_CComponent>::Instance();
}

// The cast comes before the pointer turns into void*, so the caller can cast it back to
// qel_CFontAndStyleInterface. Any other code gives null.
void* bdl_CTextComponent::QueryInterface(qel_FourCC code)
{
    if (code == qel_CFontAndStyleInterface::kInterfaceID)
        return static_cast<qel_CFontAndStyleInterface*>(&mFontAndStyle);
    return nullptr;
}

// ---- bdl_CTextFrame

bdl_CTextFrame::bdl_CTextFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) { SetRefreshAll(true); }

bdl_CTextFrame::bdl_CTextFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
    : bdl_CComponentFrame(component, window, rect, 0)
{
    SetRefreshAll(true);
    SetComponent(component);
}

bdl_CTextFrame::~bdl_CTextFrame()
{
    // The edit view hands its edited text back to the expression as it goes; it must go
    // while the content is still there.
    if (mEditView != nullptr && mEditView->IsEditing())
        mEditView->ResignTarget();
    DeleteAllSubviews();
}

std::unique_ptr<bdl_CComponentFrame> bdl_CTextFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<bdl_CTextFrame>(window);
}

const qel_MStreamable::CClassNode& bdl_CTextFrame::ClassNode()
{
    return qel_LStreamableClass<bdl_CTextFrame, bdl_CComponentFrame>::Instance();
}

void bdl_CTextFrame::SetComponent(bdl_CComponent* component)
{
    bdl_CComponentFrame::SetComponent(component);
    if (mContent != nullptr)
        StopListening(&mContent->GetExpression());
    auto* text = dynamic_cast<bdl_CTextComponent*>(component);
    mContent = text != nullptr ? text->GetTextContent() : nullptr;
    if (mContent != nullptr)
        ListenTo(&mContent->GetExpression(), qel_CMFSExpression::kExchanged);
    // The edit view does not exist yet when the constructor gets here; CreateSubviews hands it the
    // expression later. Once it exists it must follow each change of component, or it would go on
    // working on the old component's text.
    if (mEditView != nullptr)
        mEditView->SetExpression(mContent != nullptr ? &mContent->GetExpression() : nullptr);
}

bdl_CTextContent* bdl_CTextFrame::GetContent() const { return GetComponent() != nullptr ? mContent : nullptr; }

void bdl_CTextFrame::CreateSubviews()
{
    bdl_CComponentFrame::CreateSubviews();
    // The views are made once only, and not at all without a content, because the edit view needs
    // its style and expression.
    if (mScroller != nullptr || mContent == nullptr)
        return;
    qel_CRect r = GetLocalBounds();
    // The scroller starts 1 below the frame's top. With bounds of 200 x 100 from (0, 0) it runs
    // from 1 to 100 vertically, and the edit view inside it is made 200 x 99, placed from the
    // scroller's own origin.
    r.top += 1;
    mScroller = new qel_CScrollerView(this, r, kScrollerID, kWantVerticalBar);
    mScroller->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    mEditView = new qel_CMFSEditView(mScroller, qel_CRect(0, 0, r.right - r.left, r.bottom - r.top), &mContent->GetStyle(),
                                     &mContent->GetExpression(), kEditViewID);
    mEditView->SetMargins(2, 0, 3, 0);
    mEditView->SetBinding(kBindLeft | kBindRight | kBindTop | kBindBottom);
    qel_MCommandOwner* owner = GetCommandOwner();
    mEditView->AdoptHandler(new qel_CMFSEditKeyHandler(owner, mEditView));
    AdoptHandler(new qel_CMFSEditMenuHandler(owner, mEditView));
    mScroller->SetScrolledView(mEditView);
}

void bdl_CTextFrame::InstallHandlers()
{
    bdl_CComponentFrame::InstallHandlers();
    if (mScroller != nullptr && mScroller->GetScroller() != nullptr)
        AdoptHandler(new qel_CScrollKeyHandler(*mScroller->GetScroller()));
    // Show Text Palette / Hide Text Palette, from the menus and the context menu.
    // Without the program's texts (a resource file that lacks them) the item keeps the
    // menu's own text.
    auto* palette = new qel_CShowTextPaletteHdlr();
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    if (file.FindStringListItem(kPaletteTextsList, kShowPaletteItem) && file.FindStringListItem(kPaletteTextsList, kHidePaletteItem))
        palette->SetItemTexts(kPaletteTextsList, kShowPaletteItem, kHidePaletteItem);
    AdoptHandler(palette);
}

void bdl_CTextFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    minimum = qel_CPoint(50, 25);
    maximum = qel_CPoint(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// With nothing pending the call changes nothing, so when several frames show one content only the
// first of them turns the text over.
void bdl_CTextFrame::DidReadFrames()
{
    if (bdl_CTextContent* content = GetContent())
        content->CommitPendingText();
}

void bdl_CTextFrame::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    qel_CPenColors background;
    InitPenColors(background, GetSchemeColor2(GetColorScheme()), WhiteColor, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 2, background);
}

void bdl_CTextFrame::DrawOverSubviews(qel_CCanvas& canvas)
{
    bdl_CComponentFrame::DrawOverSubviews(canvas);
    // The grey is drawn only on an inactive frame without text; a missing edit view counts as no
    // text.
    if (IsFrameActive() || (mEditView != nullptr && !mEditView->IsEmpty()))
        return;
    qel_CViewContext context(canvas, *this);
    qel_CPenColors grey;
    InitPenColors(grey, qel_CColor::From8Bit(160, 160, 164), WhiteColor, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 1, grey);
}

void bdl_CTextFrame::Activate()
{
    bdl_CComponentFrame::Activate();
    // What DrawOverSubviews draws depends on the active state, so a change of that state needs a
    // redraw.
    Invalidate();
}

void bdl_CTextFrame::Deactivate()
{
    // Editing ends before the base class deactivates the frame, so that the edited text is back in
    // the expression by then.
    EndEditing();
    bdl_CComponentFrame::Deactivate();
    Invalidate();
}

bool bdl_CTextFrame::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() != qel_UCommands::kBeginTextEditing)
        return bdl_CComponentFrame::ObeyCommand(event);
    // The command counts as obeyed even when editing has already begun or there is no edit view.
    BeginEditing();
    return true;
}

bool bdl_CTextFrame::IsEditing() const { return mEditView != nullptr && mEditView->IsEditing(); }

void bdl_CTextFrame::BeginEditing()
{
    if (mEditView != nullptr && !mEditView->IsEditing())
        mEditView->BecomeTarget(true);
}

void bdl_CTextFrame::EndEditing()
{
    if (IsEditing())
        mEditView->ResignTarget();
}

void bdl_CTextFrame::ReceiveNotification(qel_CNotification&) { Invalidate(); }

std::unique_ptr<qel_CPopupMenu> bdl_CTextFrame::CreateContextMenu(const qel_CMouseEvent&)
{
    const qel_CResourceFile& file = qel_CResourceFile::Get();
    if (file.FindMenu(kContextMenuID) == nullptr)
        return nullptr;
    auto menu = std::make_unique<qel_CPopupMenu>(kContextMenuID, qel_CString());
    menu->CopyItemsFrom(qel_CMenu(file, kContextMenuID));
    // FindCommand fills in the index, which is used only when the call returns true. A menu
    // without a font or size item, or without a submenu there, is left as it was copied.
    int32_t index = -1;
    if (menu->FindCommand(kMFSCommandFontMenu, index)) {
        if (qel_CMenu* fonts = menu->GetSubmenuOfItem(index))
            qel_UFontMenus::BuildFontMenu(*fonts);
    }
    if (menu->FindCommand(kMFSCommandSizeMenu, index)) {
        if (qel_CMenu* sizes = menu->GetSubmenuOfItem(index))
            qel_UFontMenus::NumberSizeMenu(*sizes);
    }
    return menu;
}

void bdl_CTextFrame::UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu)
{
    bdl_CComponentFrame::UpdateContextMenu(event, menuBar, menu);
    // The document's object commands, served by the page.
    UpdateWindowCommands(menuBar, {qel_UCommands::kDuplicateObject, qel_UCommands::kDeleteObject});
}
