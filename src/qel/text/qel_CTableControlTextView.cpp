#include "qel_CTableControlTextView.h"

#include "qel_CStdFonts.h"
#include "qel_CTableControlText.h"

qel_CTableControlTextView::qel_CTableControlTextView(qel_CSuperView* superView, const qel_CRect& frame,
                                                     qel_FourCC viewId, const qel_CTextStyle& style, uint16_t flags)
    : qel_CControlTextView(superView, frame, viewId, style, flags), mStyle(style),
      mTableStyle(GetStandardFonts().GetFixedWidthStyle())
{
}

void qel_CTableControlTextView::SetTextStyle(const qel_CTextStyle& style)
{
    mStyle = style;
    mTableStyle.SetSize(style.GetSize());
    SetFont(style);
}

void qel_CTableControlTextView::Rebuild()
{
    if (auto* table = dynamic_cast<qel_CTableControlText*>(GetControlText()))
        table->LayOut();
    mBoldRun = false;
    qel_CControlTextView::Rebuild();
}

qel_CTextStyle qel_CTableControlTextView::GetNuggetStyle(const qel_CTextNugget* nugget)
{
    if (nugget == nullptr) {
        mBoldRun = false;
        return mStyle;
    }
    auto* table = dynamic_cast<qel_CTableControlText*>(GetControlText());
    qel_CTextStyle style = table != nullptr && table->IsInTable(nugget) ? mTableStyle : mStyle;
    style.SetFace(0);
    if (nugget->IsBold()) {
        style.SetFace(1);
        mBoldRun = true;
    } else if (dynamic_cast<const qel_CTabNugget*>(nugget) != nullptr && mBoldRun) {
        style.SetFace(1);
    } else {
        mBoldRun = false;
    }
    return style;
}
