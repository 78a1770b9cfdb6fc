// vl_CCaseIterator: walks the values of one attribute case by case, and its kinds for the
// generic, string and numeric columns and for any other value interface.
#pragma once

#include "qel_CString.h"
#include "vl_CDataElement.h"
#include "vl_EngineConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

class vl_CNumericCaseData;
class vl_MCaseAttributeAPI;

// An iterator reads the values it walks without owning them; the caller owns it, and it is
// valid while the values exist and their number does not change. Forward pass: First, then
// read and Next until IsDone. Backward pass: Last, then read and Previous while GetIndex is
// not negative (IsDone only reports the end past the last value; a backward pass over an
// empty column tests GetCount first). Reading before First or Last, or once IsDone, is not
// allowed and not tested: the iterators are the fast path of full scans. Main thread.
class vl_CCaseIterator {
public:
    vl_CCaseIterator() = default;
    vl_CCaseIterator(const vl_CCaseIterator&) = delete;
    vl_CCaseIterator& operator=(const vl_CCaseIterator&) = delete;
    virtual ~vl_CCaseIterator() = default;

    virtual bool IsDone() const = 0;
    virtual int32_t GetCount() const = 0;
    virtual int32_t GetIndex() const = 0;
    // Positions at 0 and sets the positioned flag.
    virtual void First() = 0;
    // Positions at GetCount - 1 and sets the positioned flag.
    virtual void Last() = 0;
    virtual void Next() = 0;
    virtual void Previous() = 0;
    virtual bool IsMissing() const = 0;
    virtual bool IsNumeric() const = 0;
    virtual bool IsString() const = 0;
    virtual bool IsTypeSix() const = 0;
    virtual bool IsExternalPointer() const = 0;
    virtual bool HasUnit() const = 0;
    virtual double GetReal() const = 0;
    virtual void GetUnit(uint16_t& unit) const = 0;
    virtual double GetRealInUnit(uint16_t unit) const = 0;
    virtual void GetString(qel_CString& text) const = 0;
    virtual void GetValue(vl_CDataElement& value) const = 0;
    // Reads the numbers from the current position on into out and moves past them: at most
    // count, fewer where the values end; answers how many. Each is GetReal, or
    // GetRealInUnit(unit) for a unit other than 0, as reading them one by one gives. For
    // full scans: the array kinds read without a call per value. Needs a position.
    virtual int32_t ReadReals(double* out, int32_t count, uint16_t unit);
    // The count numbers ReadReals(out, count, unit) would give from the current position
    // on, where the values keep them as doubles in place: moves past them. Null, without
    // moving, where fewer values are left or they are kept otherwise (here). Valid until
    // the values change.
    virtual const double* ViewReals(int32_t /*count*/, uint16_t /*unit*/) { return nullptr; }

    // Clear after construction, set by First and Last. Iterators that combine inner
    // iterators use it as an active mark of their own.
    bool IsPositioned() const { return mPositioned; }
    void SetPositioned(bool positioned) { mPositioned = positioned; }

private:
    bool mPositioned = false;
};

// Moves an index over an array of values whose current size is asked each time (a
// reference to the array itself, so that its current begin and end are used). TBase is the
// iterator class it completes; its constructor receives the remaining arguments.
template <class TValue, class TBase = vl_CCaseIterator>
class vl_LArrayCaseIterator : public TBase {
public:
    template <class... TBaseArgs>
    explicit vl_LArrayCaseIterator(const std::vector<TValue>& values, const TBaseArgs&... baseArgs)
        : TBase(baseArgs...), mValues(values)
    {
    }

    bool IsDone() const final { return mIndex >= static_cast<int32_t>(mValues.size()); }
    int32_t GetCount() const final { return static_cast<int32_t>(mValues.size()); }
    int32_t GetIndex() const final { return mIndex; }
    void First() final
    {
        mIndex = 0;
        this->SetPositioned(true);
    }
    void Last() final
    {
        mIndex = GetCount() - 1;
        this->SetPositioned(true);
    }
    void Next() final { ++mIndex; }
    void Previous() final { --mIndex; }

protected:
    const TValue& Current() const { return mValues.data()[mIndex]; }
    // ReadReals over the array: read(value) for each value from the current position on.
    template <class FRead>
    int32_t ReadEach(double* out, int32_t count, FRead read)
    {
        const int32_t n = std::max(0, std::min(count, GetCount() - mIndex));
        const TValue* values = mValues.data() + mIndex;
        for (int32_t k = 0; k < n; ++k)
            out[k] = read(values[k]);
        mIndex += n;
        return n;
    }
    // The array's count values from the current position on, moving past them; null where
    // fewer are left.
    const TValue* ViewEach(int32_t count)
    {
        if (count <= 0 || mIndex < 0 || count > GetCount() - mIndex)
            return nullptr;
        const TValue* values = mValues.data() + mIndex;
        mIndex += count;
        return values;
    }

private:
    const std::vector<TValue>& mValues;
    int32_t mIndex = 0;
};

