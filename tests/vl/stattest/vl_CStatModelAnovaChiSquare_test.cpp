// The analysis of variance and the chi-square tests in a test object's model: chosen from
// the menu as one undo step, given attributes of a real collection, and back after undo
// and redo through the model's stored state.
#include "qel_BoxTextPort.h"
#include "qel_HistoryOwner.h"
#include "qel_UServices.h"
#include "vl_CCreateStatTestCommand.h"
#include "vl_COperand.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestRegistry.h"
#include "vl_StatModelFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The fixture's heights 160, 170, 180 with the texts sex (f, m, f) and size (s, s, l).
class VlStatModelAnovaChiSquare : public vl_CStatModelFixture {
protected:
    void SetUp() override
    {
        vl_CStatModelFixture::SetUp();
        collection.AddAttribute(sex, "sex", 0);
        collection.AddAttribute(size, "size", 0);
        const char* sexes[] = {"f", "m", "f"};
        const char* sizes[] = {"s", "s", "l"};
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetString(sexes[i]);
            collection.SetValue(i, sex, value);
            value.SetString(sizes[i]);
            collection.SetValue(i, size, value);
        }
    }

    qel_CBoxTextPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    vl_CStringListsScope tables{{842, 843, 845, 846, 850, 855, 857}};
    vl_CAttributeReference sex, size;
};

double Operand(const vl_CStatModel& model, const char* name)
{
    const vl_COperand* operand = model.GetTest().FindOperand(name);
    return operand != nullptr ? operand->GetNumericValue() : std::nan("");
}

} // namespace

TEST_F(VlStatModelAnovaChiSquare, EachIsChosenGivenAttributesAndUndone)
{
    struct SRow {
        const char* menuName;
        std::vector<vl_CAttributeReference*> roles;
        const char* dfName;
        double df;
        const char* statisticName;
        double statistic;
    };
    // ANOVA by size: s {160, 170} and l {180}: SS between 150, within 50, F 3.
    // Goodness of fit: f 2, m 1 against 1.5 each, 1/3. Independence: sex by size, 3/4.
    const SRow rows[] = {
        {"Analysis of Variance", {&height, &size}, "df_error", 1, "F", 3.0},
        {"Goodness of Fit", {&sex}, "df", 1, "chiSquareValue", 1.0 / 3},
        {"Test for Independence", {&sex, &size}, "df", 1, "chiSquareValue", 0.75},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.menuName);
        std::unique_ptr<vl_CStatModel> model = MakeModel(kStatHypothesisTest);
        CHistoryOwner target;
        (new vl_CCreateStatTestCommand(&target, *model, row.menuName))->Do(true);
        ASSERT_EQ(vl_CStatTestRegistry::GetMenuName(model->GetTest().GetMenuNameIndex()), row.menuName);
        EXPECT_FALSE(model->GetTest().HasResults());
        for (size_t role = 0; role < row.roles.size(); ++role)
            model->AssignAttribute(static_cast<int32_t>(role), *row.roles[role], -1, -1, 0);
        EXPECT_TRUE(model->GetTest().HasResults());
        EXPECT_EQ(Operand(*model, row.dfName), row.df);
        EXPECT_NEAR(Operand(*model, row.statisticName), row.statistic, 1e-12);

        target.history.Undo();
        EXPECT_EQ(vl_CStatTestRegistry::GetMenuName(model->GetTest().GetMenuNameIndex()), "Empty Test");
        target.history.Redo();
        ASSERT_EQ(vl_CStatTestRegistry::GetMenuName(model->GetTest().GetMenuNameIndex()), row.menuName);
        EXPECT_TRUE(model->GetTest().HasResults());
        EXPECT_EQ(Operand(*model, row.dfName), row.df);
        EXPECT_NEAR(Operand(*model, row.statisticName), row.statistic, 1e-12);
    }
}
