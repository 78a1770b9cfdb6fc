// vl_CCellLinearAxis: the numeric axis, with its tick interval, bounds from data, bounds
// the user edits, drags and the tick-label exponent.
#pragma once

#include "vl_CCellAxis.h"
#include "vl_UResourceIDs.h"

// Gives an axis's four operands their names (views install one per axis index).
class vl_CAxisOperandNameHelper {
public:
    virtual ~vl_CAxisOperandNameHelper() = default;
    virtual void NameOperands(int32_t axisIndex, vl_COperand& lower, vl_COperand& upper, vl_COperand& autoRescale,
                              vl_COperand& reverseScale) = 0;
};

// The shown bounds live in the Lower and Upper operands (finite numbers only, 0 and 10
// when made); the natural bounds are those computed from the data or last set by the user,
// from which the shown ones are derived. ReverseScale (boolean) runs the axis from upper
// to lower. When pinned at zero the lower bound stays 0; with whole numbers the tick
// interval is at least 1; with the auto-exponent flag (set when made) the exponent follows
// every change of bounds.
//
// Owns its operands and name helper. Listens to Lower, Upper and ReverseScale for 'NVvc';
// a bound the user sets is repaired (Lower < Upper) and becomes the natural bound.
// Notifications heard while its own notifier is in a change batch are ignored.
// Main thread.
//
// Layer 'axcl': lower, upper, tick interval (doubles), pinned-at-zero and whole-number
// bytes, natural lower and upper (doubles), a reserved int32 (0), a reserved string
// (empty), the ReverseScale byte.
class vl_CCellLinearAxis : public vl_CCellAxis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("axcl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCellLinearAxis, vl_CCellAxis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CAxis> Create(const void* context);

    // The sound played when a drag makes a bound snap to zero.
    static constexpr int16_t kSnapToZeroSound = vl_UResourceIDs::kSnapSound;

    // x rounded down to 1, 2 or 5 times a power of ten; 1 for 0; never below 2^-52.
    // NaN stays NaN.
    static double NiceNumber(double x);

    explicit vl_CCellLinearAxis(int32_t axisIndex);
    ~vl_CCellLinearAxis() override;

    // Resets ReverseScale, reads the layers, then recomputes the exponent and broadcasts
    // 'AXch', 'AXsc' and 'avmc', whether or not anything changed.
    void Read(qel_CReadStream& stream) override;

    qel_FourCC GetClassID() const override { return kClassID; }
    // The base's, then the operands are named again.
    void SetAxisIndex(int32_t index) override;
    int32_t GetAxisKind() const override { return kAxisKindCellLinear; }
    bool IsNumeric() const override { return true; }
    // The base's, then pinned-at-zero and whole-number off.
    void ResetDisplayState() override;
    // The base's; when the format really changed the bounds get the date-time unit for
    // format 1 and no unit otherwise, keeping their numbers.
    void SetFormat(int32_t format) override;
    // The span of a plot's data. Nothing when locked (unless overrideLock), for NaN, or
    // without replace when the data lie inside the bounds. Broadcasts 'AXch' and 'AXsc'
    // when the bounds or the interval changed.
    void SetBounds(double lower, double upper, bool replace, bool overrideLock) override;
    bool HasNumericScale() const override { return true; }
    // Lower, Upper, AutoRescale and ReverseScale, each unless one of its name is there.
    void AddOperandsTo(vl_COperandList& list) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Derives the shown bounds from the natural ones inside a change batch; true when
    // either changed (NaN before counts as changed).
    virtual bool ApplyNaturalBounds();
    // The natural bounds of data min ... max: padded, zero included when the data lie near
    // it, on tick multiples.
    virtual void ComputeNaturalBounds(double min, double max);
    void NameOperands();

    double GetLowerBound() const;
    double GetUpperBound() const;
    void SetLowerBound(double x);
    void SetUpperBound(double x);
    double GetNaturalLowerBound() const;
    double GetNaturalUpperBound() const;
    void SetNaturalLowerBound(double x);
    void SetNaturalUpperBound(double x);
    double GetTickInterval() const;
    bool IsPinnedAtZero() const;
    bool IsWholeNumbers() const;
    bool IsReversed() const;
    vl_COperand& GetLowerOperand() const;
    vl_COperand& GetUpperOperand() const;
    vl_COperand& GetReverseScaleOperand() const;

    // When it differs: pinning sets Lower to 0; unpinning rescales to the natural bounds.
    void SetPinnedAtZero(bool pinned);
    // When it differs: stores, recomputes the interval, broadcasts 'AXch'.
    void SetWholeNumbers(bool whole);
    void SetAutoExponent(bool on);
    // Stores both bounds without the operands' own checks, then broadcasts 'NVvc' on each
    // operand whose value changed (NaN counts as changed). Non-finite values are refused.
    void SetBoundsSilently(double lower, double upper);
    // Scales the natural bounds about the anchor (a zero bound of a pinned axis stays).
    void ScaleAbout(double anchor, double factor);
    // Moves both natural bounds; nothing when pinned at zero.
    void Shift(double delta);
    // Takes ownership of the helper (null for none) and names the operands.
    void SetOperandNameHelper(std::unique_ptr<vl_CAxisOperandNameHelper> helper);

    // The interval for the span, at least 1 with whole numbers; true when it changed.
    bool RecomputeTickInterval(double lower, double upper);
    // With the auto-exponent flag: the exponent that keeps the tick labels short.
    void RecomputeExponent();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // Sets the operand through its notifying set; true when its number changed.
    static bool SetBoundOperand(vl_COperand& operand, double x);

private:
    void PlaySnapSound(double lowerBefore, double upperBefore) const;
    // What follows reading, whole or cut short: the exponent and the notices of a new axis.
    void FinishReading();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
