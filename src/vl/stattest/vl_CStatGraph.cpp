#include "vl_CStatGraph.h"

#include "qel_UClassRegistry.h"
#include "qel_UStringLists.h"
#include "vl_CAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CDescPlot.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CGraph.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphLayout.h"
#include "vl_COperand.h"
#include "vl_CPlot.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_CStatContent.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_CStatTestNode.h"
#include "vl_SStatGraphFormulaSetter.h"

#include <cmath>

namespace {
// The test quantities the shading formulas name, by number.
constexpr int32_t kLowerQuantity = 29;
constexpr int32_t kUpperQuantity = 30;
constexpr int32_t kShadeLowerQuantity = 31;
constexpr int32_t kShadeUpperQuantity = 32;

// The item of the list; empty when the list lacks it.
qel_CString ListItem(int16_t list, int32_t item)
{
    qel_CString text;
    qel_CStringListReader reader = OpenStringListReader(list);
    TryReadStringListItem(reader, item, text);
    return text;
}

// Widens [low, high] to hold the ends of the test's shaded region (the observed statistic,
// or both its signs for a two-sided test) with an eighth of the range to spare beyond them,
// rounded outwards to a multiple of the power of ten at or below that spare, so that the
// tail beyond the statistic shows (F of 33.2 on 0 to 5 gives 0 to 33.9). A t of
// -4.28 on the t tests' -4 to 4 gives -6 to 6. Ends that are missing or not finite, and a
// range that is empty, change nothing; the range never narrows. True when it changed.
bool HoldObservedStatistic(const vl_CStatTest& test, double& low, double& high)
{
    if (!(high > low))
        return false;
    const double spare = (high - low) / 8.0;
    const double step = std::pow(10.0, std::floor(std::log10(spare)));
    bool changed = false;
    for (const int32_t quantity : {kLowerQuantity, kUpperQuantity}) {
        const vl_COperand* end = test.FindOperand(vl_UStatOperandNames::Get(quantity));
        if (end == nullptr || !end->HasNumericValue())
            continue;
        const double v = end->GetNumericValue();
        if (!std::isfinite(v))
            continue;
        const double below = std::floor((v - spare) / step) * step;
        const double above = std::ceil((v + spare) / step) * step;
        if (v < low && std::isfinite(below)) {
            low = below;
            changed = true;
        }
        if (v > high && std::isfinite(above)) {
            high = above;
            changed = true;
        }
    }
    return changed;
}
}  // namespace

// ---- vl_CStatGraphImp

vl_CStatGraphImp::vl_CStatGraphImp(vl_CStatContent* content) : mContent(content) {}

vl_CStatGraphImp::~vl_CStatGraphImp()
{
    ReleasePlot();
}

vl_CStatModel* vl_CStatGraphImp::GetStatModel() const
{
    return mContent != nullptr ? &mContent->GetModel() : nullptr;
}

vl_CStatTest* vl_CStatGraphImp::GetTest() const
{
    return mContent != nullptr ? &mContent->GetModel().GetTest() : nullptr;
}

vl_CStatTestNode* vl_CStatGraphImp::GetTestNode() const
{
    return mContent != nullptr ? &mContent->GetTestNode() : nullptr;
}

vl_CGraph* vl_CStatGraphImp::GetGraph() const
{
    return mGraphContent != nullptr ? &mGraphContent->GetGraph() : nullptr;
}

void vl_CStatGraphImp::Attach(vl_CContent* content)
{
    SetGraphContent(content);
    Initialize();
}

void vl_CStatGraphImp::SetGraphContent(vl_CContent* content)
{
    ReleasePlot();
    mGraphContent = dynamic_cast<vl_CGraphContent*>(content);
}

std::unique_ptr<vl_CNamespace> vl_CStatGraphImp::MakeNamespace()
{
    vl_CStatTestNode* node = GetTestNode();
    vl_CStatTest* test = GetTest();
    if (node == nullptr || test == nullptr)
        return nullptr;
    // The node's own namespace would take x for an attribute of the same name; the plot's
    // kind of namespace keeps x the variable of a plotted function, over the same owner,
    // cases and operands.
    void* owner = node->MakeNamespace()->GetOwner();
    return std::make_unique<vl_CPlotFunctionNamespace>(owner, node, &test->GetOperandList());
}

