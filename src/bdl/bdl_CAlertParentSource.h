// bdl_CAlertParentSource: names the document window an alert belongs to.
#pragma once

#include "qel_UAlerts.h"

// The alert parent of a window is the window of the document that encloses it (a
// component's own window belongs to its document's window); for no window in particular
// it is the front window's document window. Through the installed container interface;
// none without one, or when the window belongs to no document. Main thread only.
class bdl_CAlertParentSource : public qel_MAlertParentSource {
public:
    qel_CHostWindow* GetAlertParent(qel_CHostWindow* window) override;
};
