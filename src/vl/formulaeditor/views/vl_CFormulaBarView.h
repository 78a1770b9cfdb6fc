// vl_CFormulaBarView: a one-line strip that shows a formula and opens the formula editor on
// it: the filter bar along the bottom of a component frame, the formula strip of a panel.
#pragma once

#include "qel_CString.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>

class vl_CFormula;

// Shows a copy of a formula (owned; the owner replaces it with SetFormula) as its text in
// the default text font, over white, 3 pixels in from the left, centred on the bar's
// height or at its top when the formula is taller than the bar; an empty formula shows the
// placeholder instead. A filter bar (command 7171) whose formula names something its
// namespace does not know adds "#Name not recognized#" in red at its right end.
//
// What a click does depends on the mode: kDisplay takes clicks and ignores them, kInWindow
// makes the bar the target on a double click and sends its command along the window's
// handler chain once the click is over (the owner's edit-formula handler on the bar opens
// the editor), kPassive leaves clicks to the views behind.
// No bar of the program edits its formula in place (the filter bar and the collect
// panel's strip open the window, the regression equation only shows), so the bar has no
// in-place mode.
//
// The context menu (bars of commands 7164 and 7171 only) is menu 2304 or 2306; the bar
// becomes the target first, so that the menu's formula commands reach the handler the
// owner installed on the bar. Notifications passed on from the formula editor window
// (EditInWindow): 'EDac' (accepted, after the bar took the window's formula), 'EDch',
// 'EDcn' (cancelled) and 'EDde'. Main thread only.
class vl_CFormulaBarView : public qel_CSuperView, public qel_MNotifier, public qel_MReceiver {
public:
    enum class EMode : int32_t { kDisplay = 0, kInWindow = 2, kPassive = 3 };

    static constexpr qel_FourCC kFilterBarID = qel_FourChar("FBVw");
    static constexpr int32_t kFormulaCommand = vl_UCommands::kEditFormula;
    static constexpr int32_t kFilterCommand = vl_UCommands::kFilterFormula;
    static constexpr int16_t kFormulaMenuID = vl_UResourceIDs::kFormulaMenu;
    static constexpr int16_t kFilterMenuID = 2306;
    static constexpr double kDefaultHeight = 20;
    static constexpr double kMinHeight = 20;
    static constexpr double kMaxHeight = 60;

    static constexpr qel_FourCC kNotifyAccepted = qel_FourChar("EDac");
    static constexpr qel_FourCC kNotifyChanged = qel_FourChar("EDch");
    static constexpr qel_FourCC kNotifyCancelled = qel_FourChar("EDcn");
    static constexpr qel_FourCC kNotifyDeactivated = qel_FourChar("EDde");

    // Copies the formula and sizes itself (UpdatePreferredSize). commandNumber is 7164,
    // 7171 or 0 (no command, no menu).
    vl_CFormulaBarView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                       const vl_CFormula& formula, int32_t commandNumber, EMode mode);
    ~vl_CFormulaBarView() override;

    // Copies the formula into the bar, sizes it again and redraws it.
    void SetFormula(const vl_CFormula& formula);
    const vl_CFormula& GetFormula() const { return *mFormula; }
    // Drawn when the formula is empty; empty at first, and then nothing is drawn.
    void SetPlaceholder(const qel_CString& text);
    const qel_CString& GetPlaceholder() const { return mPlaceholder; }
    int32_t GetCommandNumber() const { return mCommandNumber; }
    EMode GetMode() const { return mMode; }

    // (4, 4), plus the formula's text size in the default text font when the formula is
    // not empty.
    void UpdatePreferredSize();
    // The preferred height clamped to 20..60 and to the super view's height; the bottom
    // edge stays where it is.
    void FitHeight();
    // Runs the formula editor on the bar's formula with the title and no prompt; Apply
    // acts as OK. Redraws, then broadcasts 'EDac' when the editor was accepted (the
    // window's own 'EDac' has been passed on before) or 'EDcn' when it was cancelled.
    // Answers whether it was accepted.
    bool EditInWindow(const qel_CString& title);

    // Whether the bar's formula names something its namespace does not resolve; false for
    // an empty formula.
    bool HasUnknownNames() const;

    bool CanBeTarget() const override { return IsShown(); }
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The arrow, handled.
    bool AdjustCursor(const qel_CPoint& point) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    std::unique_ptr<vl_CFormula> mFormula;
    qel_CString mPlaceholder;
    int32_t mCommandNumber;
    EMode mMode;
};
