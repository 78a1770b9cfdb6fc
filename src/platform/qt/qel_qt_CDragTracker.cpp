#include "qel_qt_CDragTracker.h"

#include "qel_qt_CWindow.h"
#include "qel_qt_UMimeData.h"

#include "qel_CSystemEvent.h"
#include "qel_Exceptions.h"

#include <QDrag>
#include <QImage>
#include <QPixmap>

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
    if (const qel_CDragReference::SImage* image = drag.GetImage()) {
        // The copy keeps the pixels once the reference is gone.
        const QImage picture(reinterpret_cast<const uchar*>(image->pixels.data()), image->width, image->height,
                             image->width * 4, QImage::Format_ARGB32);
        platformDrag->setPixmap(QPixmap::fromImage(picture.copy()));
        platformDrag->setHotSpot(QPoint(static_cast<int>(image->hotSpot.x), static_cast<int>(image->hotSpot.y)));
    }
    platformDrag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}
