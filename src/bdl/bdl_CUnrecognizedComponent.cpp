#include "bdl_CUnrecognizedComponent.h"

#include "bdl_CComponentContainer.h"

#include "qel_CReadStream.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextResource.h"
#include "qel_CViewContext.h"
#include "qel_CWriteStream.h"

// ---- bdl_CUnrecognizedContent

int32_t bdl_CUnrecognizedContent::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void bdl_CUnrecognizedContent::Write(qel_CWriteStream& stream) const
{
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void bdl_CUnrecognizedContent::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

// ---- bdl_CUnrecognizedComponent

std::unique_ptr<bdl_CComponent> bdl_CUnrecognizedComponent::Create(const bdl_CStorageSpec& storageSpec)
{
    auto component = std::make_unique<bdl_CUnrecognizedComponent>(storageSpec.GetContainer());
    component->Initialize();
    return component;
}

int32_t bdl_CUnrecognizedComponent::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void bdl_CUnrecognizedComponent::Write(qel_CWriteStream& stream) const
{
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void bdl_CUnrecognizedComponent::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

int32_t bdl_CUnrecognizedComponent::GetSizeWithContent(const bdl_CStorageSpec& storageSpec) const
{
    const bool withContent = mHasStoredContent && GetContent() != nullptr;
    return GetStreamedSize() + 1 + (withContent ? GetContent()->GetSizeForStorage(storageSpec) : 0);
}

void bdl_CUnrecognizedComponent::WriteWithContent(qel_CWriteStream& stream, const bdl_CStorageSpec& storageSpec) const
{
    const bool withContent = mHasStoredContent && GetContent() != nullptr;
    Write(stream);
    stream.WriteBool(withContent);
    if (withContent)
        GetContent()->WriteForStorage(stream, storageSpec);
}

void bdl_CUnrecognizedComponent::ReadWithContent(qel_CReadStream& stream, const bdl_CStorageSpec& storageSpec)
{
    Read(stream);
    mHasStoredContent = stream.ReadBool();
    if (mHasStoredContent)
        GetContent()->ReadForStorage(stream, storageSpec);
}

// ---- bdl_CUnrecognizedFrame

std::unique_ptr<bdl_CComponentFrame> bdl_CUnrecognizedFrame::Create(qel_CHostWindow* window)
{
    return std::make_unique<bdl_CUnrecognizedFrame>(window);
}

int32_t bdl_CUnrecognizedFrame::GetStreamedSize() const
{
    return mForeign.GetStreamedSize(qel_MStreamable::GetStreamedSize());
}

void bdl_CUnrecognizedFrame::Write(qel_CWriteStream& stream) const
{
    mForeign.Write(stream, [this](qel_CWriteStream& out) { qel_MStreamable::Write(out); });
}

void bdl_CUnrecognizedFrame::Read(qel_CReadStream& stream)
{
    mForeign.Read(stream, *this, [this](qel_CReadStream& in) { qel_MStreamable::Read(in); });
}

void bdl_CUnrecognizedFrame::SizeChanged(const qel_CPoint& oldSize)
{
    bdl_CComponentFrame::SizeChanged(oldSize);
    Invalidate();
}

void bdl_CUnrecognizedFrame::Draw(qel_CCanvas& canvas)
{
    if (IsCollapsed())
        return;
    qel_CViewContext context(canvas, *this);
    qel_CRect bounds = GetLocalBounds();
    qel_CPenColors grey;
    InitPenColors(grey, qel_CColor::From8Bit(160, 160, 164), WhiteColor, kTransferCopy);
    qel_CPenColors white;
    InitPenColors(white, WhiteColor, WhiteColor, kTransferCopy);
    context.DrawRect(bounds, 2, white);
    context.DrawRect(bounds, 1, grey);
    bounds.Inset(2, 2, 2, 2);
    const qel_CString text = qel_CTextResource(7169).GetText();
    context.DrawStringInBox(text.c_str(), bounds, GetStandardFonts().GetStyle(2), qel_CTextAlignment(2, 0));
}
