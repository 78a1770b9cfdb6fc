// qel_qt_CPointerService: the pointer's place and the framework window under it, from Qt.
#pragma once

#include "qel_UPointer.h"
#include "qel_UServices.h"

// While it lives it is the installed pointer service: the place is QCursor's, and the
// window is the framework window (qel_qt_CWindow) that holds the widget Qt finds at the
// point, whether that window is a top-level window or a child of the main window's
// document area. Main thread only.
class qel_qt_CPointerService : public qel_MPointerService {
public:
    qel_qt_CPointerService() = default;
    qel_qt_CPointerService(const qel_qt_CPointerService&) = delete;
    qel_qt_CPointerService& operator=(const qel_qt_CPointerService&) = delete;

    qel_CPoint GetGlobalMouse() const override;
    qel_CHostWindow* FindWindowAt(const qel_CPoint& global) const override;

private:
    qel_StInstalled<qel_MPointerService> mInstalled{this};
};
