// vl_CSliderView: the slider's view, with its play button and formula line; and
// vl_CSliderEditFormulaHdlr, the formula items of a slider's value.
#pragma once

#include "vl_CChangeOperandFormulaCmd.h"
#include "vl_CEditFormulaHandler.h"
#include "vl_CValueObjectView.h"

#include <cstdint>
#include <memory>

class qel_CIconButtonView;
class vl_CFunctionView;
class vl_CSliderModel;

// The value-object view of a slider: the play button 'SLsb' at the top left (icons 264 and
// 266 while stopped, 265 and 267 while playing) and, under the axis, the formula line 'form'
// while the value has a formula. The play button starts the animation of a formula-free
// slider between its bounds, or the re-evaluation of its formula at the rate
// "Max_updates_per_second" (once when the rate is empty), and stops what runs. A view made
// to report its scale tells the model how many pixels one tick interval of the axis spans
// (at least 1), after every change of the axis's scale and of the view's size.
// Listens to the button for 'VwCh' and, while it reports its scale, to the axis for 'AXsc'.
// The model is not owned. Main thread only.
class vl_CSliderView : public vl_CValueObjectView {
public:
    static constexpr qel_FourCC kPlayButtonID = qel_FourChar("SLsb");
    static constexpr qel_FourCC kFormulaID = qel_FourChar("form");
    static constexpr int32_t kStoppedIcon = 264;
    static constexpr int32_t kStoppedPressedIcon = 266;
    static constexpr int32_t kPlayingIcon = 265;
    static constexpr int32_t kPlayingPressedIcon = 267;
    static constexpr double kLabelHeight = 22.0;
    static constexpr double kLabelLeftInset = 32.0;

    vl_CSliderView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CSliderModel& model,
                   vl_CSliderControlText& text, bool reportsScale);
    ~vl_CSliderView() override;

    // The play button and the formula line, then the base's subviews; then, when the view
    // reports its scale, the first report.
    void CreateSubviews() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    // The base's; the formula line under the axis (under the play button when the axis is
    // hidden), hidden while the formula is empty.
    void Layout() override;
    // The base's + 28 + the formula line's height while it shows.
    double GetPreferredHeight() const override;
    double GetLabelHeight() const override { return kLabelHeight; }
    double GetLabelLeftInset() const override { return kLabelLeftInset; }

    // Stops a playing slider; starts a stopped one that has a formula or holds a number.
    void TogglePlay();
    // Tells the model how many whole pixels one tick interval spans (at least 1).
    void ReportScale();
    // The play button's icons for the model's running state.
    void ShowRunningState();

    vl_CSliderModel& GetSliderModel() const;
    qel_CIconButtonView* GetPlayButton() const { return mPlayButton; }
    vl_CFunctionView* GetFormulaView() const { return mFormulaView; }
    bool ReportsScale() const { return mReportsScale; }

private:
    qel_CIconButtonView* mPlayButton = nullptr;
    vl_CFunctionView* mFormulaView = nullptr;
    bool mReportsScale;
};

// Gives a slider's value a new formula and takes it back (the value's formula value holds
// it). The model is not owned and outlives the command.
class vl_CChangeSliderFormulaCmd : public vl_CChangeOperandFormulaCmd {
public:
    vl_CChangeSliderFormulaCmd(qel_MCommandOwner* target, vl_CSliderModel& model, const vl_CFormula& oldFormula,
                               const vl_CFormula& newFormula, int32_t commandNumber);

    vl_COperand* GetOperand() override;

private:
    vl_CSliderModel& mModel;
};

// Edit, Cut, Copy, Paste and Clear Formula (7164 to 7168) of a slider's value: the editor is
// titled "Formula for <name>" and prompts with "<name> ="; the formula's names resolve in
// the slider's namespace (the document's global values, and the source collection's
// attributes when it has one). Each change is one vl_CChangeSliderFormulaCmd on the command
// target. The model, window and target are not owned. Main thread only.
class vl_CSliderEditFormulaHdlr : public vl_CEditFormulaHandler {
public:
    vl_CSliderEditFormulaHdlr(vl_CSliderModel& model, qel_CHostWindow* window, qel_MCommandOwner* target);

    qel_CHostWindow* GetOwnerWindow() override { return mWindow; }
    qel_MCommandOwner* GetCommandTarget() override { return mTarget; }
    const vl_CFormula* GetFormula() override;
    void SetTargetFormula(const vl_CFormula& formula, bool final) override;
    std::unique_ptr<vl_CNamespace> GetNamespace() override;
    void GetEditorTitle(qel_CString& title) override;
    void GetEditorPrompt(qel_CString& prompt) override;
    std::unique_ptr<qel_CCommand> MakeChangeCommand(int32_t commandNumber, qel_MCommandOwner* target,
                                                    const vl_CFormula& oldFormula,
                                                    const vl_CFormula& newFormula) override;

private:
    vl_CSliderModel& mModel;
    qel_CHostWindow* mWindow;
    qel_MCommandOwner* mTarget;
};
