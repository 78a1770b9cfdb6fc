// Meters from the document window's New submenu and from sensor arrivals: the submenu lists
// the meter sources after New Text, choosing one makes a meter of that source, and each
// arrival a device announces makes one meter, from the event loop, unless one already shows
// that channel.
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "CVelmoraApp.h"
#include "bdl_MDocument.h"
#include "qel_UDeferredCalls.h"
#include "vl_CContainerContent.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterModel.h"
#include "vl_MeterTestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr qel_FourCC kLabPro = qel_FourChar("VLPr");

class VlMeterInsertMenu : public CQuarloAppFixture {
protected:
    // The tests choose their own meter sources rather than the installed ones.
    void SetUp() override
    {
        CQuarloAppFixture::SetUp();
        vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    }
    // The sources go after the documents whose meters show them.
    void TearDown() override
    {
        CQuarloAppFixture::TearDown();
        vl_RestoreMeterSources(std::filesystem::path(QUARLO_RESOURCE_DIR) / "Helpers" / "Meters");
    }

    // The Object menu's New submenu as it shows now (its update pass run).
    QMenu* NewSubmenu() const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Object"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                if (action->menu() != nullptr && action->text() == QStringLiteral("New")) {
                    emit action->menu()->aboutToShow();
                    return action->menu();
                }
            }
        }
        ADD_FAILURE() << "no New submenu";
        return nullptr;
    }
    // The items after New Text: "-" for a separator, "~" after a disabled item's text.
    std::vector<std::string> MeterItems() const
    {
        std::vector<std::string> items;
        QMenu* menu = NewSubmenu();
        if (menu == nullptr)
            return items;
        bool after = false;
        for (QAction* action : menu->actions()) {
            if (after)
                items.push_back(action->isSeparator() ? std::string("-")
                                                      : action->text().toStdString() + (action->isEnabled() ? "" : " ~"));
            after = after || action->text() == QStringLiteral("New Text");
        }
        return items;
    }
    void Choose(const QString& text) const
    {
        QMenu* menu = NewSubmenu();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString();
    }
    // The meters of the document in the order they were made.
    std::vector<vl_CMeterModel*> Meters() const
    {
        std::vector<vl_CMeterModel*> meters;
        bdl_MDocument& components = Content().GetComponents();
        for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
            if (auto* meter = dynamic_cast<vl_CMeterComponent*>(c); meter != nullptr && meter->GetMeterModel() != nullptr)
                meters.push_back(meter->GetMeterModel());
        return meters;
    }
    // Lets the event loop deliver what was posted.
    static void RunLoop()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            RunDeferredCallbacks();
        }
    }
};

// No sources: the submenu ends with New Text. Then one source available, two not, one of
// them shown always: separator, the available one, separator, the shown-always one; each
// item makes a meter of its source.
TEST_F(VlMeterInsertMenu, NewSubmenuListsTheMeterSourcesAfterNewText)
{
    EXPECT_TRUE(MeterItems().empty());

    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_CMeterSource& force = vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", true);
    vl_AddTestMeterSource("Sensor.Voltage", "Voltage", "Voltage");
    labpro.served["Sensor.Force"] = vl_SSensorChannel{1, "1", 5, "Dual Force"};
    EXPECT_EQ(MeterItems(), (std::vector<std::string>{"-", "Force", "-", "Light"}));
    // Rebuilt at every showing: the items do not pile up.
    EXPECT_EQ(MeterItems(), (std::vector<std::string>{"-", "Force", "-", "Light"}));

    Choose(QStringLiteral("Light"));
    Choose(QStringLiteral("Force"));
    std::vector<vl_CMeterModel*> meters = Meters();
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0]->GetInfo().GetSource(), &light);
    EXPECT_EQ(std::string(meters[0]->GetFormulaValue().GetName()), "Light");
    EXPECT_EQ(meters[1]->GetInfo().GetSource(), &force);
    EXPECT_EQ(meters[1]->GetInfo().GetInterface(), &labpro);

    EXPECT_TRUE(mAlerts.texts.empty());
}

