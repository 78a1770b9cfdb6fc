// qel_qt_CLocaleService: the framework's locale service filled from QLocale and QCollator.
#pragma once

#include "qel_MLocaleService.h"

#include <QCollator>
#include <QLocale>

// Answers the framework's questions about the user's locale from a QLocale (the system
// locale unless a test names one): its decimal point and group separator, its case mapping,
// and the comparison of a QCollator for that locale (ICU collation; ignoring case means
// secondary strength, so case and width differences compare equal while accents still
// count). UTF-8 is decoded as QString does it, an ill-formed byte becoming U+FFFD, so the
// order stays a strict weak order for any bytes. Main thread.
class qel_qt_CLocaleService : public qel_MLocaleService {
public:
    explicit qel_qt_CLocaleService(const QLocale& locale = QLocale::system());

    char32_t GetDecimalPoint() const override;
    char32_t GetThousandsSeparator() const override;
    // The sizes of the groups QLocale writes a long number with ("3;0", "3;2;0" for
    // Indian grouping), the group separator shown even where the locale omits it by
    // default (the C locale); "0" when the locale writes no groups. The list separator is
    // left unknown: neither QLocale nor the C library tells one.
    std::string GetDigitGrouping() const override;
    int32_t Compare(std::string_view a, std::string_view b, bool ignoreCase) const override;
    // The collator's sort keys, one per text, made once: a key comparison gives the
    // collator's comparison without decoding both texts again.
    std::unique_ptr<MCollationKeys> MakeCollationKeys(const std::vector<std::string_view>& texts,
                                                      bool ignoreCase) const override;
    void ToLower(std::string& text) const override;
    void ToUpper(std::string& text) const override;
    char32_t FoldCase(char32_t c) const override;

private:
    QLocale mLocale;
    QCollator mCaseSensitive;
    QCollator mCaseInsensitive;
};
