#include "qel_UMouseSource.h"

#include "qel_CHostWindow.h"

#include <utility>

namespace {

// Where the mouse is is unknown without a platform: its place is reported as the window's
// top-left, and its button as released.
class CReleasedMouse : public qel_MMouseSource {
public:
    bool StillDown() override { return false; }
    qel_CPoint GetMouseInWindow(const qel_CHostWindow&) override { return qel_CPoint(0.0, 0.0); }
    bool WaitMouseMoved(const qel_CPoint&) override { return false; }
};

CReleasedMouse sReleased;
qel_MMouseSource* sInstalled = nullptr;

} // namespace

qel_MMouseSource& qel_MMouseSource::Get()
{
    return sInstalled ? *sInstalled : sReleased;
}

qel_MMouseSource* qel_MMouseSource::Install(qel_MMouseSource* source)
{
    return std::exchange(sInstalled, source);
}
