// qel_CPixelIcon: icon art held as pixels, for icons that come from documents and pastes
// rather than from the program's resources.
#pragma once

#include "qel_CIcon.h"

#include <cstdint>
#include <vector>

// Art of width x height pixels 0xAARRGGBB (not premultiplied), the top row first. Rendered
// at another size by the nearest pixel, so that small icons stay sharp. Immutable; any
// thread may render it.
class qel_CPixelIcon : public qel_MPlatformIcon {
public:
    // Throws qel_XFormatError when the pixels are not width x height or a side is not 1 to
    // kMaxIconRenderSide.
    qel_CPixelIcon(int32_t width, int32_t height, std::vector<uint32_t> pixels);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    const std::vector<uint32_t>& GetPixels() const { return mPixels; }

    // Empty for a size outside 1 to kMaxIconRenderSide.
    std::vector<uint32_t> Render(int32_t width, int32_t height) const override;

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<uint32_t> mPixels;
};
