/*
 * Turns the palette's active highlight into a framework colour, dropping its alpha.
 */
#include "qel_qt_CHiliteColorSource.h"

#include <QColor>
#include <QGuiApplication>
#include <QRgba64>

qel_CColor qel_qt_CHiliteColorSource::GetSystemHiliteColor() const
{
    // A palette given at construction answers even without an application.
    if (!mPalette && QGuiApplication::instance() == nullptr)
        return DefaultHiliteColor;
    const QPalette palette = mPalette ? *mPalette : QGuiApplication::palette();
    const QRgba64 rgb = palette.color(QPalette::Active, QPalette::Highlight).toRgb().rgba64();
    return qel_CColor(rgb.red(), rgb.green(), rgb.blue());
}
