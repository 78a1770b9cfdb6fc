// qel_CBasicLocaleService: the built-in locale service, used without a platform layer.
#pragma once

#include "qel_MLocaleService.h"

#include <string>
#include <utility>

// A locale service that needs no platform: the punctuation it is given (C-locale '.' and
// ',' by default), comparison by character code after simple case folding, and case mapping
// by a built-in table of one-to-one mappings for ASCII, Latin-1, Latin Extended-A and B,
// Greek and Cyrillic; other characters keep their case. It does not know language rules
// (no German sharp s to SS, no Turkish dotless i) and sorts accented letters by their codes.
// Tests pin their punctuation with it. A value object; any thread.
class qel_CBasicLocaleService : public qel_MLocaleService {
public:
    explicit qel_CBasicLocaleService(char32_t decimalPoint = U'.', char32_t thousandsSeparator = U',',
                                     char32_t listSeparator = 0, std::string grouping = "3;0")
        : mDecimalPoint(decimalPoint), mThousandsSeparator(thousandsSeparator), mListSeparator(listSeparator),
          mGrouping(std::move(grouping))
    {
    }

    char32_t GetDecimalPoint() const override { return mDecimalPoint; }
    char32_t GetThousandsSeparator() const override { return mThousandsSeparator; }
    char32_t GetListSeparator() const override { return mListSeparator; }
    std::string GetDigitGrouping() const override { return mGrouping; }
    // Code-point order of the two texts (folded when ignoring case); an ill-formed byte
    // compares as U+FFFD. Answers -1, 0 or 1.
    int32_t Compare(std::string_view a, std::string_view b, bool ignoreCase) const override;
    void ToLower(std::string& text) const override;
    void ToUpper(std::string& text) const override;
    char32_t FoldCase(char32_t c) const override;

    // The table's mappings of one character; characters without a mapping answer themselves.
    static char32_t LowerChar(char32_t c);
    static char32_t UpperChar(char32_t c);

private:
    char32_t mDecimalPoint;
    char32_t mThousandsSeparator;
    char32_t mListSeparator;
    std::string mGrouping;
};
