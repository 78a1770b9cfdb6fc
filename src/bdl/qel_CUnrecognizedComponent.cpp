/*
 * Streams a component, its content and its frame through an mForeign member in each, and draws the
 * frame as a bordered box with a text from a resource. Every Write, Read and GetStreamedSize also
 * hands mForeign the qel_MStreamable behaviour, as a callback or a size. The component remembers
 * whether its stored form had a content, and both its size and its output depend on that flag as
 * well as on the content object.
 */
#include "qel_CUnrecognizedComponent.h"

#include "bdl_CComponentContainer.h"

#include "qel_CReadStream.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextResource.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"

// ---- qel_CUnrecognizedContent

int32_t qel_CUnrecognizedContent::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void qel_CUnrecognizedContent::Write(qel_CWriteStream& stream) const
{
    // The qualified call inside the callback selects the base version; a plain Write would come
    // back to this override and recurse without end.
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void qel_CUnrecognizedContent::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

// ---- qel_CUnrecognizedComponent

std::unique_ptr<qel_CComponent> qel_CUnrecognizedComponent::Create(const qel_CStorageSpec& spec)
{
    auto component = std::make_unique<qel_CUnrecognizedComponent>(spec.GetContainer());
    // Initialize makes the content that ReadWithContent later reads into, so it has to run before
    // the component is handed out.
    component->Initialize();
    return component;
}

int32_t qel_CUnrecognizedComponent::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void qel_CUnrecognizedComponent::Write(qel_CWriteStream& stream) const
{
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void qel_CUnrecognizedComponent::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

int32_t qel_CUnrecognizedComponent::GetSizeWithContent(const qel_CStorageSpec& spec) const
{
    // This condition must stay the same as the one in WriteWithContent, or the announced size and
    // the bytes written differ. A content object whose flag is false counts only the flag byte: 60
    // bytes streamed give 61.
    const bool withContent = mHasStoredContent && GetContent() != nullptr;
    return GetStreamedSize() + 1 + (withContent ? GetContent()->GetSizeForStorage(spec) : 0);
}

void qel_CUnrecognizedComponent::WriteWithContent(qel_CWriteStream& stream, const qel_CStorageSpec& spec) const
{
    const bool withContent = mHasStoredContent && GetContent() != nullptr;
    Write(stream);
    stream.WriteBool(withContent);
    if (withContent)
        GetContent()->WriteForStorage(stream, spec);
}

void qel_CUnrecognizedComponent::ReadWithContent(qel_CReadStream& stream, const qel_CStorageSpec& spec)
{
    Read(stream);
    // The flag is kept as read, so a component stored without a content is written back without
    // one even if it holds a content object.
    mHasStoredContent = stream.ReadBool();
    if (mHasStoredContent)
        GetContent()->ReadForStorage(stream, spec);
}

// ---- qel_CUnrecognizedFrame

std::unique_ptr<qel_CComponentFrame> qel_CUnrecognizedFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<qel_CUnrecognizedFrame>(window);
}

int32_t qel_CUnrecognizedFrame::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void qel_CUnrecognizedFrame::Write(qel_CWriteStream& stream) const
{
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void qel_CUnrecognizedFrame::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

void qel_CUnrecognizedFrame::SizeChanged(const qel_CPoint& oldSize)
{
    qel_CComponentFrame::SizeChanged(oldSize);
    // The border and the text box follow the frame's bounds, so a new size needs the whole frame
    // repainted, not just the part gained.
    Invalidate();
}

void qel_CUnrecognizedFrame::Draw(qel_CCanvas& canvas)
{
    if (IsCollapsed())
        return;
    qel_CViewContext context(canvas, *this);
    qel_CRect bounds = GetLocalBounds();
    qel_CPenColors grey;
    InitPenColors(grey, qel_CColor::From8Bit(160, 160, 164), WhiteColor, kTransferCopy);
    qel_CPenColors white;
    InitPenColors(white, WhiteColor, WhiteColor, kTransferCopy);
    // White goes first: both calls take the same bounds, and in the other order white would cover
    // the grey line. The inset then keeps the text off the border, leaving 96 by 56 of a 100 by 60
    // frame.
    context.DrawRect(bounds, 2, white);
    context.DrawRect(bounds, 1, grey);
    bounds.Inset(2, 2, 2, 2);
    const qel_CString text = CTextResource(7169).GetText();
    context.DrawStringInBox(text.c_str(), bounds, GetStandardFonts().GetStyle(2), qel_CTextAlignment(2, 0));
}
