/*
 * Keeps a numeric scale in two layers: natural bounds, computed from data or taken from an edit,
 * and the shown bounds held in two operands. Data enter through SetBounds, which pads them into
 * natural bounds and derives the shown ones; drags change the natural bounds and derive again. An
 * edit of an operand travels the other way, through ReceiveNotification, which repairs the pair
 * and copies it back to the natural bounds. Change batches keep the axis's own writes from being
 * taken for edits. The tick interval follows from the shown bounds, and the exponent from both, so
 * they are recomputed in that order before receivers are told.
 */
#include "vl_CCellLinearAxis.h"

#include "qel_UNumberText.h"
#include "qel_USound.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CUnitRegistry.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double kSmallestInterval = 2.220446049250313e-16; // 2^-52
constexpr double kLargest = std::numeric_limits<double>::max();
// A tick walk stops here: intervals come from a fifth of the span, so real axes have few
// ticks, and a file's odd bounds cannot make a long loop.
constexpr int kMaxTicks = 1000;

bool Differs(double before, double after)
{
    // NaN before counts as a change, even when the value after is NaN too.
    return std::isnan(before) || before != after;
}

void StoreBoolean(vl_COperand& operand, bool b)
{
    vl_CDataElement value;
    value.SetBoolean(b);
    operand.StoreValue(value);
}

// The step added to (or taken from) a bound until the result differs from it. The
// previous natural span may be 0, negative or NaN (read from a file); then the step starts
// at 1. Doubling stops once the step is infinite, so the loop always ends.
double StepAwayFrom(double bound, double span, bool up)
{
    // Written as span > 0 so that a NaN span also takes the step 1.
    double r = span > 0 ? span : 1.0;
    // Near 1e17 neighbouring doubles are 16 apart, so a step of 1 is lost in rounding and doubles
    // through 2, 4 and 8 to 16 before the bound moves.
    while (std::isfinite(r) && (up ? bound + r : bound - r) == bound)
        r *= 2;
    const double result = up ? bound + r : bound - r;
    // An overflowing step ends at the largest finite number, because a bound must stay finite.
    if (!std::isfinite(result))
        return up ? kLargest : -kLargest;
    return result;
}

// The zeros that make a tick label long: with small ticks the zeros right after the
// decimal point of a text like 0.004, else the trailing zeros of 15000 or 2.50.
int CountZeros(const std::string& text, bool small)
{
    // In exponent notation the last digits belong to the exponent: 1e10 would wrongly count one
    // zero.
    if (text.find_first_of("eE") != std::string::npos)
        return 0;
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (small) {
        // For 0.004 this passes the 0, then the decimal point, and counts 2. A text without a
        // leading 0 counts none.
        if (i >= text.size() || text[i] != '0')
            return 0;
        ++i; // the leading 0
        if (i >= text.size() || (text[i] >= '0' && text[i] <= '9'))
            return 0;
        ++i; // the decimal point, whatever the locale's character
        int zeros = 0;
        while (i < text.size() && text[i] == '0') {
            ++zeros;
            ++i;
        }
        return zeros;
    }
    int zeros = 0;
    // 15000 counts 3 and 2.50 counts 1. The limit i keeps the walk from running past the start of
    // a text made up of zeros.
    for (size_t k = text.size(); k > i && text[k - 1] == '0'; --k)
        ++zeros;
    return zeros;
}

} // namespace

struct vl_CCellLinearAxis::SImpl {
    // The natural bounds stay unsnapped when the shown ones snap to zero, so a drag can pull a
    // bound off zero again.
    double naturalLower = 0.0;
    double naturalUpper = 10.0;
    double tickInterval = 1.0;
    vl_COperand lower{"", "", 0.0};
    vl_COperand upper{"", "", 10.0};
    vl_COperand reverse;
    std::unique_ptr<vl_CAxisOperandNameHelper> nameHelper;
    bool pinnedAtZero = false;
    bool wholeNumbers = false;
    // Not part of the layer, and ResetDisplayState() leaves it alone.
    bool autoExponent = true;
};

std::unique_ptr<vl_CAxis> vl_CCellLinearAxis::Create(const void* /*context*/)
{
    return std::make_unique<vl_CCellLinearAxis>(-1);
}

