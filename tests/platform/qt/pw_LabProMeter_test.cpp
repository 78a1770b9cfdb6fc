// The program with a LabPro simulated behind a pseudo-terminal: the sensor it reports is
// offered in the New submenu, the meter made from it shows the live reading, and a meter
// loses its reading when the device is unplugged.
#include "CMainFrame.h"
#include "CSerialPortDialog.h"
#include "CQuarloAppFixture.h"
#include "bdl_MDocument.h"
#include "pw_CLabProPortSource.h"
#include "pw_CSensorDatabase.h"
#include "qel_UDeferredCalls.h"
#include "vl_CContainerContent.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterInfoStreamable.h"
#include "vl_CMeterModel.h"

#include "../../modules/probes/pw_SimulatedLabPro.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

class PwLabProMeter : public CQuarloAppFixture {
protected:
    // The program looks for the device every 3 s; it finds the saved port at a later look.
    void PlugIn()
    {
        pw_CLabProPortSource::SavePortName(mFolder / "config" / "Quarlo" / pw_CLabProPortSource::kSavedPortFile,
                                           device.GetSlaveName());
    }
    QAction* MenuItem(const QString& title, const QString& text) const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != title)
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->text().remove('&').startsWith(text))
                    return action;
        }
        return nullptr;
    }
    QMenu* NewSubmenu() const
    {
        for (QAction* top : mApp->GetMainFrame().menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (menu == nullptr || menu->title().remove('&') != QStringLiteral("Object"))
                continue;
            emit menu->aboutToShow();
            for (QAction* action : menu->actions())
                if (action->menu() != nullptr && action->text() == QStringLiteral("New")) {
                    emit action->menu()->aboutToShow();
                    return action->menu();
                }
        }
        return nullptr;
    }
    // The New submenu's item for the source, when it is offered as connected: the
    // connected sources stand between the two separators after New Text, the sources shown
    // always after the second (or after the only one when nothing is connected).
    QAction* ConnectedItem(const QString& text) const
    {
        QMenu* menu = NewSubmenu();
        if (menu == nullptr)
            return nullptr;
        std::vector<std::vector<QAction*>> groups;
        bool after = false;
        for (QAction* action : menu->actions()) {
            if (after && action->isSeparator())
                groups.emplace_back();
            else if (after && !groups.empty())
                groups.back().push_back(action);
            after = after || action->text() == QStringLiteral("New Text");
        }
        if (groups.size() < 2)
            return nullptr;
        for (QAction* action : groups.front())
            if (action->text() == text && action->isEnabled())
                return action;
        return nullptr;
    }
    std::vector<vl_CMeterModel*> Meters() const
    {
        std::vector<vl_CMeterModel*> meters;
        bdl_MDocument& components = Content().GetComponents();
        for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
            if (auto* meter = dynamic_cast<vl_CMeterComponent*>(c); meter != nullptr && meter->GetMeterModel() != nullptr)
                meters.push_back(meter->GetMeterModel());
        return meters;
    }
    static double Reading(vl_CMeterModel& meter)
    {
        const vl_CDataElement& value = meter.GetFormulaValue().GetValue();
        return value.IsEmpty() ? std::nan("") : value.GetReal();
    }

    pw_CSimulatedLabPro device;
};

