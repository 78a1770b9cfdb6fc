// vl_MCaseAttributeAPI: the per-case value interface shared by case attributes and the
// columns that store their values.
#pragma once

#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class qel_CIndexSet;
class vl_CCaseIterator;
class vl_CDataElement;

// Reading and writing the value of case i, 0 <= i < GetCaseCount, the same way through an
// attribute or directly through its column. A unit is a 16-bit unit id, 0 for none.
// Implementations check the indices they are given: an index outside the cases throws
// std::out_of_range naming it, and never reads or writes past the end. Main thread.
class vl_MCaseAttributeAPI {
public:
    virtual ~vl_MCaseAttributeAPI() = default;

    // A new iterator over the values, owned by the caller; it must be deleted before the
    // values' owner and not be used across insertions or removals.
    virtual std::unique_ptr<vl_CCaseIterator> NewCaseIterator() const = 0;
    virtual int32_t GetCaseCount() const = 0;
    // 0 <= i < GetCaseCount.
    virtual bool IsValidCaseIndex(int32_t i) const { return i >= 0 && i < GetCaseCount(); }
    // Brings the value at position i up to date, evaluating a formula for the case
    // evaluationCase of the node whose namespace the formula uses. Nothing here: only
    // formula columns hold values that go stale.
    virtual void UpdateValue(int32_t /*evaluationCase*/, int32_t /*i*/) {}
    // Whether the value at position i waits for UpdateValue to compute it; false here.
    virtual bool IsStale(int32_t /*i*/) const { return false; }
    // UpdateValue (evaluationCase, i), which may also bring stale values among the limit - 1
    // positions after i up to date, position i + k evaluated for evaluationCase + k: the
    // caller vouches that they are numbered so. UpdateValue here.
    virtual void UpdateValuesAhead(int32_t evaluationCase, int32_t i, int32_t /*limit*/)
    {
        UpdateValue(evaluationCase, i);
    }
    // Brings every value of first .. first + count - 1 up to date, position first + k
    // evaluated for evaluationFirst + k. UpdateValue for each position here.
    virtual void UpdateValues(int32_t evaluationFirst, int32_t first, int32_t count);
    // Marks values stale, so that the next UpdateValue computes them; nothing here.
    virtual void InvalidateValues(int32_t /*first*/, int32_t /*count*/) {}
    virtual void InvalidateAllValues() {}
    virtual bool IsMissing(int32_t i) const = 0;
    virtual bool IsNumeric(int32_t i) const = 0;
    virtual bool IsString(int32_t i) const = 0;
    // The value cell's type code is 6.
    virtual bool IsTypeSix(int32_t i) const = 0;
    virtual bool IsExternalPointer(int32_t i) const = 0;
    // An external object of the handler registered under the code.
    virtual bool IsExternalPointerOfType(int32_t i, qel_FourCC handler) const = 0;
    virtual bool HasUnit(int32_t i) const = 0;
    virtual double GetReal(int32_t i) const = 0;
    // The unit, also stored through the argument.
    virtual uint16_t GetUnit(int32_t i, uint16_t& unit) const = 0;
    // The number converted into the unit.
    virtual double GetRealInUnit(int32_t i, uint16_t unit) const = 0;
    virtual void GetString(int32_t i, qel_CString& text) const = 0;
    virtual void GetValue(int32_t i, vl_CDataElement& value) const = 0;
    // GetValue of first .. first + count - 1 into values[0 .. count - 1]; the range must
    // lie inside the cases (else std::out_of_range, with nothing read). A loop here.
    virtual void ReadValues(int32_t first, int32_t count, vl_CDataElement* values) const;
    // The numbers of first .. first + count - 1 into numbers[0 .. count - 1] when every
    // value ReadValues would give is a plain number (a real without unit that is not a
    // NaN); false otherwise and where the storage has no such read (here), with numbers
    // left undefined. Same range rule as ReadValues.
    virtual bool ReadPlainNumbers(int32_t first, int32_t count, double* numbers) const;
    // The stored numbers of first .. first + count - 1 in place, where the storage keeps
    // them as doubles without a unit: each is the number ReadValues gives, or a NaN where
    // ReadValues gives a missing value, so a reader of plain numbers tests them. Null where
    // the storage keeps them otherwise (here); valid until the values or cases change. Same
    // range rule as ReadValues.
    virtual const double* ViewPlainNumbers(int32_t first, int32_t count) const;
    // ViewPlainNumbers where none of the numbers is a NaN, so that every one is a plain
    // number; null otherwise. Here the view is tested number by number; a storage that
    // knows where it holds no missing value answers without the test.
    virtual const double* ViewNumbersWithoutNaN(int32_t first, int32_t count) const;
    virtual void SetMissing(int32_t i) = 0;
    virtual void SetReal(int32_t i, double x) = 0;
    virtual void SetUnit(int32_t i, uint16_t unit) = 0;
    virtual void SetString(int32_t i, const qel_CString& text) = 0;
    virtual void SetValue(int32_t i, const vl_CDataElement& value) = 0;
    // Count missing values before position at, which is first clamped to 0 ..
    // GetCaseCount. A negative count throws std::out_of_range.
    virtual void InsertCases(int32_t at, int32_t count) = 0;
    // Removes positions first .. first + count - 1, which must lie inside the cases.
    virtual void RemoveCases(int32_t first, int32_t count) = 0;
    // Rotates [first, last) so that the value at middle comes to first; first <= middle <=
    // last <= GetCaseCount.
    virtual void MoveCases(int32_t first, int32_t middle, int32_t last) = 0;
    // Exchanges two values.
    virtual void SwapCases(int32_t i, int32_t j) = 0;
    // Removes the positions of the set, which must lie inside the cases. Here each run from
    // the last down; columns that hold their values in one array close the gaps in one pass.
    virtual void RemoveCasesInSet(const qel_CIndexSet& set);
};