double vl_CCellLinearAxis::NiceNumber(double x)
{
    // log10(0) is minus infinity, so zero needs its own answer.
    if (x == 0)
        return 1.0;
    const double e = std::log10(x);
    const double p = std::floor(e);
    // Splits x into a mantissa from 1 up to 10 and a power of ten: 6 gives 6 and 1, so 5; 0.35
    // gives 3.5 and 0.1, so 0.2.
    const double m = std::pow(10.0, e - p);
    double multiplier;
    if (m < 2)
        multiplier = 1;
    else if (m < 5)
        multiplier = 2;
    else
        multiplier = 5; // also for a NaN mantissa
    const double result = multiplier * std::pow(10.0, p);
    // NaN fails the comparison and is returned as it is.
    return result < kSmallestInterval ? kSmallestInterval : result;
}

vl_CCellLinearAxis::vl_CCellLinearAxis(int32_t axisIndex)
    : vl_CCellAxis(axisIndex), mImpl(std::make_unique<SImpl>())
{
    mImpl->lower.SetNumberRequired(true);
    mImpl->upper.SetNumberRequired(true);
    mImpl->reverse.SetBooleanRequired(true);
    // Stored before listening starts, so the default does not arrive as a change.
    StoreBoolean(mImpl->reverse, false);
    ListenTo(&mImpl->upper, kNotifyValueChanged);
    ListenTo(&mImpl->lower, kNotifyValueChanged);
    ListenTo(&mImpl->reverse, kNotifyValueChanged);
}

vl_CCellLinearAxis::~vl_CCellLinearAxis() = default;

void vl_CCellLinearAxis::Read(qel_CReadStream& stream)
{
    // Reset first, so that a stream ending before the reverse byte leaves the axis unreversed
    // instead of keeping its earlier direction.
    mImpl->reverse.SetBooleanRequired(true);
    StoreBoolean(mImpl->reverse, false);
    // An axis cut short keeps what was read, and its exponent follows that as after a
    // whole read: else the exponent read from the file would stay, and the axis would save
    // other bytes once read again.
    try {
        vl_CCellAxis::Read(stream);
    } catch (...) {
        FinishReading();
        throw;
    }
    FinishReading();
}

void vl_CCellLinearAxis::FinishReading()
{
    // Comes before the notices, so that receivers already find the new exponent.
    RecomputeExponent();
    Notify(kNotifyAxisChanged);
    Notify(kNotifyAxisScaleChanged);
    CAxisNotification notification(GetAxisIndex());
    Broadcast(notification);
}

void vl_CCellLinearAxis::SetAxisIndex(int32_t index)
{
    // The base must store the index first, because NameOperands() reads it back.
    vl_CCellAxis::SetAxisIndex(index);
    NameOperands();
}

void vl_CCellLinearAxis::ResetDisplayState()
{
    vl_CCellAxis::ResetDisplayState();
    // The flags are set directly, not through their setters, so the bounds and the interval do not
    // move here.
    mImpl->pinnedAtZero = false;
    mImpl->wholeNumbers = false;
}

void vl_CCellLinearAxis::SetFormat(int32_t format)
{
    const int32_t before = GetFormat();
    vl_CCellAxis::SetFormat(format);
    // Compares what the base now holds, not the argument, so the units change only with the stored
    // format.
    if (GetFormat() == before)
        return;
    const uint16_t unit = format == 1 ? vl_CUnitRegistry::Instance().GetDateTimeUnitID() : 0;
    // Only the unit changes: the numbers, and so the bounds, stay as they are.
    for (vl_COperand* operand : {&mImpl->lower, &mImpl->upper})
        operand->SetUnitSilently(std::isnan(operand->GetNumericValue()) ? 0 : unit);
    Notify(kNotifyAxisChanged);
}

void vl_CCellLinearAxis::SetBounds(double lower, double upper, bool replace, bool overrideLock)
{
    if (IsLocked() && !overrideLock)
        return;
    // On an axis showing 0 to 10, data from 2 to 8 change nothing without replace, while data from
    // 2 to 12 rescale it.
    if (!replace && lower >= GetLowerBound() && upper <= GetUpperBound())
        return;
    // NaN fails the comparisons above and ends here, before the watch is told of a change.
    if (std::isnan(lower) || std::isnan(upper))
        return;
    CBoundsWatch::BoundsAboutToChange();
    ComputeNaturalBounds(lower, upper);
    const bool changed = ApplyNaturalBounds();
    // ComputeNaturalBounds took its interval from the bare data span; the padded span can call for
    // another. Data from 3 to 47 give 5 there, but the shown -2.5 to 52.5 give 55 / 5 = 11,
    // rounded down to 10.
    const bool intervalChanged = RecomputeTickInterval(GetLowerBound(), GetUpperBound());
    if (changed || intervalChanged) {
        RecomputeExponent();
        Notify(kNotifyAxisChanged);
        Notify(kNotifyAxisScaleChanged);
    }
}

