// vl_COperand: a named, notifying value that formulas and views refer to by name (slider
// and meter values, test parameters and results, settings), the value templates it is
// built on and the positive-only vl_CGTZeroOperand.
#pragma once

#include "qel_CString.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CDataElement.h"
#include "vl_MBindableOwner.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

class vl_CFormula;
class vl_CNameDependencyRegistry;

// 'NVvc' and 'NVnc': the value and the name of a named value changed.
inline constexpr qel_FourCC kNotifyValueChanged = qel_FourChar("NVvc");
inline constexpr qel_FourCC kNotifyNameChanged = qel_FourChar("NVnc");
// 'OpFC': an operand's formula changed.
inline constexpr qel_FourCC kNotifyOperandFormulaChanged = qel_FourChar("OpFC");

using vl_CAttributeValue = vl_CDataElement;

// A value that notifies its value-changed code after each change and stays silent when a
// new value equals the current one (compared without unit conversion).
template <class T>
class vl_LNotifyingValue : public qel_MNotifier {
public:
    virtual void SetValue(const T& value)
    {
        if (value.IsEqual(mValue, false))
            return;
        StoreValue(value);
        Notify(mValueChangedCode);
    }
    virtual void StoreValue(const T& value) { mValue = value; }
    const T& GetValue() const { return mValue; }
    uint32_t GetValueChangedCode() const { return mValueChangedCode; }
    void SetValueChangedCode(uint32_t code) { mValueChangedCode = code; }

protected:
    uint32_t mValueChangedCode = kNotifyValueChanged;
    T mValue;
};

// A notifying value with a name; a new name (byte comparison) notifies the name-changed
// code.
template <class T>
class vl_LNamedValue : public vl_LNotifyingValue<T> {
public:
    virtual void SetName(std::string_view name)
    {
        if (std::string_view(mName) == name)
            return;
        StoreName(name);
        this->Notify(mNameChangedCode);
    }
    virtual void StoreName(std::string_view name) { mName.assign(name); }
    const qel_CString& GetName() const { return mName; }
    uint32_t GetNameChangedCode() const { return mNameChangedCode; }

protected:
    qel_CString mName;
    uint32_t mNameChangedCode = kNotifyNameChanged;
};

