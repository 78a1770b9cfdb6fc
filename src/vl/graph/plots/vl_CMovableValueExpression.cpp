/*
 * Presents a plot's movable value as an expression, without storing the value: each getter asks
 * the borrowed plot, and gives 0, false or an empty text when there is none. SetSource subscribes
 * to both the plot and its analysis engine, and ReceiveNotification turns their messages into the
 * expression's own. It has to be called again after the plot changes its engine.
 */
#include "vl_CMovableValueExpression.h"

#include "vl_CAnalysisEngine.h"
#include "vl_CDescPlot.h"
#include "vl_UAnalysis.h"

vl_CMovableValueExpression::vl_CMovableValueExpression(vl_CDescPlot* plot)
{
    SetSource(plot);
}

vl_CMovableValueExpression::~vl_CMovableValueExpression() = default;

std::unique_ptr<vl_CExpression> vl_CMovableValueExpression::Create(const void* /*context*/)
{
    return std::make_unique<vl_CMovableValueExpression>();
}

void vl_CMovableValueExpression::SetSource(vl_CDescPlot* plot)
{
    if (plot != mPlot) {
        if (mPlotNotifier != nullptr)
            StopListening(mPlotNotifier);
        mPlot = plot;
        mPlotNotifier = plot;
        if (plot != nullptr) {
            for (qel_FourCC code : {kNotifyMovableLineShown, kNotifySquaresShown, kNotifyNotifierDying})
                ListenTo(plot, code);
        }
    }
    // Checked even when the plot is the same, since the plot may have a different engine by now.
    // With a null plot the engine becomes null too, which ends both subscriptions.
    qel_MNotifier* engine = plot != nullptr ? plot->GetAnalysisEngine() : nullptr;
    if (engine == mEngineNotifier)
        return;
    if (mEngineNotifier != nullptr)
        StopListening(mEngineNotifier);
    mEngineNotifier = engine;
    if (engine != nullptr) {
        ListenTo(engine, kNotifyEngineChanged);
        ListenTo(engine, kNotifyNotifierDying);
    }
}

void vl_CMovableValueExpression::ReceiveNotification(qel_CNotification& notification)
{
    const qel_MNotifier* sender = notification.GetSender();
    if (sender == nullptr || (sender != mPlotNotifier && sender != mEngineNotifier))
        return;
    switch (notification.GetCode()) {
    case kNotifyNotifierDying:
        // A plot going takes its engine with it; an engine replaced by the plot is listened
        // to again at the plot's next ensure step.
        if (sender == mPlotNotifier) {
            mPlot = nullptr;
            mPlotNotifier = nullptr;
        }
        // The null also makes SetSource subscribe to the next engine, even if that one lies at the
        // old address.
        mEngineNotifier = nullptr;
        break;
    case kNotifyEngineChanged:
    case kNotifyMovableLineShown:
        Notify(kNotifyMovableValueChanged);
        break;
    case kNotifySquaresShown:
        // Showing or hiding the squares leaves the value as it is, so this sends a different code
        // from the two cases above.
        Notify(kNotifyExpressionsNeedUpdate);
        break;
    default:
        break;
    }
}

uint16_t vl_CMovableValueExpression::GetUnitID(int32_t role) const
{
    return mPlot != nullptr ? mPlot->GetAxisUnit(role) : 0;
}

double vl_CMovableValueExpression::GetValue() const
{
    return mPlot != nullptr ? mPlot->GetMovableValue() : 0.0;
}

double vl_CMovableValueExpression::GetSumOfSquares() const
{
    double sum = 0;
    double squares = 0;
    // GetSquares fills two results and only the second is wanted here; it stays 0 without a plot.
    if (mPlot != nullptr)
        mPlot->GetSquares(sum, squares);
    return squares;
}

bool vl_CMovableValueExpression::IsShown() const
{
    return mPlot != nullptr && mPlot->ShowsMovableLine();
}

bool vl_CMovableValueExpression::ShowsSquares() const
{
    return mPlot != nullptr && mPlot->ShowsSquares();
}

void vl_CMovableValueExpression::GetUnitName(qel_CString& text) const
{
    // Emptied first, so that no earlier text of the caller's remains when there is no plot.
    text = qel_CString();
    if (mPlot != nullptr)
        mPlot->GetUnitText(0, false, text);
}
