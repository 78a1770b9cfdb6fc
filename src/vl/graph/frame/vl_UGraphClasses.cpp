/*
 * Enters the graph's classes in the tables used to recognise and create them by class id. A class
 * node goes to the class registry, and a class that can be created by id also gets a Create
 * function in the archiver of its family: axes, plots, engines, expressions, components or frames.
 * vl_RegisterGraphClasses is the single entry point; it does the axes and the graph's own parts
 * itself, then calls the helpers for plots and expressions and for the component, and last sets up
 * the views. A new streamed class normally needs both entries, under the same class id.
 */
#include "vl_UGraphClasses.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CFrameArchiver.h"
#include "qel_LArchiver.h"
#include "qel_UClassRegistry.h"
#include "vl_CAxis.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAxisCoordination.h"
#include "vl_CAxisList.h"
#include "vl_CAxisSynchronizer.h"
#include "vl_CCellAxis.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormulaPair.h"
#include "vl_CFormulaSet.h"
#include "vl_CGraph.h"
#include "vl_CGraphAxisLinks.h"
#include "vl_CGraphComponent.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayout.h"
#include "vl_CGraphSpec.h"
#include "vl_CNullAxis.h"
#include "vl_CProportionalAxis.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CExpression.h"
#include "vl_CExpressionList.h"
#include "vl_CLineScatterPlot.h"
#include "vl_CFittedLineExpression.h"
#include "vl_CBarChart.h"
#include "vl_CBreakdownPlot.h"
#include "vl_CFunctionPlot.h"
#include "vl_CMovableLinePlot.h"
#include "vl_CCasePlot.h"
#include "vl_CCellPlot.h"
#include "vl_CDescPlot.h"
#include "vl_CDotPlot.h"
#include "vl_CBoxPlot.h"
#include "vl_CDistributionPlot.h"
#include "vl_CMovableLine.h"
#include "vl_CMovableLineExpression.h"
#include "vl_COrderedDotPlot.h"
#include "vl_CPercentilePlot.h"
#include "vl_CMovableValueExpression.h"
#include "vl_CNullPlot.h"
#include "vl_CPlotCreator.h"
#include "vl_CPlot.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CNewComponentCommand.h"
#include "vl_CNewComponentCreator.h"
#include "vl_CQuantileLineExpression.h"
#include "vl_CScatterPlot.h"
#include "vl_CLinearAxisViewHelper.h"
#include "vl_UGraphViews.h"

