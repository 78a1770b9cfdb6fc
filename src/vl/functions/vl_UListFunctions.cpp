/*
 * Evaluates the list functions of formulas by turning the arguments into texts and then going one
 * of two ways: with delimiters the shared text utilities or the tokenizer find the items, with an
 * empty delimiters text the list is walked character by character as UTF-8. GetDelimiters keeps an
 * omitted argument apart from an empty one, on which that choice rests. ItemSum and SortItems use
 * small function objects that write through references into the caller's locals, so one object
 * serves both the tokenizer and ForEachCharacter.
 */
#include "vl_UListFunctions.h"

#include "vl_FormulaResults.h"
#include "vl_UArithmeticFunctions.h"
#include "vl_UFormulaOperators.h"
#include "vl_UTextFunctions.h"

#include "qel_CStringTokenizer.h"
#include "qel_UNumberPunctuation.h"
#include "qel_UTextUtilities.h"
#include "qel_UUtf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vl_UListFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;
using vl_UTextFunctions::GetArgumentText;
using vl_UTextFunctions::MakeTypedResult;

// Adds each item, read as typed text, to the running sum with the formula's "+".
class FSumItems : public qel_CStringTokenizer::FDoForToken {
public:
    // Refers to the caller's sum, which must outlive this object; a copy of the object adds to the
    // same sum.
    explicit FSumItems(vl_SStackElement& sum) : mSum(sum) {}
    bool operator()(std::string_view text, size_t start, size_t length) override
    {
        Add(text.substr(start, length));
        return true;
    }
    void Add(std::string_view item)
    {
        vl_SStackElement value = MakeTypedResult(item);
        // The result is left in the first operand, so the item takes in the running sum and then
        // replaces it: for 1,2,3 the sum goes 0, 1, 3, 6.
        vl_UFormulaOperators::Add(value, mSum);
        mSum = std::move(value);
    }

private:
    vl_SStackElement& mSum;
};

// A span of an item in its list: byte position and byte length.
struct SSpan {
    size_t position;
    size_t length;
};

// Keeps every item and where it stands.
class FStoreTokens : public qel_CStringTokenizer::FDoForToken {
public:
    // Both vectors grow together, so entry k of each describes the same item until the items are
    // sorted.
    FStoreTokens(std::vector<std::string>& items, std::vector<SSpan>& spans) : mItems(items), mSpans(spans) {}
    bool operator()(std::string_view text, size_t start, size_t length) override
    {
        // A copy rather than a view, since SortItems overwrites the list while it still reads the
        // items.
        mItems.emplace_back(text.substr(start, length));
        mSpans.push_back({start, length});
        return true;
    }

private:
    std::vector<std::string>& mItems;
    std::vector<SSpan>& mSpans;
};

// The delimiters: the argument's text when the call has it, else the list separator.
qel_CString GetDelimiters(const vl_SStackElement* args, int32_t count, int32_t index)
{
    // Tests the count, not the text: an argument given as empty text comes back empty and selects
    // the walk by characters, which an omitted one never does.
    if (count > index)
        return GetArgumentText(args[index].mValue);
    return qel_CString(1, qel_UNumberPunctuation::GetListSeparatorChar());
}

// Calls visit(text, start, length) for each character of text.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit visit)
{
    // The visitor is taken by value and its return value is ignored, so it must keep its results
    // behind references, as FSumItems and FStoreTokens do.
    for (size_t at = 0; at < text.size();) {
        const size_t length = qel_UUtf8::CharLengthAt(text, at);
        visit(text, at, length);
        at += length;
    }
}

// The character with index n (from 0), or the empty text.
std::string_view NthCharacter(std::string_view text, size_t n)
{
    const size_t at = qel_UUtf8::ByteOffsetOfChar(text, n);
    // The result is a view into text, which the caller must keep alive while using it.
    return at < text.size() ? text.substr(at, qel_UUtf8::CharLengthAt(text, at)) : std::string_view();
}

std::string_view LastCharacter(std::string_view text)
{
    // Zero is handled apart because length - 1 would wrap around in size_t.
    const size_t length = qel_UUtf8::CountChars(text);
    return length == 0 ? std::string_view() : NthCharacter(text, length - 1);
}

} // namespace

