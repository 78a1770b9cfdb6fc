#include "qel_qt_CLocaleService.h"

#include "qel_UNumberPunctuation.h"
#include "qel_UServices.h"
#include "vl_CCollectionOrder.h"
#include "vl_CDataElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Installs a service for one test and restores the previous one.
class CInstalledService {
public:
    explicit CInstalledService(const QLocale& locale) : mService(locale) {}

private:
    qel_qt_CLocaleService mService;
    qel_StInstalled<qel_MLocaleService> mInstalled{&mService};
};

} // namespace

// Punctuation of named locales (not the machine's), as the framework reads it: a
// decimal-point locale, a decimal-comma locale and one that groups with a narrow no-break
// space.
TEST(QelQtLocaleService, PunctuationOfNamedLocales)
{
    struct SRow {
        const char* name;
        QLocale locale;
        char32_t reportedPoint;
        char decimalPoint;
        char thousandsSeparator;
        char listSeparator;
    };
    const SRow rows[] = {
        {"C", QLocale::c(), U'.', '.', ',', ','},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), U'.', '.', ',', ','},
        {"German", QLocale(QLocale::German, QLocale::Germany), U',', ',', '.', ';'},
        {"French", QLocale(QLocale::French, QLocale::France), U',', ',', ' ', ';'},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_qt_CLocaleService service(row.locale);
        EXPECT_EQ(service.GetDecimalPoint(), row.reportedPoint);
        CInstalledService installed(row.locale);
        EXPECT_EQ(qel_UNumberPunctuation::GetSystemDecimalPoint(), row.decimalPoint);
        EXPECT_EQ(qel_UNumberPunctuation::GetSystemThousandsSeparator(), row.thousandsSeparator);
        EXPECT_EQ(qel_UNumberPunctuation::GetListSeparatorChar(), row.listSeparator);
    }
}

// Digit grouping of named locales, as QLocale writes their numbers: threes, Indian
// grouping (three, then twos), and the C locale, which omits group separators by default
// but still has groups of three.
TEST(QelQtLocaleService, DigitGroupingOfNamedLocales)
{
    struct SRow {
        const char* name;
        QLocale locale;
        std::string grouping;
        std::string parsed;
    };
    const SRow rows[] = {
        {"C", QLocale::c(), "3;0", "\3"},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "3;0", "\3"},
        {"French", QLocale(QLocale::French, QLocale::France), "3;0", "\3"},
        {"Hindi", QLocale(QLocale::Hindi, QLocale::India), "3;2;0", std::string("\3\2")},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qel_qt_CLocaleService(row.locale).GetDigitGrouping(), row.grouping);
        CInstalledService installed(row.locale);
        EXPECT_EQ(qel_UNumberPunctuation::GetSystemDigitGrouping(), row.parsed);
    }
}

TEST(QelQtLocaleService, ComparesByCollationIgnoringCaseOnRequest)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(service.Compare("apple", "APPLE", true), 0);
    EXPECT_NE(service.Compare("apple", "APPLE", false), 0);
    EXPECT_LT(service.Compare("apple", "Banana", true), 0);
    EXPECT_LT(service.Compare("Banana", "cherry", false), 0);
    // Accents still count when case does not, and sort beside their base letter.
    EXPECT_NE(service.Compare("\xC3\xA9t\xC3\xA9", "ete", true), 0);
    EXPECT_LT(service.Compare("\xC3\x84pfel", "Birne", true), 0);
    EXPECT_GT(service.Compare("\xC3\x84pfel", "Apfel", true), 0);
}

// Sorting needs a strict weak order: equivalence must be transitive and the order
// consistent, also for texts with ill-formed bytes.
TEST(QelQtLocaleService, CollationIsAStrictWeakOrder)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::French, QLocale::France));
    const std::vector<std::string> texts = {
        "", "a", "A", "ab", "Ab", "b", "\xC3\xA9", "\xC3\x89", "e", "E", "10", "9", " a",
        "\xFF", "a\xFF", "\xC3", "\xEF\xBF\xBD", "z", "\xC5\x93uf", "oeuf", "Oeuf"};
    for (const bool ignoreCase : {true, false}) {
        SCOPED_TRACE(ignoreCase ? "ignoring case" : "with case");
        for (const std::string& a : texts) {
            EXPECT_EQ(service.Compare(a, a, ignoreCase), 0) << a;
            for (const std::string& b : texts) {
                const int32_t ab = service.Compare(a, b, ignoreCase);
                EXPECT_EQ(ab, -service.Compare(b, a, ignoreCase)) << a << " / " << b;
                for (const std::string& c : texts) {
                    const int32_t bc = service.Compare(b, c, ignoreCase);
                    const int32_t ac = service.Compare(a, c, ignoreCase);
                    if (ab <= 0 && bc <= 0) {
                        EXPECT_LE(ac, 0) << a << " / " << b << " / " << c;
                    }
                    if (ab == 0 && bc == 0) {
                        EXPECT_EQ(ac, 0) << a << " / " << b << " / " << c;
                    }
                }
            }
        }
    }
}

