// The Meter tool's question before a meter is made: no sources installed is an alert and no
// meter; otherwise the meter-source menu is offered and the choice becomes pending.
#include "vl_CMeterCreatorHelper.h"

#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterSource.h"
#include "vl_MeterTestSupport.h"
#include "vl_StringListsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CRecordedAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class VlMeterCreatorHelper : public ::testing::Test {
protected:
    void TearDown() override
    {
        vl_CMeterInterfaceRegistry::Instance().DeleteAll();
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    }

    vl_CStringListsScope strings{{901}};
    CRecordedAlerts alerts;
    qel_StInstalled<qel_MAlertPresenter> installed{&alerts};
};

}  // namespace

TEST_F(VlMeterCreatorHelper, WithoutSourcesAlertsAndMakesNothing)
{
    bool asked = false;
    vl_CMeterCreatorHelper helper([&asked](const std::vector<vl_SMeterMenuItem>&) {
        asked = true;
        return 0;
    });
    EXPECT_TRUE(helper.Create());
    EXPECT_FALSE(asked);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Something is wrong with your installation. No meter description files are present.");
}

// The menu is the New submenu's meter items; a choice becomes the pending label, which the
// next default source follows.
TEST_F(VlMeterCreatorHelper, OffersTheMenuAndMakesTheChoicePending)
{
    constexpr qel_FourCC kLabPro = qel_FourChar("VLPr");
    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_CMeterSource& temperature = vl_AddTestMeterSource("Sensor.Temperature", "Temperature", "Temp", false, kLabPro);
    vl_CMeterSource& force = vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", true);
    labpro.served["Sensor.Temperature"] = vl_SSensorChannel{1, "1", 5, "Temp"};
    labpro.served["Sensor.Force"] = vl_SSensorChannel{2, "2", 6, "Force"};
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::GetSourceRegistry();
    // Rows: the command chosen (0 dismissed, one no item has), whether the press is taken
    // without a meter, and the default source afterwards.
    struct SRow {
        int32_t choice;
        bool taken;
        const vl_CMeterSource* source;
    };
    const SRow rows[] = {{0, true, &force}, {7345, false, &temperature}, {7400, false, &light}, {7346, true, &force}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.choice);
        std::vector<int32_t> offered;
        vl_CMeterCreatorHelper helper([&](const std::vector<vl_SMeterMenuItem>& items) {
            for (const vl_SMeterMenuItem& item : items)
                offered.push_back(item.command);
            return row.choice;
        });
        EXPECT_EQ(helper.Create(), row.taken);
        EXPECT_EQ(offered, (std::vector<int32_t>{0, 7344, 7345, 0, 7400}));
        EXPECT_EQ(registry.GetDefaultSource(), row.source);
    }
    EXPECT_TRUE(alerts.texts.empty());
}

// A menu without items (nothing available, nothing shown always) lets the tool make a meter
// of the default source without asking.
TEST_F(VlMeterCreatorHelper, MenuWithoutItemsMakesAMeterWithoutAsking)
{
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light");
    bool asked = false;
    vl_CMeterCreatorHelper helper([&asked](const std::vector<vl_SMeterMenuItem>&) {
        asked = true;
        return 0;
    });
    EXPECT_FALSE(helper.Create());
    EXPECT_FALSE(asked);
    EXPECT_EQ(vl_CMeterSourceRegistry::GetSourceRegistry().GetDefaultSource(), &light);
}