vl_SStackElement FirstItem(const vl_SStackElement* args, int32_t count)
{
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 1);
    if (delimiters.empty())
        return MakeTypedResult(NthCharacter(list, 0));
    std::string item;
    qel_UTextUtilities::NthField(list, delimiters, 0, item);
    return MakeTypedResult(item);
}

vl_SStackElement NthItem(const vl_SStackElement* args, int32_t count)
{
    // Comes before the whole-number check, so that a NaN is passed on unchanged and not turned
    // into a domain error.
    if (IsNaNNumber(args[1].mValue))
        return args[1];
    int32_t n = 0;
    vl_SStackElement result;
    // On failure result already holds the error. On success n is at least 1, so n - 1 below cannot
    // wrap when cast to size_t.
    if (!vl_UTextFunctions::GetWholeNumberArgument(args[1], 1, n, result))
        return result;
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 2);
    if (delimiters.empty())
        return MakeTypedResult(NthCharacter(list, static_cast<size_t>(n - 1)));
    std::string item;
    // For a,,b and n = 3 this asks for field 2 and gets b, although itemCount of that list is 2:
    // empty fields count here.
    qel_UTextUtilities::NthField(list, delimiters, n - 1, item);
    return MakeTypedResult(item);
}

vl_SStackElement LastItem(const vl_SStackElement* args, int32_t count)
{
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 1);
    if (delimiters.empty())
        return MakeTypedResult(LastCharacter(list));
    std::string item;
    // A list that ends in a delimiter has an empty last field, so a,b, gives the empty text and
    // not b.
    qel_UTextUtilities::NthFieldFromEnd(list, delimiters, 0, item);
    return MakeTypedResult(item);
}

vl_SStackElement ItemCount(const vl_SStackElement* args, int32_t count)
{
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 1);
    if (delimiters.empty())
        return NumberResult(static_cast<double>(qel_UUtf8::CountChars(list)));
    return NumberResult(qel_UTextUtilities::CountItems(list, delimiters));
}

vl_SStackElement ItemSum(const vl_SStackElement* args, int32_t count)
{
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 1);
    // Also the answer for a list without items, as nothing is then added.
    vl_SStackElement sum = NumberResult(0.0);
    FSumItems adder(sum);
    // With empty delimiters the list 123 gives 1 + 2 + 3 = 6.
    if (delimiters.empty())
        ForEachCharacter(list, adder);
    else
        qel_CStringTokenizer(delimiters).ForEachToken(list, adder);
    return sum;
}

vl_SStackElement MatchCount(const vl_SStackElement* args, int32_t count)
{
    const qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString match = GetArgumentText(args[1].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 2);
    if (!delimiters.empty())
        return NumberResult(qel_UTextUtilities::CountMatchesNoCase(list, delimiters, match));
    int32_t matches = 0;
    // True just when match is one character; emptiness is tested first because there would be no
    // character at position 0. In banana, a gives 3 and an gives 0.
    if (!match.empty() && qel_UUtf8::CharLengthAt(match, 0) == match.size()) {
        ForEachCharacter(list, [&](std::string_view text, size_t start, size_t length) {
            matches += text.substr(start, length) == match ? 1 : 0;
        });
    }
    return NumberResult(matches);
}

vl_SStackElement SortItems(const vl_SStackElement* args, int32_t count)
{
    qel_CString list = GetArgumentText(args[0].mValue);
    const qel_CString delimiters = GetDelimiters(args, count, 1);
    std::vector<std::string> items;
    std::vector<SSpan> spans;
    FStoreTokens store(items, spans);
    if (delimiters.empty())
        ForEachCharacter(list, store);
    else
        qel_CStringTokenizer(delimiters).ForEachToken(list, store);
    // Items that differ only in case compare equal, and stability keeps them in their order in the
    // list.
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return qel_UTextUtilities::StringLessNumericAware(a, b);
    });
    // From the last span to the first, so that the earlier spans stay where they are while
    // the lengths change.
    for (size_t k = spans.size(); k-- > 0;)
        list.replace(spans[k].position, spans[k].length, items[k]);
    // For 10,9 the spans are (0, 2) and (3, 1) and the sorted items 9 and 10, so the list becomes
    // 10,10 and then 9,10. The result stays a text even when the list is a single number.
    return vl_UTextFunctions::MakeTextResult(list);
}

} // namespace vl_UListFunctions