// The iterator of a generic column: each answer is the value cell's.
class vl_CGenericCaseIterator final : public vl_LArrayCaseIterator<vl_CDataElement> {
public:
    using vl_LArrayCaseIterator::vl_LArrayCaseIterator;

    bool IsMissing() const override { return Current().IsEmpty(); }
    bool IsNumeric() const override { return Current().IsNumeric(); }
    bool IsString() const override { return Current().IsString(); }
    bool IsTypeSix() const override { return Current().IsType6(); }
    bool IsExternalPointer() const override { return Current().IsExternalObject(); }
    bool HasUnit() const override { return Current().HasUnit(); }
    // The incompatible-types error value for a cell that holds no number.
    double GetReal() const override { return Current().GetReal(); }
    void GetUnit(uint16_t& unit) const override { unit = Current().GetUnit(); }
    double GetRealInUnit(uint16_t unit) const override { return Current().GetRealInUnit(unit); }
    void GetString(qel_CString& text) const override { Current().GetString(text); }
    void GetValue(vl_CDataElement& value) const override { value = Current(); }
    int32_t ReadReals(double* out, int32_t count, uint16_t unit) override
    {
        if (unit == 0)
            return ReadEach(out, count, [](const vl_CDataElement& cell) { return cell.GetReal(); });
        return ReadEach(out, count, [unit](const vl_CDataElement& cell) { return cell.GetRealInUnit(unit); });
    }
};

// The iterator of a string column. Unlike the column, it reports an empty string as
// missing.
class vl_CStringCaseIterator final : public vl_LArrayCaseIterator<qel_CString> {
public:
    using vl_LArrayCaseIterator::vl_LArrayCaseIterator;

    bool IsMissing() const override { return Current().empty(); }
    bool IsNumeric() const override { return false; }
    bool IsString() const override { return true; }
    bool IsTypeSix() const override { return false; }
    bool IsExternalPointer() const override { return false; }
    bool HasUnit() const override { return false; }
    double GetReal() const override { return kMissingReal; }
    void GetUnit(uint16_t& unit) const override { unit = 0; }
    double GetRealInUnit(uint16_t /*unit*/) const override { return kMissingReal; }
    void GetString(qel_CString& text) const override { text = Current(); }
    // The empty cell for an empty string.
    void GetValue(vl_CDataElement& value) const override { value.SetString(Current()); }
};

// Any value interface read case by case through its index operations (formula columns,
// case attributes). It does not bring formula values up to date.
class vl_CStdCaseIterator final : public vl_CCaseIterator {
public:
    explicit vl_CStdCaseIterator(const vl_MCaseAttributeAPI& values) : mValues(values) {}

    bool IsDone() const override;
    int32_t GetCount() const override;
    int32_t GetIndex() const override { return mIndex; }
    void First() override;
    void Last() override;
    void Next() override { ++mIndex; }
    void Previous() override { --mIndex; }
    bool IsMissing() const override;
    bool IsNumeric() const override;
    bool IsString() const override;
    bool IsTypeSix() const override;
    bool IsExternalPointer() const override;
    bool HasUnit() const override;
    double GetReal() const override;
    void GetUnit(uint16_t& unit) const override;
    double GetRealInUnit(uint16_t unit) const override;
    void GetString(qel_CString& text) const override;
    void GetValue(vl_CDataElement& value) const override;
    // Without a unit, a range the column holds as plain numbers comes in one read
    // (vl_MCaseAttributeAPI::ReadPlainNumbers); any other range case by case.
    int32_t ReadReals(double* out, int32_t count, uint16_t unit) override;
    // Without a unit, the doubles the column keeps in place
    // (vl_MCaseAttributeAPI::ViewPlainNumbers).
    const double* ViewReals(int32_t count, uint16_t unit) override;

private:
    const vl_MCaseAttributeAPI& mValues;
    int32_t mIndex = 0;
};

