// qel_MStyledTextMeasurer: how views below the styled text layer measure a text laid out
// as styled math text.
#pragma once

#include "qel_CPoint.h"
#include "qel_CString.h"

class qel_CTextStyle;

// A service (qel_UServices.h) that the styled text layer provides and the application
// installs at start-up. Main thread.
class qel_MStyledTextMeasurer {
public:
    virtual ~qel_MStyledTextMeasurer() = default;
    // The size of the text (lines at CR, LF or both) laid out as styled math text in the
    // style, wrapped at the width.
    virtual qel_CPoint MeasureStyledText(const qel_CString& text, const qel_CTextStyle& style, double width) const = 0;

    // The installed measurer; with none installed, throws std::logic_error: no plain
    // measure stands in for the styled layout.
    static const qel_MStyledTextMeasurer& Get();
    static const qel_MStyledTextMeasurer* Install(const qel_MStyledTextMeasurer* measurer);
};
