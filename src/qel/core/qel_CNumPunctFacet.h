// qel_CNumPunctFacet and its subclasses: the number punctuation of the framework's three
// number locales (the user's decimal point alone, the user's punctuation with grouping, and
// the classic punctuation with grouping).
#pragma once

#include <locale>
#include <string>

// The punctuation a number reader or writer needs, copied out of a facet.
struct qel_SNumberPunctuation {
    char decimalPoint = '.';
    char thousandsSeparator = ',';
    // Group sizes in the standard encoding: one byte per group from the right, the last one
    // repeating; empty for no grouping.
    std::string grouping;

    bool operator==(const qel_SNumberPunctuation&) const = default;
};

// A standard number punctuation facet that answers from fields, filled from the classic
// locale. Subclasses overwrite the fields their kind needs and re-read them in Refresh.
// Facets are owned by the locales they are installed in (reference counted); the
// framework's three shared facets live as long as the program.
class qel_CNumPunctFacet : public std::numpunct<char> {
public:
    explicit qel_CNumPunctFacet(size_t refs = 0);
    ~qel_CNumPunctFacet() override;

    // Re-reads what the facet takes from the user's settings; nothing for the classic kinds.
    virtual void Refresh();

    const qel_SNumberPunctuation& GetPunctuation() const { return mPunctuation; }

protected:
    char do_decimal_point() const override { return mPunctuation.decimalPoint; }
    char do_thousands_sep() const override { return mPunctuation.thousandsSeparator; }
    std::string do_grouping() const override { return mPunctuation.grouping; }
    std::string do_truename() const override { return mTrueName; }
    std::string do_falsename() const override { return mFalseName; }

    qel_SNumberPunctuation mPunctuation;
    std::string mTrueName;
    std::string mFalseName;
};

// Base of the facets that follow the user's settings; as its base otherwise.
class qel_CSystemNumPunctFacet : public qel_CNumPunctFacet {
public:
    using qel_CNumPunctFacet::qel_CNumPunctFacet;
};

// The user's decimal point, the separator ',' and no grouping: how numbers are written.
class qel_CSystemDecimalPointFacet : public qel_CSystemNumPunctFacet {
public:
    explicit qel_CSystemDecimalPointFacet(size_t refs = 0);
    // Re-reads the user's decimal point.
    void Refresh() override;
};

// The user's decimal point, thousands separator and digit grouping (groups of three
// unless the locale service tells otherwise): how typed and imported numbers are read
// first.
class qel_CSystemGroupingFacet : public qel_CSystemDecimalPointFacet {
public:
    explicit qel_CSystemGroupingFacet(size_t refs = 0);
    // Re-reads the decimal point and the thousands separator; groups of three.
    void Refresh() override;
};

// The classic '.' and ',' in groups of three: the fallback when reading numbers.
class qel_CDefaultGroupingFacet : public qel_CNumPunctFacet {
public:
    explicit qel_CDefaultGroupingFacet(size_t refs = 0);
};
