// qel_qt_UFonts: the fonts this build bundles, loaded into Qt and named to the framework.
#pragma once

#include <QString>
#include <QStringList>

namespace qel_qt_UFonts {

// The bundled font files: DejaVu Sans and the Liberation Sans, Serif and Mono families
// in their regular, bold, italic and bold italic faces, from Debian's fonts-dejavu-core
// and fonts-liberation.
QStringList GetBundledFontFiles();

// Loads every bundled file into the application's font database (a QGuiApplication
// must exist) and installs the font registry's families: the bundled ones first, then
// the others the system offers. Answers the files that could not be loaded (empty when
// all were). Safe to call again: a file loads once. Main thread only.
QStringList InstallBundledFonts();

} // namespace qel_qt_UFonts
