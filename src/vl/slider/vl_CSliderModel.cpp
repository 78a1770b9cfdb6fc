/*
 * Holds a slider's number and lets it be dragged, played or computed. Without a formula a
 * vl_CValueAnimator moves the value; with one, an updater task evaluates it again through Update,
 * and ReceiveNotification swaps the two when a formula comes or goes. A source collection supplies
 * names through the namespace, and its changes lead to Update, at once or at the end of a batch.
 * The animator belongs to the idle-task list, so the model keeps a plain pointer and clears it
 * when the animator ends or is discarded.
 */
#include "vl_CSliderModel.h"

#include "qel_CIdleTaskList.h"
#include "qel_UStringLists.h"
#include "qel_UParamTokens.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CFormula.h"
#include "vl_CFormulaValue.h"
#include "vl_COperandThing.h"
#include "vl_COperandUpdaterTask.h"
#include "vl_CThing.h"
#include "vl_CValueAnimator.h"
#include "vl_UResourceIDs.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr int16_t kDefaultNames = vl_UResourceIDs::kValueObjectTitlesList;
constexpr int32_t kSliderNameItem = 3;
constexpr double kInitialValue = 5;
constexpr int16_t kFormulaTexts = vl_UResourceIDs::kFormulaTitlesList;
constexpr int32_t kFormulaTitleItem = 2;

// What a source reports of changes to its cases and attributes.
constexpr std::initializer_list<qel_FourCC> kSourceChanges = {
    kNotifyAllCleared,      kNotifyCasesInserted,    kNotifyCasesRemoved,     kNotifyCaseValuesChanged,
    kNotifySourcesChanged,  kNotifySourceAttached,   kNotifySourceDetached,   kNotifyThingDetached,
    kNotifyAttributeAdded,  kNotifyAttributeRenamed, kNotifyAttributeRemoved, kNotifyThingValues,
};

bool IsSourceChange(uint32_t code)
{
    for (const qel_FourCC change : kSourceChanges) {
        if (change == code)
            return true;
    }
    return false;
}

qel_CString DefaultName() { return qel_CStringListItem(kDefaultNames, kSliderNameItem).GetString(); }

} // namespace

// Neither pointer is owned: the source is watched for its death and the animator belongs to the
// idle-task list, so each must become null when its object goes.
struct vl_CSliderModel::SSliderImpl {
    vl_CCaseDataNode* source = nullptr;
    vl_CValueAnimator* animator = nullptr;
    double pixelsPerInterval = 20.0;
    bool updatePending = false;
};

vl_CSliderModel::vl_CSliderModel(bdl_MComponentOwner* owner)
    : vl_CValueObjectModel(owner, DefaultName(), kInitialValue, true), mSlider(std::make_unique<SSliderImpl>())
{
}

// The animator was built on this model's formula value and may not outlive it. StopAnimation also
// reads mSlider, which still exists in the destructor's body.
vl_CSliderModel::~vl_CSliderModel()
{
    StopAnimation();
    if (mSlider->source != nullptr)
        StopListening(mSlider->source);
}

std::unique_ptr<vl_CNamespace> vl_CSliderModel::MakeNamespace()
{
    if (mSlider->source != nullptr)
        return std::make_unique<vl_CCaseDataNamespace>(GetOwner(), mSlider->source);
    return vl_CValueObjectModel::MakeNamespace();
}

bool vl_CSliderModel::CanDrag() const { return !GetFormulaValue().HasFormula(); }

void vl_CSliderModel::Update()
{
    // Cleared before evaluating, so that a change marked during UpdateValue is not lost.
    mSlider->updatePending = false;
    GetFormulaValue().UpdateValue();
}

