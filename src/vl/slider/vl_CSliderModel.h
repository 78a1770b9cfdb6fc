// vl_CSliderModel: the model of a slider, a value the user drags, defines by a formula or
// plays.
#pragma once

#include "vl_CValueObjectModel.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"

class vl_CCaseDataNode;
class vl_CFormula;
class vl_CValueAnimator;

// A value object named "V1" (counted up while taken) holding 5 on the bounds 0 to 10. It
// plays in one of two ways: without a formula an animator (owned by the idle-task list)
// moves the value between the axis bounds; with one, the update task re-evaluates the
// formula at the rate "Max_updates_per_second". Adding or removing the formula while it
// plays switches between the two.
//
// A slider may take a collection's output node as its source (not owned; forgotten when it
// dies): its formula then resolves the collection's attributes too and is evaluated again
// on every change of the source, once at the end of a change batch. Posts 'Csin' and
// 'Csrm' when the source is set and removed, besides the value-object notifications.
//
// The formula list it offers holds the value's formula at index 0. Main thread only.
//
// Layer 'SlM2' is empty: everything is in 'SlMd'.
class vl_CSliderModel : public vl_CValueObjectModel, public vl_MFormulaListOwner, public vl_MFormulaList {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SlM2");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CSliderModel, vl_CValueObjectModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CSliderModel(bdl_MComponentOwner* owner);
    // Stops a running animation (posting 'USCh') before the update task stops.
    ~vl_CSliderModel() override;

    // With a source: a case-data namespace over it; without: the global namespace.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    // True while the value has no formula.
    bool CanDrag() const override;
    // Re-evaluates the value's formula; clears the pending update.
    void Update() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // An update task runs or an animator exists.
    bool IsRunning() const override;
    // The base's, then the animator's interval.
    void UpdateTaskInterval() override;
    // The base's, then ConfigureAnimator.
    void ApplyRestriction() override;

    // --- The formula list
    vl_MFormulaList* GetFormulaList(int32_t index) override;
    int32_t IndexOfFormulaList(const vl_MFormulaList* list) override;
    bool IsNoneSelected() const override { return false; }
    // The value has a formula that is not empty.
    bool HasFormula() const override;
    // The value's formula for index 0 (and -1, the last); null otherwise.
    vl_CFormula* GetFormulaAt(int32_t index) const override;
    // The value copies the expression, posts 'OpFC' and recalculates; the index and purge
    // flag do not matter (the list holds one formula).
    void SetFormula(int16_t index, const vl_CFormula& source, bool purge) override;
    // "Formula for <name>" (string list 1169, item 2).
    void GetFormulaName(int16_t index, qel_CString& text) const override;
    // The value's name followed by " =".
    void GetFormulaPrompt(int16_t index, qel_CString& text) const override;

    // Nothing when node is the source. Otherwise follows the new node (null: none), gives
    // the value a namespace for it and the thing the node; posts 'Csin' or 'Csrm'.
    void SetSource(vl_CCaseDataNode* node);
    vl_CCaseDataNode* GetSource() const;
    // Makes and configures an animator (in place of one that runs already), heading down
    // unless the value last went up, and hands it to the idle-task list; posts 'USCh'.
    void StartAnimation();
    // Takes the animator out of the idle-task list and deletes it; posts 'USCh'. Nothing
    // without one.
    void StopAnimation();
    // The animator's turning points are the axis bounds; its step the restriction, else
    // the tick interval over pixels per interval (one tick per step when that is not a
    // positive finite number), signed as the animator heads (it turns itself at the
    // bounds); its interval GetUpdateInterval. Nothing without an animator.
    void ConfigureAnimator();
    vl_CValueAnimator* GetAnimator() const;
    // The slider view reports the pixels between two ticks of the axis; a change
    // reconfigures the animator while the restriction is empty.
    void SetPixelsPerInterval(double pixels);
    double GetPixelsPerInterval() const;
    // Runs one step of the update task at once. Without a rate the task is then cancelled
    // and it answers true; otherwise false and the task goes on. False without a task.
    bool RunOnceIfNoRate();
    bool IsUpdatePending() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    std::unique_ptr<qel_CTask> MakeUpdateTask() override;

private:
    struct SSliderImpl;
    std::unique_ptr<SSliderImpl> mSlider;
};
