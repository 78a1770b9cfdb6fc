/*
 * Keeps the number behind a slider or meter together with its axis, format, update rate and, for a
 * slider, the multiples it is held to. The parts live in SImpl and report their changes to
 * ReceiveNotification, which corrects the value where needed and then tells the model's own
 * listeners. Because a correction sets the value again, UpdateFromValue compares with the last
 * value passed on and lets each change out once. A running update task belongs to the idle-task
 * list, and the model only points to it. After construction, Initialize fills the operand list;
 * after ReadLayer, PrepareForUse puts the stored format into effect.
 */
#include "vl_CValueObjectModel.h"

#include "bdl_CComponent.h"
#include "qel_CFlagScope.h"
#include "qel_CIdleTaskList.h"
#include "qel_CNotifyingTask.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UFormatProperties.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_CGlobalNamespace.h"
#include "vl_CGlobalValueScope.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_COperandThing.h"
#include "vl_CSliderAxisNameHelper.h"
#include "vl_CUnitRegistry.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr int16_t kOperandNames = vl_UResourceIDs::kSliderOperandNamesList;
constexpr int32_t kMultiplesName = 0;
constexpr int32_t kMaxUpdatesName = 8;

// The operands' sort priorities ("kind" of the stored operands).
constexpr int32_t kMaxUpdatesKind = 1;
constexpr int32_t kMultiplesKind = 3;

qel_CString ListItem(int32_t item) { return qel_CStringListItem(kOperandNames, item).GetString(); }

// The positive-only parameter operands, cleared by anything else they are given.
std::unique_ptr<vl_CGTZeroOperand> MakeParameter(int32_t nameItem, int32_t kind)
{
    // Takes two neighbouring list items, the later one first: the multiples use items 1 and 0, the
    // update rate items 9 and 8.
    return std::make_unique<vl_CGTZeroOperand>(ListItem(nameItem + 1), ListItem(nameItem), true, kind);
}

// The number an operand holds, NaN when it holds none.
double NumberIn(const vl_COperand& operand)
{
    // NaN fails every ordered comparison, so range tests on an empty operand come out false
    // without a test of their own.
    return operand.HasNumericValue() ? operand.GetNumericValue() : std::numeric_limits<double>::quiet_NaN();
}

// An infinite number counts as none here, just as NaN does.
bool HoldsNumber(const vl_COperand& operand) { return std::isfinite(NumberIn(operand)); }

// The owner's scope, without making an entry for an owner id the table does not know.
vl_CGlobalValueScope* ScopeOf(bdl_MComponentOwner* owner)
{
    if (owner == nullptr || !vl_CGlobalValueScope::HasScopeEntry(owner->GetOwnerID()))
        return nullptr;
    return vl_CGlobalValueScope::GetScopeFor(owner->GetOwnerID());
}

// A formula on a fresh global namespace of the owner, from which the value copies its own.
std::unique_ptr<vl_CFormula> MakeGlobalFormula(bdl_MComponentOwner* owner)
{
    return std::make_unique<vl_CFormula>(std::make_unique<vl_CGlobalNamespace>(owner));
}

} // namespace

// Members are destroyed in reverse order of declaration. The operand list stands after the value,
// axis, rate and multiples it refers to, and the thing after the list it points to, so each goes
// before what it uses. Keep that order when adding members.
struct vl_CValueObjectModel::SImpl {
    SImpl(bdl_MComponentOwner* owner_, bool isSlider_)
        : value(std::make_unique<vl_CFormulaValue>("", "", *MakeGlobalFormula(owner_))),
          axis(0),
          maxUpdates(MakeParameter(kMaxUpdatesName, kMaxUpdatesKind)),
          multiples(MakeParameter(kMultiplesName, kMultiplesKind)),
          operands(false),
          thing(&operands, owner_, nullptr),
          owner(owner_),
          isSlider(isSlider_)
    {
    }