void vl_CSliderModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    qel_MNotifier* sender = notification.GetSender();
    qel_MNotifier* source = mSlider->source;
    if (source != nullptr && sender == source && IsSourceChange(code)) {
        // Within a batch the changes are only marked: ten changes to cases give one Update when
        // the batch ends instead of ten.
        if (sender->IsInChangeBatch())
            mSlider->updatePending = true;
        else
            Update();
        if (code == kNotifySourceDetached)
            Notify(kNotifySourceDetached);
    } else if (code == kNotifyChangeBatchEnds && source != nullptr && sender == source) {
        if (mSlider->updatePending)
            Update();
    } else if (code == kNotifyOperandFormulaChanged && sender == static_cast<qel_MNotifier*>(&GetFormulaValue())) {
        const bool hasFormula = GetFormulaValue().HasFormula();
        // A formula and an animator would both set the value, so playing gives way to updating;
        // without a numeric update rate the slider just stops. Taking the formula away turns a
        // running update into playing again.
        if (hasFormula && mSlider->animator != nullptr) {
            StopAnimation();
            if (GetMaxUpdatesOperand().HasNumericValue())
                StartUpdating();
        } else if (!hasFormula && GetUpdateTask() != nullptr) {
            StopUpdating();
            StartAnimation();
        }
    } else if (code == kNotifyTaskComplete && mSlider->animator != nullptr &&
               sender == static_cast<qel_MNotifier*>(mSlider->animator)) {
        StopListening(sender);
        // The idle-task list drops and deletes the finished animator.
        mSlider->animator = nullptr;
        // Sent after the pointer is cleared, so receivers that ask IsRunning no longer count the
        // animator.
        Notify(kNotifyUpdatingStateChanged);
    } else if (code == kNotifyNotifierDying && source != nullptr && sender == source) {
        GetFormulaValue().GetFormula()->SetTrackDependencies(false);
        // The dying node has already let go of its receivers.
        mSlider->source = nullptr;
        // MakeNamespace must see the null source here, or the new namespace would be built on the
        // dying node.
        AdoptNamespace(MakeNamespace());
        GetThing().SetCaseDataNode(nullptr);
        Notify(kNotifySourceDetached);
    }
    vl_CValueObjectModel::ReceiveNotification(notification);
}

bool vl_CSliderModel::IsRunning() const { return vl_CValueObjectModel::IsRunning() || mSlider->animator != nullptr; }

void vl_CSliderModel::UpdateTaskInterval()
{
    vl_CValueObjectModel::UpdateTaskInterval();
    if (mSlider->animator != nullptr)
        mSlider->animator->SetInterval(GetUpdateInterval());
}

void vl_CSliderModel::ApplyRestriction()
{
    vl_CValueObjectModel::ApplyRestriction();
    // A running animator takes over the changed bounds and step at once; without one this does
    // nothing.
    ConfigureAnimator();
}

vl_MFormulaList* vl_CSliderModel::GetFormulaList(int32_t index) { return index == 0 ? this : nullptr; }

int32_t vl_CSliderModel::IndexOfFormulaList(const vl_MFormulaList* list) { return list == this ? 0 : -1; }

bool vl_CSliderModel::HasFormula() const { return GetFormulaValue().HasFormula(); }

vl_CFormula* vl_CSliderModel::GetFormulaAt(int32_t index) const
{
    // The slider has one formula, and -1 is answered with it as well as 0.
    return index == 0 || index == -1 ? GetFormulaValue().GetFormula() : nullptr;
}

void vl_CSliderModel::SetFormula(int16_t /*index*/, const vl_CFormula& source, bool /*purge*/)
{
    GetFormulaValue().SetFormula(&source);
}

void vl_CSliderModel::GetFormulaName(int16_t /*index*/, qel_CString& text) const
{
    text = qel_CStringListItem(kFormulaTexts, kFormulaTitleItem).GetString();
    ReplaceParamToken(text, 1, GetFormulaValue().GetName());
}

void vl_CSliderModel::GetFormulaPrompt(int16_t /*index*/, qel_CString& text) const
{
    text = GetFormulaValue().GetName();
    text += " =";
}

void vl_CSliderModel::SetSource(vl_CCaseDataNode* node)
{
    if (node == mSlider->source)
        return;
    if (mSlider->source != nullptr)
        StopListening(mSlider->source);
    // Set before MakeNamespace, which chooses by it. The notification goes out last, when
    // listening, namespace and thing all agree on the new node.
    mSlider->source = node;
    if (node != nullptr) {
        for (const qel_FourCC code : kSourceChanges)
            ListenTo(node, code);
        ListenTo(node, kNotifyChangeBatchEnds);
        // Without this the pointer could outlive the node.
        ListenTo(node, kNotifyNotifierDying);
    }
    AdoptNamespace(MakeNamespace());
    GetThing().SetCaseDataNode(node);
    Notify(node != nullptr ? kNotifySourceAttached : kNotifySourceDetached);
}

vl_CCaseDataNode* vl_CSliderModel::GetSource() const { return mSlider->source; }

