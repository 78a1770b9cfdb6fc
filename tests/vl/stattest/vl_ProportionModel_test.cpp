// The tests and estimates of proportions inside a test model over a real collection: made
// by their menu names, given categorical attributes by the model, and counting the
// collection's cases.
#include "vl_CEstimateDiffProps.h"
#include "vl_CEstimateProp.h"
#include "vl_CTestProp.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CTestTwoProp.h"
#include "vl_ProportionFixtures.h"
#include "vl_StatModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture's three cases with the text attributes answer (yes, no, yes) and sex (F, M, F).
class VlProportionModel : public vl_CStatModelFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first: it registers the classes and inserts the three cases
        // that the loop below fills by index.
        vl_CStatModelFixture::SetUp();
        collection.AddAttribute(answer, "answer", 0);
        collection.AddAttribute(sex, "sex", 0);
        const char* answers[] = {"yes", "no", "yes"};
        const char* sexes[] = {"F", "M", "F"};
        // The index is both the case and the array position, so the pairs are (yes, F), (no, M),
        // (yes, F). Both "yes" answers fall in F and the one "no" in M, which the expected counts
        // below rely on.
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetString(answers[i]);
            collection.SetValue(i, answer, value);
            value.SetString(sexes[i]);
            collection.SetValue(i, sex, value);
        }
    }
    double Value(const vl_CStatModel& model, const char* name) const
    {
        // The operand found is dereferenced directly, so the name has to be one that the model's
        // current test has.
        return model.GetTest().FindOperand(name)->GetNumericValue();
    }
    std::string Text(const vl_CStatModel& model, const char* name) const
    {
        return vl_TextOf(*model.GetTest().FindOperand(name));
    }

    // The fixture's lists and those of the proportions.
    vl_CStringListsScope proportionStrings{{841, 842, 843, 845, 846, 848, 855, 857, 1155, 1171},
                                           {13312, 13313, 13361, 13363}};
    // Filled by AddAttribute in SetUp; they name the attributes in SetValue and AssignAttribute
    // only after that.
    vl_CAttributeReference answer, sex;
};

TEST_F(VlProportionModel, OneProportionCountsTheFirstCategoryOfTheDroppedAttribute)
{
    // Rows: the test and the estimate of one proportion.
    struct SRow {
        int32_t kind;
        const char* menuName;
    };
    const SRow rows[] = {{kStatHypothesisTest, "Test Proportion"}, {kStatEstimate, "Estimate Proportion"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.menuName);
        // A new model for each row, so no attribute or kind carries over from the row before. It
        // goes away at the end of the row, before the fixture's node that it points to.
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.menuName);
        // Shows that the switch took effect before anything is read from the test. A failure here
        // ends the whole test, not just this row.
        ASSERT_EQ(vl_CStatTestRegistry::GetMenuName(model->GetTest().GetMenuNameIndex()), row.menuName);
        model->AssignAttribute(0, answer, -1, -1, 0);
        EXPECT_EQ(model->GetTest().GetIncompleteReason(), 0);
        EXPECT_EQ(Text(*model, "attribute"), "answer");
        // The first case answers "yes", yet "no" is expected: the first category does not follow
        // the order of the cases.
        EXPECT_EQ(Text(*model, "category"), "no");
        // Of yes, no, yes one case is "no", so the proportion is 1 of 3.
        EXPECT_EQ(Value(*model, "countInCategory"), 1.0);
        EXPECT_EQ(Value(*model, "sampleCount"), 3.0);
        model->RemoveAttribute(0, answer);
        // With its only attribute gone the test is incomplete again: 0 stands for complete, 1 for
        // an attribute still lacking.
        EXPECT_EQ(model->GetTest().GetIncompleteReason(), 1);
    }
}

TEST_F(VlProportionModel, TwoProportionsGroupTheFirstAttributeByTheSecond)
{
    // Rows: the test and the estimate of two proportions.
    struct SRow {
        int32_t kind;
        const char* menuName;
    };
    const SRow rows[] = {{kStatHypothesisTest, "Compare Proportions"},
                         {kStatEstimate, "Difference of Proportions"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.menuName);
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.menuName);
        ASSERT_EQ(vl_CStatTestRegistry::GetMenuName(model->GetTest().GetMenuNameIndex()), row.menuName);
        model->AssignAttribute(0, answer, -1, -1, 0);
        // One attribute is not enough here; the reason stays 1 until role 1 is filled as well.
        EXPECT_EQ(model->GetTest().GetIncompleteReason(), 1);
        model->AssignAttribute(1, sex, -1, -1, 0);
        EXPECT_EQ(model->GetTest().GetIncompleteReason(), 0);
        // Both groups are set to count the same category, so the counts below do not depend on
        // which one the test picks by itself.
        model->GetTest().FindOperand("category1")->SetStringValue("yes");
        model->GetTest().FindOperand("category2")->SetStringValue("yes");
        EXPECT_EQ(Text(*model, "attribute1"), "answer where sex is F");
        EXPECT_EQ(Text(*model, "attribute2"), "answer where sex is M");
        // F holds cases 0 and 2, both "yes": 2 of 2. M holds only case 1, a "no": 0 of 1.
        EXPECT_EQ(Value(*model, "countInCategory1"), 2.0);
        EXPECT_EQ(Value(*model, "count1"), 2.0);
        EXPECT_EQ(Value(*model, "countInCategory2"), 0.0);
        EXPECT_EQ(Value(*model, "count2"), 1.0);
        // Groups of two cases and one are too small for the normal approximation, so the flag is
        // off and the warning appears. Only the start of its wording is compared.
        EXPECT_FALSE(model->GetTest().FindOperand("usingNormal")->GetValue().GetBoolean());
        EXPECT_NE(Text(*model, "warning").find("There are too few observations"), std::string::npos);
    }
}

// The labels and hints a model shows over each role, from the string lists.
TEST_F(VlProportionModel, RolesAreLabelledForCategoricalAttributes)
{
    struct SRow {
        int32_t kind;
        const char* menuName;
        int32_t role;
        const char* label;
        const char* hint;
    };
    const SRow rows[] = {
        {kStatHypothesisTest, "Test Proportion", 0, "Attribute", "categorical"},
        {kStatEstimate, "Estimate Proportion", 0, "Attribute", "categorical"},
        {kStatHypothesisTest, "Compare Proportions", 0, "Attribute", "categorical"},
        {kStatHypothesisTest, "Compare Proportions", 1, "Attribute", "categorical or grouping"},
        {kStatEstimate, "Difference of Proportions", 0, "Attribute", "categorical"},
        {kStatEstimate, "Difference of Proportions", 1, "Attribute", "categorical or grouping"},
    };
    for (const SRow& row : rows) {
        // Compare Proportions and Difference of Proportions each have two rows, so the menu name
        // alone would not tell which role failed.
        SCOPED_TRACE(std::string(row.menuName) + ", role " + std::to_string(row.role));
        std::unique_ptr<vl_CStatModel> model = MakeModel(row.kind);
        model->SwitchTestByName(row.menuName);
        qel_CString text;
        model->GetRoleLabel(row.role, text);
        EXPECT_EQ(text, row.label);
        // The string still holds the label at this point; the exact comparison with the hint also
        // shows that the call replaces the text rather than appending to it.
        model->GetRoleHint(row.role, text);
        EXPECT_EQ(text, row.hint);
    }
}

} // namespace
