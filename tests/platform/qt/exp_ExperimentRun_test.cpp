// The program with a LabPro simulated behind a pseudo-terminal: its temperature meter
// dropped on a collection makes the collection an experiment, whose runs record the
// device's samples as cases.
#include "CMainFrame.h"
#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "exp_CExperimentModel.h"
#include "pw_CLabProPortSource.h"
#include "pw_CSensorDatabase.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CFormulaValue.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterModel.h"
#include "vl_CValueObjectView.h"
#include "vl_CToolbarWindow.h"
#include "vl_UDocumentFile.h"

#include "pw_CGoIOInterface.h"
#include "pw_CGoIOLibrary.h"
#include "vl_CMeterInterfaceRegistry.h"

#include "../../modules/probes/pw_GoIOStubControls.h"
#include "../../modules/probes/pw_SimulatedLabPro.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

class ExpExperimentRun : public CQuarloAppFixture {
protected:
    void PlugIn()
    {
        pw_CLabProPortSource::SavePortName(mFolder / "config" / "Quarlo" / pw_CLabProPortSource::kSavedPortFile,
                                           device.GetSlaveName());
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document)
    {
        return dynamic_cast<vl_CContainerContent&>(document.GetDocument().GetContent());
    }
    static std::vector<uint8_t> Bytes(CVelmoraDoc& document)
    {
        qel_CDequeSink sink;
        vl_UDocumentFile::WriteDocumentFile(sink, ContentOf(document), nullptr);
        return {sink.GetBytes().begin(), sink.GetBytes().end()};
    }
    vl_CMeterComponent* Meter() const
    {
        bdl_MDocument& components = Content().GetComponents();
        for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
            if (auto* meter = dynamic_cast<vl_CMeterComponent*>(c))
                return meter;
        return nullptr;
    }
    vl_CCollectionFrame& NewBox()
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(qel_FourChar("tfcl"))->trigger();
        const QPointF at(320, 60);
        Mouse(Page(), QEvent::MouseMove, at, Qt::NoButton);
        Mouse(Page(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(Page(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        vl_CCollectionFrame* box = nullptr;
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f))
            if (auto* found = dynamic_cast<vl_CCollectionFrame*>(f))
                box = found;
        EXPECT_NE(box, nullptr);
        return *box;
    }
    // The meter's plug dropped on the box, as the box reads the drag.
    static bool DropMeter(vl_CCollectionFrame& box, const vl_CMeterComponent& meter)
    {
        qel_CDequeSink written;
        qel_CWriteStream out(written, true);
        bdl_CComponentReference(&meter).Write(out);
        const std::vector<uint8_t> bytes(written.GetBytes().begin(), written.GetBytes().end());
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        qel_CCommand* command = box.MakeDropCommand(in, vl_CSliderPlugView::kFormat);
        return command != nullptr && command->Do(true);
    }
    // The file opened: the content of its last collection (null for none).
    vl_CCollectionContent* OpenCollection(const std::filesystem::path& file)
    {
        CVelmoraDoc* opened = mApp->OpenDocument(QString::fromStdString(file.string()));
        if (opened == nullptr)
            return nullptr;
        vl_CCollectionContent* read = nullptr;
        bdl_MDocument& components = ContentOf(*opened).GetComponents();
        for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
            if (auto* box = dynamic_cast<vl_CCollectionComponent*>(c))
                read = box->GetCollectionContent();
        return read;
    }
    static exp_CExperimentModel* ExperimentOf(vl_CCollectionFrame& box)
    {
        auto* content = dynamic_cast<vl_CCollectionContent*>(box.GetComponent()->GetContent());
        return content == nullptr ? nullptr : dynamic_cast<exp_CExperimentModel*>(&content->GetOrigin());
    }
    // The temperature sensor plugged in and its meter on the page (null when none came: the
    // device is looked for every 3 s, so a loaded machine is given time).
    vl_CMeterComponent* StartDevice()
    {
        device.SetSensorIds("{ 10, 0, 0, 0, 0, 0 }");
        device.SetReading(1, "{ 2.17 }");
        PlugIn();
        EXPECT_TRUE(RunUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }, 45));
        return Meter() != nullptr && Meter()->GetMeterModel() != nullptr ? Meter() : nullptr;
    }

    // The meter dropped on a new box, whose experiment collects cases per second for the
    // duration in its unit; null when the drop made no experiment.
    exp_CExperimentModel* ExperimentOfMeter(vl_CMeterComponent& meter, double rate, double duration, int32_t unit)
    {
        vl_CCollectionFrame& box = NewBox();
        EXPECT_TRUE(DropMeter(box, meter));
        exp_CExperimentModel* experiment = ExperimentOf(box);
        if (experiment == nullptr)
            return nullptr;
        collection = box.GetCollection();
        experiment->SetRate(rate);
        experiment->SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
        experiment->SetDuration(duration);
        experiment->SetDurationUnit(unit);
        return experiment;
    }

    pw_CSimulatedLabPro device;
    // The collection of ExperimentOfMeter's box.
    vl_CCollection* collection = nullptr;
};