void vl_CCellLinearAxis::AddOperandsTo(vl_COperandList& list)
{
    for (vl_COperand* operand : {&mImpl->lower, &mImpl->upper, &GetAutoRescaleOperand(), &mImpl->reverse}) {
        if (list.FindOperand(operand->GetName()) == nullptr)
            list.Add(*operand);
    }
}

void vl_CCellLinearAxis::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    const bool fromLower = sender == &mImpl->lower;
    const bool fromUpper = sender == &mImpl->upper;
    // Value changes of ReverseScale take this way too: they move no bound, so the base's notice is
    // enough.
    if (notification.GetCode() != kNotifyValueChanged || !(fromLower || fromUpper)) {
        vl_CCellAxis::ReceiveNotification(notification);
        return;
    }
    // The repairs below set the operands again; the batch keeps them from coming back here.
    if (IsInChangeBatch())
        return;
    {
        qel_CChangeBatchScope batch(this);
        // An edited lower bound goes back to 0 on a pinned axis. The upper test is negated so that
        // NaN is replaced as well.
        if (mImpl->pinnedAtZero) {
            if (GetLowerBound() != 0)
                SetBoundOperand(mImpl->lower, 0.0);
            if (!(GetUpperBound() > 0))
                SetBoundOperand(mImpl->upper, mImpl->naturalUpper);
        }
        // Taken before the natural bounds are overwritten below, since the repair steps by the
        // span from before the edit.
        const double span = mImpl->naturalUpper - mImpl->naturalLower;
        // The edited bound is kept and the other one gives way. With bounds and natural bounds at
        // 0 and 10, setting Lower to 15 moves Upper to 25; setting Upper to -4 moves Lower to -14.
        if (fromLower && GetUpperBound() <= GetLowerBound())
            SetBoundOperand(mImpl->upper, StepAwayFrom(GetLowerBound(), span, true));
        if (fromUpper && GetUpperBound() <= GetLowerBound())
            SetBoundOperand(mImpl->lower, StepAwayFrom(GetUpperBound(), span, false));
        // The repaired pair becomes the natural one, so later drags start from the edit.
        mImpl->naturalLower = GetLowerBound();
        mImpl->naturalUpper = GetUpperBound();
        RecomputeTickInterval(GetLowerBound(), GetUpperBound());
    }
    RecomputeExponent();
    Notify(kNotifyAxisChanged);
}

bool vl_CCellLinearAxis::SetBoundOperand(vl_COperand& operand, double x)
{
    const double before = operand.GetNumericValue();
    operand.SetNumericValue(x);
    // The number is read back instead of compared with x, so an operand that kept its old number
    // reports no change.
    return Differs(before, operand.GetNumericValue());
}

bool vl_CCellLinearAxis::ApplyNaturalBounds()
{
    // Without the batch, the lower bound could meet the old upper bound in ReceiveNotification,
    // which would repair the pair and overwrite the natural bounds.
    qel_CChangeBatchScope batch(this);
    const double nl = mImpl->naturalLower;
    const double nu = mImpl->naturalUpper;
    // A bound within 5 % of the span from zero snaps to it: natural bounds 2 and 62 have a margin
    // of 3, so 0 to 62 is shown while 2 stays stored.
    const double margin = (nu - nl) * 0.05;
    const double lower = (mImpl->pinnedAtZero || (nl > 0 && nl - margin < 0)) ? 0.0 : nl;
    const double upper = (nu < 0 && nu + margin > 0) ? 0.0 : nu;
    // Two separate results, because joining the calls with || would skip the upper bound whenever
    // the lower one changed.
    const bool lowerChanged = SetBoundOperand(mImpl->lower, lower);
    const bool upperChanged = SetBoundOperand(mImpl->upper, upper);
    return lowerChanged || upperChanged;
}

