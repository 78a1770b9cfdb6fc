// qel_qt_CCancelKeyWatcher: notes the user's cancel keys for the framework's cancel check.
#pragma once

#include <QObject>

class QKeyEvent;

// While it lives it watches every key press the application delivers (an event filter on
// the application object) and notes Escape and Ctrl+Period (qel_UUserCancel::NoteUserCancel).
// It never takes a key: the key goes on to its widget as if nothing watched it, so a cancel
// check cannot eat typing. Make it on the main thread after the QApplication.
class qel_qt_CCancelKeyWatcher : public QObject {
public:
    qel_qt_CCancelKeyWatcher();
    ~qel_qt_CCancelKeyWatcher() override;
    qel_qt_CCancelKeyWatcher(const qel_qt_CCancelKeyWatcher&) = delete;
    qel_qt_CCancelKeyWatcher& operator=(const qel_qt_CCancelKeyWatcher&) = delete;

    // Escape with any modifiers, or Period with Ctrl (the framework's command key).
    static bool IsCancelKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