// An item chosen after its source went, before the menu was built again, makes nothing;
// with nothing served and nothing shown always the submenu has only the leading separator.
TEST_F(VlMeterInsertMenu, StaleItemsAndEmptyListsMakeNothing)
{
    vl_AddTestMeterSource("Sensor.Light", "Light", "Light", true);
    QAction* stale = nullptr;
    for (QAction* action : NewSubmenu()->actions())
        stale = action->text() == QStringLiteral("Light") ? action : stale;
    ASSERT_NE(stale, nullptr);
    vl_CMeterSourceRegistry::GetSourceRegistry().Clear();
    vl_AddTestMeterSource("Sensor.Voltage", "Voltage", "Voltage");
    stale->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Meters().empty());
    EXPECT_EQ(MeterItems(), std::vector<std::string>{"-"});
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Chosen from the menu with no sensor waiting, New Meter makes a meter of the default
// source.
TEST_F(VlMeterInsertMenu, NewMeterMakesAMeterOfTheDefaultSource)
{
    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", false, kLabPro);
    labpro.served["Sensor.Light"] = vl_SSensorChannel{2, "2", 6, "Light"};
    Choose(QStringLiteral("New Meter"));
    std::vector<vl_CMeterModel*> meters = Meters();
    ASSERT_EQ(meters.size(), 1u);
    EXPECT_EQ(meters[0]->GetInfo().GetSource(), &light);
}

// Two arrivals before the loop runs make two meters, oldest first, each on its channel; a
// second arrival for a channel a meter shows, or one whose source is unknown, makes nothing.
TEST_F(VlMeterInsertMenu, SensorArrivalsMakeOneMeterEach)
{
    vl_CTestMeterInterface& labpro = vl_PlugInTestMeterInterface(kLabPro);
    vl_CMeterSource& temperature =
        vl_AddTestMeterSource("Sensor.Temperature", "Temperature", "Temp", false, kLabPro);
    vl_CMeterSource& force = vl_AddTestMeterSource("Sensor.Force", "Force", "Force", false, kLabPro);
    const vl_SSensorChannel first{1, "1", 5, "Stainless Steel Temperature"};
    const vl_SSensorChannel second{2, "2", 6, "Dual-Range Force"};
    labpro.Arrive("Sensor.Temperature", first);
    labpro.Arrive("Sensor.Force", second);
    EXPECT_TRUE(Meters().empty()) << "meters are made from the event loop";
    RunLoop();
    std::vector<vl_CMeterModel*> meters = Meters();
    ASSERT_EQ(meters.size(), 2u);
    EXPECT_EQ(meters[0]->GetInfo().GetSource(), &temperature);
    EXPECT_TRUE(meters[0]->GetInfo().GetChannel() == first);
    EXPECT_EQ(meters[0]->GetInfo().GetInterface(), &labpro);
    EXPECT_EQ(std::string(meters[0]->GetFormulaValue().GetName()), "Temp");
    EXPECT_EQ(meters[1]->GetInfo().GetSource(), &force);
    EXPECT_TRUE(meters[1]->GetInfo().GetChannel() == second);

    labpro.Arrive("Sensor.Temperature", first);
    labpro.Arrive("Sensor.Sound", vl_SSensorChannel{3, "3", 7, "Microphone"});
    RunLoop();
    EXPECT_EQ(Meters().size(), 2u);
    EXPECT_EQ(vl_CMeterInterfaceRegistry::Instance().CountArrivals(), 0);

    // A meter of the source that has no channel yet takes the arrival's.
    vl_CMeterSource& light = vl_AddTestMeterSource("Sensor.Light", "Light", "Light", true, kLabPro);
    Choose(QStringLiteral("Light"));
    ASSERT_EQ(Meters().size(), 3u);
    EXPECT_EQ(Meters()[2]->GetInfo().GetSource(), &light);
    EXPECT_TRUE(Meters()[2]->GetInfo().GetChannel().IsEmpty());
    const vl_SSensorChannel third{3, "3", 8, "Light Sensor"};
    labpro.Arrive("Sensor.Light", third);
    RunLoop();
    ASSERT_EQ(Meters().size(), 3u);
    EXPECT_TRUE(Meters()[2]->GetInfo().GetChannel() == third);
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