// The drop makes the box an experiment of the meter, one undo step that gives the page's
// bytes back (the second document untouched); redone, with the settings made since, a run of 1000 samples at 50 a
// second fills the collection in order, 0.02 s apart, with the device's temperature; saved,
// the document opens again with the experiment turned off.
TEST_F(ExpExperimentRun, RecordsARunOfTheDroppedMeter)
{
    vl_CMeterComponent* started = StartDevice();
    ASSERT_NE(started, nullptr);
    vl_CMeterComponent& meter = *started;
    vl_CCollectionFrame& box = NewBox();
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    CVelmoraDoc* second = mApp->NewDocument();
    ASSERT_NE(second, nullptr);
    const std::vector<uint8_t> secondBytes = Bytes(*second);
    ActivateDocument(first);
    const std::vector<uint8_t> before = Bytes(first);

    ASSERT_TRUE(DropMeter(box, meter));
    exp_CExperimentModel* experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *box.GetCollection();
    qel_CString name;
    collection.GetName(name);
    EXPECT_EQ(std::string(name.c_str()), "Experiment with Temperature");
    // A setting made after the drop survives its undo and redo.
    experiment->SetRate(7);
    const std::vector<uint8_t> dropped = Bytes(first);
    qel_CUndoHistory& history = first.GetDocument().GetUndoHistory();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(ExperimentOf(box), nullptr);
    EXPECT_EQ(Bytes(first), before);
    history.Redo();
    experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    EXPECT_EQ(experiment->GetRate(), 7);
    EXPECT_EQ(Bytes(first), dropped);
    EXPECT_EQ(Bytes(*second), secondBytes);

    // 32760 counts: 2.5 V; a row every 0.02 s.
    device.SetRealTimeRow({32760}, 200);
    experiment->SetRate(50);
    experiment->SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
    experiment->SetDuration(1000);
    experiment->SetDurationUnit(exp_CExperimentModel::kCases);
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    EXPECT_TRUE(experiment->IsOn());
    qel_CString title;
    experiment->GetActionTitle(title);
    EXPECT_EQ(std::string(title.c_str()), "Turn Experiment Off");
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() > 0; }));
    EXPECT_TRUE(experiment->IsOn()) << "cases arrive while it runs";
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }, 60));
    EXPECT_TRUE(experiment->GetStopReason().empty());
    ASSERT_EQ(collection.GetCaseCount(), 1000);
    // The shipped temperature probe's calibration at 2.5 V.
    const pw_SSensor* sensor = pw_CSensorDatabase::GetSensorDatabase().FindSensor(10, true);
    ASSERT_NE(sensor, nullptr);
    const double reading = sensor->FirstCalibration()->Apply(2.5);
    const vl_CAttributeReference& time = experiment->GetTimeAttribute();
    ASSERT_EQ(experiment->GetSourceAttributes().size(), 1u);
    const vl_CAttributeReference& temperature = experiment->GetSourceAttributes()[0];
    for (int32_t i = 0; i < 1000; ++i) {
        ASSERT_NEAR(collection.GetNumber(i, time), 0.02 * (i + 1), 1e-9) << i;
        ASSERT_DOUBLE_EQ(collection.GetNumber(i, temperature), reading) << i;
    }

    // Saved and opened again: the experiment with its settings, its meter and its cases,
    // turned off.
    const std::filesystem::path file = mFolder / "experiment.qro";
    {
        const std::vector<uint8_t> bytes = Bytes(first);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    vl_CCollectionContent* read = OpenCollection(file);
    ASSERT_NE(read, nullptr);
    auto* readExperiment = dynamic_cast<exp_CExperimentModel*>(&read->GetOrigin());
    ASSERT_NE(readExperiment, nullptr);
    EXPECT_FALSE(readExperiment->IsOn());
    EXPECT_EQ(readExperiment->GetRate(), 50);
    EXPECT_EQ(readExperiment->GetDuration(), 1000);
    EXPECT_EQ(readExperiment->GetDurationUnit(), exp_CExperimentModel::kCases);
    EXPECT_EQ(read->GetSources().size(), 1u);
    EXPECT_EQ(read->GetCollection().GetCaseCount(), 1000);
    EXPECT_TRUE(mAlerts.texts.empty());
}

