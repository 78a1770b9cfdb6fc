// vl_COperand: construction, validation, the typed setters and the 'Oper' layer.
#include "vl_COperand.h"

#include "vl_CNameDependencyRegistry.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

vl_COperand::vl_COperand(int32_t sortPriority, bool shownAsAttribute)
    : mSortPriority(sortPriority), mShownAsAttribute(shownAsAttribute)
{
}

// Writes the three fields directly, so StoreName does not run and the name dependency registry
// sees no key change for this operand.
vl_COperand::vl_COperand(std::string_view internalName, std::string_view name, const vl_CDataElement& value,
                         int32_t sortPriority, bool shownAsAttribute)
    : vl_COperand(sortPriority, shownAsAttribute)
{
    mInternalName.assign(internalName);
    mValue = value;
    mName.assign(name);
}

namespace {
// The typed constructors: the value through the operand's own SetValue (called
// non-virtually, as the object is not complete), then the name, announced when set.
template <class TSet>
void InitOperand(vl_COperand& operand, std::string_view name, TSet set)
{
    // All three typed constructors come through here while the number-required and
    // boolean-required flags still have their default of false, so SetValue cannot refuse the
    // initial value. The name is still empty at that point: the registry is told of the value
    // under the empty name, and the real name follows afterwards.
    vl_CDataElement cell;
    set(cell);
    operand.vl_COperand::SetValue(cell);
    if (!name.empty()) {
        operand.StoreName(name);
        operand.Notify(operand.GetNameChangedCode());
    }
}
} // namespace

vl_COperand::vl_COperand(std::string_view internalName, std::string_view name, int32_t value, int32_t sortPriority,
                         bool shownAsAttribute)
    : vl_COperand(sortPriority, shownAsAttribute)
{
    mInternalName.assign(internalName);
    InitOperand(*this, name, [value](vl_CDataElement& cell) { cell.SetInteger(value); });
}

vl_COperand::vl_COperand(std::string_view internalName, std::string_view name, double value, int32_t sortPriority,
                         bool shownAsAttribute)
    : vl_COperand(sortPriority, shownAsAttribute)
{
    mInternalName.assign(internalName);
    InitOperand(*this, name, [value](vl_CDataElement& cell) { cell.SetReal(value); });
}

vl_COperand::vl_COperand(std::string_view internalName, std::string_view name, std::string_view value,
                         int32_t sortPriority, bool shownAsAttribute)
    : vl_COperand(sortPriority, shownAsAttribute)
{
    mInternalName.assign(internalName);
    InitOperand(*this, name, [value](vl_CDataElement& cell) { cell.SetString(value); });
}

vl_COperand::vl_COperand(const vl_COperand& other)
    : vl_LNamedValue<vl_CAttributeValue>(),
      qel_MStreamable(),
      vl_MBindableOwner(),
      mInternalName(other.mInternalName),
      mSortPriority(other.mSortPriority),
      mHelpID(other.mHelpID),
      mShownAsAttribute(other.mShownAsAttribute),
      mMainValue(other.mMainValue),
      mNumberRequired(other.mNumberRequired),
      mBooleanRequired(other.mBooleanRequired),
      mEditable(other.mEditable),
      mNameDependencies(other.mNameDependencies)
{
    // These four belong to the template bases, which an initializer list cannot reach, so they are
    // assigned here. The copy shares the original's registry, but its dependency keys differ
    // because each key holds the operand's own address.
    mValueChangedCode = other.mValueChangedCode;
    mValue = other.mValue;
    mName = other.mName;
    mNameChangedCode = other.mNameChangedCode;
}

vl_COperand::~vl_COperand() = default;

vl_CNameDependencyRegistry& vl_COperand::GetNameDependencies() const
{
    return vl_CNameDependencyRegistry::HeldOrStandalone(mNameDependencies);
}

void vl_COperand::StoreName(std::string_view name)
{
    // The old key must be built before the base StoreName overwrites mName. Renaming "a" to "b"
    // then moves the links from (this, "a") to (this, "b"). SetName notifies only after this
    // returns, so its receivers find the links already moved.
    const vl_SDependencyKey oldKey(this, GetName());
    vl_LNamedValue<vl_CAttributeValue>::StoreName(name);
    GetNameDependencies().RenameKey(oldKey, vl_SDependencyKey(this, GetName()));
}

void vl_COperand::SetValue(const vl_CAttributeValue& value)
{
    // Both refusals come before the equality test and keep mValue, so a receiver that reads the
    // value again on the notification gets the old one. NaN and both infinities count as not
    // finite.
    if (mNumberRequired && (!value.IsNumeric() || !std::isfinite(value.GetReal()))) {
        Notify(kNotifyValueChanged);
        return;
    }
    if (mBooleanRequired && !value.IsBoolean()) {
        Notify(kNotifyValueChanged);
        return;
    }
    if (value.IsEqual(mValue, false))
        return;
    // The value is stored before anyone is told, so a formula that re-evaluates during
    // NotifyChanged reads the new one. The registry hears first, the operand's own receivers
    // second.
    StoreValue(value);
    // The formulas that name this value hear of it through the name dependency registry of its document
    // (and their namespaces through 'NVvc').
    GetNameDependencies().NotifyChanged(vl_SDependencyKey(this, GetName()));
    Notify(mValueChangedCode);
}