namespace {

// A plain engine, as the empty plot has: archived so that a plot's layer always says which
// engine it holds and readers never take the formula count for an engine id.
std::unique_ptr<vl_CAnalysisEngine> CreatePlainEngine(vl_CAnalysisEngine::Owner owner)
{
    // The owner is passed straight on to the engine, and the caller receives sole ownership of the
    // new object.
    return std::make_unique<vl_CAnalysisEngine>(owner);
}

// Enters plots, the plain engine and expressions together, each family in its own archiver.
void RegisterPlotClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // The bases of the plot kinds, streamed only as parts of them.
    RegisterClassNode(vl_CPlot::ClassNode());
    // This and the other bases in this group get a node but no Create function, so the plot
    // archiver has no entry for them from here.
    RegisterClassNode(vl_CCellPlot::ClassNode());
    RegisterClassNode(vl_CDotPlot::ClassNode());
    RegisterClassNode(vl_CDistributionPlot::ClassNode());
    RegisterClassNode(vl_CCasePlot::ClassNode());
    RegisterClassNode(vl_CMovableLinePlot::ClassNode());
    // Every plot kind of the table, under its code; the empty plot also stands for ids
    // this program does not know.
#define VL_PLOT_KIND_CLASS(Name, code, Plot, ...)                                                                \
    static_assert(Plot::kClassID == kPlotKind##Name, "the plot class of a row is streamed under its code");      \
    RegisterClassNode(Plot::ClassNode());                                                                        \
    vl_CPlotArchiver::Register(Plot::kClassID, &Plot::Create);
    // Expands the macro once for each row of the table, so a new plot kind is registered by adding
    // its row. A row whose class id differs from its code stops the build. The macro relies on the
    // using-declaration above, so the expansion has to stay inside this function.
    VL_PLOT_KINDS(VL_PLOT_KIND_CLASS)
#undef VL_PLOT_KIND_CLASS
    vl_CPlotArchiver::Register(qel_LArchiver<vl_CPlot>::kFallbackID, &vl_CNullPlot::Create);
    // Entered under the base class's own id; the owner-taking function above serves as its
    // creator.
    vl_CAnalysisEngineArchiver::Register(vl_CAnalysisEngine::kClassID, &CreatePlainEngine);
    vl_RegisterPlotCreators();

    // vl_CExpression, vl_CExpressionList, vl_CPlottedFormulaExpression and
    // vl_CFittedLineExpression are entered by node only. The concrete expressions below also get a
    // creator in the expression archiver, and one left out there could not be created through it
    // by its id.
    RegisterClassNode(vl_CExpression::ClassNode());
    RegisterClassNode(vl_CExpressionList::ClassNode());
    RegisterClassNode(vl_CPlottedFormulaExpression::ClassNode());
    RegisterClassNode(vl_CPlottedValueExpression::ClassNode());
    RegisterClassNode(vl_CPlottedFunctionExpression::ClassNode());
    RegisterClassNode(vl_CBarChartExpression::ClassNode());
    // The id and the Create function must name the same class: the archiver is given just this
    // pair, and a mismatch would still compile.
    vl_CExpressionArchiver::Register(vl_CPlottedValueExpression::kClassID, &vl_CPlottedValueExpression::Create);
    vl_CExpressionArchiver::Register(vl_CPlottedFunctionExpression::kClassID, &vl_CPlottedFunctionExpression::Create);
    vl_CExpressionArchiver::Register(vl_CBarChartExpression::kClassID, &vl_CBarChartExpression::Create);
    RegisterClassNode(vl_CMovableValueExpression::ClassNode());
    vl_CExpressionArchiver::Register(vl_CMovableValueExpression::kClassID, &vl_CMovableValueExpression::Create);
    RegisterClassNode(vl_CFittedLineExpression::ClassNode());
    RegisterClassNode(vl_CLeastSquaresExpression::ClassNode());
    RegisterClassNode(vl_CMedianMedianExpression::ClassNode());
    vl_CExpressionArchiver::Register(vl_CLeastSquaresExpression::kClassID, &vl_CLeastSquaresExpression::Create);
    vl_CExpressionArchiver::Register(vl_CMedianMedianExpression::kClassID, &vl_CMedianMedianExpression::Create);
    RegisterClassNode(vl_CQuantileLineExpression::ClassNode());
    // vl_CMovableLine gets a node but no entry in the expression archiver; the entry below belongs
    // to vl_CMovableLineExpression.
    RegisterClassNode(vl_CMovableLine::ClassNode());
    RegisterClassNode(vl_CMovableLineExpression::ClassNode());
    vl_CExpressionArchiver::Register(vl_CMovableLineExpression::kClassID, &vl_CMovableLineExpression::Create);
    vl_CExpressionArchiver::Register(vl_CQuantileLineExpression::kClassID, &vl_CQuantileLineExpression::Create);
}

// The tool shelf's graph: a numbered "Graph" on the page.
std::unique_ptr<bdl_CNewComponentCommand> MakeNewGraphCommand(const vl_SNewComponentRequest& request)
{
    // All arguments but the class id come from the request; the fixed id is what makes this the
    // command for a graph.
    return std::make_unique<vl_CNewComponentCommand>(request.commandOwner, request.container, request.frameOwner,
                                                     vl_CGraphComponent::kClassID, request.defaultName,
                                                     request.bounds, request.flags);
}

// Joins the graph to the document's component system: nodes first, then the creators for component
// and frame, and then the tables used to make new ones.
void RegisterGraphComponent()
{
    using qel_UClassRegistry::RegisterClassNode;

    RegisterClassNode(vl_CGraphContent::ClassNode());
    RegisterClassNode(vl_CGraphComponent::ClassNode());
    RegisterClassNode(vl_CGraphFrame::ClassNode());
    bdl_CComponentArchiver::Get().Register(vl_CGraphComponent::kClassID, &vl_CGraphComponent::Create);
    bdl_CFrameArchiver::Get().Register(vl_CGraphFrame::kClassID, &vl_CGraphFrame::Create);
    // The test keeps a creator that is already in the table, so a second call neither builds nor
    // registers another one. The table receives ownership of the new creator.
    if (GetFrameCreator(vl_CGraphFrame::kClassID) == nullptr)
        RegisterFrameCreator(vl_CGraphFrame::kClassID,
                             std::make_unique<bdl_CStdFrameCreator<vl_CGraphComponent, vl_CGraphFrame>>());
    // The documents' coordinators own the graphs' axis coordination from here on.
    vl_MAxisLinksMaker::Install(&vl_CGraphAxisLinks::GetMaker());
    // Guarded in the same way: a maker already registered for this kind stays in place.
    if (!vl_UNewComponentCommands::HasComponentCommandMaker(vl_CNewComponentCreator::kGraph))
        vl_UNewComponentCommands::RegisterComponentCommandMaker(vl_CNewComponentCreator::kGraph, &MakeNewGraphCommand);
}

} // namespace