// Plugged in while the program runs, the temperature sensor gets a meter of its own,
// which shows the device's reading through the sensor's calibration as it changes. Undone,
// the meter frees the channel and the New submenu offers the connected sensor; the meter
// made from it reads too, and loses its reading when the device is unplugged.
TEST_F(PwLabProMeter, ATemperatureMeterShowsTheDevicesReading)
{
    device.SetSensorIds("{ 10, 0, 0, 0, 0, 0 }");
    device.SetReading(1, "{ 2.17 }");
    const pw_SSensor* sensor = pw_CSensorDatabase::GetSensorDatabase().FindSensor(10, true);
    ASSERT_NE(sensor, nullptr);
    // The shipped temperature probe's calibration at the device's voltages.
    const double expected = sensor->FirstCalibration()->Apply(2.17);
    const double warmer = sensor->FirstCalibration()->Apply(2.5);
    ASSERT_TRUE(std::isfinite(expected));
    ASSERT_TRUE(std::isfinite(warmer));

    EXPECT_EQ(ConnectedItem(QStringLiteral("Temperature")), nullptr);
    PlugIn();
    ASSERT_TRUE(RunUntil([&] { return Meters().size() == 1; }));
    vl_CMeterModel* meter = Meters()[0];
    EXPECT_EQ(std::string(meter->GetFormulaValue().GetName()), "Temperature");
    ASSERT_TRUE(RunUntil([&] { return std::abs(Reading(*meter) - expected) < 1e-9; }));
    device.SetReading(1, "{ 2.50 }");
    ASSERT_TRUE(RunUntil([&] { return std::abs(Reading(*meter) - warmer) < 1e-9; }));

    QAction* undo = MenuItem(QStringLiteral("Edit"), QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    ASSERT_TRUE(RunUntil([&] { return Meters().empty(); }));
    ASSERT_TRUE(RunUntil([&] { return ConnectedItem(QStringLiteral("Temperature")) != nullptr; }));
    ConnectedItem(QStringLiteral("Temperature"))->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Meters().size(), 1u);
    meter = Meters()[0];
    ASSERT_TRUE(RunUntil([&] { return std::abs(Reading(*meter) - warmer) < 1e-9; }));

    device.Unplug();
    ASSERT_TRUE(RunUntil([&] { return std::isnan(Reading(*meter)); }));
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Edit > Serial Port... offers USB, then the serial devices of the device folder (the
// saved port after them when it is elsewhere), USB selected each time it opens. OK saves
// the chosen device, on which the program then finds the LabPro; Cancel changes nothing;
// USB chosen removes the saved port.
TEST_F(PwLabProMeter, ThePortChooserSavesThePortTheLabProIsFoundOn)
{
    device.SetSensorIds("{ 10, 0, 0, 0, 0, 0 }");
    device.SetReading(1, "{ 2.17 }");
    const std::filesystem::path devices = mFolder / "dev";
    std::filesystem::create_directories(devices);
    std::filesystem::create_symlink(device.GetSlaveName(), devices / "ttyUSB0");
    std::ofstream(devices / "ttyS1").put('\0');
    std::ofstream(devices / "ttyS7").put('\0');
    std::ofstream(devices / "null").put('\0');
    pw_CLabProPortSource* ports = mApp->GetLabProPorts();
    ASSERT_NE(ports, nullptr);
    ports->SetDeviceFolder(devices);
    const std::filesystem::path saved = mFolder / "config" / "Quarlo" / pw_CLabProPortSource::kSavedPortFile;

    // Chooses in the next chooser: the offered buttons, and the one clicked before OK or
    // Cancel.
    const auto choose = [&](int button, bool ok) {
        std::vector<std::string> offered;
        bool firstChecked = false;
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<CSerialPortDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            watcher.stop();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Serial Port"));
            for (QRadioButton* radio : dialog->GetButtons())
                offered.push_back(radio->text().toStdString());
            firstChecked = dialog->GetButtons().front()->isChecked();
            dialog->GetButtons()[static_cast<size_t>(button)]->click();
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        watcher.start();
        QAction* item = MenuItem(QStringLiteral("Edit"), QStringLiteral("Serial Port"));
        EXPECT_NE(item, nullptr);
        if (item != nullptr) {
            EXPECT_TRUE(item->isEnabled());
            item->trigger();
        }
        EXPECT_TRUE(firstChecked);
        return offered;
    };

    const std::vector<std::string> choices{"USB", (devices / "ttyS1").string(), (devices / "ttyUSB0").string()};
    EXPECT_EQ(choose(2, false), choices);
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_EQ(choose(2, true), choices);
    EXPECT_EQ(pw_CLabProPortSource::ReadSavedPortName(saved), (devices / "ttyUSB0").string());
    ASSERT_TRUE(RunUntil([&] { return Meters().size() == 1; }));

    // A saved port outside the folder is offered after the folder's.
    std::filesystem::remove(devices / "ttyUSB0");
    std::vector<std::string> elsewhere = choices;
    elsewhere.pop_back();
    ASSERT_TRUE(pw_CLabProPortSource::SavePortName(saved, device.GetSlaveName()));
    elsewhere.push_back(device.GetSlaveName());
    EXPECT_EQ(choose(1, false), elsewhere);
    EXPECT_EQ(pw_CLabProPortSource::ReadSavedPortName(saved), device.GetSlaveName());
    EXPECT_EQ(choose(0, true), elsewhere);
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