void vl_CCellLinearAxis::ComputeNaturalBounds(double a, double b)
{
    // Unusable or reversed data fall back to 0 to 10.
    if (std::isnan(a) || std::isnan(b) || a > b) {
        a = 0;
        b = 10;
    } else {
        // A single value gets a span of 10: 5 becomes 5 to 15, and since 5 is at most 15 / 2.5 =
        // 6, the zero rule makes it 0 to 15.
        if (a == b)
            b = a + 10;
        // Zero is included when the data lie within the 40 % of the span next to it.
        if (a > 0 && b > 0 && a <= b / 2.5)
            a = 0;
        else if (a < 0 && b < 0 && b >= a / 2.5)
            b = 0;
    }
    // Sets the interval that the padding below is measured in.
    RecomputeTickInterval(a, b);
    const double t = mImpl->tickInterval;
    if (t == 0) {
        mImpl->naturalLower = a - 1;
        mImpl->naturalUpper = b + 1;
    } else {
        // Both ends fall halfway between ticks, at least half an interval outside the data. Data
        // from 3 to 47, widened to 0 to 47, have the interval 5 and give -2.5 and 52.5.
        mImpl->naturalLower = (std::floor(a / t) - 0.5) * t;
        mImpl->naturalUpper = (std::floor(b / t) + 1.5) * t;
    }
}

void vl_CCellLinearAxis::NameOperands()
{
    // Without a helper the operands keep the names they have.
    if (mImpl->nameHelper)
        mImpl->nameHelper->NameOperands(GetAxisIndex(), mImpl->lower, mImpl->upper, GetAutoRescaleOperand(),
                                        mImpl->reverse);
}

double vl_CCellLinearAxis::GetLowerBound() const
{
    return mImpl->lower.GetNumericValue();
}

double vl_CCellLinearAxis::GetUpperBound() const
{
    return mImpl->upper.GetNumericValue();
}

void vl_CCellLinearAxis::SetLowerBound(double x)
{
    // Goes through the notifying set, so it is handled like a user's edit, with repair and new
    // natural bounds.
    mImpl->lower.SetNumericValue(x);
}

void vl_CCellLinearAxis::SetUpperBound(double x)
{
    mImpl->upper.SetNumericValue(x);
}

double vl_CCellLinearAxis::GetNaturalLowerBound() const
{
    return mImpl->naturalLower;
}

double vl_CCellLinearAxis::GetNaturalUpperBound() const
{
    return mImpl->naturalUpper;
}

void vl_CCellLinearAxis::SetNaturalLowerBound(double x)
{
    // Only stores; the shown bound follows when ApplyNaturalBounds() next runs.
    mImpl->naturalLower = x;
}

void vl_CCellLinearAxis::SetNaturalUpperBound(double x)
{
    mImpl->naturalUpper = x;
}

double vl_CCellLinearAxis::GetTickInterval() const
{
    return mImpl->tickInterval;
}

bool vl_CCellLinearAxis::IsPinnedAtZero() const
{
    return mImpl->pinnedAtZero;
}

bool vl_CCellLinearAxis::IsWholeNumbers() const
{
    return mImpl->wholeNumbers;
}

bool vl_CCellLinearAxis::IsReversed() const
{
    return mImpl->reverse.GetValue().GetBoolean();
}

vl_COperand& vl_CCellLinearAxis::GetLowerOperand() const
{
    // Const applies to the axis's pointer, not to the operand, so callers can change the bound
    // through this reference and the axis hears of it.
    return mImpl->lower;
}

vl_COperand& vl_CCellLinearAxis::GetUpperOperand() const
{
    return mImpl->upper;
}

vl_COperand& vl_CCellLinearAxis::GetReverseScaleOperand() const
{
    return mImpl->reverse;
}

void vl_CCellLinearAxis::SetPinnedAtZero(bool pinned)
{
    if (pinned == mImpl->pinnedAtZero)
        return;
    // Stored before the bound is set, because the handler of that change reads the flag and
    // repairs an upper bound that is not above 0. Unpinning pads the natural bounds anew, even on
    // a locked axis.
    mImpl->pinnedAtZero = pinned;
    if (pinned)
        SetBoundOperand(mImpl->lower, 0.0);
    else
        SetBounds(mImpl->naturalLower, mImpl->naturalUpper, true, true);
}