    std::unique_ptr<vl_CFormulaValue> value;
    qel_CSimplePropertyList format;
    vl_CCellLinearAxis axis;
    std::unique_ptr<vl_CGTZeroOperand> maxUpdates;
    // Held apart from the format list: SetDigits changes this number and leaves the list alone.
    int32_t digits = qel_UFormatProperties::kDefaultDigits;
    // The value UpdateFromValue last let through; NaN until the first one.
    double lastValue = std::numeric_limits<double>::quiet_NaN();
    std::unique_ptr<vl_CGTZeroOperand> multiples;
    vl_COperandList operands;
    vl_COperandThing thing;
    // Not owned while the task runs, as the idle-task list deletes it. Null means that nothing is
    // updating.
    qel_CTask* updateTask = nullptr;
    bdl_MComponentOwner* owner;
    bool increasing = false;
    bool isSlider;
    // While the layer is read: the axis read after the value leaves the value as stored.
    bool reading = false;
};

vl_CValueObjectModel::vl_CValueObjectModel(bdl_MComponentOwner* owner, std::string_view name, double initialValue,
                                           bool isSlider)
    : mImpl(std::make_unique<SImpl>(owner, isSlider))
{
    // Namespaces of formulas that belong to this document find its scope through the owner.
    if (owner != nullptr)
        vl_CGlobalValueScopeLookup::Instance().BindKey(owner, owner->GetOwnerID());
    // Name and value are set before the model listens, so neither sends a notice through it.
    // lastValue stays NaN as well: a model made with 5 and then set to 7 does not count that first
    // step as increasing.
    vl_CFormulaValue& value = *mImpl->value;
    value.SetMainValue(true);
    SetUniqueName(name, "");
    if (std::isfinite(initialValue))
        value.SetNumericValue(initialValue);
    else
        value.SetValue(vl_CDataElement());

    vl_CCellLinearAxis& axis = mImpl->axis;
    // The starting bounds do not move the initial value; a 20 stays 20 until the axis next reports
    // a change.
    axis.SetBoundsSilently(0, 10);
    axis.SetScaleFactor(1, true);
    axis.SetOperandNameHelper(std::make_unique<vl_CSliderAxisNameHelper>());

    ListenTo(&value, kNotifyNameChanged);
    ListenTo(&value, kNotifyValueChanged);
    ListenTo(&value, kNotifyOperandFormulaChanged);
    ListenTo(&axis, kNotifyAxisChanged);
    ListenTo(mImpl->maxUpdates.get(), kNotifyValueChanged);
    // A meter's multiples operand exists but is not listened to, so it never rounds a reading.
    if (isSlider)
        ListenTo(mImpl->multiples.get(), kNotifyValueChanged);
}

vl_CValueObjectModel::~vl_CValueObjectModel()
{
    // Listening stops before the task is discarded, so a cancelled task cannot report its
    // completion to a model that is being destroyed.
    if (qel_CTask* task = mImpl->updateTask) {
        if (auto* notifying = dynamic_cast<qel_CNotifyingTask*>(task))
            StopListening(notifying);
        mImpl->updateTask = nullptr;
        DiscardTask(*task);
    }
    // The parts die after this body, each with its end-of-life notice: none must reach a
    // model that is half gone.
    StopListening(mImpl->value.get());
    StopListening(&mImpl->axis);
    StopListening(mImpl->maxUpdates.get());
    StopListening(mImpl->multiples.get());
}

void vl_CValueObjectModel::Initialize() { UpdateOperandLists(); }

std::unique_ptr<vl_CNamespace> vl_CValueObjectModel::MakeNamespace()
{
    return std::make_unique<vl_CGlobalNamespace>(mImpl->owner);
}

bool vl_CValueObjectModel::CanDrag() const { return true; }

vl_CAxis* vl_CValueObjectModel::GetAxis(int32_t /*axisIndex*/) { return &mImpl->axis; }

