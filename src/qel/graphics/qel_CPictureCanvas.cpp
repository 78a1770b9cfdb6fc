#include "qel_CPictureCanvas.h"

#include "qel_CPicture.h"
#include "qel_CPlatformPicture.h"

namespace {

qel_CGraphicsPort* StartRecording(qel_CPicture& picture, const qel_CCanvas* destination)
{
    picture.BeginRecording(destination);
    return picture.GetHandle()->GetRecordingPort();
}

} // namespace

qel_CPictureCanvas::qel_CPictureCanvas(qel_CPicture& picture, const qel_CCanvas* destination)
    : qel_CCanvas(StartRecording(picture, destination)), mPicture(picture)
{
    // The frame's size, not the surface's: an empty frame still records on one pixel.
    SetSize(picture.GetSize());
}

qel_CPictureCanvas::~qel_CPictureCanvas()
{
    mPicture.EndRecording();
}
