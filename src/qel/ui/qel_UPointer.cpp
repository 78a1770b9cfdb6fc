/*
 * Answers where the pointer is at the moment of the call, for idle events and for hit tests on
 * views. Both ask the one service held in sService, or sNowhere while none is installed, so a
 * newly installed service counts from the next call on. The slot only borrows its service: it must
 * be taken out before it is destroyed.
 */
#include "qel_UPointer.h"

#include "qel_CHostWindow.h"
#include "qel_CView.h"
#include "qel_UClock.h"

#include <cmath>
#include <utility>

namespace {

class CNowhere : public qel_MPointerService {
public:
    qel_CPoint GetGlobalMouse() const override { return UndefinedPoint; }
    qel_CHostWindow* FindWindowAt(const qel_CPoint&) const override { return nullptr; }
};

CNowhere sNowhere;
qel_MPointerService* sService = nullptr;

qel_SEventRecord IdleRecord()
{
    qel_SEventRecord record;
    record.when = static_cast<uint32_t>(qel_UClock::GetTicks());
    const qel_SPixelPoint where = qel_MPointerService::Get().GetGlobalMouse().ToMacPoint();
    record.whereH = where.h;
    record.whereV = where.v;
    return record;
}

} // namespace

qel_MPointerService& qel_MPointerService::Get()
{
    return sService != nullptr ? *sService : sNowhere;
}

qel_MPointerService* qel_MPointerService::Install(qel_MPointerService* service)
{
    return std::exchange(sService, service);
}

bool qel_UPointer::IsMouseInView(const qel_CView& view)
{
    qel_CHostWindow* window = view.GetPlatformWindow();
    if (window == nullptr)
        return false;
    const qel_MPointerService& pointer = qel_MPointerService::Get();
    const qel_CPoint global = pointer.GetGlobalMouse();
    if (!std::isfinite(global.x) || !std::isfinite(global.y))
        return false;
    if (pointer.FindWindowAt(global) != window)
        return false;
    // The frame is in canvas coordinates, so the global point is converted before comparing. With
    // a frame from 10 to 20 across, x = 20 is still inside, so two views sharing an edge both
    // answer true there.
    const qel_CPoint local = window->GlobalToLocal(global);
    const qel_CRect frame = view.GetFrameInCanvas();
    return local.x >= frame.left && local.x <= frame.right && local.y >= frame.top && local.y <= frame.bottom;
}

qel_CIdleEvent::qel_CIdleEvent() : qel_CSystemEvent(0, IdleRecord(), nullptr)
{
}