void vl_CCellLinearAxis::SetWholeNumbers(bool whole)
{
    if (whole == mImpl->wholeNumbers)
        return;
    mImpl->wholeNumbers = whole;
    // Only the interval changes; the bounds stay where they are.
    RecomputeTickInterval(GetLowerBound(), GetUpperBound());
    Notify(kNotifyAxisChanged);
}

void vl_CCellLinearAxis::SetAutoExponent(bool on)
{
    // Only stores the flag; the exponent stays until the next recomputation.
    mImpl->autoExponent = on;
}

void vl_CCellLinearAxis::SetBoundsSilently(double lower, double upper)
{
    const double lowerBefore = GetLowerBound();
    const double upperBefore = GetUpperBound();
    // Both numbers are stored before either operand notifies. Going from 0 to 10 over to 20 to 50
    // one bound at a time would show the handler 20 against 10, and it would push Upper to 30.
    if (std::isfinite(lower))
        mImpl->lower.SetNumericValueSilently(lower);
    if (std::isfinite(upper))
        mImpl->upper.SetNumericValueSilently(upper);
    if (Differs(lowerBefore, GetLowerBound()))
        mImpl->lower.Notify(kNotifyValueChanged);
    if (Differs(upperBefore, GetUpperBound()))
        mImpl->upper.Notify(kNotifyValueChanged);
}

void vl_CCellLinearAxis::PlaySnapSound(double lowerBefore, double upperBefore) const
{
    // Sounds only on arrival at zero: a bound that was already 0 stays silent while the drag goes
    // on.
    const bool lowerSnapped = GetLowerBound() == 0 && Differs(lowerBefore, 0.0);
    const bool upperSnapped = GetUpperBound() == 0 && Differs(upperBefore, 0.0);
    if (lowerSnapped || upperSnapped)
        qel_USound::PlaySoundResource(kSnapToZeroSound);
}

void vl_CCellLinearAxis::ScaleAbout(double anchor, double factor)
{
    const double lowerBefore = GetLowerBound();
    const double upperBefore = GetUpperBound();
    const bool keepLower = mImpl->pinnedAtZero && mImpl->naturalLower == 0;
    const bool keepUpper = mImpl->pinnedAtZero && mImpl->naturalUpper == 0;
    // About the anchor 4, a factor of 0.5 turns 0 to 10 into 2 to 7.
    if (!keepLower)
        mImpl->naturalLower = anchor + (mImpl->naturalLower - anchor) * factor;
    if (!keepUpper)
        mImpl->naturalUpper = anchor + (mImpl->naturalUpper - anchor) * factor;
    // The natural bounds have moved even if the shown ones have not, so small drags add up until a
    // snapped bound leaves zero.
    if (ApplyNaturalBounds()) {
        RecomputeTickInterval(GetLowerBound(), GetUpperBound());
        RecomputeExponent();
        Notify(kNotifyAxisChanged);
    }
    PlaySnapSound(lowerBefore, upperBefore);
}

void vl_CCellLinearAxis::Shift(double delta)
{
    if (mImpl->pinnedAtZero)
        return;
    const double lowerBefore = GetLowerBound();
    const double upperBefore = GetUpperBound();
    // Shifting natural bounds 4 and 64 by -2 gives 2 and 62, shown as 0 to 62; another -4 gives -2
    // and 58, and the bound leaves zero. The natural span is unchanged, so the interval is left
    // alone.
    mImpl->naturalLower += delta;
    mImpl->naturalUpper += delta;
    if (ApplyNaturalBounds()) {
        RecomputeExponent();
        Notify(kNotifyAxisChanged);
    }
    PlaySnapSound(lowerBefore, upperBefore);
}

void vl_CCellLinearAxis::SetOperandNameHelper(std::unique_ptr<vl_CAxisOperandNameHelper> helper)
{
    mImpl->nameHelper = std::move(helper);
    NameOperands();
}

bool vl_CCellLinearAxis::RecomputeTickInterval(double lower, double upper)
{
    // Rounding a fifth of the span down leaves roughly 5 to 12 intervals on the axis. Without a
    // positive span the size of the bound serves instead: 20 and 20 give 4, so 2.
    double interval = NiceNumber((lower >= upper ? std::fabs(lower) : upper - lower) / 5);
    if (mImpl->wholeNumbers && interval < 1)
        interval = 1;
    const bool changed = Differs(mImpl->tickInterval, interval);
    mImpl->tickInterval = interval;
    return changed;
}