int32_t vl_COperand::GetIntegerValue() const
{
    // A value no integer holds (missing, or beyond the 32-bit range) must not reach the
    // conversion: it is 0 when missing and the nearest end of the range when too large.
    const double value = GetNumericValue();
    // This test has to precede the clamp: comparisons with NaN are false, so std::clamp would hand
    // it through, and converting NaN to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Both limits are exact as doubles. For example, 3e9 gives 2147483647 and -2.7 gives -2.
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

double vl_COperand::GetNumericValueInUnit(uint16_t unit, bool acceptUnitless) const
{
    if (acceptUnitless && !mValue.HasUnit())
        return mValue.GetReal();
    return mValue.GetRealInUnit(unit);
}

void vl_COperand::SetNumericValue(double x)
{
    vl_CDataElement cell(mValue);
    cell.SetReal(x);
    SetValue(cell);
}

void vl_COperand::SetNumericValueWithUnit(double x, uint16_t unit)
{
    vl_CDataElement cell(mValue);
    cell.SetReal(x);
    cell.SetUnit(std::isnan(x) ? 0 : unit);
    SetValue(cell);
}

void vl_COperand::SetBooleanValue(bool b)
{
    vl_CDataElement cell(mValue);
    cell.SetBoolean(b);
    SetValue(cell);
}

void vl_COperand::SetIntegerValue(int32_t i)
{
    // Starts from an empty cell, not a copy, so a unit on the previous value is not carried over
    // to the integer.
    vl_CDataElement cell;
    cell.SetInteger(i);
    SetValue(cell);
}

void vl_COperand::SetStringValue(std::string_view text)
{
    vl_CDataElement cell;
    cell.SetString(text);
    SetValue(cell);
}

void vl_COperand::SetNumericValueSilently(double x)
{
    // Going straight to StoreValue also skips the registry, so formulas that name this operand are
    // not told to re-evaluate.
    vl_CDataElement cell(mValue);
    cell.SetReal(x);
    StoreValue(cell);
}

void vl_COperand::SetUnitSilently(uint16_t unit)
{
    vl_CDataElement cell(mValue);
    cell.SetUnit(std::isnan(cell.GetReal()) ? 0 : unit);
    StoreValue(cell);
}

void vl_COperand::SetStringValueSilently(std::string_view text)
{
    vl_CDataElement cell;
    cell.SetString(text);
    StoreValue(cell);
}

// The 4 is the uint32 name-changed code. The sum has to follow WriteOperand field by field.
int32_t vl_COperand::GetOperandStreamSize() const { return 4 + mName.GetStreamedSize() + mValue.GetStreamSize(); }

void vl_COperand::WriteOperand(qel_CWriteStream& stream) const
{
    stream.WriteUInt32(mNameChangedCode);
    stream << mName;
    mValue.Write(stream);
}

void vl_COperand::ReadOperand(qel_CReadStream& stream)
{
    mNameChangedCode = stream.ReadUInt32();
    qel_CString name;
    // The name is read even when it will be dropped, because the value cell starts right behind
    // it.
    stream >> name;
    if (mName.empty())
        mName = name;
    vl_CDataElement value;
    value.Read(stream);
    SetValueAsRead(value);
}

void vl_COperand::SetValueAsRead(const vl_CAttributeValue& value)
{
    SetValue(value);
    // Differing type words mean SetValue did not store the value as read; IsEqual then separates
    // an ignored equal value from a refused one. With integer 3 held and real 3.0 read, the real
    // is stored silently; a refused value that differs from the current one stays out.
    if (value.GetTypeWord() != mValue.GetTypeWord() && value.IsEqual(mValue, false))
        StoreValue(value);
}

void vl_COperand::WriteLayer(qel_CWriteStream& stream) const
{
    WriteOperand(stream);
    stream.WriteBool(mBooleanRequired);
}

void vl_COperand::ReadLayer(qel_CReadStream& stream)
{
    // Cleared first because ReadOperand goes through SetValue, where a flag left from before would
    // refuse a non-boolean value. Any remaining byte is taken as the flag, so the stream has to
    // end with the layer.
    mBooleanRequired = false;
    ReadOperand(stream);
    if (stream.GetBytesLeft() > 0)
        mBooleanRequired = stream.ReadBool();
}

// --- vl_CGTZeroOperand

vl_CGTZeroOperand::vl_CGTZeroOperand(std::string_view internalName, std::string_view name, bool clearOnInvalid,
                                     int32_t sortPriority, bool zeroAllowed)
    : vl_COperand(sortPriority, true), mClearOnInvalid(clearOnInvalid), mZeroAllowed(zeroAllowed)
{
    mInternalName.assign(internalName);
    mName.assign(name);
}

// The numeric setters reach this check through the virtual call, while the silent ones bypass it.
void vl_CGTZeroOperand::SetValue(const vl_CAttributeValue& value)
{
    if (value.IsNumeric()) {
        const double x = value.GetReal();
        // With zero not allowed, 0.5 passes while 0 and -1 fall through to the clearing below.
        if (!std::isnan(x) && (x != 0 || mZeroAllowed) && x >= 0) {
            vl_COperand::SetValue(value);
            return;
        }
    }
    if (mClearOnInvalid)
        vl_COperand::SetValue(vl_CAttributeValue());
}
