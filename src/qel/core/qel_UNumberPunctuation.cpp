/*
 * Reads the user's number punctuation from the installed locale service, narrows it to usable
 * ASCII characters, and keeps the shared number locales that carry it. The locale getters and the
 * parameterless punctuation getters all go through CurrentLocale, which holds one static record
 * per facet type and re-reads it on request or when the service generation has moved on. The
 * remaining functions ask the service afresh or work on their arguments alone.
 */
#include "qel_UNumberPunctuation.h"

#include "qel_MLocaleService.h"

#include <cstdint>

namespace {

// Whether c can stand between digits without being read as part of a number.
bool IsUsablePunctuation(char32_t c)
{
    // Tested on the wide character first, so that the narrowing below cannot turn some other
    // character into an ASCII one.
    if (c <= 0x20 || c >= 0x7F)
        return false;
    const char ch = static_cast<char>(c);
    const bool digit = ch >= '0' && ch <= '9';
    const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    return !digit && !letter && ch != '+' && ch != '-';
}

// One shared number locale: the facet (owned by the locale) and the service generation it
// last read its settings under.
template <typename Facet>
struct SNumberLocale {
    // Declared before the locale, whose initializer uses it; members are initialized in the order
    // of their declaration.
    Facet* facet = new Facet();
    std::locale locale{std::locale::classic(), facet};
    uint32_t generation = qel_MLocaleService::GetGeneration();
};

template <typename Facet>
SNumberLocale<Facet>& CurrentLocale(bool refresh)
{
    static SNumberLocale<Facet> shared;
    const uint32_t generation = qel_MLocaleService::GetGeneration();
    if (refresh || shared.generation != generation) {
        // The same facet is refreshed and used again. The new locale takes its hold on it before
        // the assignment drops the old one, so the facet outlives the exchange.
        shared.facet->Refresh();
        // A new locale object, so that streams do not keep punctuation they cached from the
        // old one.
        shared.locale = std::locale(std::locale::classic(), shared.facet);
        shared.generation = generation;
    }
    return shared;
}

} // namespace

namespace qel_UNumberPunctuation {

char GetSystemDecimalPoint()
{
    const char32_t c = qel_MLocaleService::Get().GetDecimalPoint();
    return IsUsablePunctuation(c) ? static_cast<char>(c) : '.';
}

char GetSystemThousandsSeparator()
{
    const char32_t c = qel_MLocaleService::Get().GetThousandsSeparator();
    char separator = ',';
    // The spaces are picked out first because IsUsablePunctuation refuses them all.
    if (c == U' ' || c == 0x00A0 || c == 0x202F || c == 0x2007)
        separator = ' ';
    else if (IsUsablePunctuation(c))
        separator = static_cast<char>(c);
    const char decimalPoint = GetSystemDecimalPoint();
    // With "." reported for both, the separator becomes ","; with "," for both, it becomes ".".
    if (separator == decimalPoint)
        separator = decimalPoint == ',' ? '.' : ',';
    return separator;
}

char GetArgumentSeparator(char listSeparator, char decimalPoint)
{
    if (listSeparator != decimalPoint)
        return listSeparator;
    return decimalPoint == ',' ? ';' : ',';
}

char GetListSeparatorChar()
{
    const char32_t c = qel_MLocaleService::Get().GetListSeparator();
    return GetArgumentSeparator(IsUsablePunctuation(c) ? static_cast<char>(c) : ',', GetSystemDecimalPoint());
}

// Each digit is a group of its own: "12" means a group of one and then a group of two, not twelve.
std::string ParseDigitGrouping(std::string_view text)
{
    std::string grouping;
    for (const char c : text) {
        if (c >= '1' && c <= '9')
            grouping.push_back(static_cast<char>(c - '0'));
    }
    return grouping;
}

std::string GetSystemDigitGrouping()
{
    return ParseDigitGrouping(qel_MLocaleService::Get().GetDigitGrouping());
}

const std::locale& GetSystemDecimalPointLocale(bool refresh)
{
    return CurrentLocale<qel_CSystemDecimalPointFacet>(refresh).locale;
}

const std::locale& GetSystemGroupingLocale(bool refresh)
{
    return CurrentLocale<qel_CSystemGroupingFacet>(refresh).locale;
}

const std::locale& GetDefaultGroupingLocale(bool refresh)
{
    return CurrentLocale<qel_CDefaultGroupingFacet>(refresh).locale;
}

const qel_SNumberPunctuation& GetSystemDecimalPointPunctuation()
{
    // Passes false, so a call normally costs one comparison of generations.
    return CurrentLocale<qel_CSystemDecimalPointFacet>(false).facet->GetPunctuation();
}

const qel_SNumberPunctuation& GetSystemGroupingPunctuation()
{
    return CurrentLocale<qel_CSystemGroupingFacet>(false).facet->GetPunctuation();
}

const qel_SNumberPunctuation& GetDefaultGroupingPunctuation()
{
    return CurrentLocale<qel_CDefaultGroupingFacet>(false).facet->GetPunctuation();
}

// Copies the values out of the facet, so the answer stays valid after the locale is gone.
qel_SNumberPunctuation GetPunctuation(const std::locale& locale)
{
    const auto& facet = std::use_facet<std::numpunct<char>>(locale);
    qel_SNumberPunctuation punctuation;
    punctuation.decimalPoint = facet.decimal_point();
    punctuation.thousandsSeparator = facet.thousands_sep();
    punctuation.grouping = facet.grouping();
    return punctuation;
}

bool SameNumberPunctuation(const std::locale& a, const std::locale& b)
{
    return GetPunctuation(a) == GetPunctuation(b);
}

} // namespace qel_UNumberPunctuation
