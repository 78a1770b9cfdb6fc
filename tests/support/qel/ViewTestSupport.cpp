/*
 * Implements the view test doubles: a pixel surface in memory, a window over it, an alert log,
 * event records and a view that paints itself. The window hands its port to the framework for
 * drawing, while tests steer and inspect the doubles through their public fields.
 */
#include "ViewTestSupport.h"

#include "qel_CFrameView.h"

#include <algorithm>

CMemoryPort::CMemoryPort(int32_t width, int32_t height)
    : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu)
{
}

void CMemoryPort::Resize(int32_t width, int32_t height)
{
    // Rows are copied while mPixels, mWidth and the port's height still describe the old surface,
    // as GetScanLine depends on them. Going from 4x3 to 6x2 copies 4 pixels of 2 rows; the 2 new
    // columns stay white.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
    for (int32_t v = 0; v < std::min(height, GetPixelHeight()); ++v) {
        std::copy_n(GetScanLine(v), std::min(width, mWidth), pixels.begin() + static_cast<ptrdiff_t>(v) * width);
    }
    mPixels.swap(pixels);
    mWidth = width;
    SetPixelSize(width, height);
}

qel_CFontMetrics CMemoryPort::MeasureFont(const qel_STextState&)
{
    qel_CFontMetrics metrics;
    // Values carry 16 fraction bits, so 9 pixels is 9 << 16.
    metrics.ascent = 9 << 16;
    metrics.descent = 3 << 16;
    metrics.widMax = 6 << 16;
    return metrics;
}

CTestWindow::CTestWindow(int32_t width, int32_t height) : mPort(width, height)
{
}

CTestWindow::~CTestWindow()
{
    // Done here while mPort, destroyed after this body, is still alive.
    DeleteFrameView();
}

qel_CPoint CTestWindow::GlobalToLocal(const qel_CPoint& global) const
{
    // With the default position (100, 50), global (110, 70) becomes local (10, 20).
    return qel_CPoint(global.x - position.x, global.y - position.y);
}

qel_CPoint CTestWindow::LocalToGlobal(const qel_CPoint& local) const
{
    return qel_CPoint(local.x + position.x, local.y + position.y);
}

void CTestWindow::Select()
{
    ++selected;
    front = true;
}

void CAlertRecorder::ShowAlert(qel_EAlertKind kind, const qel_CString& text)
{
    alerts.push_back((kind == qel_EAlertKind::kStop ? "stop: " : "note: ") + std::string(text));
}

qel_SEventRecord MouseRecord(int16_t h, int16_t v, uint32_t when, uint16_t modifiers)
{
    qel_SEventRecord record;
    record.whereH = h;
    record.whereV = v;
    record.when = when;
    record.modifiers = modifiers;
    return record;
}

qel_SEventRecord KeyRecord(uint8_t keyCode, uint8_t charCode, uint16_t modifiers)
{
    qel_SEventRecord record;
    // Key code 0x75 with character 0x7F gives 0x757F.
    record.message = (static_cast<uint32_t>(keyCode) << 8) | charCode;
    record.character = charCode;
    record.modifiers = modifiers;
    return record;
}

#include "qel_CViewContext.h"

CPaintView::CPaintView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, qel_CColor inColour)
    : qel_CSuperView(superView, frame, viewId), colour(inColour)
{
}

void CPaintView::Draw(qel_CCanvas& canvas)
{
    ++draws;
    qel_CViewContext context(canvas, *this);
    qel_CPenColors pen;
    InitPenColors(pen, colour, WhiteColor, kTransferCopy);
    context.DrawRect(GetLocalBounds(), 2, pen);
}
