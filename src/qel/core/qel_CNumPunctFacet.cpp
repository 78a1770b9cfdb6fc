/*
 * Copies punctuation into fields at construction, so that the facet's virtual functions answer
 * without asking the system. Constructors run from the base down, each overwriting what its kind
 * changes, and a changed user setting shows only after Refresh.
 */
#include "qel_CNumPunctFacet.h"

#include "qel_UNumberPunctuation.h"

namespace {

// One group size of three, repeated.
constexpr char kGroupOfThree = 3;

} // namespace

qel_CNumPunctFacet::qel_CNumPunctFacet(size_t refs) : std::numpunct<char>(refs)
{
    const auto& classic = std::use_facet<std::numpunct<char>>(std::locale::classic());
    mPunctuation.decimalPoint = classic.decimal_point();
    mPunctuation.thousandsSeparator = classic.thousands_sep();
    mPunctuation.grouping = classic.grouping();
    // No subclass replaces the two names, so they stay classic in every kind here.
    mTrueName = classic.truename();
    mFalseName = classic.falsename();
}

qel_CNumPunctFacet::~qel_CNumPunctFacet() = default;

void qel_CNumPunctFacet::Refresh()
{
}

qel_CSystemDecimalPointFacet::qel_CSystemDecimalPointFacet(size_t refs) : qel_CSystemNumPunctFacet(refs)
{
    mPunctuation.decimalPoint = qel_UNumberPunctuation::GetSystemDecimalPoint();
    mPunctuation.thousandsSeparator = ',';
    mPunctuation.grouping.clear();
}

void qel_CSystemDecimalPointFacet::Refresh()
{
    // The separator and grouping are left as they are.
    mPunctuation.decimalPoint = qel_UNumberPunctuation::GetSystemDecimalPoint();
}

qel_CSystemGroupingFacet::qel_CSystemGroupingFacet(size_t refs) : qel_CSystemDecimalPointFacet(refs)
{
    // Replaces the ',' and the empty grouping that the base constructor has just set.
    mPunctuation.thousandsSeparator = qel_UNumberPunctuation::GetSystemThousandsSeparator();
    mPunctuation.grouping = qel_UNumberPunctuation::GetSystemDigitGrouping();
}

void qel_CSystemGroupingFacet::Refresh()
{
    // The base re-reads the decimal point.
    qel_CSystemDecimalPointFacet::Refresh();
    mPunctuation.thousandsSeparator = qel_UNumberPunctuation::GetSystemThousandsSeparator();
    mPunctuation.grouping = qel_UNumberPunctuation::GetSystemDigitGrouping();
}

qel_CDefaultGroupingFacet::qel_CDefaultGroupingFacet(size_t refs) : qel_CNumPunctFacet(refs)
{
    mPunctuation.decimalPoint = '.';
    mPunctuation.thousandsSeparator = ',';
    // The single size repeats, so 1234567 is grouped as 1,234,567.
    mPunctuation.grouping.assign(1, kGroupOfThree);
}