void vl_CSliderModel::StartAnimation()
{
    if (vl_CValueAnimator* running = mSlider->animator) {
        // Silenced before it is discarded, so that its ending does not come back here. No state
        // change is sent until the new animator is listed.
        StopListening(running);
        mSlider->animator = nullptr;
        DiscardTask(*running);
    }
    auto* animator = new vl_CValueAnimator(GetFormulaValue());
    mSlider->animator = animator;
    ListenTo(animator, kNotifyTaskComplete);
    // Playing goes on in the direction of the last change; from then on the animator turns
    // itself at the bounds.
    animator->SetStep(IsIncreasing() ? 1.0 : -1.0);
    // Only the sign of the step set above lasts: with a multiples value of 0.5, a step of -1
    // becomes -0.5 here.
    ConfigureAnimator();
    qel_CTask* adopted = animator;
    // The list takes the animator over and clears the local pointer.
    qel_CIdleTaskList::Instance().AdoptTask(adopted);
    Notify(kNotifyUpdatingStateChanged);
}

void vl_CSliderModel::StopAnimation()
{
    vl_CValueAnimator* animator = mSlider->animator;
    if (animator == nullptr)
        return;
    StopListening(animator);
    // Cleared before the discard and the notification, so that nothing reached from them finds the
    // old animator.
    mSlider->animator = nullptr;
    DiscardTask(*animator);
    Notify(kNotifyUpdatingStateChanged);
}

void vl_CSliderModel::ConfigureAnimator()
{
    vl_CValueAnimator* animator = mSlider->animator;
    if (animator == nullptr)
        return;
    const vl_CCellLinearAxis& axis = GetLinearAxis();
    animator->SetLowerBound(axis.GetLowerBound());
    animator->SetUpperBound(axis.GetUpperBound());
    const vl_COperand& multiples = GetMultiplesOperand();
    double step = 0;
    if (multiples.HasNumericValue() && std::isfinite(multiples.GetNumericValue())) {
        step = multiples.GetNumericValue();
    } else {
        // One step moves the thumb about one pixel: ticks 1 apart in value and 20 pixels apart on
        // screen give 1 / 20 = 0.05. With 0 pixels the step falls back to the whole tick, 1.
        step = axis.GetTickInterval() / mSlider->pixelsPerInterval;
        // Ticks closer than a pixel (or none reported) would make the step unbounded: the
        // thumb then moves a tick at a time.
        if (!(mSlider->pixelsPerInterval > 0) || !std::isfinite(step))
            step = axis.GetTickInterval();
    }
    // The direction stays the running animator's own. Each value it sets comes back here
    // (the restriction is applied to every change) before the last change's direction is
    // known, so taking that direction would undo every turn at a bound and leave the value
    // jittering a step short of it.
    animator->SetStep(animator->GetStep() < 0 ? -step : step);
    animator->SetInterval(GetUpdateInterval());
}

vl_CValueAnimator* vl_CSliderModel::GetAnimator() const { return mSlider->animator; }

void vl_CSliderModel::SetPixelsPerInterval(double pixels)
{
    if (pixels == mSlider->pixelsPerInterval)
        return;
    mSlider->pixelsPerInterval = pixels;
    // A step given by the multiples operand does not depend on pixels, so the animator then stays
    // as it is.
    if (!GetMultiplesOperand().HasNumericValue())
        ConfigureAnimator();
}

double vl_CSliderModel::GetPixelsPerInterval() const { return mSlider->pixelsPerInterval; }

// Steps the update task at once and tells whether it was then ended: true when no numeric rate is
// set and the task was cancelled, false when there is no task or it goes on at its rate.
bool vl_CSliderModel::RunOnceIfNoRate()
{
    qel_CTask* task = GetUpdateTask();
    if (task == nullptr)
        return false;
    task->Step();
    if (GetMaxUpdatesOperand().HasNumericValue())
        return false;
    // Its 'TsCm' clears the model's pointer; the idle-task list disposes of it.
    task->Cancel();
    return true;
}

bool vl_CSliderModel::IsUpdatePending() const { return mSlider->updatePending; }

std::unique_ptr<qel_CTask> vl_CSliderModel::MakeUpdateTask()
{
    // Cancellable, because RunOnceIfNoRate ends the task through Cancel.
    return std::make_unique<vl_COperandUpdaterTask>(*this, true);
}