// An operand: a name, a non-localized internal name and a value cell, with the flags that
// say how views and formulas use it. Owned by whatever holds it (a test, a model, a list);
// it owns its value and names. Views and namespaces hold it by pointer and drop it on its
// -102. A rejected value (see SetValue) is announced by 'NVvc' without being stored.
// Main thread.
//
// Streamed with an 'Oper' layer: the name-changed code (uint32), the name, the value cell
// and the boolean-required byte.
class vl_COperand : public vl_LNamedValue<vl_CAttributeValue>, public qel_MStreamable, public vl_MBindableOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Oper");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_COperand, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // Empty names and value.
    explicit vl_COperand(int32_t sortPriority = 0, bool shownAsAttribute = false);
    // The cell as it is: no check, no notification.
    vl_COperand(std::string_view internalName, std::string_view name, const vl_CDataElement& value,
                int32_t sortPriority = 0, bool shownAsAttribute = false);
    // The value through SetValue, then the name (notified when not empty).
    vl_COperand(std::string_view internalName, std::string_view name, int32_t value, int32_t sortPriority = 0,
                bool shownAsAttribute = false);
    vl_COperand(std::string_view internalName, std::string_view name, double value, int32_t sortPriority = 0,
                bool shownAsAttribute = false);
    vl_COperand(std::string_view internalName, std::string_view name, std::string_view value,
                int32_t sortPriority = 0, bool shownAsAttribute = false);
    // Every field, into a notifier without receivers.
    vl_COperand(const vl_COperand& other);
    vl_COperand& operator=(const vl_COperand&) = delete;
    ~vl_COperand() override;

    // With number required: a value that is not a finite number is refused; with boolean
    // required, one that is not a boolean. A refused value is not stored and 'NVvc' (the
    // literal code) is notified. An equal value is ignored; otherwise StoreValue and the
    // value-changed code.
    void SetValue(const vl_CAttributeValue& value) override;
    // Stores the name and moves the name dependencies of the old name to it.
    void StoreName(std::string_view name) override;
    // The registry that hears of the operand's value and name changes: its document's, given
    // by the scope of global values that holds it, else the standalone one. Null gives back
    // the standalone one. A copy keeps the original's.
    void SetNameDependencies(std::shared_ptr<vl_CNameDependencyRegistry> names) { mNameDependencies = std::move(names); }
    vl_CNameDependencyRegistry& GetNameDependencies() const;
    virtual void OwnerBindingsChanging() {}
    virtual void OwnerBindingsChanged() {}
    virtual bool IsEditable() const { return mEditable; }
    // Recomputes the value where a formula defines it; nothing here.
    virtual void UpdateValue() {}
    virtual bool AllowsFormula() const { return false; }
    virtual bool HasFormula() const { return false; }
    virtual vl_CFormula* GetFormula() const { return nullptr; }
    virtual vl_CFormula* GetFormulaForEditing() const { return nullptr; }
    // Gives the operand (a copy of) the formula; null or an empty formula removes it.
    // Nothing here.
    virtual void SetFormula(const vl_CFormula* /*formula*/) {}

    // vl_MBindableOwner: the value is empty.
    bool IsEmpty() const override { return mValue.IsEmpty(); }

    // --- Accessors
    double GetNumericValue() const { return mValue.GetReal(); }
    // Truncated toward zero; 0 when missing, the nearest end of the 32-bit range beyond it.
    int32_t GetIntegerValue() const;
    bool HasNumericValue() const { return mValue.IsNumeric(); }
    uint16_t GetUnit() const { return mValue.GetUnit(); }
    // With acceptUnitless and a value without unit, the plain number.
    double GetNumericValueInUnit(uint16_t unit, bool acceptUnitless) const;
    void GetValueString(qel_CString& text) const { mValue.GetText(text); }
    const qel_CString& GetInternalName() const { return mInternalName; }
    const qel_CString& GetInternalNameOrName() const { return mInternalName.empty() ? mName : mInternalName; }
    void SetInternalName(std::string_view name) { mInternalName.assign(name); }
    int32_t GetSortPriority() const { return mSortPriority; }
    int32_t GetHelpID() const { return mHelpID; }
    void SetHelpID(int32_t id) { mHelpID = id; }
    bool IsShownAsAttribute() const { return mShownAsAttribute; }
    bool IsMainValue() const { return mMainValue; }
    void SetMainValue(bool main) { mMainValue = main; }
    bool IsNumberRequired() const { return mNumberRequired; }
    void SetNumberRequired(bool required) { mNumberRequired = required; }
    bool IsBooleanRequired() const { return mBooleanRequired; }
    void SetBooleanRequired(bool required) { mBooleanRequired = required; }
    void SetEditable(bool editable) { mEditable = editable; }

    // --- Setters through SetValue, from a copy of the current cell (its unit stays unless
    // stated), or from an empty cell for integers and texts.
    void SetNumericValue(double x);
    // The unit becomes 0 for a NaN.
    void SetNumericValueWithUnit(double x, uint16_t unit);
    void SetBooleanValue(bool b);
    void SetIntegerValue(int32_t i);
    void SetStringValue(std::string_view text);
    // --- Setters through StoreValue: neither checked nor notified.
    void SetNumericValueSilently(double x);
    void SetUnitSilently(uint16_t unit);
    void SetStringValueSilently(std::string_view text);

    // The name-changed code, the name and the value. Read keeps a name the operand already
    // has (its owner named it) and passes the value through SetValue.
    virtual int32_t GetOperandStreamSize() const;
    virtual void WriteOperand(qel_CWriteStream& stream) const;
    virtual void ReadOperand(qel_CReadStream& stream);

    int32_t GetLayerSize() const { return GetOperandStreamSize() + 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    // A layer that ends before the boolean-required byte leaves the flag false.
    void ReadLayer(qel_CReadStream& stream);

protected:
    // A value read from a stream, through SetValue. SetValue keeps an equal number of the
    // other kind (3 for 3.0) or with other stored flags; what was read is kept as it was
    // stored, so that it writes back the same bytes.
    void SetValueAsRead(const vl_CAttributeValue& value);

    qel_CString mInternalName;
    int32_t mSortPriority = 0;
    int32_t mHelpID = 0;
    bool mShownAsAttribute = false;
    bool mMainValue = false;
    bool mNumberRequired = false;
    bool mBooleanRequired = false;
    bool mEditable = true;

private:
    std::shared_ptr<vl_CNameDependencyRegistry> mNameDependencies;
};

// An operand that takes only positive numbers (and 0 when allowed). Any other value is
// replaced by the empty cell when clear-on-invalid is set, else ignored without a
// notification.
class vl_CGTZeroOperand : public vl_COperand {
public:
    vl_CGTZeroOperand(std::string_view internalName, std::string_view name, bool clearOnInvalid,
                      int32_t sortPriority = 0, bool zeroAllowed = false);
    void SetValue(const vl_CAttributeValue& value) override;

private:
    bool mClearOnInvalid;
    bool mZeroAllowed;
};
