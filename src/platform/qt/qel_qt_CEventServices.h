// qel_qt_CEventServices: the double-click interval, the modifier keys and the cursor from Qt.
#pragma once

#include "qel_UEventServices.h"
#include "qel_UServices.h"

// While it lives it is the installed event-services object. Needs a QGuiApplication.
// Application cursors without a picture of their own are shown as Qt's resize and move
// cursors. Main thread only.
class qel_qt_CEventServices : public qel_MEventServices {
public:
    qel_qt_CEventServices();
    ~qel_qt_CEventServices() override;

    // Qt's double-click interval in ticks, rounded up.
    uint32_t GetDoubleClickTicks() const override;
    uint16_t GetCurrentModifiers() const override;
    void SetCursor(int32_t cursor) override;
    int32_t GetCursor() const { return mCursor; }

private:
    int32_t mCursor = kArrowCursor;
    qel_StInstalled<qel_MEventServices> mInstalled{this};
};
