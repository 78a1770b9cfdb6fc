// The empty linear model: what it offers, and the text both of its forms show.
#include "vl_CModelNull.h"

#include "qel_CTableControlText.h"
#include "qel_CTextNugget.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string TextOf(qel_CControlText& text)
{
    std::string all;
    for (int32_t i = 0; i < text.GetNuggetCount(); ++i)
        all += text.GetNuggetAt(i)->GetText();
    return all;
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
        ASSERT_EQ(text.GetNuggetCount(), 1);
        EXPECT_EQ(TextOf(text), expected);
        // Asked again, the text is not built a second time.
        EXPECT_EQ((verbose ? model.GetVerboseText() : model.GetTerseText()).GetNuggetCount(), 1);
    }
}
