#include "qel_qt_CDragTracker.h"

#include "qel_qt_CWindow.h"
#include "qel_qt_UMimeData.h"

#include "qel_CSystemEvent.h"
#include "qel_Exceptions.h"

#include <QDrag>

void qel_qt_CDragTracker::TrackDrag(const qel_CDragReference& drag, const qel_CMouseEvent& event)
{
    auto* window = dynamic_cast<qel_qt_CWindow*>(event.GetWindow());
    if (window == nullptr) {
        throw qel_XPlatformError(-1, "A drag can only start in a window.");
    }
    std::unique_ptr<QMimeData> data = qel_qt_UMimeData::MakeMimeData(drag.GetFlavors());
    // QDrag takes the data over; Qt deletes the drag itself once it is over.
    auto* platformDrag = new QDrag(window);
    platformDrag->setMimeData(data.release());
    platformDrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}