void vl_CValueObjectModel::ReceiveNotification(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    switch (notification.GetCode()) {
    case kNotifyAxisChanged:
        // A value left outside the new bounds goes to their middle: 12 on an axis that becomes 0
        // to 10 turns into 5, which a slider with multiples of 2 then rounds to 6. A value with a
        // formula is left alone, since a plain number would take the formula's place.
        if (vl_CFormulaValue& value = *mImpl->value;
            sender == &mImpl->axis && !mImpl->reading && !value.IsEmpty() && !value.HasFormula()) {
            const double lower = mImpl->axis.GetLowerBound();
            const double upper = mImpl->axis.GetUpperBound();
            const double v = GetValue();
            if (v > upper || v < lower)
                value.SetNumericValue((lower + upper) * 0.5);
        }
        break;
    case kNotifyNameChanged:
        if (sender == static_cast<qel_MNotifier*>(mImpl->value.get()))
            Notify(kNotifyNameChanged);
        break;
    case kNotifyValueChanged:
        ReceiveFromValue(notification);
        break;
    case kNotifyOperandFormulaChanged:
        Notify(kNotifyOperandFormulaChanged);
        break;
    case kNotifyTaskComplete:
        // The task pointer is cast to its notifier base first, because the two can have different
        // addresses within one object.
        if (mImpl->updateTask != nullptr &&
            sender == static_cast<qel_MNotifier*>(dynamic_cast<qel_CNotifyingTask*>(mImpl->updateTask))) {
            StopListening(sender);
            // The idle-task list drops and deletes the finished task.
            mImpl->updateTask = nullptr;
            // Sent after the pointer is cleared, so a listener that asks IsRunning gets false.
            Notify(kNotifyUpdatingStateChanged);
        }
        break;
    default:
        break;
    }
}

vl_CGlobalValueScope* vl_CValueObjectModel::GetScope() const { return ScopeOf(mImpl->owner); }

void vl_CValueObjectModel::UnregisterGlobal()
{
    // Does nothing for an owner without a scope. The constructor and destructor call neither this
    // nor RegisterGlobal; whoever puts the model in use has to pair them.
    if (vl_CGlobalValueScope* scope = GetScope())
        scope->RemoveValue(*mImpl->value);
}

void vl_CValueObjectModel::RegisterGlobal()
{
    if (vl_CGlobalValueScope* scope = GetScope())
        scope->AddValue(*mImpl->value);
}

bool vl_CValueObjectModel::IsRunning() const { return mImpl->updateTask != nullptr; }

void vl_CValueObjectModel::UpdateOperandLists()
{
    vl_COperandList& list = mImpl->operands;
    // Operands already in the list are skipped, so this may be called again. A slider lists six
    // operands, a meter five.
    list.AddOperandIfMissing(*mImpl->value);
    list.AddOperandIfMissing(*mImpl->maxUpdates);
    list.AddOperandIfMissing(mImpl->axis.GetLowerOperand());
    list.AddOperandIfMissing(mImpl->axis.GetUpperOperand());
    if (mImpl->isSlider)
        list.AddOperandIfMissing(*mImpl->multiples);
    list.AddOperandIfMissing(mImpl->axis.GetReverseScaleOperand());
}

int32_t vl_CValueObjectModel::GetOperandCategory(const vl_COperand& operand) const
{
    // Operands are told apart by address, so two with equal names or values are not confused.
    if (&operand == &mImpl->axis.GetLowerOperand() || &operand == &mImpl->axis.GetUpperOperand())
        return kBoundsCategory;
    if (&operand == &mImpl->axis.GetReverseScaleOperand())
        return kReverseCategory;
    return 0;
}

void vl_CValueObjectModel::UpdateTaskInterval()
{
    if (mImpl->updateTask != nullptr)
        mImpl->updateTask->SetInterval(GetUpdateInterval());
}

void vl_CValueObjectModel::ApplyRestriction()
{
    if (!mImpl->isSlider || mImpl->value->IsEmpty())
        return;
    // Setting the rounded value sends a change that leads back here. The second pass finds a
    // multiple already and stops: with multiples of 2, 3 becomes 4 and 4 stays. The bounds are not
    // enforced on this path.
    const double v = GetValue();
    const double r = RoundToRestriction(v, false);
    if (r != v && std::isfinite(r))
        mImpl->value->SetNumericValue(r);
}

double vl_CValueObjectModel::GetValue() const { return NumberIn(*mImpl->value); }

