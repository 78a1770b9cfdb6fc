// vl_CValueObjectModel: the common model of sliders and meters, a named number on the page
// that every formula of the document can use by name.
#pragma once

#include "qel_FourCharCode.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_MAxisOwner.h"

#include <cstdint>
#include <memory>
#include <string_view>

class bdl_MComponentOwner;
class qel_CSimplePropertyList;
class qel_CTask;
class vl_CCellLinearAxis;
class vl_CFormulaValue;
class vl_CGlobalValueScope;
class vl_CNamespace;
class vl_COperand;
class vl_COperandList;
class vl_COperandThing;

// 'USCh': the model started or stopped playing (an update task or an animation).
inline constexpr qel_FourCC kNotifyUpdatingStateChanged = qel_FourChar("USCh");
// 'AxBF': the value moved to another finite number; IsIncreasing tells the direction.
inline constexpr qel_FourCC kNotifyValueMoved = qel_FourChar("AxBF");
// 'VOFc': the format list or the digits of the shown value changed.
inline constexpr qel_FourCC kNotifyValueFormatChanged = qel_FourChar("VOFc");

// A value object's model: it owns the named value (a vl_CFormulaValue that formulas see as a
// global name), the axis shown under it, the operands "Max_updates_per_second" and
// "Restrict_to_multiples_of" (both empty or a number above zero), the number format and
// digits of the shown value, the list of operands the inspector shows with a thing over
// them, and the update task while one runs (owned by the idle-task list).
//
// Names: the value's name is unique, ignoring case, among the global values of the
// owner's document when the model is made and after it is read. RegisterGlobal and
// UnregisterGlobal enter it in and take it out of that scope; only while it is entered do
// formulas resolve it. The owner (the document's component owner, not owned, may be null:
// then there is no scope and any name goes) is the key under which namespaces find the
// scope.
//
// Notifications sent: 'NVvc' when the value changed (passed on from the value), 'NVnc'
// when it was renamed, 'OpFC' when its formula changed, 'AxBF' when it moved to another
// finite number, 'USCh' when updating starts or stops, 'VOFc' when the format changed.
// Main thread only.
//
// Layer 'SlMd': the value (nested 'GlVl' object), the axis (nested), the restriction as a
// double (0.0 when empty), "Max_updates_per_second" (nested operand), the format list
// (nested).
class vl_CValueObjectModel : public qel_MStreamable, public qel_MNotifier, public qel_MReceiver, public vl_MAxisOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SlMd");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CValueObjectModel, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The operand categories the inspector groups properties by (0: none).
    static constexpr int32_t kBoundsCategory = 2;
    static constexpr int32_t kReverseCategory = 5;

    // The name is counted up (V1, V2 ...) while the owner's scope has it, ignoring case; a
    // NaN or infinite initial value leaves the value empty. Bounds 0 and 10.
    vl_CValueObjectModel(bdl_MComponentOwner* owner, std::string_view name, double initialValue, bool isSlider);
    // Stops a running update task first.
    ~vl_CValueObjectModel() override;
    vl_CValueObjectModel(const vl_CValueObjectModel&) = delete;
    vl_CValueObjectModel& operator=(const vl_CValueObjectModel&) = delete;

    // Fills the operand list; the content calls it once, after construction.
    virtual void Initialize();
    // A global namespace of the owner; the caller owns it.
    virtual std::unique_ptr<vl_CNamespace> MakeNamespace();
    // Whether the user may drag the value; true here.
    virtual bool CanDrag() const;
    // Refreshes the value (a slider evaluates its formula, a meter takes a reading).
    virtual void Update() = 0;
    // vl_MAxisOwner: the axis, whatever the index.
    vl_CAxis* GetAxis(int32_t axisIndex) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // Take the value out of and enter it in the owner's scope; nothing without a scope.
    virtual void UnregisterGlobal();
    virtual void RegisterGlobal();
    // Whether the model plays: here, an update task runs.
    virtual bool IsRunning() const;
    // Adds, each unless one of its name is listed: the value, the rate, the axis bounds,
    // for sliders the restriction, the reverse-scale flag.
    virtual void UpdateOperandLists();
    // Sets the running task's interval from GetUpdateInterval; nothing without one.
    virtual void UpdateTaskInterval();
    // Rounds the value to the restriction (sliders with a value only).
    virtual void ApplyRestriction();

    // The value as a number, NaN when it holds none.
    double GetValue() const;
    // A finite x is stored keeping the value's unit; anything else is refused and the
    // value posts 'NVvc' so that views show the old value again.
    void SetValueChecked(double x);
    // x rounded to the nearest multiple of the restriction (halves away from zero); with
    // keepInBounds, a multiple inside the axis bounds when there is one. x itself for
    // meters and without restriction.
    double RoundToRestriction(double x, bool keepInBounds) const;
    // 1000 / rate in milliseconds; 0 while the rate is empty.
    double GetUpdateInterval() const;
    // Makes the update task (in place of one that runs already) and hands it to the
    // idle-task list; posts 'USCh'.
    void StartUpdating();
    // Takes the update task out of the idle-task list and deletes it; posts 'USCh'.
    // Nothing but the notification when none runs.
    void StopUpdating();
    // The value's formula takes the namespace (and owns it) with the value as its owner.
    void AdoptNamespace(std::unique_ptr<vl_CNamespace> ns);
    // Copies the list's properties into the format list (equal ids replaced); the digits
    // follow the list's digits when it has them. Posts 'VOFc'.
    void ApplyFormat(const qel_CSimplePropertyList& list);
    // The format list becomes a copy of the list (keys it lacks are dropped); the digits
    // follow as in ApplyFormat. Posts 'VOFc'.
    void ReplaceFormat(const qel_CSimplePropertyList& list);
    // The digits the shown value is written with; 6 for a new model.
    int32_t GetDigits() const;
    // Posts 'VOFc' when they change.
    void SetDigits(int32_t digits);
    // When the content is attached to a document: compiles the formula.
    void PrepareForUse();
    // The category of one of the model's operands (kBoundsCategory, kReverseCategory or 0).
    int32_t GetOperandCategory(const vl_COperand& operand) const;

    vl_CFormulaValue& GetFormulaValue() const;
    const qel_CSimplePropertyList& GetFormat() const;
    vl_CCellLinearAxis& GetLinearAxis() const;
    vl_COperand& GetMaxUpdatesOperand() const;
    vl_COperand& GetMultiplesOperand() const;
    vl_COperandList& GetOperandList() const;
    vl_COperandThing& GetThing() const;
    bdl_MComponentOwner* GetOwner() const;
    // The update task while one runs (owned by the idle-task list), else null.
    qel_CTask* GetUpdateTask() const;
    bool IsIncreasing() const;
    bool IsSlider() const;
    // The owner's global-value scope; null without owner or while it has none.
    vl_CGlobalValueScope* GetScope() const;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    // The task StartUpdating runs; the caller owns it.
    virtual std::unique_ptr<qel_CTask> MakeUpdateTask() = 0;
    // Handles 'NVvc': from the value (passed on when it changed), the rate (new interval)
    // and, for sliders, the restriction (applied). Answers whether it handled it.
    virtual bool ReceiveFromValue(qel_CNotification& notification);
    // Applies the restriction and follows the value; answers whether it changed.
    virtual bool UpdateFromValue();
    // Sets the value's name through its notifying setter, made unique in the scope with
    // the separator, and refreshes the formula's owner reference.
    void SetUniqueName(std::string_view name, std::string_view separator);
    // The value's formula's namespace learns its owner: the value under its name.
    void RefreshOwnerReference();
    // Ends a task the idle-task list holds and deletes it, or, when it is stopped from
    // inside its own step or finish, completes it so that the list disposes of it after
    // the pass. The caller no longer listens to it.
    static void DiscardTask(qel_CTask& task);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