// Stopped by hand the run keeps its cases; started again it replaces them; a device that
// goes during a run ends it with the cases collected so far, saying why.
TEST_F(ExpExperimentRun, StopsRestartsAndEndsWhenTheDeviceGoes)
{
    vl_CMeterComponent* meter = StartDevice();
    ASSERT_NE(meter, nullptr);
    exp_CExperimentModel* experiment = ExperimentOfMeter(*meter, 20, 60, exp_CExperimentModel::kSeconds);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *this->collection;
    device.SetRealTimeRow({32760}, 500);

    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message));
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() >= 10; }));
    EXPECT_FALSE(experiment->ToggleRun(message));
    EXPECT_FALSE(experiment->IsOn());
    const int32_t kept = collection.GetCaseCount();
    EXPECT_GE(kept, 10);
    EXPECT_TRUE(experiment->GetStopReason().empty());

    ASSERT_TRUE(experiment->ToggleRun(message));
    EXPECT_EQ(collection.GetCaseCount(), 0) << "the new run replaces the cases";
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() >= 5; }));
    device.Unplug();
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }, 20));
    EXPECT_GT(collection.GetCaseCount(), 0);
    EXPECT_NE(std::string(experiment->GetStopReason().c_str()).find("disconnected"), std::string::npos);
    // Without the device the experiment does not start.
    EXPECT_FALSE(experiment->ToggleRun(message));
}

