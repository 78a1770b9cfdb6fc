// Support for the drawing tests: the Qt application, the bundled fonts and the port
// factory, with the pixel checks of qel_PixelTestSupport.h.
#pragma once

#include "qel_PixelTestSupport.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_UFonts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

// Lets go of the modifier keys an earlier test of the process left held: the application
// keeps the modifiers of the last key event it handled (a shortcut's Ctrl and Shift, never
// followed by another key), and a drop or a click reads them. A key typed with none held
// tells it that none is.
inline void ReleaseHeldKeys()
{
    if (QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier)
        return;
    QWidget nobody;
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent none(type, Qt::Key_unknown, Qt::NoModifier);
        QApplication::sendEvent(&nobody, &none);
    }
}

// Starts one QApplication (windows need one) for the whole run (headless unless QT_QPA_PLATFORM says
// otherwise), loads the bundled fonts and installs the Qt port factory; on later calls, lets
// go of the keys a test before left held.
inline void EnsureDrawingPlatform()
{
    static bool ready = false;
    if (ready) {
        ReleaseHeldKeys();
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run on purpose: Qt cannot end its application during static
    // destruction, and the fonts' caches must not outlive it.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    const QStringList missing = qel_qt_UFonts::InstallBundledFonts();
    ASSERT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
    static qel_qt_CPortFactory factory;
    qel_MPortFactory::Install(&factory);
    ready = true;
}

// A fixture for the tests that draw.
class CDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureDrawingPlatform(); }
};
