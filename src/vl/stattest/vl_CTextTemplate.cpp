#include "vl_CTextTemplate.h"

#include "qel_CControlText.h"
#include "qel_CTextNugget.h"
#include "qel_UParamTokens.h"

#include <utility>

namespace {

// Text resources end their lines with LF (or CR LF); a control text breaks lines at CR only
// (its line-break nugget's text, and what a table text splits into line-break nuggets), so
// a LF left in a static nugget would run the lines together.
qel_CString WithLineBreaks(std::string_view run)
{
    qel_CString text;
    text.reserve(run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        if (run[i] == '\r' && i + 1 < run.size() && run[i + 1] == '\n')
            continue;
        text.push_back(run[i] == '\n' ? '\r' : run[i]);
    }
    return text;
}

} // namespace

vl_CTextTemplate::vl_CTextTemplate(const qel_CString& templateText, qel_CControlText& text)
    : mTemplate(templateText), mText(text)
{
    mAnchors.assign(static_cast<size_t>(MaxParamToken(mTemplate)), nullptr);
    int32_t reading = 0;
    int previous = -1;
    const int32_t end = static_cast<int32_t>(mTemplate.size());
    while (true) {
        int32_t start = reading;
        int32_t length = 0;
        const int number = FindParamToken(mTemplate, start, length);
        const int32_t runEnd = number > 0 ? start : end;
        auto run = std::make_unique<qel_CStaticTextNugget>(WithLineBreaks(
            std::string_view(mTemplate).substr(static_cast<size_t>(reading), static_cast<size_t>(runEnd - reading))));
        qel_CTextNugget* added = run.get();
        mText.AppendNugget(std::move(run));
        if (previous > 0)
            mAnchors[static_cast<size_t>(previous - 1)] = added;
        if (number <= 0)
            break;
        reading = start + length;
        previous = number;
    }
}

qel_CTextNugget& vl_CTextTemplate::PlaceNugget(int32_t n, std::unique_ptr<qel_CTextNugget> nugget)
{
    qel_CTextNugget& placed = *nugget;
    qel_CTextNugget* anchor = n >= 1 && n <= GetPlaceholderCount() ? mAnchors[static_cast<size_t>(n - 1)] : nullptr;
    if (anchor != nullptr)
        mText.InsertNuggetBefore(anchor, std::move(nugget));
    else
        mText.AppendNugget(std::move(nugget));
    return placed;
}
