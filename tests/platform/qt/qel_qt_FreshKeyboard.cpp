// Gives each test of the application's test program a keyboard with no key held, whatever
// the test before it pressed: the application keeps the modifiers of the last key event it
// handled (a shortcut's Ctrl and Shift, pressed and never followed by another key), and a
// drop or a click reads them. A key typed with none held tells it that none is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class CFreshKeyboard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& /*test*/) override
    {
        if (qApp == nullptr || QGuiApplication::queryKeyboardModifiers() == Qt::NoModifier)
            return;
        QWidget nobody;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent none(type, Qt::Key_unknown, Qt::NoModifier);
            QApplication::sendEvent(&nobody, &none);
        }
    }
};

// Appended before main runs the tests; the listener list owns it.
[[maybe_unused]] const bool kAppended = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CFreshKeyboard);
    return true;
}();

} // namespace
