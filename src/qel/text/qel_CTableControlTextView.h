// qel_CTableControlTextView: shows a table control text, with its table blocks in a
// fixed-width style so that the columns line up.
#pragma once

#include "qel_CControlTextView.h"

// Nuggets inside a table block take the table text style (the standard fixed-width style
// at first), others the view's style. A bold nugget is drawn bold, and so are the tab
// gaps that follow it. The control text it shows must be a qel_CTableControlText for the
// table style to apply. Main thread only.
class qel_CTableControlTextView : public qel_CControlTextView {
public:
    qel_CTableControlTextView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                              const qel_CTextStyle& style, uint16_t flags = kEditMultiLine);

    // The table style takes the new style's size.
    void SetTextStyle(const qel_CTextStyle& style);
    void SetTableTextStyle(const qel_CTextStyle& style) { mTableStyle = style; }
    const qel_CTextStyle& GetTableTextStyle() const { return mTableStyle; }

    void Rebuild() override;
    qel_CTextStyle GetNuggetStyle(const qel_CTextNugget* nugget) override;

private:
    qel_CTextStyle mStyle;
    qel_CTextStyle mTableStyle;
    bool mBoldRun = false;
};
