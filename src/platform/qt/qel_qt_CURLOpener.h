// qel_qt_CURLOpener: opens web and mail addresses with the desktop's default handler.
#pragma once

#include "qel_UServices.h"
#include "qel_UURLOpening.h"

// While it lives it is the installed URL opener. It opens only what the framework's rule
// allows (qel_UURLOpening::IsOpenableAddress), checked again here, and only as a strictly
// parsed URL, through QDesktopServices. Main thread only.
class qel_qt_CURLOpener : public qel_MURLOpener {
public:
    qel_qt_CURLOpener() = default;
    qel_qt_CURLOpener(const qel_qt_CURLOpener&) = delete;
    qel_qt_CURLOpener& operator=(const qel_qt_CURLOpener&) = delete;

    // False without opening for an address the rule refuses or Qt cannot parse strictly,
    // or when the desktop refuses it.
    bool OpenURL(const qel_CString& address) override;

private:
    qel_StInstalled<qel_MURLOpener> mInstalled{this};
};
