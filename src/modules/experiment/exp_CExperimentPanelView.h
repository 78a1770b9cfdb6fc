// exp_CExperimentPanelView: the inspector panel of an experiment collection.
#pragma once

#include "exp_CExperimentModel.h"
#include "vl_COriginPanelView.h"
#include "vl_UCommands.h"

#include <map>
#include <memory>

class qel_CCheckBoxView;
class qel_CEditFieldView;
class qel_CGroupBoxView;
class qel_CPopupMenuView;
class qel_CPushButtonView;
class qel_CRadioClusterView;
class qel_CStaticTextView;

// The experiment's settings, each control mirroring one of the model's: how cases are
// collected ('Coll': by key press or by time; photogate sources switch the panel to the
// photogate and event pop-ups 'PhCh' and 'EvCh'), the rate and duration with their units
// ('Rate', 'RtUn', 'Dura', 'DuUn', and 'AlUn', the duration as cases or time), the trigger
// ('Trig', with source 'TrMC', crossing 'TrCC', value 'TrVl' and its unit 'TrVU') and
// pre-trigger ('PTri', 'PDur', 'PDUn'), replace cases ('Rplc') and the on/off button
// ('ExBt'). A change is written into the model at once, as one undo step of the document
// (the collect mode's only marks it changed); a value typed in a field goes when Return,
// Enter or Tab accepts it or the field gives up the keyboard;
// while the experiment runs every change but the button is refused with a note alert and
// the controls show the model's settings again. The status line at the bottom shows the
// model's status text with a progress bar while collecting by time.
//
// In key-press mode, once the experiment is on, a click in the panel gives it the keyboard
// target; each printable character typed then records one case (other keys are swallowed).
// Owned by its super view; the model is not owned (the base forgets it when it goes). Main
// thread only.
class exp_CExperimentPanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kCollectID = qel_FourChar("Coll");
    static constexpr qel_FourCC kRateID = qel_FourChar("Rate");
    static constexpr qel_FourCC kRateUnitID = qel_FourChar("RtUn");
    static constexpr qel_FourCC kDurationID = qel_FourChar("Dura");
    static constexpr qel_FourCC kDurationUnitID = qel_FourChar("DuUn");
    static constexpr qel_FourCC kEquivalentID = qel_FourChar("AlUn");
    static constexpr qel_FourCC kTriggerID = qel_FourChar("Trig");
    static constexpr qel_FourCC kTriggerSourceID = qel_FourChar("TrMC");
    static constexpr qel_FourCC kCrossingID = qel_FourChar("TrCC");
    static constexpr qel_FourCC kTriggerValueID = qel_FourChar("TrVl");
    static constexpr qel_FourCC kTriggerUnitID = qel_FourChar("TrVU");
    static constexpr qel_FourCC kPreTriggerID = qel_FourChar("PTri");
    static constexpr qel_FourCC kPreTriggerAmountID = qel_FourChar("PDur");
    static constexpr qel_FourCC kPreTriggerUnitID = qel_FourChar("PDUn");
    static constexpr qel_FourCC kReplaceID = qel_FourChar("Rplc");
    static constexpr qel_FourCC kPhotogateID = qel_FourChar("PhCh");
    static constexpr qel_FourCC kEventID = qel_FourChar("EvCh");
    static constexpr qel_FourCC kButtonID = qel_FourChar("ExBt");
    // The photogate and event commands of the pop-ups.
    static constexpr int32_t kFirstPhotogateCommand = vl_UCommands::kFirstPhotogate;
    static constexpr int32_t kFirstEventCommand = vl_UCommands::kFirstExperimentEvent;

    exp_CExperimentPanelView(qel_CSuperView* superView, const qel_CRect& bounds, exp_CExperimentModel& model);
    ~exp_CExperimentPanelView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    // The panel takes the keyboard target (for key presses) while it has a model.
    bool CanBeTarget() const override;
    bool HandleCharKey(const qel_CCharKeyEvent& event) override;
    // A click on the panel itself takes the keyboard target.
    bool DispatchMouseDown(const qel_CMouseEvent& event) override;
    void OnBecameTarget(bool notify) override;
    void OnResignedTarget() override;

    exp_CExperimentModel* GetModel() const;
    // The status line's text ("" while hidden).
    const qel_CString& GetStatusText() const;
    // The duration as the other measure: "(<n> seconds)" for a number of cases, else
    // "(<n> cases)".
    qel_CString FormatDurationEquivalent() const;
    qel_CView* GetControl(qel_FourCC id) const;

private:
    struct SImpl;
    void RefreshAllControls();
    void HandleControlChange(qel_FourCC id);
    void RefreshStatusText(bool hasTarget);
    void RefreshButtonTitle();
    void RebuildSourceMenu();
    void RebuildPhotogateMenu();
    void RefreshEventPopup();
    void RefreshCrossingPopup();
    void RefreshTriggerUnit();
    void RefreshDurationEquivalent();
    void ShowControls();
    void AdoptDeviceTiming(bool withAlert);
    bool RefuseWhileRunning();
    void MarkDocumentChanged();
    // One undo step for the setup as it is now against the one before; nothing when they
    // are the same.
    void RecordSetupChange(const exp_CExperimentModel::SSetup& before);
    void InvalidateStatusLine();

    std::unique_ptr<SImpl> mImpl;
};

// Registers the panel under the experiment's class id with the origin-view creators.
void exp_RegisterExperimentPanel();
