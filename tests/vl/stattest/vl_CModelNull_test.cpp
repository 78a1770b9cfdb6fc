// The empty tests (linear model, hypothesis test, estimate): what they offer, and the text
// both of their forms show.
#include "vl_CModelNull.h"

#include "qel_CTableControlText.h"
#include "qel_CTextNugget.h"
#include "vl_CEstimateMean.h"
#include "vl_CTestMean.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string TextOf(qel_CControlText& text)
{
    std::string all;
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
        all += text.GetNuggetAt(i)->GetText();
    return all;
}

// The text as the control text holds it: each line break is a break nugget ("\r").
std::string Broken(std::string text)
{
    for (char& c : text) {
        if (c == '\n')
            c = '\r';
    }
    return text;
}

} // namespace

TEST(VlModelNull, IsAnEmptyModelThatNeverLeadsTheStream)
{
    vl_CModelNull model;
    EXPECT_EQ(model.GetKind(), kStatLinearModel);
    EXPECT_EQ(model.GetClassID(), qel_FourChar("SMNl"));
    EXPECT_EQ(model.GetMenuNameIndex(), 20);
    EXPECT_EQ(model.GetRoleCount(), 0);
    EXPECT_EQ(model.GetOperandCount(), 0);
    EXPECT_FALSE(model.IsRealTest());
    EXPECT_FALSE(model.IsWrittenFirst());
}

TEST(VlModelNull, TellsHowToStartInBothTexts)
{
    vl_CStringListsScope texts({}, {13339});
    vl_CModelNull model;
    const std::string expected =
        "Use this object to build a linear model.\n\nChoose the kind of model you want to build from the popup "
        "menu.\n\nYou can drop attributes from a collection and Quarlo will compute the model parameters.";
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose ? "verbose" : "terse");
        qel_CTableControlText& text = verbose ? model.GetVerboseText() : model.GetTerseText();
        // Five lines: three of text and two empty ones between them, with four breaks.
        ASSERT_EQ(text.GetNuggetCount(), 9);
        EXPECT_EQ(TextOf(text), Broken(expected));
        // Asked again, the text is not built a second time.
        EXPECT_EQ((verbose ? model.GetVerboseText() : model.GetTerseText()).GetNuggetCount(), 9);
    }
}

TEST(VlEmptyTests, TellHowToStartInBothTexts)
{
    vl_CStringListsScope texts({}, {13315, 13338});
    // The empty test and the empty estimate, each with its own instructions.
    struct SRow {
        const char* name;
        std::unique_ptr<vl_CStatTest> test;
        std::string text;
    };
    SRow rows[] = {
        {"empty test", std::make_unique<vl_CNullTest>(),
         "Use this object to test hypotheses.\n\nChoose the kind of statistical test you want to perform from the "
         "popup menu.\n\nFor most tests you can enter summary statistics. For all tests, you can drop attributes "
         "from a collection and Quarlo will compute both the summary statistics and the test results."},
        {"empty estimate", std::make_unique<vl_CEstimateNull>(),
         "Use this object to estimate population parameters.\n\nChoose the kind of estimate you want to perform "
         "from the popup menu.\n\nIn each estimate, you can enter summary statistics or you can drop attributes "
         "from a collection and Quarlo will compute both the summary statistics and the estimates."},
    };
    for (SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.test->IsRealTest());
        EXPECT_EQ(TextOf(row.test->GetVerboseText()), Broken(row.text));
        EXPECT_EQ(TextOf(row.test->GetTerseText()), Broken(row.text));
        EXPECT_EQ(row.test->GetVerboseText().GetNuggetCount(), 9);
    }
}