// The iterator of a numeric column: what all element types share.
class vl_CNumericCaseIterator : public vl_CCaseIterator {
public:
    explicit vl_CNumericCaseIterator(const vl_CNumericCaseData& column) : mColumn(column) {}

    bool IsString() const final { return false; }
    bool IsTypeSix() const final { return false; }
    bool IsExternalPointer() const final { return false; }
    // The column's unit.
    bool HasUnit() const final;
    void GetUnit(uint16_t& unit) const final;
    // GetReal converted from the column's unit (a column without unit is not converted).
    double GetRealInUnit(uint16_t unit) const final;
    // Leaves the text as it was.
    void GetString(qel_CString& /*text*/) const final {}

protected:
    // GetRealInUnit's conversion applied to n numbers read with GetReal.
    void ConvertReals(double* values, int32_t n, uint16_t unit) const;

private:
    const vl_CNumericCaseData& mColumn;
};

// The class id of each element type's column, its missing marker (also as Get, what new
// cases hold) and the reading of one element. A missing value reads as the quiet NaN for every type: the integer markers never
// come out as numbers.
template <class T>
struct vl_LNumericTraits;

template <>
struct vl_LNumericTraits<int32_t> {
    static constexpr qel_FourCC kClassID = qel_FourChar("IntC");
    static constexpr int32_t kMissing = kMissingInteger;
    static int32_t Get() { return kMissing; }
    static bool IsMissing(int32_t v) { return v == kMissing; }
    static double ToReal(int32_t v) { return v == kMissing ? kMissingReal : v; }
};
template <>
struct vl_LNumericTraits<int16_t> {
    static constexpr qel_FourCC kClassID = qel_FourChar("ShtC");
    static constexpr int16_t kMissing = INT16_MIN;
    static int16_t Get() { return kMissing; }
    static bool IsMissing(int16_t v) { return v == kMissing; }
    static double ToReal(int16_t v) { return v == kMissing ? kMissingReal : v; }
};
template <>
struct vl_LNumericTraits<double> {
    static constexpr qel_FourCC kClassID = qel_FourChar("RelC");
    static constexpr double kMissing = kMissingReal;
    static double Get() { return kMissing; }
    static bool IsMissing(double v) { return std::isnan(v); }
    static double ToReal(double v) { return v; }
};
template <>
struct vl_LNumericTraits<float> {
    static constexpr qel_FourCC kClassID = qel_FourChar("FltC");
    static constexpr float kMissing = std::numeric_limits<float>::quiet_NaN();
    static float Get() { return kMissing; }
    static bool IsMissing(float v) { return std::isnan(v); }
    static double ToReal(float v) { return v; }
};

// The iterator of a numeric column of element type T. Final, so that a caller that knows
// the column's type scans it with inlined calls.
template <class T>
class vl_LNumericCaseIterator final : public vl_LArrayCaseIterator<T, vl_CNumericCaseIterator> {
public:
    vl_LNumericCaseIterator(const vl_CNumericCaseData& column, const std::vector<T>& values)
        : vl_LArrayCaseIterator<T, vl_CNumericCaseIterator>(values, column)
    {
    }

    bool IsMissing() const override { return vl_LNumericTraits<T>::IsMissing(this->Current()); }
    bool IsNumeric() const override { return !IsMissing(); }
    double GetReal() const override { return vl_LNumericTraits<T>::ToReal(this->Current()); }
    // A real cell without unit, also when the column has one; the empty value for a
    // missing number.
    void GetValue(vl_CDataElement& value) const override
    {
        value.Clear();
        if (!IsMissing())
            value.SetReal(GetReal());
    }
    int32_t ReadReals(double* out, int32_t count, uint16_t unit) override
    {
        const int32_t n = this->ReadEach(out, count, [](T v) { return vl_LNumericTraits<T>::ToReal(v); });
        if (unit != 0)
            this->ConvertReals(out, n, unit);
        return n;
    }
    // A column of doubles read without a unit: its doubles are the numbers.
    const double* ViewReals(int32_t count, uint16_t unit) override
    {
        if constexpr (std::is_same_v<T, double>) {
            if (unit == 0)
                return this->ViewEach(count);
        }
        return nullptr;
    }
};
