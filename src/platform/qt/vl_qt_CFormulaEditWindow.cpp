#include "qel_UCommands.h"
#include "vl_qt_CFormulaEditWindow.h"

#include "CHelpPages.h"
#include "qel_UAlerts.h"
#include "qel_UMFSClipboard.h"
#include "vl_MEEditing.h"
#include "vl_MEEntryPoints.h"
#include "vl_MEExpression.h"
#include "vl_UFormulaClipboard.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>

#include <algorithm>
#include <string>

namespace {
int32_t gOpenEditors = 0;
using qel_UCommands::kCopy;
using qel_UCommands::kCut;
using qel_UCommands::kPaste;
QRect gRememberedRect;
QByteArray gRememberedDivider;

struct SEditCommand {
    QKeySequence keys;
    int32_t command;
};

// Moves the window whole onto its owner's screen: centred on a small owner near the
// screen's edge (an inspector at the left), it would stand partly outside the screen, and
// the next editor would open at that remembered place.
void KeepOnScreen(QWidget& window, const QWidget* owner)
{
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QRect placed = window.geometry();
    const int x = std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() + 1 - placed.width()));
    const int y = std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - placed.height()));
    if (x != placed.left() || y != placed.top())
        window.move(x, y);
}
} // namespace

vl_qt_CFormulaEditWindow::vl_qt_CFormulaEditWindow(QWidget* owner, const QString& title) : QDialog(owner)
{
    setWindowTitle(title);
    CHelpPages::SetPage(*this, CHelpPages::kFormulaEditor);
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
    KeepOnScreen(*this, owner);
    const SEditCommand commands[] = {{QKeySequence(Qt::CTRL | Qt::Key_Z), qel_UCommands::kUndo},
                                     {QKeySequence(Qt::CTRL | Qt::Key_R), qel_UCommands::kRedo},
                                     {QKeySequence(Qt::CTRL | Qt::Key_X), kCut},
                                     {QKeySequence(Qt::CTRL | Qt::Key_C), kCopy},
                                     {QKeySequence(Qt::CTRL | Qt::Key_V), kPaste}};
    for (const SEditCommand& entry : commands) {
        auto* shortcut = new QShortcut(entry.keys, this);
        const int32_t command = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, command] {
            if (!(mCommands && mCommands(command)))
                RunClipboardCommand(command);
        });
    }
    ++gOpenEditors;
}

vl_qt_CFormulaEditWindow::~vl_qt_CFormulaEditWindow()
{
    Remember();
    --gOpenEditors;
}

bool vl_qt_CFormulaEditWindow::RunClipboardCommand(int32_t command)
{
    if (MEGetCurrentExpression() == nullptr)
        return false;
    try {
        switch (command) {
        case kCut:
            vl_UFormulaClipboard::CopyFormulaToClipboard();
            MEDispatchCommand(kMECmdClear);
            break;
        case kCopy: vl_UFormulaClipboard::CopyFormulaToClipboard(); break;
        case kPaste:
            if (!vl_UFormulaClipboard::PasteFormulaFromClipboard()) {
                // No formula on the clipboard: its plain text is typed into the formula.
                std::string encoded;
                std::string plain;
                if (qel_UMFSClipboard::ReadMFSClipboard(encoded, plain) && !plain.empty())
                    METypeText(plain);
            }
            break;
        default: return false;
        }
    } catch (...) {
        // A clipboard that cannot be reached: the user hears of it, the formula stays.
        qel_UAlerts::ReportException(std::current_exception());
    }
    update();
    return true;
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
    gRememberedDivider.clear();
}

void vl_qt_CFormulaEditWindow::RestoreDivider(QSplitter& divider) const
{
    if (!gRememberedDivider.isEmpty() && divider.restoreState(gRememberedDivider))
        return;
    const int h = std::max(height(), kDefaultHeight);
    // The formula's part holds the prompt strip above the formula: the formula keeps its
    // fifth, the strip's height comes from the description's sixth, the keypad keeping its
    // room.
    const QWidget* found = divider.findChild<QWidget*>(QStringLiteral("promptStrip"));
    const int strip = found != nullptr ? std::min(found->sizeHint().height(), h / 12) : 0;
    divider.setSizes({h / 5 + strip, h - h / 5 - h / 6, h / 6 - strip});
}

void vl_qt_CFormulaEditWindow::RememberDivider(const QSplitter& divider) { gRememberedDivider = divider.saveState(); }
