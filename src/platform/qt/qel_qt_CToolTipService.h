// qel_qt_CToolTipService: the framework's tool tips shown through QToolTip in the windows
// that hold them.
#pragma once

#include "qel_CToolTipList.h"
#include "qel_UServices.h"

#include <QPointF>
#include <QString>

class QHelpEvent;
class QWidget;

// While it lives it is the installed tool-tip service. Each tip is attached to a Qt window
// (qel_qt_CWindow; other windows take none) and lives until its attachment is deleted; a
// window that goes away first simply stops answering its tips. When Qt asks a window for
// its tool tip (the mouse rested, after Qt's own wake-up delay, which stands for the tips'
// 45 ticks), the tip shown is the one with the smallest active hot rectangle that holds
// the point (half-open), the later attached one on ties, so a subview's tip wins over its
// super view's. Main thread only.
class qel_qt_CToolTipService : public qel_MToolTipService {
public:
    qel_qt_CToolTipService();
    qel_qt_CToolTipService(const qel_qt_CToolTipService&) = delete;
    qel_qt_CToolTipService& operator=(const qel_qt_CToolTipService&) = delete;

    std::unique_ptr<qel_MToolTipAttachment> Attach(qel_CHostWindow& window, const qel_CRect& canvasRect,
                                                   const qel_CString& text, int32_t delayTicks) override;

    // The text of the tip at the point of the window's canvas; empty for none.
    static QString FindTipText(const QWidget& window, const QPointF& point);
    // Shows the tip at the help event's place through QToolTip, or hides any tip shown;
    // answers whether there was one. The windows call it for QEvent::ToolTip.
    static bool ShowTipFor(QWidget& window, const QHelpEvent& event);

private:
    qel_StInstalled<qel_MToolTipService> mInstalled{this};
};