// A triggered run of the meter: the device's samples are looked at until the temperature
// rises through the trigger value; the run then keeps 5 samples from before the crossing
// (negative times, the cold reading) and goes on to its 21 cases, 0.02 s apart, with the
// crossing at time 0.
TEST_F(ExpExperimentRun, StartsABufferedRunAtTheTrigger)
{
    vl_CMeterComponent* meter = StartDevice();
    ASSERT_NE(meter, nullptr);
    exp_CExperimentModel* experiment = ExperimentOfMeter(*meter, 50, 21, exp_CExperimentModel::kCases);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *this->collection;
    const pw_SSensor* sensor = pw_CSensorDatabase::GetSensorDatabase().FindSensor(10, true);
    ASSERT_NE(sensor, nullptr);
    const double cold = sensor->FirstCalibration()->Apply(1.0);
    const double warm = sensor->FirstCalibration()->Apply(2.5);
    // 13104 counts: 1 V.
    device.SetRealTimeRow({13104}, 200);
    experiment->SetTriggerOn(1);
    experiment->SetTriggerValue((cold + warm) / 2);
    experiment->SetTriggerDirection(cold < warm ? 2 : 3);
    experiment->SetPreTriggerOn(true);
    experiment->SetPreTriggerUnit(1);
    experiment->SetPreTriggerAmount(5);
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    EXPECT_EQ(experiment->GetRunState(), exp_CExperimentModel::kWaitingForTrigger);
    RunFor(600);
    EXPECT_EQ(experiment->GetRunState(), exp_CExperimentModel::kWaitingForTrigger);
    EXPECT_EQ(collection.GetCaseCount(), 0);
    device.SetRealTimeRow({32760}, 200);
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }, 20));
    EXPECT_TRUE(experiment->GetStopReason().empty());
    ASSERT_EQ(collection.GetCaseCount(), 21);
    const vl_CAttributeReference& time = experiment->GetTimeAttribute();
    const vl_CAttributeReference& temperature = experiment->GetSourceAttributes()[0];
    for (int32_t i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(collection.GetNumber(i, time), 0.02 * (i - 5), 1e-9);
        EXPECT_DOUBLE_EQ(collection.GetNumber(i, temperature), i < 5 ? cold : warm);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// A photogate's meter dropped on a collection makes it collect by event: each passage
// through the gate records a case with its time, mid-time and blocked time, until the
// experiment is turned off.
TEST_F(ExpExperimentRun, RecordsThePassagesOfAPhotogate)
{
    device.SetSensorIds("{ 0, 0, 0, 0, 4, 0 }");
    PlugIn();
    ASSERT_TRUE(RunUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }, 45));
    vl_CCollectionFrame& box = NewBox();
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    const std::vector<uint8_t> before = Bytes(document);
    ASSERT_TRUE(DropMeter(box, *Meter()));
    exp_CExperimentModel* experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    // The drop, with the gate's attributes, is one step that undoes to the same bytes.
    const std::vector<uint8_t> dropped = Bytes(document);
    qel_CUndoHistory& history = document.GetDocument().GetUndoHistory();
    history.Undo();
    EXPECT_EQ(Bytes(document), before);
    history.Redo();
    EXPECT_EQ(Bytes(document), dropped);
    experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    EXPECT_EQ(experiment->GetCollectMode(), exp_CExperimentModel::kEvent);
    EXPECT_EQ(experiment->GetTriggerDirection(), 0);
    vl_CCollection& collection = *box.GetCollection();
    // The gate blocked (state 0) at 1000, clear at 3000, blocked at 6000, clear at 10000
    // units: a case as each passage ends, blocked to clear.
    device.SetGateRecords({1000, 2000, 3000, 4000}, {0, 1, 0, 1});
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    EXPECT_EQ(experiment->GetRunState(), exp_CExperimentModel::kByEvent);
    ASSERT_TRUE(RunUntil([&] { return collection.GetCaseCount() >= 2; }));
    EXPECT_TRUE(experiment->IsOn()) << "an event run goes on until turned off";
    EXPECT_FALSE(experiment->ToggleRun(message));
    ASSERT_EQ(collection.GetCaseCount(), 2);
    std::vector<std::string> names;
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference attribute;
    for (it->First(attribute); !it->IsDone(); it->Next(attribute))
        names.emplace_back(attribute.GetName().c_str());
    names.resize(std::min<size_t>(names.size(), 3));
    EXPECT_EQ(names, (std::vector<std::string>{"Time", "MidTime", "GateTime"}));
    ASSERT_EQ(experiment->GetSourceAttributes().size(), 2u);
    constexpr double u = 0.0000004;
    const struct {
        double time, mid, gate;
    } expected[] = {{3000 * u, 2000 * u, 2000 * u}, {10000 * u, 8000 * u, 4000 * u}};
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(collection.GetNumber(i, experiment->GetTimeAttribute()), expected[i].time, 1e-12);
        EXPECT_NEAR(collection.GetNumber(i, experiment->GetSourceAttributes()[0]), expected[i].mid, 1e-12);
        EXPECT_NEAR(collection.GetNumber(i, experiment->GetSourceAttributes()[1]), expected[i].gate, 1e-12);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

