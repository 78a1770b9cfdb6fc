// Benchmark of an experiment's run at 10^4 samples a second: the program (headless) with
// the stand-in GoIO library of the probes' tests as its device, a USB temperature device
// measuring every 0.1 ms, whose meter is dropped on a collection; a graph on the page
// plots the collection's Temperature against Time. A thread of the benchmark feeds the
// device 100 measurements every 10 ms, as the device would take them, while the main
// thread turns the event loop. Each iteration is a run of one second (10001 samples).
// Counters: the cases collected and those dropped, the longest turn of the event loop
// (the longest the window would have left a click unanswered) and the most processor time
// the main thread spent in one turn (the program's own work, without the time a loaded
// machine kept the thread waiting). A first run, before the
// graph takes the attributes it made, is not counted. Target: no sample dropped,
// no turn longer than 50 ms.
#include "BenchApplication.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraApp.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "DropTestSupport.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_MDocument.h"
#include "exp_CExperimentModel.h"
#include "pw_CGoIOInterface.h"
#include "pw_CGoIOLibrary.h"
#include "pw_CSensorDatabase.h"
#include "pw_GoIOStubControls.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_SDragSourceRecord.h"
#include "qel_UDeferredCalls.h"
#include "vl_CAttributeFormat.h"
#include "vl_CAxisWrapperView.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CGraphView.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterModel.h"
#include "vl_CPlotWrapperView.h"
#include "vl_CValueObjectView.h"
#include "vl_CToolbarWindow.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One turn of the program's event loop, as its loop runs it: events, timers (the idle
// tasks among them) and paints, then the deferred calls.
void Turn()
{
    QApplication::processEvents();
    RunDeferredCallbacks();
}

