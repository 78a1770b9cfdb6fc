/*
 * Checks that a watcher notes the user's wish to cancel from key presses sent to some other
 * widget, without keeping those keys from it. The note is state shared through qel_UUserCancel, so
 * it is reset around each test and before each table row. A widget that logs its keys shows what
 * still arrives.
 */
#include "qel_qt_CCancelKeyWatcher.h"

#include "qel_UUserCancel.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QKeyEvent>
#include <QWidget>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the keys it is given, and takes them.
class CKeyLog : public QWidget {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys.push_back(event->key());
        event->accept();
    }
};

class QelQtCancelKeyWatcher : public CDrawingTest {
protected:
    // The note outlives a single test, so it is cleared on both sides: nothing leaks in from an
    // earlier test or out to a later one.
    QelQtCancelKeyWatcher() { qel_UUserCancel::ResetUserCancel(); }
    ~QelQtCancelKeyWatcher() override { qel_UUserCancel::ResetUserCancel(); }

    void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&widget, &press);
    }
};

} // namespace

// Escape and Ctrl+Period are noted; nothing else is, and every key still reaches the
// widget it was sent to.
TEST_F(QelQtCancelKeyWatcher, NotesCancelKeysWithoutTakingAnyKey)
{
    // Never connected to the widget; existing while the keys are sent is enough.
    const qel_qt_CCancelKeyWatcher watcher;
    CKeyLog edit;
    struct SRow {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool cancels;
    };
    // Plain and modified cancel keys, the period without Ctrl, an ordinary letter.
    const SRow rows[] = {
        {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", true},
        {"shift escape", Qt::Key_Escape, Qt::ShiftModifier, "\x1b", true},
        {"ctrl period", Qt::Key_Period, Qt::ControlModifier, ".", true},
        {"period", Qt::Key_Period, Qt::NoModifier, ".", false},
        {"alt period", Qt::Key_Period, Qt::AltModifier, ".", false},
        {"letter", Qt::Key_A, Qt::NoModifier, "a", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this reset the plain period would still see the note left by the Ctrl+Period row
        // before it.
        qel_UUserCancel::ResetUserCancel();
        Press(edit, row.key, row.modifiers, QString::fromLatin1(row.text));
        EXPECT_EQ(qel_UUserCancel::CheckUserCancel(), row.cancels);
    }
    // Six rows, six keys in the same order: the cancel keys arrive as well.
    EXPECT_EQ(edit.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Escape, Qt::Key_Period, Qt::Key_Period,
                                            Qt::Key_Period, Qt::Key_A}));
}

TEST_F(QelQtCancelKeyWatcher, StopsNotingWhenGone)
{
    CKeyLog edit;
    {
        // The watcher is created and destroyed before the key is sent, so Escape must leave no
        // note behind.
        const qel_qt_CCancelKeyWatcher watcher;
    }
    Press(edit, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    EXPECT_FALSE(qel_UUserCancel::IsUserCancelNoted());
}
