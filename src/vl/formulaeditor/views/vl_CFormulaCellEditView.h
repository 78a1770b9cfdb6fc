// vl_CFormulaCellEditView: a table cell's editor for a formula, laid out as mathematics as
// it is typed.
#pragma once

#include "qel_CEditView.h"

#include <cstdint>
#include <memory>

class vl_CFormula;
class vl_CFormulaEditView;

// An edit view whose content is a formula: the formula editor's surface
// (vl_CFormulaEditView) drawn in the view's rectangle, at the text size given, 2 pixels in
// from the left and 1 from the top, as a formula cell draws it, without the hints. Typed characters, Backspace
// and Delete, the arrows, Home and End, clicks and Cut, Copy, Paste, Clear and Select All go
// to the formula; Return, Enter and Tab end the edit, Escape cancels it, as for every edit
// view (qel_CEditView). Its text is the formula as the user types it (GetShownText), or its
// text form when it has no typed form (an operand left empty): a text given to it is read
// as a typed line (vl_CFormulaEditWindow::ReadOneLine) in the namespace of the formula it
// was made with, a text that leaves an operand empty with the caret in it; what was typed
// since the edit began is undone, as typing in any edit view, through that text. GetFormula hands over the
// formula as built, tree and all. Owned by its super view. Main thread only.
class vl_CFormulaCellEditView : public qel_CEditView {
public:
    // The formula gives the editor its namespace (cloned) and its first content.
    vl_CFormulaCellEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                            const vl_CFormula& formula, int32_t textSize);
    ~vl_CFormulaCellEditView() override;

    vl_CFormulaEditView& GetFormulaView() const { return *mFormulaView; }
    // Commits the pending input and copies the edited formula into formula.
    void GetFormula(vl_CFormula& formula) const;

    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void SizeChanged(const qel_CPoint& oldSize) override;

protected:
    std::unique_ptr<qel_CEditViewHelper> CreateHelper(const qel_CRect& textRect, const qel_CString& text,
                                                      const qel_CTextStyle& font, int32_t alignment,
                                                      uint16_t flags) override;

private:
    // After a key or a click: a change of the formula is a user change of the text.
    void AfterEdit(const qel_CString& before);

    std::unique_ptr<vl_CFormulaEditView> mFormulaView;
};