vl_CPlot* vl_CStatGraphImp::PrepareFunctionPlot()
{
    vl_CGraph* graph = GetGraph();
    if (graph == nullptr)
        return nullptr;
    vl_CPlot* plot = graph->GetFirstPlot();
    if (plot == nullptr || plot->GetClassID() != kPlotKindFunction) {
        graph->ChangePlotByName(vl_GetPlotKindName(kPlotKindFunction));
        plot = graph->GetFirstPlot();
    }
    if (plot == nullptr || plot->GetClassID() != kPlotKindFunction)
        return nullptr;
    if (plot != mPlot) {
        ReleasePlot();
        mPlot = plot;
        ListenTo(mPlot, kNotifyNotifierDying);
    }
    plot->SetNewFormulaKind(kFormulaKeyPlottedFunction);
    plot->SetNamespaceProvider(this);
    return plot;
}

void vl_CStatGraphImp::ReleasePlot()
{
    if (mPlot == nullptr)
        return;
    StopListening(mPlot);
    if (mPlot->GetNamespaceProvider() == this)
        mPlot->SetNamespaceProvider(nullptr);
    mPlot = nullptr;
}

void vl_CStatGraphImp::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && mPlot != nullptr &&
        notification.GetSender() == static_cast<qel_MNotifier*>(mPlot)) {
        // The plot goes (its graph changed plots, or the graph component was deleted).
        mPlot = nullptr;
        mGraphContent = nullptr;
    }
}

// ---- vl_CStatTestGraph

vl_CStatTestGraph::vl_CStatTestGraph(vl_CStatContent* content) : vl_CStatGraphImp(content)
{
    if (vl_CStatModel* model = GetStatModel())
        ListenTo(model, kNotifyStatStateChanged);
}

std::unique_ptr<vl_CStatGraph> vl_CStatTestGraph::Create(vl_CStatContent* content)
{
    return std::make_unique<vl_CStatTestGraph>(content);
}

void vl_CStatTestGraph::Initialize()
{
    Update();
}

void vl_CStatTestGraph::Update()
{
    vl_CPlot* plot = PrepareFunctionPlot();
    vl_CStatTest* test = GetTest();
    if (plot == nullptr || test == nullptr)
        return;
    if (plot->CountFormulasOfKind(0) == 0) {
        int16_t index = -1;
        plot->AddFormula(index);
    }
    WatchTest();
    qel_CString density;
    test->GetStatisticDensityFormula(density);
    SStatGraphFormulaSetter setter(plot, this);
    setter.SetPlotFormula(density, kFormulaKeyPlottedFunction, 0);
    SetUpShadingAndAxes(*plot);
}

void vl_CStatTestGraph::SetUpShadingAndAxes(vl_CPlot& plot)
{
    SStatGraphFormulaSetter setter(&plot, this);
    setter.SetPlotFormulaToQuantity(kLowerQuantity, kFormulaKeyLowerBound, 0);
    setter.SetPlotFormulaToQuantity(kUpperQuantity, kFormulaKeyUpperBound, 0);
    setter.SetPlotFormulaToQuantity(kShadeLowerQuantity, kFormulaKeyShadeBelow, 0);
    setter.SetPlotFormulaToQuantity(kShadeUpperQuantity, kFormulaKeyShadeAbove, 0);
    vl_CStatTest* test = GetTest();
    test->WatchFormulaValues(plot);
    vl_CGraph* graph = GetGraph();
    // The bounds are the test's exactly, locked or not: a data span (SetBounds) would get
    // the margins a plot of data gets.
    // The label is the test's unless the user gave the axis one of his own.
    const auto force = [](vl_CAxis* axis, double low, double high, int16_t list, int32_t item) {
        if (axis == nullptr)
            return;
        if (auto* numeric = dynamic_cast<vl_CCellLinearAxis*>(axis))
            numeric->SetBoundsSilently(low, high);
        else
            axis->SetBounds(low, high, true, true);
        axis->SetDefaultLabel(ListItem(list, item));
    };
    double low = 0, high = 0;
    int16_t list = 0;
    int32_t item = 0;
    test->GetStatisticAxis(low, high);
    HoldObservedStatistic(*test, low, high);
    test->GetStatisticAxisLabel(list, item);
    force(graph->GetAxis(0), low, high, list, item);
    test->GetDensityAxis(low, high);
    test->GetDensityAxisLabel(list, item);
    force(graph->GetAxis(1), low, high, list, item);
    plot.Notify(kNotifyPlottedFormulasChanged);
}

