// Icons with made-up art for the tests, and a source that counts its loads.
#pragma once

#include "qel_CIcon.h"
#include "qel_UServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// Art whose left half is opaque in its colour and whose right half is transparent, at
// any size (so hit tests and drawing show where the art lies).
class CHalfIcon : public qel_MPlatformIcon {
public:
    explicit CHalfIcon(uint32_t rgb = 0xFF0000) : mRgb(rgb) {}

    std::vector<uint32_t> Render(int32_t width, int32_t height) const override
    {
        ++renders;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width / 2; ++x) {
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = 0xFF000000 | mRgb;
            }
        }
        return pixels;
    }

    mutable int renders = 0;

private:
    uint32_t mRgb;
};

// Art of one colour (0xAARRGGBB) at any size, so that an icon shows wherever it lies.
class CSolidIcon : public qel_MPlatformIcon {
public:
    explicit CSolidIcon(uint32_t argb) : mArgb(argb) {}

    std::vector<uint32_t> Render(int32_t width, int32_t height) const override
    {
        return std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), mArgb);
    }

private:
    uint32_t mArgb;
};

// Knows the ids it was given; counts how often each was loaded.
class CFakeIconSource : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override
    {
        ++loads[id];
        if (known.count(id) == 0) {
            return nullptr;
        }
        return std::make_shared<CHalfIcon>(known[id]);
    }

    std::map<int32_t, uint32_t> known;
    std::map<int32_t, int> loads;
};

// Installs a fake source for the life of the object.
class CInstalledIconSource {
public:
    CInstalledIconSource() = default;
    CInstalledIconSource(const CInstalledIconSource&) = delete;
    CInstalledIconSource& operator=(const CInstalledIconSource&) = delete;

    CFakeIconSource source;

private:
    qel_StInstalled<qel_MIconSource> mInstalled{&source};
};
