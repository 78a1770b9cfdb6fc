// bdl_qt_CComponentWindowFactory: the component windows' platform side on Qt.
#pragma once

#include "bdl_CComponentWindow.h"

// Makes each component window a top-level framework window of the rectangle's size with
// its title, and answers the primary screen's available geometry (a 1024 x 768 screen
// when Qt has none). Installed at start-up; main thread only.
class bdl_qt_CComponentWindowFactory : public bdl_MComponentWindowFactory {
public:
    std::unique_ptr<qel_CHostWindow> MakeWindow(const qel_CString& title, const qel_CRect& rect,
                                                qel_CHostWindow* documentWindow) override;
    qel_CRect GetMainScreenBounds() const override;
};