void vl_CValueObjectModel::SetValueChecked(double x)
{
    // A NaN or infinite x leaves the value as it is but still sends the value's own change notice,
    // so those listening to the value directly can show the held number again. The model passes
    // that notice on only if UpdateFromValue sees a change.
    if (std::isfinite(x))
        mImpl->value->SetNumericValue(x);
    else
        mImpl->value->Notify(kNotifyValueChanged);
}

// Returns x unchanged for a meter or when no multiple is set. With keepInBounds the result is the
// nearest multiple within the axis, if there is one: on 1 to 10 with multiples of 4, x = 10 rounds
// to 12, the multiple nearest 10 is again 12, and one step lower gives 8.
double vl_CValueObjectModel::RoundToRestriction(double x, bool keepInBounds) const
{
    if (!mImpl->isSlider || !HoldsNumber(*mImpl->multiples))
        return x;
    const double m = mImpl->multiples->GetNumericValue();
    const double lower = mImpl->axis.GetLowerBound();
    const double upper = mImpl->axis.GetUpperBound();
    // std::round takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const auto multipleNear = [m](double y) { return std::round(y / m) * m; };
    const auto inBounds = [lower, upper](double y) { return lower <= y && y <= upper; };
    const double r = multipleNear(x);
    if (!keepInBounds || inBounds(r))
        return r;
    // With no multiple inside the bounds the plain rounding is as good as any.
    if (!inBounds(multipleNear(lower)) && !inBounds(multipleNear(lower + m)))
        return r;
    if (r > upper) {
        const double t = multipleNear(upper);
        return t <= upper ? t : multipleNear(upper - m);
    }
    const double t = multipleNear(lower);
    return t >= lower ? t : multipleNear(lower + m);
}

double vl_CValueObjectModel::GetUpdateInterval() const
{
    // The test also keeps the division from an operand without a number. A rate of 4 gives an
    // interval of 250; no rate gives 0.
    if (!HoldsNumber(*mImpl->maxUpdates))
        return 0;
    return 1000.0 / mImpl->maxUpdates->GetNumericValue();
}

void vl_CValueObjectModel::StartUpdating()
{
    // A second start replaces the running task: left in the list it would outlive the
    // model it steps.
    if (qel_CTask* running = mImpl->updateTask) {
        if (auto* notifying = dynamic_cast<qel_CNotifyingTask*>(running))
            StopListening(notifying);
        mImpl->updateTask = nullptr;
        DiscardTask(*running);
    }
    std::unique_ptr<qel_CTask> made = MakeUpdateTask();
    qel_CTask* task = made.release();
    mImpl->updateTask = task;
    // Listening and the interval are set up before the list receives the task, so its very first
    // run has the right interval and its completion is not missed.
    if (auto* notifying = dynamic_cast<qel_CNotifyingTask*>(task))
        ListenTo(notifying, kNotifyTaskComplete);
    UpdateTaskInterval();
    // The list takes the task over and clears the local pointer.
    qel_CIdleTaskList::Instance().AdoptTask(task);
    // Replacing a running task sends this one notice, with none for the task that was dropped.
    Notify(kNotifyUpdatingStateChanged);
}

void vl_CValueObjectModel::StopUpdating()
{
    if (qel_CTask* task = mImpl->updateTask) {
        if (auto* notifying = dynamic_cast<qel_CNotifyingTask*>(task))
            StopListening(notifying);
        mImpl->updateTask = nullptr;
        DiscardTask(*task);
    }
    // Sent even when nothing was running.
    Notify(kNotifyUpdatingStateChanged);
}

// Callers first stop listening to the task and clear updateTask, as the task may be gone when this
// returns.
void vl_CValueObjectModel::DiscardTask(qel_CTask& task)
{
    if (task.IsInStep() || task.IsInFinish()) {
        // Stopped from inside its own run (a reading that takes the meter off the page):
        // deleting it here would pull the task out from under its caller.
        task.Complete(qel_CTask::kCancelled);
        return;
    }
    qel_CIdleTaskList& tasks = qel_CIdleTaskList::Instance();
    // A task the list does not hold is still deleted here; one it does hold has to leave the list
    // first, or the list would keep a dangling pointer.
    if (tasks.ContainsTask(&task))
        tasks.RemoveTask(&task);
    delete &task;
}

