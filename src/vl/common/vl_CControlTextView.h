// vl_CControlTextView: the view of a result text made of nuggets (a test's, a slider's),
// with the program's conventions over the framework's table control text view.
#pragma once

#include "qel_CColor.h"
#include "qel_CTableControlTextView.h"
#include "vl_UCommands.h"

class qel_CPopupMenu;

// Shows a (table) control text, not owned. The formula commands 7164 to 7168 (edit, cut,
// paste, clear and copy a formula) are left to the handlers after it, which edit the formula
// of the nugget's value. Plain runs take the colour scheme's text colour; with the program's
// colour preference off every run is drawn black.
// Selecting the word between a "<" and a ">" of an edited nugget takes the brackets too
// (unless the ">" ends the text). It makes no context menu of its own: the view holding it
// builds one and asks it for its text items. Main thread.
class vl_CControlTextView : public qel_CTableControlTextView {
public:
    static constexpr int32_t kFirstFormulaCommand = vl_UCommands::kFirstFormula;
    static constexpr int32_t kLastFormulaCommand = vl_UCommands::kLastFormula;

    vl_CControlTextView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                        const qel_CTextStyle& style, uint16_t flags = kEditMultiLine);

    // Commands of the text items: Cut 12, Copy 13, Paste 14, Delete 15.
    static constexpr int32_t kTextItemCommands[] = {12, 13, 14, 15};

    // Appends "Cu&t Text", "&Copy Text", "&Paste Text" and "D&elete Text"; the edit view's
    // own update enables them (only Copy, while something is selected, as the text changes
    // through its nuggets alone). Answers how many items it appended.
    int32_t AddContextMenuItems(qel_CPopupMenu& menu) const;
    // After the application's text style or preferences changed: takes the default text
    // font again (its size for the table blocks too) and the colour scheme's text colour,
    // and lays the text out again, so that the runs follow the colour preference too.
    void StyleChanged();
    // The colour of plain (static) runs: the colour scheme's text colour, taken at
    // construction and at StyleChanged.
    const qel_CColor& GetPlainTextColor() const { return mPlainTextColor; }

    // A scroller moves the view's content mapping; the text engine draws and hit-tests
    // through its own scroll origin, which follows it here.
    void ContentMappingChanged() override;

    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool GetNuggetRun(const qel_CTextNugget* nugget, int32_t index, qel_STextRun& run) override;
    bool OnSelectionChanged(int32_t start, int32_t end) override;

private:
    qel_CColor mPlainTextColor;
};
