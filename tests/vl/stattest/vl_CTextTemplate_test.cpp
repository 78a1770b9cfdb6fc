#include "vl_CTextTemplate.h"

#include "qel_CControlText.h"
#include "qel_CTableControlText.h"
#include "qel_CTextNugget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The nuggets' texts, in order.
std::vector<std::string> Runs(const qel_CControlText& text)
{
    std::vector<std::string> runs;
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
        runs.push_back(std::string(text.GetNuggetAt(i)->GetText()));
    return runs;
}

std::unique_ptr<qel_CTextNugget> Live(const char* text)
{
    return std::make_unique<qel_CStaticTextNugget>(qel_CString(text));
}

using R = std::vector<std::string>;

// Templates and where nuggets go: placeholders in turn, one placeholder twice (the later
// one keeps the anchor), literal look-alikes (<0>, <>, a letter after the digits), no
// placeholder, an empty template, a number below the largest that the template lacks.
// Line ends of the template (LF, CR LF or CR) become the control text's line break, CR.
TEST(VlTextTemplate, NuggetsStandWhereTheirPlaceholdersWere)
{
    struct SRow {
        const char* name;
        const char* text;
        R fill;
        std::vector<int32_t> places;
        R placed;
    };
    const SRow rows[] = {
        {"two placeholders", "a<1>b<2>c", R{"a", "b", "c"}, {1, 2}, R{"a", "X1", "b", "X2", "c"}},
        {"the same placeholder twice", "<1><1>", R{"", "", ""}, {1}, R{"", "", "X1", ""}},
        {"two nuggets at one place", "a<1>b", R{"a", "b"}, {1, 1}, R{"a", "X1", "X2", "b"}},
        {"literal brackets", "x<0>y<>z<1a>", R{"x<0>y<>z<1a>"}, {}, R{"x<0>y<>z<1a>"}},
        {"no placeholder", "Sample count", R{"Sample count"}, {}, R{"Sample count"}},
        {"empty template", "", R{""}, {}, R{""}},
        {"a number the template lacks", "a<3>b<1>c", R{"a", "b", "c"}, {2, 3}, R{"a", "X2", "b", "c", "X1"}},
        {"chi-square terse text",
         "Ho: Categories of <1> <2>\nNumber of categories:\t<3>\nChi-square:\t<4>\nDF:\t<5> \nP-value:\t<6>",
         R{"Ho: Categories of ", " ", "\rNumber of categories:\t", "\rChi-square:\t", "\rDF:\t", " \rP-value:\t", ""},
         {5, 6}, R{"Ho: Categories of ", " ", "\rNumber of categories:\t", "\rChi-square:\t", "\rDF:\t", "X1",
                   " \rP-value:\t", "X2", ""}},
        {"line ends of either kind", "a\r\nb<1>\n\nc\rd", R{"a\rb", "\r\rc\rd"}, {1}, R{"a\rb", "X1", "\r\rc\rd"}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CControlText text;
        vl_CTextTemplate filled(qel_CString(row.text), text);
        EXPECT_EQ(Runs(text), row.fill);
        int32_t made = 0;
        for (const int32_t place : row.places) {
            const std::string label = "X" + std::to_string(++made);
            filled.PlaceNugget(place, Live(label.c_str()));
        }
        EXPECT_EQ(Runs(text), row.placed);
    }
}

TEST(VlTextTemplate, LinesOfATableTextShowAsLines)
{
    // A table text lays out its static text: each line end becomes a line-break nugget, so
    // the view draws the lines one below the other and the cells of a block line up.
    qel_CTableControlText text;
    vl_CTextTemplate filled(qel_CString("Count:\t<1>\nMean:\t<2>"), text);
    filled.PlaceNugget(1, Live("20"));
    filled.PlaceNugget(2, Live("0.5"));
    EXPECT_EQ(std::string(text.GetText()), "Count:  20\rMean:   0.5");
    int32_t breaks = 0;
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
        breaks += dynamic_cast<const qel_CNewLineNugget*>(text.GetNuggetAt(i)) != nullptr ? 1 : 0;
    EXPECT_EQ(breaks, 1);
}

} // namespace