void vl_CCellLinearAxis::RecomputeExponent()
{
    if (!mImpl->autoExponent)
        return;
    const double lo = GetLowerBound();
    const double hi = GetUpperBound();
    const double t = mImpl->tickInterval;
    const bool small = std::fabs(lo) < 1 && std::fabs(hi) < 1;
    // The interval may come straight from a file, so it can be NaN, infinite or negative; then no
    // ticks are walked and the exponent is 0 or, for small bounds, also rounds to 0.
    const bool usable = std::isfinite(t) && t > 0;
    // Enough decimals to show the interval: 0.02 has a logarithm of about -1.7, so 2 decimals.
    const int32_t decimals = usable && t < 1 ? static_cast<int32_t>(std::ceil(std::fabs(std::log10(t)))) : 0;
    int smallest = -1;
    if (usable) {
        // The first multiple of the interval at or above the lower bound.
        const double first = std::ceil(lo / t);
        std::string text;
        for (int k = 0; k < kMaxTicks; ++k) {
            // Multiplied afresh each time, so rounding errors do not add up along the axis.
            const double c = (first + k) * t;
            // Negated so that a NaN bound ends the walk; a tick on the upper bound itself is not
            // counted.
            if (!(c < hi))
                break;
            // The label 0 would count one zero and hold back the exponent of ticks such as 10000
            // and 20000.
            if (c == 0)
                continue;
            qel_UNumberText::FormatRealWithDecimals(c, decimals, text);
            const int zeros = CountZeros(text, small);
            // The smallest count wins, because the one exponent must suit all the labels.
            if (smallest < 0 || zeros < smallest)
                smallest = zeros;
        }
    }
    const int r = smallest < 0 ? 0 : smallest;
    const int d = small ? -r - 2 : r;
    // Integer division rounds toward zero to a multiple of 3. Ticks of 10000 to 60000 have 4 zeros
    // and give 3; ticks such as 0.002 have 2, so d is -4 and the exponent -3.
    SetExponent(d / 3 * 3);
}

int32_t vl_CCellLinearAxis::GetLayerSize() const
{
    // 47 is five doubles (40), three one-byte flags (3) and one int32 (4); the empty string adds
    // its own streamed size.
    return 47 + qel_CString().GetStreamedSize();
}

void vl_CCellLinearAxis::WriteLayer(qel_CWriteStream& stream) const
{
    // The order and widths must match ReadLayer() and the sum in GetLayerSize().
    stream.WriteDouble(GetLowerBound());
    stream.WriteDouble(GetUpperBound());
    stream.WriteDouble(mImpl->tickInterval);
    stream.WriteBool(mImpl->pinnedAtZero);
    stream.WriteBool(mImpl->wholeNumbers);
    stream.WriteDouble(mImpl->naturalLower);
    stream.WriteDouble(mImpl->naturalUpper);
    stream.WriteInt32(0);
    qel_CString().WriteToStream(stream);
    stream.WriteBool(IsReversed());
}

void vl_CCellLinearAxis::ReadLayer(qel_CReadStream& stream)
{
    // The bounds bypass the operands' checks, so a bound that is not finite is refused
    // here and the default kept: views divide by the span.
    const double lower = stream.ReadDouble();
    if (std::isfinite(lower))
        mImpl->lower.SetNumericValueSilently(lower);
    const double upper = stream.ReadDouble();
    if (std::isfinite(upper))
        mImpl->upper.SetNumericValueSilently(upper);
    mImpl->lower.SetNumberRequired(true);
    mImpl->upper.SetNumberRequired(true);
    // Taken as read; RecomputeExponent() tests it before walking ticks.
    mImpl->tickInterval = stream.ReadDouble();
    mImpl->pinnedAtZero = stream.ReadUInt8() != 0;
    mImpl->wholeNumbers = stream.ReadUInt8() != 0;
    mImpl->naturalLower = stream.ReadDouble();
    mImpl->naturalUpper = stream.ReadDouble();
    // This value and the string after it are dropped, but must be read to reach the reverse byte.
    stream.ReadInt32();
    qel_CString reserved;
    reserved.ReadFromStream(stream);
    vl_CDataElement reversed;
    reversed.SetBoolean(stream.ReadUInt8() != 0);
    mImpl->reverse.SetValue(reversed);
}
