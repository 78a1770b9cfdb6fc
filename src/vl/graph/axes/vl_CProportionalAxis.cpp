/*
 * Scales an axis to a breakdown's percentages or case counts. ComputeNaturalBounds turns a data
 * range into bounds set around the ticks; ApplyNaturalBounds then clamps them to the full scale
 * and writes them to the bound operands. The engine that gives the total is borrowed, and its
 * pointer is dropped when it announces its end.
 */
#include "vl_CProportionalAxis.h"

#include "vl_CBreakdownAnalysisEngine.h"
#include "vl_CDataElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr qel_FourCC kNotifyCategoriesChanged = qel_FourChar("NMcc");
constexpr qel_FourCC kNotifyCategorySetChanged = qel_FourChar("CStC");

} // namespace

std::unique_ptr<vl_CAxis> vl_CProportionalAxis::Create(const void* /*context*/)
{
    return std::make_unique<vl_CProportionalAxis>(-1);
}

vl_CProportionalAxis::vl_CProportionalAxis(int32_t axisIndex) : vl_CCellLinearAxis(axisIndex) {}

vl_CProportionalAxis::~vl_CProportionalAxis() = default;

void vl_CProportionalAxis::ResetDisplayState()
{
    vl_CCellLinearAxis::ResetDisplayState();
    mPercent = true;
}

void vl_CProportionalAxis::SetNominalEngine(vl_CNominalAnalysisEngine* /*engine*/) {}

void vl_CProportionalAxis::ReceiveNotification(qel_CNotification& notification)
{
    // The pointer is cleared before the base class handles the notification, so nothing called
    // from there can reach the dying engine through it.
    if (notification.GetCode() == kNotifyNotifierDying && notification.GetSender() == static_cast<qel_MNotifier*>(mEngine))
        mEngine = nullptr;
    vl_CCellLinearAxis::ReceiveNotification(notification);
}

void vl_CProportionalAxis::SetBreakdownEngine(vl_CBreakdownAnalysisEngine* engine)
{
    if (mEngine != nullptr)
        StopListening(mEngine);
    mEngine = engine;
    // The test on one code stands for all three, which are registered together, so this axis is
    // not registered twice.
    if (engine != nullptr && !engine->HasReceiver(this, kNotifyCategoriesChanged)) {
        ListenTo(engine, kNotifyCategoriesChanged);
        ListenTo(engine, kNotifyCategorySetChanged);
        ListenTo(engine, kNotifyNotifierDying);
    }
}

vl_CBreakdownAnalysisEngine* vl_CProportionalAxis::GetProportionEngine() const
{
    return mEngine;
}

bool vl_CProportionalAxis::IsPercent() const
{
    return mPercent;
}

void vl_CProportionalAxis::SetPercent(bool percent)
{
    mPercent = percent;
}

double vl_CProportionalAxis::GetFullScale() const
{
    if (mPercent)
        return 100.0;
    // Without an engine the count scale is 0, and ApplyNaturalBounds then clamps both bounds to 0.
    return mEngine == nullptr ? 0.0 : static_cast<double>(mEngine->GetGrandTotal());
}

double vl_CProportionalAxis::GetTotalValue() const
{
    if (mEngine == nullptr)
        return std::numeric_limits<double>::quiet_NaN();
    vl_CDataElement value;
    mEngine->GetFormulaValue(value, 0, -1, -1, 0);
    return value.IsNumeric() ? value.GetReal() : std::numeric_limits<double>::quiet_NaN();
}

void vl_CProportionalAxis::DoToEachRow(vl_UBreakdown::vl_CDoToRowFunc& func) const
{
    if (mEngine != nullptr)
        mEngine->DoToEachRow(func);
}

void vl_CProportionalAxis::ComputeNaturalBounds(double a, double b)
{
    // A lower value above the upper one stands for an empty range and gets the whole scale. A
    // single value is widened, so 30 to 30 becomes 30 to 40.
    if (a > b) {
        a = 0;
        b = GetFullScale();
    } else if (a == b) {
        b = a + 10;
    }
    RecomputeTickInterval(a, b);
    const double t = GetTickInterval();
    // A zero interval cannot be divided by, so the range just gains 1 at each end.
    if (t == 0) {
        SetNaturalLowerBound(a - 1);
        SetNaturalUpperBound(b + 1);
    } else {
        // For 12 to 47 with an interval of 10 the bounds are 5 and 55: half an interval below the
        // tick under 12 and half above the tick over 47.
        SetNaturalLowerBound((std::floor(a / t) - 0.5) * t);
        SetNaturalUpperBound((std::floor(b / t) + 1.5) * t);
    }
}

bool vl_CProportionalAxis::ApplyNaturalBounds()
{
    qel_CChangeBatchScope batch(this);
    const double full = GetFullScale();
    // In percent mode natural bounds of -5 and 115 become 0 and 105; the upper limit leaves 5
    // percent of room above the full scale.
    double lower = IsPinnedAtZero() ? 0.0 : std::min(std::max(GetNaturalLowerBound(), 0.0), full);
    double upper = std::min(std::max(GetNaturalUpperBound(), 0.0), 1.05 * full);
    if (lower > upper)
        std::swap(lower, upper);
    SetNaturalLowerBound(lower);
    SetNaturalUpperBound(upper);
    // Both results are taken before they are combined; calling inside the || would skip the upper
    // bound whenever the lower one changed.
    const bool lowerChanged = SetBoundOperand(GetLowerOperand(), lower);
    const bool upperChanged = SetBoundOperand(GetUpperOperand(), upper);
    RecomputeTickInterval(lower, upper);
    return lowerChanged || upperChanged;
}
