/*
 * Gives picture holders and drawing code plain functions over a platform picture, adding a size
 * check and a drawing limit.
 */
#include "qel_UImageServices.h"

#include "qel_CPlatformPicture.h"
#include "qel_Exceptions.h"

#include <limits>

qel_SPixelRect qel_UImageServices::GetPictureBounds(const qel_CPlatformPicture& picture)
{
    return picture.GetBounds();
}

int32_t qel_UImageServices::GetHandleSizeChecked(const qel_CPlatformPicture* picture)
{
    if (picture == nullptr) {
        return 0;
    }
    const size_t size = picture->GetBytes().size();
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw qel_XPlatformError(kPictureSizeError);
    }
    return static_cast<int32_t>(size);
}

void qel_UImageServices::ReleasePicture(qel_CPlatformPicture* picture)
{
    // Takes ownership: the pointer must not be used afterwards.
    delete picture;
}

void qel_UImageServices::DrawPictureInPort(qel_CGraphicsPort& port, const qel_CPlatformPicture& picture,
                                           const qel_SPixelRect& rect)
{
    // Computed in 32 bits, since edges at -32768 and 32767 lie 65535 apart.
    const int32_t width = int32_t{rect.right} - rect.left;
    const int32_t height = int32_t{rect.bottom} - rect.top;
    // An extent of 16383 is still drawn, 16384 is not; either side over the limit skips the whole
    // picture.
    if (width > kMaxDrawExtent || height > kMaxDrawExtent) {
        return;
    }
    picture.Draw(port, rect);
}
