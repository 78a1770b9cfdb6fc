// qel_CPictureCanvas: a canvas whose drawing is recorded into a picture.
#pragma once

#include "qel_CCanvas.h"

class qel_CPicture;

// Starts the picture (not owned; it outlives the canvas) recording when made, and ends
// the recording when destroyed, so the picture then holds what was drawn. Its port is the
// recording surface, in the picture frame's coordinates; its size is the frame's width
// and height. Of the kind queries only IsPicture answers true. Throws what
// qel_CPicture::BeginRecording throws. Main thread only.
class qel_CPictureCanvas : public qel_CCanvas {
public:
    qel_CPictureCanvas(qel_CPicture& picture, const qel_CCanvas* destination);
    ~qel_CPictureCanvas() override;

    bool IsWindow() const override { return false; }
    bool IsOffscreen() const override { return false; }
    bool IsPicture() const override { return true; }

private:
    qel_CPicture& mPicture;
};
