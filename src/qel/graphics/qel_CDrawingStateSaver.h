// qel_CDrawingStateSaver: sets a port's paint, pen and text state for one drawing call
// and puts back what it changed.
#pragma once

#include "qel_CColor.h"
#include "qel_CGraphicsPort.h"
#include "qel_CPoint.h"
#include "qel_CPortOriginSaver.h"

#include <cstdint>
#include <optional>

class qel_CGraphicsContext;
class qel_CTextStyle;
struct qel_CPenColors;
class qel_CPen;

// Drawing flags of the context's calls: bit 0 frames, bit 1 fills.
enum qel_EDrawFlags : int32_t {
    kDrawFrame = 1,
    kDrawFill = 2,
    kDrawFrameAndFill = 3,
};

// Made on the stack around one call on a context's canvas port, which must be valid.
//
// Paint and pen (pen colours P, pen N, flags F): the foreground becomes N's colour when F
// both frames and fills, else P's foreground, and the background P's background; the pen
// becomes a square of N's width (rounded, halves away from zero) in mode 8 + P's mode (a
// mode outside 0 to 3 copies) with the solid pattern, and the text mode P's mode. Then:
// N's outline style draws a 1-pixel pen in the stripe pattern in exclusive-or; otherwise
// a fill (F has the fill bit) sets the foreground back to P's and takes N's pixel
// pattern, aligned to N's pattern origin by moving the port origin and the context
// mapping together, or else system pattern (index mod 8) + 1.
//
// Text (style S): the registry's font for S's name (family 0 when none is found), the
// face bits of S's bold, italic and underline, S's size truncated.
//
// The destructor restores in reverse: text, the mapping origin, colours, pen and text
// mode, then the port origin. Main thread only.
class qel_CDrawingStateSaver {
public:
    qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CPenColors& colours, const qel_CPen& pen,
                           int32_t flags);
    qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CTextStyle& style);
    qel_CDrawingStateSaver(qel_CGraphicsContext& context, const qel_CPenColors& colours, const qel_CPen& pen,
                           const qel_CTextStyle& style, int32_t flags);
    qel_CDrawingStateSaver(const qel_CDrawingStateSaver&) = delete;
    qel_CDrawingStateSaver& operator=(const qel_CDrawingStateSaver&) = delete;
    ~qel_CDrawingStateSaver();

    // The text state a style gives (the text mode left as it is).
    static qel_STextState TextStateFor(const qel_CTextStyle& style, int32_t mode);

private:
    void SetPaintAndPen(const qel_CPenColors& colours, const qel_CPen& pen, int32_t flags);
    void SetText(const qel_CTextStyle& style);

    qel_CGraphicsContext& mContext;
    qel_CGraphicsPort& mPort;
    qel_CColor mSavedFore;
    qel_CColor mSavedBack;
    qel_SPenState mSavedPen;
    int32_t mSavedTextMode = 0;
    qel_STextState mSavedText;
    std::optional<qel_CPortOriginSaver> mOriginSaver;
    qel_CPoint mSavedMappingOrigin;
    bool mColoursAndPenSaved = false;
    bool mTextModeSaved = false;
    bool mTextSaved = false;
};