// The meter's value renamed: the experiment's attribute of it takes the new name, and
// the experiment names its source so; a name another attribute has already is left alone.
TEST_F(ExpExperimentRun, RenamesTheAttributeOfARenamedMeter)
{
    vl_CMeterComponent* started = StartDevice();
    ASSERT_NE(started, nullptr);
    vl_CMeterComponent& meter = *started;
    exp_CExperimentModel* experiment = ExperimentOfMeter(meter, 20, 2, exp_CExperimentModel::kCases);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *this->collection;
    device.SetRealTimeRow({32760}, 500);
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message));
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }));
    ASSERT_EQ(experiment->GetSourceAttributes().size(), 1u);
    const vl_CAttributeReference attribute = experiment->GetSourceAttributes()[0];
    const auto nameOf = [](const vl_CCollection& cases) {
        qel_CString name;
        cases.GetName(name);
        return name;
    };
    EXPECT_EQ(nameOf(collection), "Experiment with Temperature");
    vl_CFormulaValue& value = meter.GetMeterModel()->GetFormulaValue();
    value.SetName("Heat");
    vl_CAttributeReference found;
    ASSERT_TRUE(collection.FindAttribute("Heat", found, false));
    EXPECT_TRUE(found == attribute);
    EXPECT_EQ(experiment->GetSourceNames(), (std::vector<qel_CString>{"Heat"}));
    EXPECT_EQ(nameOf(collection), "Experiment with Heat") << "the made name follows the source";

    // A second experiment of the meter takes a suffix, which its name keeps while it
    // follows the meter (the first box does not count against itself).
    vl_CCollectionFrame& second = NewBox();
    ASSERT_TRUE(DropMeter(second, meter));
    ASSERT_NE(second.GetCollection(), nullptr);
    EXPECT_EQ(nameOf(*second.GetCollection()), "Experiment 2 with Heat");
    value.SetName("Warmth");
    EXPECT_EQ(nameOf(collection), "Experiment with Warmth");
    EXPECT_EQ(nameOf(*second.GetCollection()), "Experiment 2 with Warmth");

    // A name the user gave stays.
    collection.SetName("Cooling");
    value.SetName("Heat");
    EXPECT_EQ(nameOf(collection), "Cooling");
    EXPECT_EQ(nameOf(*second.GetCollection()), "Experiment 2 with Heat");

    vl_CAttributeReference other;
    collection.AddAttribute(other, "Warmth", 0);
    value.SetName("Warmth");
    ASSERT_TRUE(collection.FindAttribute("Heat", found, false));
    EXPECT_TRUE(found == attribute) << "the name is taken";
}

// A document the program saved after a run of 61 temperatures (2 a second for 30 seconds,
// from a simulated device that timed its samples 0.02 s apart) opens with its experiment
// idle, its settings and its cases; without the device a run does not start.
TEST_F(ExpExperimentRun, OpensASavedRunIdle)
{
    vl_CCollectionContent* read =
        OpenCollection(std::filesystem::path(QUARLO_FUZZ_CORPUS_DIR) / "document_open" / "experiment_temperature_run.qro");
    ASSERT_NE(read, nullptr);
    auto* experiment = dynamic_cast<exp_CExperimentModel*>(&read->GetOrigin());
    ASSERT_NE(experiment, nullptr);
    EXPECT_FALSE(experiment->IsOn());
    EXPECT_EQ(experiment->GetRate(), 2);
    EXPECT_EQ(experiment->GetDuration(), 30);
    EXPECT_EQ(experiment->GetDurationUnit(), exp_CExperimentModel::kSeconds);
    const vl_CCollection& collection = read->GetCollection();
    ASSERT_EQ(collection.GetCaseCount(), 61);
    vl_CAttributeReference time;
    ASSERT_TRUE(collection.FindAttribute("Time", time, false));
    vl_CAttributeReference temperature;
    ASSERT_TRUE(collection.FindAttribute("Temperature", temperature, false));
    for (int32_t i = 0; i < 61; ++i)
        EXPECT_NEAR(collection.GetNumber(i, time), 0.02 * (i + 1), 1e-9) << i;
    int32_t message = 0;
    EXPECT_FALSE(experiment->ToggleRun(message));
    EXPECT_EQ(collection.GetCaseCount(), 61);

    // Read from the file, the collection still follows its meter's name.
    qel_CString name;
    collection.GetName(name);
    ASSERT_EQ(name, "Experiment with Temperature");
    vl_CMeterComponent* meter = nullptr;
    bdl_MDocument& components = ContentOf(*mApp->GetDocuments().back()).GetComponents();
    for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
        if (auto* found = dynamic_cast<vl_CMeterComponent*>(c))
            meter = found;
    ASSERT_TRUE(meter != nullptr && meter->GetMeterModel() != nullptr);
    meter->GetMeterModel()->GetFormulaValue().SetName("Heat");
    collection.GetName(name);
    EXPECT_EQ(name, "Experiment with Heat");
}

// A LabPro plugged in before the program starts: its sensor gets a meter, as one plugged
// in later does, and only one.
class ExpLabProAtStartUp : public ExpExperimentRun {
protected:
    void BeforeStart() override
    {
        device.SetSensorIds("{ 10, 0, 0, 0, 0, 0 }");
        device.SetReading(1, "{ 2.17 }");
        std::filesystem::create_directories(mFolder / "config" / "Quarlo");
        PlugIn();
    }
};