// The processor time the calling thread has used, in ms.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bool TurnUntil(const std::function<bool()>& condition, int seconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        Turn();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class CExperimentBench {
public:
    CExperimentBench() : mControls(PW_GOIO_STUB)
    {
        PrepareBenchApplication("quarlo-experiment-bench");
        pw_UGoIOLibrary::Release();
        if (!mControls.IsLoaded())
            throw std::runtime_error("the stand-in GoIO library did not load");
        mControls.reset();
        mControls.setDevices(2, 60, 0.0001);
        mControls.set(2, 34, 0, 1, 1 << 30);
        auto goio = std::make_unique<pw_CGoIOInterface>();
        goio->SetLibraryFile(PW_GOIO_STUB);
        std::unique_ptr<vl_CMeterInterface> held = std::move(goio);
        vl_CMeterInterfaceRegistry::Instance().Register(kGoIOInterfaceKey, held);
        mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!mApp->InitInstance({}))
            throw std::runtime_error("start-up failed");
        // The device is there from the start: its meter comes once the scans know it.
        if (!TurnUntil([&] { return Meter() != nullptr && Meter()->GetMeterModel() != nullptr; }, 30))
            throw std::runtime_error("no meter for the device");
        // The USB temperature sensor allows 100 samples a second; this one is faster.
        if (pw_SSensor* sensor = pw_CSensorDatabase::GetSensorDatabase().FindSensor(60, true))
            sensor->maximumDelta = 0.0001;
        MakeGraphAndExperiment();
    }
    ~CExperimentBench()
    {
        for (CVelmoraDoc* document : mApp->GetDocuments())
            document->GetDocument().SetChanged(false);
        mApp.reset();
        RunDeferredCallbacks();
        pw_UGoIOLibrary::Release();
    }

    struct SRun {
        int32_t cases = 0;
        double longestTurnMs = 0;
        double mostTurnCpuMs = 0;
    };
    // One run of a second: the cases collected, the longest turn and the most processor time
    // of one turn, in ms.
    SRun Run()
    {
        int32_t message = 0;
        if (!mExperiment->ToggleRun(message))
            throw std::runtime_error(exp_CExperimentModel::GetMessageText(message));
        if (!TurnUntil([&] { return mControls.measuring(0) == 1 && mControls.period(0) == 0.0001; }, 10))
            throw std::runtime_error("the device did not start measuring");
        std::atomic<bool> feeding{true};
        std::thread feeder([&] {
            std::vector<int32_t> raw(100);
            int32_t next = 0;
            Clock::time_point due = Clock::now();
            while (feeding) {
                for (int32_t& count : raw)
                    count = next++ % 5000;
                mControls.push(0, raw.data(), static_cast<int>(raw.size()));
                due += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(due);
            }
        });
        double longest = 0;
        double mostCpu = 0;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        while (mExperiment->IsOn() && Clock::now() < deadline) {
            const Clock::time_point start = Clock::now();
            const double startCpu = ThreadCpuMs();
            Turn();
            mostCpu = std::max(mostCpu, ThreadCpuMs() - startCpu);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        feeding = false;
        feeder.join();
        if (mExperiment->IsOn())
            throw std::runtime_error("the run did not end: " + std::to_string(mCollection->GetCaseCount()) + " cases, state " +
                                     std::to_string(mExperiment->GetRunState()) + ", rate " + std::to_string(mExperiment->GetRate()) + " measuring " + std::to_string(mControls.measuring(0)));
        return {mCollection->GetCaseCount(), longest, mostCpu};
    }

private:
    CQuarloPageWindow& Page() const { return mApp->GetMainFrame().GetActiveChild()->GetView().GetPage(); }
    vl_CContainerContent& Content() const
    {
        return dynamic_cast<vl_CContainerContent&>(mApp->GetDocuments()[0]->GetDocument().GetContent());
    }
    vl_CMeterComponent* Meter() const
    {
        bdl_MDocument& components = Content().GetComponents();
        for (bdl_CComponent* c = components.GetFirstComponent(); c != nullptr; c = components.GetNextComponent(c))
            if (auto* meter = dynamic_cast<vl_CMeterComponent*>(c))
                return meter;
        return nullptr;
    }
    void UseTool(qel_FourCC tool, QPointF at)
    {
        mApp->GetMainFrame().GetToolShelf().GetToolAction(tool)->trigger();
        for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, at, Page().mapToGlobal(at), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(&Page(), &event);
        }
    }
    // A graph at the top, the collection below it, the meter's plug dropped on the
    // collection, then Time on the graph's horizontal axis and Temperature on its vertical.
    void MakeGraphAndExperiment()
    {
        UseTool(qel_FourChar("tfgb"), QPointF(300, 21));
        UseTool(qel_FourChar("tfcl"), QPointF(300, 330));
        const bdl_COverlapFrameContainer& page = Content().GetPage();
        for (bdl_CComponentFrame* f = page.GetFirstFrame(); f != nullptr; f = page.GetFrameAfter(f)) {
            if (auto* graph = dynamic_cast<vl_CGraphFrame*>(f))
                mGraph = graph;
            if (auto* box = dynamic_cast<vl_CCollectionFrame*>(f))
                mBox = box;
        }
        if (mGraph == nullptr || mBox == nullptr)
            throw std::runtime_error("no graph or no collection");
        qel_CDequeSink written;
        qel_CWriteStream out(written, true);
        bdl_CComponentReference(Meter()).Write(out);
        const std::vector<uint8_t> bytes(written.GetBytes().begin(), written.GetBytes().end());
        qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        qel_CCommand* drop = mBox->MakeDropCommand(in, vl_CSliderPlugView::kFormat);
        if (drop == nullptr || !drop->Do(true))
            throw std::runtime_error("the meter's drop made no experiment");
        auto* content = dynamic_cast<vl_CCollectionContent*>(mBox->GetComponent()->GetContent());
        mExperiment = content != nullptr ? dynamic_cast<exp_CExperimentModel*>(&content->GetOrigin()) : nullptr;
        if (mExperiment == nullptr)
            throw std::runtime_error("no experiment of the meter");
        mCollection = mBox->GetCollection();
        mExperiment->SetRate(10000);
        mExperiment->SetRateUnit(exp_CExperimentModel::kCasesPerSecond);
        mExperiment->SetDuration(1);
        mExperiment->SetDurationUnit(exp_CExperimentModel::kSeconds);
        // The attributes come with the first run; the graph takes them after it.
        Run();
        if (mExperiment->GetSourceAttributes().size() != 1)
            throw std::runtime_error("the run made no attribute of the meter");
        if (!DropOnAxis(0, mExperiment->GetTimeAttribute()) || !DropOnAxis(1, mExperiment->GetSourceAttributes()[0]))
            throw std::runtime_error("the attributes did not go onto the graph");
        Turn();
        auto* layout = dynamic_cast<vl_CGraphLayoutView*>(mGraph->GetLayoutView());
        vl_CPlotWrapperView* plots = layout != nullptr ? layout->GetMainGraphView()->GetPlotWrapper() : nullptr;
        if (plots == nullptr || plots->GetPlotView(0) == nullptr)
            throw std::runtime_error("the graph shows no plot");
    }
    bool DropOnAxis(int32_t axis, const vl_CAttributeReference& attribute)
    {
        bdl_CComponent* component = mBox->GetComponent();
        vl_CAttributeFormat format;
        format.AddEntry(bdl_CComponentReference(component), attribute);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        format.Write(stream);
        qel_SDragSourceRecord record;
        InitDragSourceRecord(record, 1);
        record.component = component->GetOwner()->GetOwnerID();
        const auto recordBytes = record.ToBytes();
        CItemsDrag drag({{{qel_FourChar("DCar"), std::string(sink.GetBytes().begin(), sink.GetBytes().end())},
                          {qel_FourChar("Qdrg"), std::string(recordBytes.begin(), recordBytes.end())}}});
        auto* layout = dynamic_cast<vl_CGraphLayoutView*>(mGraph->GetLayoutView());
        if (layout == nullptr)
            return false;
        const qel_CPoint point = layout->GetMainGraphView()->GetAxisWrapper(axis)->GetFrameInCanvas().GetCenter();
        mGraph->GetDropHandler()->DragEnter(drag, point);
        return mGraph->GetDropHandler()->Drop(drag, point);
    }

    CStubControls mControls;
    std::unique_ptr<CVelmoraApp> mApp;
    vl_CGraphFrame* mGraph = nullptr;
    vl_CCollectionFrame* mBox = nullptr;
    exp_CExperimentModel* mExperiment = nullptr;
    vl_CCollection* mCollection = nullptr;
};

void BM_ExperimentRunAtTenThousandASecond(benchmark::State& state)
{
    CExperimentBench bench;
    int32_t fewest = 10001;
    double longest = 0;
    double mostCpu = 0;
    for (auto _ : state) {
        const CExperimentBench::SRun run = bench.Run();
        fewest = std::min(fewest, run.cases);
        longest = std::max(longest, run.longestTurnMs);
        mostCpu = std::max(mostCpu, run.mostTurnCpuMs);
    }
    state.counters["cases"] = fewest;
    state.counters["dropped"] = 10001 - fewest;
    state.counters["longest_turn_ms"] = longest;
    state.counters["most_turn_cpu_ms"] = mostCpu;
}

} // namespace

BENCHMARK(BM_ExperimentRunAtTenThousandASecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
