// The Meter tool's question before a meter is made: no sources installed is an alert and no
// meter; otherwise the available sources are offered and the choice becomes current.
#include "vl_CMeterCreatorHelper.h"

#include "qel_UAlerts.h"
#include "qel_UServices.h"
#include "vl_CMeterSource.h"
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

// A source that says whether a device offers it.
class CSource : public vl_CMeterSource {
public:
    CSource(const char* name, bool available) : vl_CMeterSource(name, name, 0), mAvailable(available) {}
    bool IsAvailable() const override { return mAvailable; }

private:
    bool mAvailable;
};

class VlMeterCreatorHelper : public ::testing::Test {
protected:
    void TearDown() override { vl_CMeterSourceRegistry::Instance().Clear(); }
    static void Add(const char* name, bool available)
    {
        vl_CMeterSourceRegistry::Instance().Register(std::make_unique<CSource>(name, available));
    }

    vl_CStringListsScope strings{{901}};
    CRecordedAlerts alerts;
    qel_StInstalled<qel_MAlertPresenter> installed{&alerts};
};

}  // namespace

TEST_F(VlMeterCreatorHelper, WithoutSourcesAlertsAndMakesNothing)
{
    bool asked = false;
    vl_CMeterCreatorHelper helper([&asked](const std::vector<qel_CString>&) {
        asked = true;
        return 0;
    });
    EXPECT_TRUE(helper.Create());
    EXPECT_FALSE(asked);
    ASSERT_EQ(alerts.texts.size(), 1u);
    EXPECT_EQ(alerts.texts[0], "Something is wrong with your installation. No meter description files are present.");
}

TEST_F(VlMeterCreatorHelper, OffersTheAvailableSourcesAndMakesTheChoiceCurrent)
{
    Add("Temperature", true);
    Add("Light", false);
    Add("Force", true);
    vl_CMeterSourceRegistry& registry = vl_CMeterSourceRegistry::Instance();
    // Rows: the index chosen from the menu (-1 dismissed, past the end), whether the press is
    // taken without a meter, and the current source afterwards.
    struct SRow {
        int32_t choice;
        bool taken;
        const char* current;
    };
    const SRow rows[] = {{-1, true, nullptr}, {1, false, "Force"}, {0, false, "Temperature"}, {2, true, "Temperature"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.choice);
        std::vector<qel_CString> offered;
        vl_CMeterCreatorHelper helper([&](const std::vector<qel_CString>& names) {
            offered = names;
            return row.choice;
        });
        EXPECT_EQ(helper.Create(), row.taken);
        EXPECT_EQ(offered, (std::vector<qel_CString>{"Temperature", "Force"}));
        const vl_CMeterSource* current = registry.GetCurrentSource();
        EXPECT_EQ(current != nullptr ? std::string(current->GetName()) : std::string("none"),
                  row.current != nullptr ? std::string(row.current) : std::string("none"));
    }
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(VlMeterCreatorHelper, OnlyUnavailableSourcesMakeAMeterWithoutSource)
{
    Add("Light", false);
    vl_CMeterSourceRegistry::Instance().SetCurrentSource(vl_CMeterSourceRegistry::Instance().GetSource(0));
    vl_CMeterCreatorHelper helper([](const std::vector<qel_CString>&) { return 0; });
    EXPECT_FALSE(helper.Create());
    EXPECT_EQ(vl_CMeterSourceRegistry::Instance().GetCurrentSource(), nullptr);
}
