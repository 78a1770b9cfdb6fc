#include "vl_CCellTextProperties.h"

#include "qel_CFormatRegistry.h"
#include "qel_CNumericFormat.h"
#include "qel_CPropertyList.h"
#include "qel_UFormatProperties.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Settings read from a list of the test's own, with or without every digit.
class CSettings : public vl_CCellTextProperties {
public:
    CSettings(const qel_CPropertyList& list, bool every) : mList(list), mEvery(every) {}
    const qel_CPropertyList& GetFormatProperties() const override { return mList; }
    bool GetFullPrecision() const override { return mEvery; }

private:
    const qel_CPropertyList& mList;
    bool mEvery;
};

// A formatter of its own: the whole part after a sign.
class CWholePart : public qel_CNumericFormat {
public:
    void Format(const qel_CPropertyList& /*list*/, double value, std::string& out) const override
    {
        out = "#" + std::to_string(static_cast<long long>(value));
    }
    bool AreEquivalent(const qel_CPropertyList&, const qel_CPropertyList&) const override { return true; }
};

// A formatter that can show no number at all.
class CShowsNothing : public qel_CNumericFormat {
public:
    void Format(const qel_CPropertyList&, double, std::string&) const override {}
    bool AreEquivalent(const qel_CPropertyList&, const qel_CPropertyList&) const override { return true; }
};

// The general format's text in brackets: derived from it, yet writing otherwise.
class CBracketedGeneral : public qel_CGeneralFormat {
public:
    void Format(const qel_CPropertyList& list, double value, std::string& out) const override
    {
        qel_CGeneralFormat::Format(list, value, out);
        out = "[" + out + "]";
    }
};

constexpr uint32_t kWholePartID = qel_FourChar("tWhl");
constexpr uint32_t kShowsNothingID = qel_FourChar("tNth");
constexpr uint32_t kBracketedID = qel_FourChar("tBrk");
constexpr uint32_t kUnknownID = qel_FourChar("tUnk");

void SetFormatter(qel_CPropertyList& list, uint32_t id)
{
    list.SetPropertyValue<qel_CInt0Property>(qel_UFormatProperties::kFormatterIDKey, static_cast<int32_t>(id));
}

void FixedTwo(qel_CPropertyList& list)
{
    qel_UFormatProperties::SetFormatBsFr(list, qel_UFormatProperties::kNotationFixed);
    qel_UFormatProperties::SetFormatDigits(list, 2);
}

} // namespace

// One prepared number format writes numbers in turn as FormatNumber writes each: the list's
// settings, every digit only for the general format's id, the registry's formatter for the
// list's id, the general format for an id the registry lacks and for a number the
// formatter cannot show, and a formatter derived from the general format by its own text.
TEST(VlCellTextProperties, PreparedNumberFormatWritesAsFormatNumber)
{
    GetFormatRegistry().RegisterFormatter(kWholePartID, std::make_unique<CWholePart>());
    GetFormatRegistry().RegisterFormatter(kShowsNothingID, std::make_unique<CShowsNothing>());
    GetFormatRegistry().RegisterFormatter(kBracketedID, std::make_unique<CBracketedGeneral>());
    const std::vector<double> numbers{3, -2.5, 1.0 / 3, 1234567.8};
    struct SRow {
        const char* name;
        std::function<void(qel_CPropertyList&)> set;
        bool every;
        std::vector<std::string> texts;
    };
    const SRow rows[] = {
        {"an empty list", [](qel_CPropertyList&) {}, false, {"3", "-2.5", "0.333333", "1.23457e+06"}},
        {"an empty list, every digit", [](qel_CPropertyList&) {}, true, {"3", "-2.5", "0.3333333333333333", "1234567.8"}},
        {"2 decimals", FixedTwo, false, {"3.00", "-2.50", "0.33", "1234567.80"}},
        {"2 decimals, every digit", FixedTwo, true, {"3", "-2.5", "0.3333333333333333", "1234567.8"}},
        {"an id the registry lacks, 2 decimals",
         [](qel_CPropertyList& list) {
             FixedTwo(list);
             SetFormatter(list, kUnknownID);
         },
         false, {"3.00", "-2.50", "0.33", "1234567.80"}},
        {"a formatter of its own", [](qel_CPropertyList& list) { SetFormatter(list, kWholePartID); }, false,
         {"#3", "#-2", "#0", "#1234567"}},
        {"a formatter of its own, every digit", [](qel_CPropertyList& list) { SetFormatter(list, kWholePartID); },
         true, {"#3", "#-2", "#0", "#1234567"}},
        {"a formatter that shows nothing, 2 decimals",
         [](qel_CPropertyList& list) {
             FixedTwo(list);
             SetFormatter(list, kShowsNothingID);
         },
         false, {"3.00", "-2.50", "0.33", "1234567.80"}},
        {"a formatter derived from the general format, 2 decimals",
         [](qel_CPropertyList& list) {
             FixedTwo(list);
             SetFormatter(list, kBracketedID);
         },
         false, {"[3.00]", "[-2.50]", "[0.33]", "[1234567.80]"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CSimplePropertyList list;
        row.set(list);
        const CSettings settings(list, row.every);
        const vl_CCellTextProperties::CNumberFormat prepared = settings.GetNumberFormat();
        std::vector<std::string> written;
        std::vector<std::string> eachAlone;
        qel_CString text("left over");
        for (const double x : numbers) {
            prepared.Write(x, text);
            written.push_back(text);
            text = "left over";
            settings.FormatNumber(x, text);
            eachAlone.push_back(text);
        }
        EXPECT_EQ(written, row.texts);
        EXPECT_EQ(eachAlone, row.texts);
    }
}