void vl_CValueObjectModel::AdoptNamespace(std::unique_ptr<vl_CNamespace> ns)
{
    vl_CFormulaValue& value = *mImpl->value;
    // Has to come before the move, which leaves ns empty. ns must not be null.
    ns->SetOwnerReference(&value, value.GetName());
    value.GetFormula()->SetNamespace(std::move(ns));
}

void vl_CValueObjectModel::ApplyFormat(const qel_CSimplePropertyList& list)
{
    // Merges: keys that the list lacks keep their former values. Digits follow the same rule, so a
    // list without the digits key leaves 3 digits at 3.
    mImpl->format.CopyProperties(list, false);
    if (list.FindProperty(qel_UFormatProperties::kDigitsKey) != nullptr)
        mImpl->digits = qel_UFormatProperties::GetFormatDigits(list);
    Notify(kNotifyValueFormatChanged);
}

void vl_CValueObjectModel::ReplaceFormat(const qel_CSimplePropertyList& list)
{
    // Replaces the whole list, yet the digits stay when the new list has no such key. That is why
    // the format command's UndoIt sets them separately afterwards.
    mImpl->format.Assign(list);
    if (list.FindProperty(qel_UFormatProperties::kDigitsKey) != nullptr)
        mImpl->digits = qel_UFormatProperties::GetFormatDigits(list);
    Notify(kNotifyValueFormatChanged);
}

int32_t vl_CValueObjectModel::GetDigits() const { return mImpl->digits; }

void vl_CValueObjectModel::SetDigits(int32_t digits)
{
    // An unchanged number sends no notice, unlike ApplyFormat and ReplaceFormat, which notify each
    // time.
    if (digits == mImpl->digits)
        return;
    mImpl->digits = digits;
    Notify(kNotifyValueFormatChanged);
}

void vl_CValueObjectModel::PrepareForUse()
{
    vl_CFormulaValue& value = *mImpl->value;
    if (value.HasFormula())
        value.GetFormula()->PrepareForEvaluation();
    // Applies a copy, because ApplyFormat writes into the very list it would otherwise be reading.
    // This brings the digits in line with a list that ReadLayer has filled.
    if (mImpl->format.GetCount() > 0)
        ApplyFormat(qel_CSimplePropertyList(mImpl->format));
}

vl_CFormulaValue& vl_CValueObjectModel::GetFormulaValue() const { return *mImpl->value; }
const qel_CSimplePropertyList& vl_CValueObjectModel::GetFormat() const { return mImpl->format; }
vl_CCellLinearAxis& vl_CValueObjectModel::GetLinearAxis() const { return mImpl->axis; }
vl_COperand& vl_CValueObjectModel::GetMaxUpdatesOperand() const { return *mImpl->maxUpdates; }
vl_COperand& vl_CValueObjectModel::GetMultiplesOperand() const { return *mImpl->multiples; }
vl_COperandList& vl_CValueObjectModel::GetOperandList() const { return mImpl->operands; }
vl_COperandThing& vl_CValueObjectModel::GetThing() const { return mImpl->thing; }
bdl_MComponentOwner* vl_CValueObjectModel::GetOwner() const { return mImpl->owner; }
qel_CTask* vl_CValueObjectModel::GetUpdateTask() const { return mImpl->updateTask; }
bool vl_CValueObjectModel::IsIncreasing() const { return mImpl->increasing; }
bool vl_CValueObjectModel::IsSlider() const { return mImpl->isSlider; }

bool vl_CValueObjectModel::ReceiveFromValue(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    if (sender == static_cast<qel_MNotifier*>(mImpl->value.get())) {
        // The value's notice is passed on only for a real change, so the echo of a correction
        // stops here.
        if (UpdateFromValue())
            Broadcast(notification);
        return true;
    }
    if (sender == static_cast<qel_MNotifier*>(mImpl->maxUpdates.get())) {
        UpdateTaskInterval();
        return true;
    }
    if (sender == static_cast<qel_MNotifier*>(mImpl->multiples.get())) {
        ApplyRestriction();
        return true;
    }
    return false;
}

