// qel_CMFSTextMeasurer: the styled text layer's measurer for the views below it.
#pragma once

#include "qel_MStyledTextMeasurer.h"

// Builds a styled math text from the plain text, wraps it at the width and measures it
// on the shared measuring canvas. Stateless; main thread.
class qel_CMFSTextMeasurer : public qel_MStyledTextMeasurer {
public:
    qel_CPoint MeasureStyledText(const qel_CString& text, const qel_CTextStyle& style, double width) const override;
};
