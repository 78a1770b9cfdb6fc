// vl_qt_CFormulaEditViewWidget: the widget in which a formula is edited laid out.
#pragma once

#include "qel_CString.h"

#include <QBasicTimer>
#include <QWidget>

#include <functional>
#include <memory>

class qel_qt_CImagePort;
class vl_CFormula;
class vl_CFormulaEditView;

// Hosts a vl_CFormulaEditView: paints it through an image port of the widget's size, hands
// it the keys (arrows, Home, End, Backspace, Delete, Tab and typed characters; Ctrl plays
// Command, Shift, Alt Option, Meta Control; a key with Ctrl or Meta goes to the engine as
// its unshifted character, upper case with Shift, for the command keys) and the mouse
// (clicks, double clicks, Shift clicks and drags; a selected operand dragged sideways moves,
// with the closed hand), and blinks its caret while it has the focus. Return and Enter without
// Alt and Escape are left to the window (OK and Cancel); Alt+Return is the view's. Ctrl+Tab
// and Ctrl+Shift+Tab move the focus on, since Tab moves between the formula's boxes; Ctrl+A
// selects the whole formula.
// Text dragged over it is accepted and framed in grey; dropped, it is read as a formula at
// the drop point (vl_CFormulaEditView::DropText), a refusal going to the refused handler.
// Accessible as "Formula", its value the formula as written. Main thread only.
class vl_qt_CFormulaEditViewWidget : public QWidget {
public:
    vl_qt_CFormulaEditViewWidget(const vl_CFormula& formula, QWidget* parent);
    ~vl_qt_CFormulaEditViewWidget() override;

    vl_CFormulaEditView& GetView() { return *mView; }
    // Called after every change the view made (keys, clicks, insertions, undo).
    void SetChangedHandler(std::function<void()> handler) { mChanged = std::move(handler); }
    // Called with the message when a paste was refused.
    void SetRefusedHandler(std::function<void(const qel_CString&)> handler) { mRefused = std::move(handler); }
    // Called with a note, after the change handler, when a command (its menu item or its
    // key) kept the selection as a rule: kRuleKeptText.
    void SetNotedHandler(std::function<void(const qel_CString&)> handler) { mNoted = std::move(handler); }
    static constexpr const char* kRuleKeptText = "Rule remembered. Apply Rules uses it on a selection.";

    // The editing commands of the window: Undo, Redo, Cut, Copy, Paste, Clear, Select All
    // (11, 2536, 12, 13, 14, 15, 16); false for others.
    bool RunCommand(int32_t command);
    // Runs an algebra command (vl_MEAlgebra.h) on the selection and redraws; when the command
    // refuses its input as too large, the refused handler gets the engine's message.
    void RunAlgebraCommand(int32_t code);
    // Selects the whole formula (what is typed next replaces it).
    void SelectAll();
    // Redraws at once and tells the changed handler.
    void Refresh();
    // The formula as the user reads it (for accessibility and tests).
    QString GetShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Press(QMouseEvent* event, int32_t clicks);
    // Tells the noted handler when a rule was kept since the count was the one given.
    void NoteKeptRule(int32_t countBefore);

    std::unique_ptr<vl_CFormulaEditView> mView;
    std::unique_ptr<qel_qt_CImagePort> mPort;
    std::function<void()> mChanged;
    std::function<void(const qel_CString&)> mRefused;
    std::function<void(const qel_CString&)> mNoted;
    QBasicTimer mBlink;
    bool mCaretOn = true;
    bool mDropHilite = false;
};
