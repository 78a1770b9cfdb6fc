#include "qel_CCanvas.h"

#include "qel_CGraphicsPort.h"
#include "qel_CRegion.h"

#include <utility>

namespace {

qel_CPoint PortSize(const qel_CGraphicsPort* port)
{
    if (port == nullptr) {
        return qel_CPoint();
    }
    const qel_SPixelRect bounds = port->GetBounds();
    return qel_CPoint(bounds.right - bounds.left, bounds.bottom - bounds.top);
}

} // namespace

qel_CCanvas::qel_CCanvas(qel_CGraphicsPort* port) : mPort(port), mSize(PortSize(port))
{
}

qel_CCanvas::qel_CCanvas(qel_CGraphicsPort* port, const qel_CPoint& size) : mPort(port), mSize(size)
{
}

qel_CCanvas::~qel_CCanvas() = default;

bool qel_CCanvas::IsValid() const
{
    return mPort != nullptr;
}

bool qel_CCanvas::IsPicture() const
{
    return false;
}

bool qel_CCanvas::IsPrinting() const
{
    return false;
}

qel_CPoint qel_CCanvas::GetSize() const
{
    return mSize;
}

void qel_CCanvas::ResetMapping()
{
    mMapping.SetIdentity();
}

qel_CPoint qel_CCanvas::GetPortOrigin() const
{
    if (mPort == nullptr) {
        return qel_CPoint();
    }
    const qel_SPixelPoint origin = mPort->GetOrigin();
    return qel_CPoint(origin.h, origin.v);
}

qel_CRect qel_CCanvas::GetMaxBounds()
{
    return qel_CRect(-32768.0, -32768.0, 32767.0, 32767.0);
}

qel_CPoint qel_CCanvas::GetResolution() const
{
    return qel_CPoint(72.0, 72.0);
}

void qel_CCanvas::SetClipRegion(const qel_CRegion& region)
{
    if (mPort != nullptr) {
        mPort->SetClip(region);
    }
}

void qel_CCanvas::GetClipRegion(qel_CRegion& region) const
{
    if (mPort != nullptr) {
        region = mPort->GetClip();
    } else {
        region.SetEmpty();
    }
}

qel_CRect qel_CCanvas::GetClipBounds() const
{
    if (mPort == nullptr) {
        return qel_CRect();
    }
    return mPort->GetClip().GetBounds();
}

qel_CRect qel_CCanvas::GetClipBoundsUnmapped() const
{
    return mMapping.UnmapRect(GetClipBounds());
}

void qel_CCanvas::ClearClip()
{
    SetClipRegion(qel_CRegion::FromRect(GetMaxBounds()));
}

void qel_CCanvas::IntersectClipRegion(const qel_CRegion& region)
{
    if (mPort != nullptr) {
        qel_CRegion clip = mPort->GetClip();
        clip.Intersect(region);
        mPort->SetClip(clip);
    }
}

void qel_CCanvas::ExcludeClipRegion(const qel_CRegion& region)
{
    if (mPort != nullptr) {
        qel_CRegion clip = mPort->GetClip();
        clip.Subtract(region);
        mPort->SetClip(clip);
    }
}

void qel_CCanvas::IntersectClipRect(const qel_CRect& rect)
{
    qel_CRect clamped = rect;
    clamped.Intersect(GetMaxBounds());
    IntersectClipRegion(qel_CRegion::FromRect(clamped));
}

void qel_CCanvas::IntersectClipRectMapped(const qel_CRect& rect)
{
    IntersectClipRect(mMapping.MapRect(rect));
}

void qel_CCanvas::ExcludeClipRect(const qel_CRect& rect)
{
    ExcludeClipRegion(qel_CRegion::FromRect(rect));
}

void qel_CCanvas::FlushPortBuffer()
{
    if (mPort != nullptr) {
        mPort->Flush();
    }
}

qel_CWindowCanvas::qel_CWindowCanvas(qel_MPlatformWindow& window)
    : qel_CCanvas(&window.GetWindowPort()), mWindow(window)
{
}

qel_CTemporaryCanvas::qel_CTemporaryCanvas() : qel_CTemporaryCanvas(qel_MPortFactory::Get().MakeOffscreenPort(4, 4, 32))
{
}

qel_CTemporaryCanvas::qel_CTemporaryCanvas(std::unique_ptr<qel_CGraphicsPort> port)
    : qel_CCanvas(port.get(), qel_CPoint(1024.0, 1024.0)), mOwnedPort(std::move(port))
{
}

qel_CTemporaryCanvas::~qel_CTemporaryCanvas() = default;

qel_CTemporaryCanvas& qel_CTemporaryCanvas::GetShared()
{
    static const std::unique_ptr<qel_CTemporaryCanvas> shared = std::make_unique<qel_CTemporaryCanvas>();
    return *shared;
}