bool vl_CStatTestGraph::GetFunctionAxisTitle(int32_t role, qel_CString& text) const
{
    const vl_CStatTest* test = GetTest();
    if (test == nullptr || (role != 0 && role != 1))
        return false;
    int16_t list = 0;
    int32_t item = 0;
    if (role == 0)
        test->GetStatisticAxisLabel(list, item);
    else
        test->GetDensityAxisLabel(list, item);
    text = ListItem(list, item);
    return !text.empty();
}

void vl_CStatTestGraph::WatchTest()
{
    vl_CStatTest* test = GetTest();
    if (test == mWatchedTest)
        return;
    if (mWatchedTest != nullptr)
        StopListening(static_cast<qel_MNotifier*>(mWatchedTest));
    mWatchedTest = test;
    if (test != nullptr) {
        ListenTo(static_cast<qel_MNotifier*>(test), kNotifyChangeBatchEnds);
        ListenTo(static_cast<qel_MNotifier*>(test), kNotifyNotifierDying);
    }
}

void vl_CStatTestGraph::HoldStatisticOnAxis()
{
    vl_CGraph* graph = GetGraph();
    vl_CStatTest* test = GetTest();
    auto* axis = graph != nullptr ? dynamic_cast<vl_CCellLinearAxis*>(graph->GetAxis(0)) : nullptr;
    if (axis == nullptr || test == nullptr)
        return;
    double low = axis->GetLowerBound();
    double high = axis->GetUpperBound();
    if (HoldObservedStatistic(*test, low, high))
        axis->SetBoundsSilently(low, high);
}

void vl_CStatTestGraph::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    if (mWatchedTest != nullptr && sender == static_cast<qel_MNotifier*>(mWatchedTest)) {
        if (notification.GetCode() == kNotifyNotifierDying)
            mWatchedTest = nullptr;
        else
            // The test has computed; the statistic may have moved off the axis.
            HoldStatisticOnAxis();
        return;
    }
    vl_CStatModel* model = GetStatModel();
    if (model != nullptr && sender == static_cast<qel_MNotifier*>(model)) {
        // The test's state changed: its curve and shading read the new values when drawn.
        HoldStatisticOnAxis();
        if (vl_CGraph* graph = GetGraph())
            if (vl_CPlot* plot = graph->GetFirstPlot())
                plot->Notify(kNotifyPlottedFormulasChanged);
        return;
    }
    vl_CStatGraphImp::ReceiveNotification(notification);
}

// ---- vl_CNullStatGraph

std::unique_ptr<vl_CStatGraph> vl_CNullStatGraph::Create(vl_CStatContent* content)
{
    return std::make_unique<vl_CNullStatGraph>(content);
}

void vl_CNullStatGraph::Initialize()
{
    // Taking over from a test's graph, the curve of the old test goes too.
    Update();
}

void vl_CNullStatGraph::Update()
{
    vl_CPlot* plot = PrepareFunctionPlot();
    if (plot == nullptr || plot->CountFormulasOfKind(0) == 0)
        return;
    SStatGraphFormulaSetter(plot, this).SetPlotFormula("", kFormulaKeyPlottedFunction, 0);
    plot->Notify(kNotifyPlottedFormulasChanged);
}

void vl_RegisterStatGraphClasses()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CStatGraph::ClassNode());
    RegisterClassNode(vl_CStatGraphImp::ClassNode());
    RegisterClassNode(vl_CStatTestGraph::ClassNode());
    RegisterClassNode(vl_CNullStatGraph::ClassNode());
    vl_CStatGraphArchiver& archiver = vl_CStatGraphArchiver::Instance();
    archiver.Register(vl_CStatTestGraph::kClassID, &vl_CStatTestGraph::Create);
    archiver.Register(vl_CNullStatGraph::kClassID, &vl_CNullStatGraph::Create);
}
