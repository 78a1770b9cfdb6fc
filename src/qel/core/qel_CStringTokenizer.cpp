#include "qel_CStringTokenizer.h"

#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"

#include <utility>
#include <vector>

bool qel_CStringTokenizer::FCountItems::operator()(std::string_view, size_t, size_t)
{
    ++mCounter;
    return true;
}

bool qel_CStringTokenizer::FNthItem::operator()(std::string_view text, size_t start, size_t length)
{
    if (mCounter == mWanted) {
        mOut.assign(text.substr(start, length));
        return false;
    }
    ++mCounter;
    return true;
}

bool qel_CStringTokenizer::FCaseInsensitiveMatch::operator()(std::string_view item, std::string_view target) const
{
    return qel_UTextUtilities::StringEqualNoCase(item, target);
}

size_t qel_CStringTokenizer::DelimiterLengthAt(std::string_view text, size_t pos) const
{
    const size_t length = qel_UUtf8::CharLengthAt(text, pos);
    // UTF-8 synchronises itself: a whole character found in the delimiters is one of them.
    return mDelimiters.find(text.substr(pos, length)) != std::string_view::npos ? length : 0;
}

void qel_CStringTokenizer::ForEachToken(std::string_view text, FDoForToken& functor) const
{
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size()) {
            const size_t delimiter = DelimiterLengthAt(text, pos);
            if (delimiter == 0)
                break;
            pos += delimiter;
        }
        if (pos == text.size())
            return;
        const size_t start = pos;
        while (pos < text.size() && DelimiterLengthAt(text, pos) == 0)
            pos += qel_UUtf8::CharLengthAt(text, pos);
        if (!functor(text, start, pos - start))
            return;
    }
}

namespace {

// Calls visit (start, length) for each field, first to last, until it answers false.
template <typename DelimiterLength, typename Visit>
void WalkFields(std::string_view text, DelimiterLength delimiterLengthAt, Visit visit)
{
    size_t start = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t delimiter = delimiterLengthAt(pos);
        if (delimiter == 0) {
            pos += qel_UUtf8::CharLengthAt(text, pos);
            continue;
        }
        if (!visit(start, pos - start))
            return;
        pos += delimiter;
        start = pos;
    }
    visit(start, text.size() - start);
}

} // namespace

void qel_CStringTokenizer::ForEachField(std::string_view text, FDoForToken& functor) const
{
    WalkFields(
        text, [&](size_t pos) { return DelimiterLengthAt(text, pos); },
        [&](size_t start, size_t length) { return functor(text, start, length); });
}

void qel_CStringTokenizer::ForEachFieldFromEnd(std::string_view text, FDoForToken& functor) const
{
    std::vector<std::pair<size_t, size_t>> fields;
    WalkFields(
        text, [&](size_t pos) { return DelimiterLengthAt(text, pos); },
        [&](size_t start, size_t length) {
            fields.emplace_back(start, length);
            return true;
        });
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
        if (!functor(text, field->first, field->second))
            return;
}
