#include "vl_qt_CFormulaEditWindow.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>

namespace {
int32_t gOpenEditors = 0;
QRect gRememberedRect;

struct SEditCommand {
    QKeySequence keys;
    int32_t command;
};
} // namespace

vl_qt_CFormulaEditWindow::vl_qt_CFormulaEditWindow(QWidget* owner, const QString& title) : QDialog(owner)
{
    setWindowTitle(title);
    // Modal over the whole program: a document must not close under a formula it edits.
    setWindowModality(Qt::ApplicationModal);
    setMinimumSize(kDefaultWidth, kDefaultHeight);
    if (gRememberedRect.isValid()) {
        setGeometry(gRememberedRect);
    } else {
        resize(kDefaultWidth, kDefaultHeight);
        if (owner != nullptr) {
            const QRect area = owner->window()->geometry();
            move(area.center() - QPoint(kDefaultWidth / 2, kDefaultHeight / 2));
        }
    }
    const SEditCommand commands[] = {{QKeySequence(Qt::CTRL | Qt::Key_Z), 11},
                                     {QKeySequence(Qt::CTRL | Qt::Key_R), 2536},
                                     {QKeySequence(Qt::CTRL | Qt::Key_X), 12},
                                     {QKeySequence(Qt::CTRL | Qt::Key_C), 13},
                                     {QKeySequence(Qt::CTRL | Qt::Key_V), 14}};
    for (const SEditCommand& entry : commands) {
        auto* shortcut = new QShortcut(entry.keys, this);
        const int32_t command = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, command] {
            if (mCommands)
                mCommands(command);
        });
    }
    ++gOpenEditors;
}

vl_qt_CFormulaEditWindow::~vl_qt_CFormulaEditWindow()
{
    Remember();
    --gOpenEditors;
}

void vl_qt_CFormulaEditWindow::Remember()
{
    gRememberedRect = geometry();
}

int32_t vl_qt_CFormulaEditWindow::CountOpenEditors()
{
    return gOpenEditors;
}

QRect vl_qt_CFormulaEditWindow::GetRememberedRect()
{
    return gRememberedRect;
}

void vl_qt_CFormulaEditWindow::ResetRememberedRect()
{
    gRememberedRect = QRect();
}
