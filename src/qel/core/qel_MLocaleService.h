// qel_MLocaleService: the user's number punctuation, collation and case mapping, as the
// platform layer reports them to the framework.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What the framework asks of the user's locale: the decimal point and thousands separator
// for numbers, and the comparison and case mapping of UTF-8 texts. The platform layer
// installs its own service at start-up (on Linux one built on QLocale and QCollator); until
// then, and whenever none is installed, a built-in service with C-locale punctuation answers
// (qel_CBasicLocaleService). Tests install a pinned service so that they do not depend on
// the machine's settings.
//
// A service (qel_UServices.h): installed borrowed, process-wide. Install it on the main
// thread before other threads start; its operations are then called on the main thread.
class qel_MLocaleService {
public:
    virtual ~qel_MLocaleService() = default;

    // The user's decimal separator as one Unicode character; 0 when it is not known or is
    // not a single character. The number punctuation code decides what to make of it.
    virtual char32_t GetDecimalPoint() const = 0;
    // The user's digit-group separator, on the same terms as the decimal point.
    virtual char32_t GetThousandsSeparator() const = 0;
    // The user's list separator, on the same terms; 0 (not known) unless the platform
    // tells one.
    virtual char32_t GetListSeparator() const { return 0; }
    // The sizes of the user's digit groups from the decimal point leftwards, as a text of
    // digits separated by ';' with a final 0 when the last size repeats ("3;0": threes;
    // "3;2;0": three, then twos; "0": no groups). Read by
    // qel_UNumberPunctuation::ParseDigitGrouping. Groups of three unless the platform
    // tells otherwise.
    virtual std::string GetDigitGrouping() const { return "3;0"; }

    // Compares two UTF-8 texts in the user's collation: below 0, 0 or above 0 as a sorts
    // before, together with or after b. With ignoreCase, texts that differ only in case (and
    // character width) compare 0. Must be a strict weak order for every pair of byte
    // strings, ill-formed UTF-8 included.
    virtual int32_t Compare(std::string_view a, std::string_view b, bool ignoreCase) const = 0;

    // Texts prepared once for many comparisons in the user's collation, as a sort makes
    // them: Compare(i, j) answers as the service's Compare(texts[i], texts[j], ignoreCase)
    // does. Owned by whoever made them; valid while the texts they were made of are.
    class MCollationKeys {
    public:
        virtual ~MCollationKeys() = default;
        virtual int32_t Compare(size_t i, size_t j) const = 0;
    };
    // Keys of the texts (borrowed: they must outlive the keys). This service's Compare
    // on the texts themselves unless a platform can do better (a collator's sort keys,
    // made once per text rather than once per comparison).
    virtual std::unique_ptr<MCollationKeys> MakeCollationKeys(const std::vector<std::string_view>& texts,
                                                              bool ignoreCase) const;

    // The user's case mapping of a whole text, in place; the byte length may change (a
    // mapping may turn one character into several). Ill-formed bytes stay as they are.
    virtual void ToLower(std::string& text) const = 0;
    virtual void ToUpper(std::string& text) const = 0;

    // Simple case folding of one character (one character in, one out), for matching texts
    // without regard to case while keeping character positions aligned.
    virtual char32_t FoldCase(char32_t c) const = 0;

    // The installed service, or the built-in C-locale service when none is installed.
    static const qel_MLocaleService& Get();
    // Installs a service (borrowed; null restores the built-in one) and answers the one it
    // replaces (null when the built-in one was active). Every install changes the
    // generation, which makes the number punctuation locales re-read their settings.
    static const qel_MLocaleService* Install(const qel_MLocaleService* service);
    // A number that changes with each Install.
    static uint32_t GetGeneration();
};
