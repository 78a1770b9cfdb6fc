// qel_qt_CIconSource: the program's icons, compiled in as Qt resources and drawn through
// QImage.
#pragma once

#include "qel_CIcon.h"

#include <QImage>
#include <QString>

#include <vector>

// An icon's art: the same picture at one or more pixel sizes. Rendering takes the
// smallest image at least as large as asked (else the largest) and scales it smoothly
// when its size differs. Main thread only.
class qel_qt_CPlatformIcon : public qel_MPlatformIcon {
public:
    // The images must not be null; they are converted to 32-bit ARGB.
    explicit qel_qt_CPlatformIcon(const std::vector<QImage>& images);

    std::vector<uint32_t> Render(int32_t width, int32_t height) const override;

private:
    std::vector<QImage> mImages; // by increasing size
};

// Finds icon id as ":/icons/<id>-<side>.png" for the sides 16, 32 and 48 (the art of
// resources/icons). Needs a QGuiApplication for scaling.
class qel_qt_CIconSource : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override;

    static QString IconPath(int32_t id, int32_t side);
};