TEST_F(ExpLabProAtStartUp, GivesTheSensorAMeter)
{
    ASSERT_TRUE(RunUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }, 45));
    RunFor(1500);
    int32_t meters = 0;
    bdl_MDocument& components = Content().GetComponents();
    for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
        meters += dynamic_cast<vl_CMeterComponent*>(c) != nullptr ? 1 : 0;
    EXPECT_EQ(meters, 1);
}

// The program with the stand-in GoIO library: its temperature device, plugged in, gets a
// meter, which
// dropped on a collection records a run of 10 samples a second for 2 seconds, 21 cases
// 0.1 s apart, from the measurements the device buffered.
class ExpGoIOExperimentRun : public ExpExperimentRun {
protected:
    void SetUp() override
    {
        pw_UGoIOLibrary::Release();
        ASSERT_TRUE(controls.IsLoaded());
        controls.reset();
        // No device yet: the program learns that none is there, then sees it arrive.
        controls.set(2, 34, 0, 0, 1 << 30);
        auto goio = std::make_unique<pw_CGoIOInterface>();
        goio->SetLibraryFile(PW_GOIO_STUB);
        std::unique_ptr<vl_CMeterInterface> held = std::move(goio);
        vl_CMeterInterfaceRegistry::Instance().Register(kGoIOInterfaceKey, held);
        ExpExperimentRun::SetUp();
    }
    void TearDown() override
    {
        ExpExperimentRun::TearDown();
        pw_UGoIOLibrary::Release();
    }

    CStubControls controls{PW_GOIO_STUB};
};

TEST_F(ExpGoIOExperimentRun, RecordsARunOfAGoIODevice)
{
    auto* goio = dynamic_cast<pw_CGoIOInterface*>(vl_CMeterInterfaceRegistry::Instance().Find(kGoIOInterfaceKey));
    ASSERT_NE(goio, nullptr);
    ASSERT_TRUE(RunUntil([&] { return goio->GetGoIOSensors().IsSensorListKnown(); }));
    controls.set(2, 34, 0, 1, 1 << 30);
    ASSERT_TRUE(RunUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }));
    vl_CMeterComponent& meter = *Meter();
    vl_CCollectionFrame& box = NewBox();
    ASSERT_TRUE(DropMeter(box, meter));
    exp_CExperimentModel* experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *box.GetCollection();
    experiment->SetRate(10);
    experiment->SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
    experiment->SetDuration(2);
    experiment->SetDurationUnit(exp_CExperimentModel::kSeconds);
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    ASSERT_TRUE(RunUntil([&] { return controls.measuring(0) == 1; }));
    EXPECT_DOUBLE_EQ(controls.period(0), 0.1);
    // The device calibrates itself: 2 x the volts, a volt a thousand counts.
    std::vector<int32_t> raw;
    for (int32_t i = 0; i < 25; ++i)
        raw.push_back(1000 + 100 * i);
    controls.push(0, raw.data(), static_cast<int>(raw.size()));
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }, 20));
    EXPECT_TRUE(experiment->GetStopReason().empty());
    ASSERT_EQ(collection.GetCaseCount(), 21);
    ASSERT_EQ(experiment->GetSourceAttributes().size(), 1u);
    for (int32_t i = 0; i < 21; ++i) {
        EXPECT_NEAR(collection.GetNumber(i, experiment->GetTimeAttribute()), 0.1 * i, 1e-9) << i;
        EXPECT_NEAR(collection.GetNumber(i, experiment->GetSourceAttributes()[0]), 2.0 + 0.2 * i, 1e-9) << i;
    }
    // Meter mode again at the sensor's own period.
    EXPECT_EQ(controls.measuring(0), 1);
    EXPECT_NE(controls.period(0), 0.1);
}

