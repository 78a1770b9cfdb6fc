// qel_qt_CMouseSource: the mouse for tracking loops, fed by Qt's events in a nested event
// loop.
#pragma once

#include "qel_UMouseSource.h"
#include "qel_UServices.h"

#include <QObject>
#include <QPointF>

class QEventLoop;

// While it lives it is the installed mouse source. The windows note every press, move and
// release of the left button. StillDown runs a nested event loop until the mouse moves or
// the button is released, or 10 ms pass, so that the framework's tracking loops keep the
// program responsive and wait instead of spinning. The moves and the release that end a
// wait are seen by the window as usual once tracking returns. Main thread only.
class qel_qt_CMouseSource : public QObject, public qel_MMouseSource {
public:
    qel_qt_CMouseSource();
    ~qel_qt_CMouseSource() override;

    bool StillDown() override;
    qel_CPoint GetMouseInWindow(const qel_CHostWindow& window) override;
    // Beyond QApplication::startDragDistance from the start, in either direction.
    bool WaitMouseMoved(const qel_CPoint& globalStart) override;

    // The windows' notes; nothing when no source of this class is installed.
    static void NoteButtonPressed(const QPointF& global);
    static void NoteButtonReleased(const QPointF& global);
    static void NoteMouseMoved(const QPointF& global);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WaitForChange();

    QPointF mGlobal;
    bool mDown = false;
    bool mChanged = false;
    QEventLoop* mLoop = nullptr;
    qel_StInstalled<qel_MMouseSource> mInstalled{this};
};
