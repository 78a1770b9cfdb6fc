// qel_qt_CHiliteColorSource: the system highlight colour of the framework's colour scheme,
// taken from Qt's palette.
#pragma once

#include "qel_CStdColors.h"

#include <QPalette>

#include <optional>

// Answers the highlight (QPalette::Highlight of the active colour group) of the palette it
// was given, or, without one, of the application's palette at the time of the question:
// the platform theme's, or whatever the program set with QApplication::setPalette. While no
// QGuiApplication exists there is no palette to ask, and it answers DefaultHiliteColor.
// Colours keep Qt's 16 bits per component. Start-up installs one that lives until exit
// (qel_MHiliteColorSource::Install). Main thread only.
class qel_qt_CHiliteColorSource : public qel_MHiliteColorSource {
public:
    qel_qt_CHiliteColorSource() = default;
    explicit qel_qt_CHiliteColorSource(const QPalette& palette) : mPalette(palette) {}

    qel_CColor GetSystemHiliteColor() const override;

private:
    std::optional<QPalette> mPalette;
};
