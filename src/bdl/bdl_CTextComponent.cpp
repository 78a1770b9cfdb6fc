#include "bdl_CTextComponent.h"

#include "bdl_CComponentContainer.h"

#include "qel_CEditView.h"
#include "qel_CReadStream.h"
#include "qel_CStdColors.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"
#include "qel_LStreamableClass.h"

#include <limits>

// ---- bdl_CTextContent

const qel_MStreamable::CClassNode& bdl_CTextContent::ClassNode()
{
    return qel_LStreamableClass<bdl_CTextContent, bdl_CContent>::Instance();
}

void bdl_CTextContent::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(0);
    mText.WriteToStream(stream);
    if (!mEncoded.empty())
        stream.WriteBytes(mEncoded.data(), static_cast<int32_t>(mEncoded.size()));
}

void bdl_CTextContent::ReadLayer(qel_CReadStream& stream)
{
    mText.clear();
    mEncoded.clear();
    mPendingText.clear();
    stream.ReadInt32();
    mPendingText.ReadFromStream(stream);
    if (stream.GetBytesLeft() <= 0)
        return;
    // The rest of the layer is the encoded form; the layer's own sink bounds it.
    const int32_t form = stream.ReadInt32();
    const int32_t n = stream.ReadInt32();
    stream.CheckCount(n, 1, "encoded text");
    if (form >= 2) {
        stream.SkipBytes(n);
        return;
    }
    std::vector<uint8_t> rest;
    while (stream.GetBytesLeft() > 0) {
        uint8_t chunk[4096];
        const int32_t k = std::min<int32_t>(stream.GetBytesLeft(), sizeof chunk);
        stream.ReadBytes(chunk, k);
        rest.insert(rest.end(), chunk, chunk + k);
    }
    if (static_cast<int64_t>(rest.size()) < n)
        return;
    // The plain text beside the encoded form is what this build shows.
    mText = mPendingText;
    mPendingText.clear();
    mEncoded.resize(8);
    // Form and length, kept in the stream's byte order.
    const bool big = stream.SwapsBytes();
    auto put = [&](size_t at, int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            mEncoded[at + static_cast<size_t>(i)] =
                static_cast<uint8_t>(big ? u >> (24 - 8 * i) : u >> (8 * i));
    };
    put(0, form);
    put(4, n);
    mEncoded.insert(mEncoded.end(), rest.begin(), rest.end());
}

void bdl_CTextContent::SetText(const qel_CString& text)
{
    mText = text;
    mEncoded.clear();
    mPendingText.clear();
    Notify(kNotifyTextChanged);
}

void bdl_CTextContent::CommitPendingText()
{
    if (mPendingText.empty())
        return;
    mText = mPendingText;
    mPendingText.clear();
    Notify(kNotifyTextChanged);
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

void* bdl_CTextComponent::QueryInterface(qel_FourCC code)
{
    return code == qel_FourChar("FnSt") ? &mFont : nullptr;
}

// ---- bdl_CTextFrame

bdl_CTextFrame::bdl_CTextFrame(qel_CHostWindow* window) : bdl_CComponentFrame(window) { SetRefreshAll(true); }

bdl_CTextFrame::bdl_CTextFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& rect)
    : bdl_CComponentFrame(component, window, rect, 0)
{
    SetRefreshAll(true);
    SetComponent(component);
}

bdl_CTextFrame::~bdl_CTextFrame() = default;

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
        StopListeningFor(mContent, bdl_CTextContent::kNotifyTextChanged);
    auto* text = dynamic_cast<bdl_CTextComponent*>(component);
    mContent = text != nullptr ? text->GetTextContent() : nullptr;
    if (mContent != nullptr)
        ListenTo(mContent, bdl_CTextContent::kNotifyTextChanged);
}

bdl_CTextContent* bdl_CTextFrame::GetContent() const { return GetComponent() != nullptr ? mContent : nullptr; }

void bdl_CTextFrame::GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const
{
    minimum = qel_CPoint(50, 25);
    maximum = qel_CPoint(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

void bdl_CTextFrame::DidReadFrames()
{
    if (bdl_CTextContent* content = GetContent())
        content->CommitPendingText();
}

void bdl_CTextFrame::Draw(qel_CCanvas& canvas)
{
    qel_CViewContext context(canvas, *this);
    const qel_CRect bounds = GetLocalBounds();
    qel_CPenColors background;
    InitPenColors(background, GetSchemeColor2(GetColorScheme()), WhiteColor, kTransferCopy);
    context.DrawRect(bounds, 2, background);
    const bdl_CTextContent* content = GetContent();
    const bool empty = content == nullptr || content->GetText().empty();
    if (!empty && !IsEditing()) {
        qel_CRect box = bounds;
        box.Inset(2, 1, 3, 0);
        context.DrawStringInBox(content->GetText(), box, content->GetStyle(), qel_CTextAlignment(kAlignLeft, kAlignTop));
    }
    if (empty && !IsFrameActive()) {
        qel_CPenColors grey;
        InitPenColors(grey, qel_CColor::From8Bit(160, 160, 164), WhiteColor, kTransferCopy);
        context.DrawRect(bounds, 1, grey);
    }
}

void bdl_CTextFrame::Activate()
{
    bdl_CComponentFrame::Activate();
    Invalidate();
}

void bdl_CTextFrame::Deactivate()
{
    if (IsEditing())
        EndEditing(true);
    bdl_CComponentFrame::Deactivate();
    Invalidate();
}

bool bdl_CTextFrame::ObeyCommand(const qel_CMenuEvent& event)
{
    if (event.GetCommand() != kCommandBeginTextEditing)
        return bdl_CComponentFrame::ObeyCommand(event);
    BeginEditing();
    return true;
}

void bdl_CTextFrame::BeginEditing()
{
    bdl_CTextContent* content = GetContent();
    if (IsEditing() || content == nullptr)
        return;
    qel_CRect r = GetLocalBounds();
    r.top += 1;
    mEditView = new qel_CSimpleEditView(this, r, content->GetText(), content->GetStyle(), 0, qel_FourChar("edit"),
                                        kEditMaxLength, kEditMultiLine | kEditAutoScroll);
    mEditView->SetBinding(15);
    ListenTo(mEditView, kNotifyEditAccepted);
    mEditView->BecomeTarget(true);
    Invalidate();
}

void bdl_CTextFrame::EndEditing(bool accept)
{
    if (!IsEditing())
        return;
    qel_CEditView* view = mEditView;
    mEditView = nullptr;
    const qel_CString text = view->GetText();
    RemoveSubview(view);
    delete view;
    bdl_CTextContent* content = GetContent();
    if (accept && content != nullptr && text != content->GetText() && GetCommandOwner() != nullptr)
        (new bdl_CTextChangeCommand(GetCommandOwner(), *content, text))->Do(true);
    Invalidate();
}

void bdl_CTextFrame::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyEditAccepted && mEditView != nullptr &&
        notification.GetSender() == mEditView) {
        // The edit view may not go away from inside its own broadcast; its text is taken
        // when the edit ends.
        return;
    }
    Invalidate();
}

// ---- bdl_CTextChangeCommand

bdl_CTextChangeCommand::bdl_CTextChangeCommand(qel_MCommandOwner* owner, bdl_CTextContent& content,
                                               const qel_CString& text)
    : qel_CCommand(owner, 1, true, true), mContent(content), mText(text)
{
}

void bdl_CTextChangeCommand::Swap()
{
    const qel_CString old = mContent.GetText();
    mContent.SetText(mText);
    mText = old;
}