bool vl_CValueObjectModel::UpdateFromValue()
{
    // Rounding comes first, so the comparison below sees the value as it will stay. When the
    // rounding has already led through here once, v equals last and the outer call answers false.
    ApplyRestriction();
    const double v = GetValue();
    const double last = mImpl->lastValue;
    // NaN does not equal itself, so two empty states in a row need their own test to count as no
    // change.
    if (v == last || (std::isnan(v) && std::isnan(last)))
        return false;
    // Stored before Notify, so a listener that causes another pass does not have the same value
    // reported twice.
    mImpl->lastValue = v;
    // A value that became empty is reported as changed, but not as moved, and the direction stays
    // as it was.
    if (!std::isfinite(v))
        return true;
    // Against a NaN the comparison is false: a first value counts as not increasing.
    mImpl->increasing = v > last;
    Notify(kNotifyValueMoved);
    return true;
}

void vl_CValueObjectModel::SetUniqueName(std::string_view name, std::string_view separator)
{
    vl_CFormulaValue& value = *mImpl->value;
    std::string unique(name);
    // Without a scope the name is taken as given. An empty name ends the loop at once, so it is
    // never counted up.
    if (const vl_CGlobalValueScope* scope = GetScope()) {
        while (!unique.empty() && !scope->IsNameFree(&value, unique))
            qel_UTextUtilities::IncrementNameSuffix(unique, separator);
    }
    value.SetName(unique);
    RefreshOwnerReference();
}

void vl_CValueObjectModel::RefreshOwnerReference()
{
    vl_CFormulaValue& value = *mImpl->value;
    // The namespace holds the value's name beside its pointer, so this has to follow each
    // renaming.
    value.GetFormula()->GetNamespace().SetOwnerReference(&value, value.GetName());
}

int32_t vl_CValueObjectModel::GetLayerSize() const
{
    // The 8 is the multiples' double. The sum has to cover just what WriteLayer writes.
    return mImpl->value->GetStreamedSize() + mImpl->axis.GetStreamedSize() + 8 + mImpl->maxUpdates->GetStreamedSize() +
           mImpl->format.GetStreamedSize();
}

void vl_CValueObjectModel::WriteLayer(qel_CWriteStream& stream) const
{
    mImpl->value->Write(stream);
    mImpl->axis.Write(stream);
    // The multiples are stored as a bare number, with 0 for none; reading 0 back clears the
    // positive-only operand. The order of these writes has to match ReadLayer.
    stream.WriteDouble(HoldsNumber(*mImpl->multiples) ? mImpl->multiples->GetNumericValue() : 0.0);
    mImpl->maxUpdates->Write(stream);
    mImpl->format.Write(stream);
}

void vl_CValueObjectModel::ReadLayer(qel_CReadStream& stream)
{
    // An absent layer keeps the defaults (a meter's rate among them).
    if (stream.KnowsBytesLeft() && stream.GetBytesLeft() == 0)
        return;
    // Zero is not positive, so it clears both operands, and nothing from before mixes with what is
    // read.
    mImpl->maxUpdates->SetNumericValue(0);
    mImpl->multiples->SetNumericValue(0);
    mImpl->format.Clear();
    vl_CFormulaValue& value = *mImpl->value;
    value.Read(stream);
    {
        // A stored value outside its stored axis (a meter's reading, a layer cut before
        // the axis) is read as it was saved, not moved into the axis.
        const qel_CFlagScope reading(mImpl->reading);
        mImpl->axis.Read(stream);
    }
    // Needs the unit that value.Read has just brought in.
    mImpl->axis.SetFormat(vl_CUnitRegistry::Instance().IsDateTimeUnit(value.GetUnit()) ? 1 : 0);
    mImpl->multiples->SetNumericValue(stream.ReadDouble());
    // A stored name another value of the document has (in any letter case) is counted up.
    const std::string stored(value.GetName());
    SetUniqueName(stored, "_");
    mImpl->maxUpdates->Read(stream);
    // Fills the list without a notice and without touching the digits; both wait for
    // PrepareForUse.
    mImpl->format.Read(stream);
}
