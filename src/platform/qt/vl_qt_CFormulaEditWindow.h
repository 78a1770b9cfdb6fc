// vl_qt_CFormulaEditWindow: the window in which the formula editor edits one formula.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QRect>

class QSplitter;

#include <cstdint>
#include <functional>

// A modal dialog over its owner's window: while it is open the owner (and so every
// document window) takes no input. It opens where the last editor of the run closed, with
// that size; the first one of the run opens centred on its owner. It cannot be made
// smaller than its default size. Ctrl+Z, Ctrl+R, Ctrl+X, Ctrl+C and Ctrl+V reach the
// editor's content as the Undo, Redo, Cut, Copy and Paste commands (11, 2536, 12, 13, 14),
// whether or not its menus show them. Cut, Copy and Paste that the handler does not take (or
// all of them without a handler) go through the system clipboard on the formula engine's
// current expression: its selection as formula text, and back (plain text is typed in).
// What it shows is the editor's; the window only hosts it. The number of open editors is
// kept for the document windows. Main thread only.
class vl_qt_CFormulaEditWindow : public QDialog {
public:
    // The default client size: the formula view's default width plus 2, and 310 high.
    static constexpr int kDefaultWidth = 402;
    static constexpr int kDefaultHeight = 310;

    vl_qt_CFormulaEditWindow(QWidget* owner, const QString& title);
    // Stores its rectangle for the next editor of the run.
    ~vl_qt_CFormulaEditWindow() override;

    // Where the editing commands go: the command number, answered whether it was taken.
    void SetCommandHandler(std::function<bool(int32_t)> handler) { mCommands = std::move(handler); }

    // The split between the formula, the controls and the description that the last editor
    // of the run closed with; the first one of the run gives the formula a fifth of the
    // height (its prompt strip, named "promptStrip", on top of that, taken from the
    // description) and the description a sixth.
    void RestoreDivider(QSplitter& divider) const;
    void RememberDivider(const QSplitter& divider);

    static int32_t CountOpenEditors();
    // The rectangle the next editor takes; an empty one before the first editor closed.
    static QRect GetRememberedRect();
    // Forgets the rectangle, the split and the first editor of the run (for tests).
    static void ResetRememberedRect();

    // Cut, Copy or Paste (12, 13, 14) on the engine's current expression through the
    // clipboard; false for other commands and without a current expression.
    bool RunClipboardCommand(int32_t command);

private:
    void Remember();
    std::function<bool(int32_t)> mCommands;
};