// The collator's sort keys, made once for a sort, order every pair of texts as the
// comparison does, with and without case, accents, digits, ligatures and ill-formed bytes
// among them, in locales whose collations differ.
TEST(QelQtLocaleService, CollationKeysCompareAsTheTexts)
{
    const std::vector<std::string> texts = {
        "", "a", "A", "ab", "Ab", "b", "\xC3\xA9", "\xC3\x89", "e", "E", "10", "9", " a", "\xFF", "a\xFF",
        "\xC3", "\xEF\xBF\xBD", "z", "\xC5\x93uf", "oeuf", "Oeuf", "\xC3\x84pfel", "Apfel", "Birne", "a b", "a-b"};
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    for (const QLocale& locale : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        const qel_qt_CLocaleService service(locale);
        for (const bool ignoreCase : {true, false}) {
            SCOPED_TRACE(locale.name().toStdString() + (ignoreCase ? " ignoring case" : " with case"));
            const std::unique_ptr<qel_MLocaleService::MCollationKeys> keys = service.MakeCollationKeys(views, ignoreCase);
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = 0; j < texts.size(); ++j)
                    EXPECT_EQ(keys->Compare(i, j), service.Compare(texts[i], texts[j], ignoreCase))
                        << texts[i] << " / " << texts[j];
        }
    }
}

// A sort of case values by their texts in the platform's collation gives the order of
// std::stable_sort under the collating comparison, in both directions: texts repeated many
// times, texts of other bytes that collate equal (ill-formed bytes and the replacement
// character, which collate alike), case and accent variants, numbers and empty values among
// them, in locales whose collations differ.
TEST(QelQtLocaleService, CollatedSortOfCaseValuesMatchesTheComparisonSort)
{
    const std::vector<std::string> texts = {
        "w1", "w10", "w2", "W1", "\xC3\xA9t\xC3\xA9", "ete", "\xC3\x89t\xC3\xA9", "\xFF", "\xC3", "\xEF\xBF\xBD",
        "a\xFF", "a\xC3", "Apfel", "\xC3\x84pfel", "\xC5\x93uf", "oeuf", "", " a", "z"};
    std::mt19937 random(91);
    std::vector<vl_CDataElement> values(4000);
    for (vl_CDataElement& value : values) {
        const uint32_t pick = random() % 24;
        if (pick < texts.size())
            value.SetString(texts[pick]);
        else if (pick < 22)
            value.SetReal(static_cast<double>(random() % 3));
    }
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Swedish, QLocale::Sweden)}) {
        CInstalledService installed(locale);
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(locale.name().toStdString() + (ascending ? ", ascending" : ", descending"));
            std::vector<int32_t> expected(values.size());
            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<int32_t>(i);
            std::stable_sort(expected.begin(), expected.end(), [&](int32_t a, int32_t b) {
                const int32_t c = vl_CCollectionOrder::CompareCaseValues(values[static_cast<size_t>(a)],
                                                                         values[static_cast<size_t>(b)]);
                return ascending ? c < 0 : c > 0;
            });
            // The node the entries name: a stand-in the order never reads through.
            static char node;
            vl_CCollectionOrder order;
            order.AppendRun(reinterpret_cast<vl_CCaseDataNode*>(&node), 0, static_cast<int32_t>(values.size()));
            order.SortByValues(
                [&](const vl_CCollectionOrder::SEntry& entry, vl_CDataElement& value) {
                    value = values[static_cast<size_t>(entry.index)];
                },
                ascending);
            std::vector<int32_t> indices;
            for (const vl_CCollectionOrder::SEntry& entry : order.GetEntries())
                indices.push_back(entry.index);
            EXPECT_EQ(indices, expected);
        }
    }
}

TEST(QelQtLocaleService, CaseMappingKeepsIllFormedBytes)
{
    const qel_qt_CLocaleService service(QLocale(QLocale::German, QLocale::Germany));
    std::string text = "\xC3\x84pfel \xFF und Stra\xC3\x9F" "e";
    service.ToUpper(text);
    EXPECT_EQ(text, "\xC3\x84PFEL \xFF UND STRASSE");
    service.ToLower(text);
    EXPECT_EQ(text, "\xC3\xA4pfel \xFF und strasse");
    EXPECT_EQ(service.FoldCase(0x03A3), char32_t(0x03C3));
    EXPECT_EQ(service.FoldCase(U'K'), U'k');
    EXPECT_EQ(service.FoldCase(U'7'), U'7');
}