void vl_RegisterGraphClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // vl_CAxis is the base of the axis classes and gets only a node; the four concrete axes also
    // get creators further down.
    RegisterClassNode(vl_CAxis::ClassNode());
    RegisterClassNode(vl_CCellAxis::ClassNode());
    RegisterClassNode(vl_CCellLinearAxis::ClassNode());
    RegisterClassNode(vl_CNullAxis::ClassNode());
    RegisterClassNode(vl_CProportionalAxis::ClassNode());
    // From here to vl_CGraphLayout the classes are parts of a graph and not axes, so they have no
    // entry in the axis archiver.
    RegisterClassNode(vl_CAxisList::ClassNode());
    RegisterClassNode(vl_CFormulaPair::ClassNode());
    RegisterClassNode(vl_CAttributePlacement::ClassNode());
    RegisterClassNode(vl_CFormulaSet::ClassNode());
    RegisterClassNode(vl_CGraphSpec::ClassNode());
    RegisterClassNode(vl_CAxisSynchronizer::ClassNode());
    RegisterClassNode(vl_CAxisCoordination::ClassNode());
    RegisterClassNode(vl_CGraph::ClassNode());
    RegisterClassNode(vl_CGraphLayout::ClassNode());

    vl_CAxisArchiver::Register(vl_CCellAxis::kClassID, &vl_CCellAxis::Create);
    vl_CAxisArchiver::Register(vl_CCellLinearAxis::kClassID, &vl_CCellLinearAxis::Create);
    vl_CAxisArchiver::Register(vl_CNullAxis::kClassID, &vl_CNullAxis::Create);
    // The null axis is entered twice, here under the fallback id and above under its own, so an
    // axis with an unknown id becomes a null axis.
    vl_CAxisArchiver::Register(qel_LArchiver<vl_CAxis>::kFallbackID, &vl_CNullAxis::Create);
    vl_CAxisArchiver::Register(vl_CProportionalAxis::kClassID, &vl_CProportionalAxis::Create);

    RegisterPlotClasses();
    RegisterGraphComponent();
    vl_RegisterAxisViewHelpers();
    // Connects the graph frames with their view classes, which the registrations above do not
    // name.
    vl_InstallGraphLayoutViews();
}
