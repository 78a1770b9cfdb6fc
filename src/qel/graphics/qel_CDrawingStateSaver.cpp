/*
 * Overwrites the port's colours, pen and text state in place for one drawing call, keeping the old
 * values in members. Each group of saved values has its own flag, so the destructor touches only
 * what the constructor used changed. When a constructor sets both paint and text, paint goes
 * first, and SetText carries over the text mode that paint has just set.
 */
#include "qel_CDrawingStateSaver.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CPen.h"
#include "qel_CTextStyle.h"

#include <algorithm>

qel_CDrawingStateSaver::qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CPenColors& colours,
                                               const qel_CPen& pen, int32_t flags)
    : mContext(context), mPort(*context.GetPort())
{
    SetPaintAndPen(colours, pen, flags);
}

qel_CDrawingStateSaver::qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CTextStyle& style)
    : mContext(context), mPort(*context.GetPort())
{
    SetText(style);
}

qel_CDrawingStateSaver::qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CPenColors& colours,
                                               const qel_CPen& pen, const qel_CTextStyle& style, int32_t flags)
    : mContext(context), mPort(*context.GetPort())
{
    SetPaintAndPen(colours, pen, flags);
    SetText(style);
}

qel_CDrawingStateSaver::~qel_CDrawingStateSaver()
{
    qel_SPortState& state = mPort.GetState();
    if (mTextSaved) {
        // After the combined constructor, mSavedText holds the mode that SetPaintAndPen set, not
        // the original. The current mode is therefore carried over here, and mSavedTextMode puts
        // the original back below.
        const int32_t mode = state.text.mode;
        state.text = mSavedText;
        state.text.mode = mode;
    }
    // An engaged mOriginSaver also marks mSavedMappingOrigin as valid, so it must not be reset
    // before this test.
    if (mOriginSaver) {
        mContext.GetMapping().SetOrigin(mSavedMappingOrigin.x, mSavedMappingOrigin.y);
    }
    if (mColoursAndPenSaved) {
        state.foreColor = mSavedFore;
        state.backColor = mSavedBack;
        state.pen = mSavedPen;
    }
    if (mTextModeSaved) {
        state.text.mode = mSavedTextMode;
    }
    mOriginSaver.reset();
}

qel_STextState qel_CDrawingStateSaver::TextStateFor(const qel_CTextStyle& style, int32_t mode)
{
    qel_STextState text;
    const qel_FontFamily family = GetFontFamilyRegistry().FindFont(style.GetFontName());
    // An unknown family becomes 0, the first position in the registry, because -1 is not a
    // position.
    text.font = family == kNoFontFamily ? 0 : family;
    text.face = (style.IsBold() ? kPortFaceBold : 0) | (style.IsItalic() ? kPortFaceItalic : 0) |
                (style.IsUnderline() ? kPortFaceUnderline : 0);
    text.size = style.GetPixelSize();
    text.mode = mode;
    return text;
}

void qel_CDrawingStateSaver::SetPaintAndPen(const qel_CPenColors& colours, const qel_CPen& pen, int32_t flags)
{
    qel_SPortState& state = mPort.GetState();
    mSavedFore = state.foreColor;
    mSavedBack = state.backColor;
    // Comparing with the whole mask requires both bits; a plain & would also accept either one
    // alone. A fill without outline style replaces this colour further down, so the pen's colour
    // lasts only when an outline pen both frames and fills.
    state.foreColor = (flags & kDrawFrameAndFill) == kDrawFrameAndFill ? pen.colour : colours.foreground;
    state.backColor = colours.background;
    mSavedPen = state.pen;
    mColoursAndPenSaved = true;

    // Clamping before the cast keeps the side within int16_t: 40000 becomes 32767, and a negative
    // side 0.
    const auto side = static_cast<int16_t>(std::clamp(pen.GetPenSide(), 0, 32767));
    state.pen.SetNormal();
    state.pen.width = side;
    state.pen.height = side;
    // Mode 2 gives pen mode 10; an unknown mode such as 7 gives 8, a plain copy.
    const bool knownMode = colours.mode >= kTransferCopy && colours.mode <= kTransferBitClear;
    state.pen.mode = kPenCopy + (knownMode ? colours.mode : 0);
    mSavedTextMode = state.text.mode;
    state.text.mode = colours.mode;
    mTextModeSaved = true;

    if (pen.IsOutlineStyle()) {
        // A second SetNormal discards the side and mode set above.
        state.pen.SetNormal();
        state.pen.pattern = OutlinePenPattern;
        state.pen.mode = kPenXor;
        return;
    }
    // A call that only frames keeps the solid pattern.
    if ((flags & kDrawFill) == 0) {
        return;
    }
    state.foreColor = colours.foreground;
    if (pen.pixelPattern != nullptr) {
        state.pen.pixelPattern = pen.pixelPattern;
        // Moving the port origin to the negated pattern origin puts the pattern's top-left
        // on it; moving the mapping by the same amount keeps the drawing where it was.
        const qel_CPoint portOrigin = mContext.GetCanvas()->GetPortOrigin();
        // d is the change in port origin, not the new origin: with pattern origin (5, 7) and port
        // origin (2, 0), the port origin becomes (-5, -7) and d is (-7, -7).
        const qel_CPoint d(-pen.patternOrigin.x - portOrigin.x, -pen.patternOrigin.y - portOrigin.y);
        mOriginSaver.reset();
        mOriginSaver.emplace(mPort, qel_CPoint(-pen.patternOrigin.x, -pen.patternOrigin.y));
        qel_CCoordMapping& mapping = mContext.GetMapping();
        mSavedMappingOrigin = mapping.GetOrigin();
        mapping.SetOrigin(mSavedMappingOrigin.x + d.x, mSavedMappingOrigin.y + d.y);
    } else {
        state.pen.pattern = GetSystemPattern(pen.GetSystemPatternEntry());
    }
}

void qel_CDrawingStateSaver::SetText(const qel_CTextStyle& style)
{
    qel_SPortState& state = mPort.GetState();
    // This must be copied before the assignment below, which replaces the whole text state.
    mSavedText = state.text;
    const int32_t mode = state.text.mode;
    state.text = TextStateFor(style, mode);
    mTextSaved = true;
}