// A USB temperature device measuring every 0.1 ms (as fast as the device and the sensor
// allow here): a run of 10^4 samples a second for one second keeps every one of the 10001
// samples, in order, 0.0001 s apart, though they come in bursts of several hundred; the
// collection announces each batch of new cases once, with their values.
TEST_F(ExpGoIOExperimentRun, KeepsEverySampleOfARunAtTenThousandASecond)
{
    auto* goio = dynamic_cast<pw_CGoIOInterface*>(vl_CMeterInterfaceRegistry::Instance().Find(kGoIOInterfaceKey));
    ASSERT_NE(goio, nullptr);
    ASSERT_TRUE(RunUntil([&] { return goio->GetGoIOSensors().IsSensorListKnown(); }));
    pw_SSensor* sensor = pw_CSensorDatabase::GetSensorDatabase().FindSensor(60, true);
    ASSERT_NE(sensor, nullptr);
    const struct SRestore {
        ~SRestore() { sensor->maximumDelta = delta; }
        pw_SSensor* sensor;
        double delta;
    } restore{sensor, sensor->maximumDelta};
    sensor->maximumDelta = 0.0001;
    controls.setDevices(2, 60, 0.0001);
    controls.set(2, 34, 0, 1, 1 << 30);
    ASSERT_TRUE(RunUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }));
    vl_CCollectionFrame& box = NewBox();
    ASSERT_TRUE(DropMeter(box, *Meter()));
    exp_CExperimentModel* experiment = ExperimentOf(box);
    ASSERT_NE(experiment, nullptr);
    vl_CCollection& collection = *box.GetCollection();
    experiment->SetRate(10000);
    experiment->SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
    experiment->SetDuration(1);
    experiment->SetDurationUnit(exp_CExperimentModel::kSeconds);
    // What a graph following the run hears: the new cases once, each time with their
    // values already there, and no change of a value one by one.
    struct SHeard : qel_MReceiver {
        void ReceiveNotification(qel_CNotification& notification) override
        {
            const auto* change = dynamic_cast<const vl_CCaseDataNotification*>(&notification);
            if (change == nullptr)
                return;
            if (notification.GetCode() == kNotifyCaseValuesChanged) {
                ++valueChanges;
                return;
            }
            ++insertions;
            const int32_t last = change->GetFirst() + change->GetCount() - 1;
            if (std::isnan(cases->GetNumber(last, time)))
                ++withoutTime;
        }
        vl_CCollection* cases = nullptr;
        vl_CAttributeReference time;
        int32_t insertions = 0;
        int32_t withoutTime = 0;
        int32_t valueChanges = 0;
    } heard;
    heard.cases = &collection;
    heard.ListenTo(&collection, kNotifyCasesInserted);
    heard.ListenTo(&collection, kNotifyCaseValuesChanged);
    int32_t message = 0;
    ASSERT_TRUE(experiment->ToggleRun(message)) << exp_CExperimentModel::GetMessageText(message);
    heard.time = experiment->GetTimeAttribute();
    ASSERT_TRUE(RunUntil([&] { return controls.measuring(0) == 1 && controls.period(0) == 0.0001; }));
    constexpr int32_t kSamples = 10001;
    constexpr int32_t kBurst = 500;
    std::vector<int32_t> raw;
    for (int32_t first = 0; first < kSamples + kBurst && experiment->IsOn(); first += kBurst) {
        raw.clear();
        for (int32_t i = first; i < first + kBurst; ++i)
            raw.push_back(i % 5000);
        controls.push(0, raw.data(), kBurst);
        RunFor(50);
    }
    ASSERT_TRUE(RunUntil([&] { return !experiment->IsOn(); }, 20));
    EXPECT_TRUE(experiment->GetStopReason().empty());
    ASSERT_EQ(collection.GetCaseCount(), kSamples);
    EXPECT_GT(heard.insertions, 0);
    EXPECT_EQ(heard.withoutTime, 0);
    EXPECT_EQ(heard.valueChanges, 0);
    ASSERT_EQ(experiment->GetSourceAttributes().size(), 1u);
    const vl_CAttributeReference& temperature = experiment->GetSourceAttributes()[0];
    // The device calibrates itself, 2 x the volts, a volt a thousand counts.
    int32_t wrong = 0;
    for (int32_t i = 0; i < kSamples; ++i) {
        const bool timeRight = std::abs(collection.GetNumber(i, experiment->GetTimeAttribute()) - 0.0001 * i) < 1e-9;
        const bool valueRight = std::abs(collection.GetNumber(i, temperature) - 0.002 * (i % 5000)) < 1e-9;
        wrong += timeRight && valueRight ? 0 : 1;
        if (!timeRight || !valueRight)
            ADD_FAILURE() << "case " << i;
        if (wrong > 5)
            break;
    }
}

} // namespace
