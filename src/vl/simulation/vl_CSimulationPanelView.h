// vl_CSimulationPanelView: the inspector panels of the simulation origins: the sample, the
// scrambled copy and the collected measures, with their run buttons and settings.
#pragma once

#include "vl_COriginPanelView.h"
#include "vl_UCommands.h"

class qel_CButtonView;
class qel_CCheckBoxView;
class qel_CEditFieldView;
class qel_CPopupMenuView;
class qel_CPushButtonView;
class qel_CRadioClusterView;
class qel_CStaticTextView;
class vl_CFormulaBarView;
class vl_CMeasuresModel;
class vl_CSamplerModel;
class vl_CScramblerModel;
class vl_CSimulationModel;

// The base of the simulation panels: the re-run check box ('sitc', the model's re-run on
// source change) and the run button ('sido', a run with the cancel flag cleared). The
// subclass titles both. While the collection is locked (or the model is gone) the button is
// disabled and clicks change nothing; the button follows the lock at once. Listens to the
// model ('NCch', 'ANch') and its collection ('Tlkc'). Main thread.
class vl_CSimulationPanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kRerunBoxID = qel_FourChar("sitc");
    static constexpr qel_FourCC kRunButtonID = qel_FourChar("sido");

    vl_CSimulationPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CSimulationModel& model);
    ~vl_CSimulationPanelView() override;

    void CreateSubviews() override;
    // Loads the controls from the model.
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CCheckBoxView* GetRerunBox() const { return mRerunBox; }
    qel_CPushButtonView* GetRunButton() const { return mRunButton; }
    // The model; null once it is gone.
    vl_CSimulationModel* GetModel() const;

protected:
    // A control was clicked or changed its value; true when it was handled. The base
    // handles the run button and the re-run box.
    virtual bool HandleControl(qel_CView& control);
    // The controls show the model's settings.
    virtual void LoadFromModel();
    // Runs the model again, unless locked.
    void Run();
    // Listens to the control for 'VwCh'.
    void ListenToControl(qel_CView& control);

private:
    void UpdateRunButton();
    void LockChanged() override { UpdateRunButton(); }

    qel_CCheckBoxView* mRerunBox = nullptr;
    qel_CPushButtonView* mRunButton = nullptr;
};

// The panel of the collecting models (sample and measures): under the option row, the
// "Replace existing cases" box ('sied'), the re-run box, the stop mode ('sism': a number of
// items, or until the condition holds) with the count field ('sinc') beside its first
// button, the until condition's formula bar ('sisc', command 7164), the note of the limit
// that ends a run whose condition never holds (vl_CSimulationSpec::kConditionItemLimit) and
// the run button. The animation box ('siao') sits in the option row. Accepted typing in the
// count field, and a click of the run button, store the count (a negative count stores 0;
// text that is not a whole number leaves the count as it was); the field then shows the
// model's count.
//
// The condition is edited in the formula editor titled "Until Condition": on a double click
// of the bar (its command 7164, which also chooses the until mode), and when the user
// chooses the until mode while the condition is empty. An accepted edit becomes the model's
// condition; an edit that leaves the condition empty sets the stop mode back to the count.
class vl_CCollectPanelView : public vl_CSimulationPanelView {
public:
    static constexpr qel_FourCC kAnimateBoxID = qel_FourChar("siao");
    static constexpr qel_FourCC kReplaceBoxID = qel_FourChar("sied");
    static constexpr qel_FourCC kStopModeID = qel_FourChar("sism");
    static constexpr qel_FourCC kCountFieldID = qel_FourChar("sinc");
    static constexpr qel_FourCC kConditionBarID = qel_FourChar("sisc");
    static constexpr qel_FourCC kLimitNoteID = qel_FourChar("silm");
    static constexpr int32_t kEditConditionCommand = vl_UCommands::kEditFormula;

    vl_CCollectPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CSimulationModel& model);

    void CreateSubviews() override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CCheckBoxView* GetAnimateBox() const { return mAnimateBox; }
    qel_CCheckBoxView* GetReplaceBox() const { return mReplaceBox; }
    qel_CRadioClusterView* GetStopModeCluster() const { return mStopMode; }
    qel_CEditFieldView* GetCountField() const { return mCountField; }
    vl_CFormulaBarView* GetConditionBar() const { return mConditionBar; }
    qel_CStaticTextView* GetLimitNote() const { return mLimitNote; }
    // Chooses the until mode (cluster and model) and opens the condition's editor.
    void EditCondition();

protected:
    bool HandleControl(qel_CView& control) override;
    void LoadFromModel() override;
    // The option row from (left, top) to right; answers its bottom.
    virtual double LayoutOptionRow(double left, double top, double right) = 0;
    // Sets the kind's texts: the stop-mode buttons from string list 1024 at firstModeItem,
    // the count label, the run button's and the re-run box's titles.
    void SetTexts(int32_t firstModeItem, int32_t countLabelItem, int32_t runItem, int32_t rerunItem);
    // Stores the typed count in the model.
    void EndTyping();

private:
    // The stop mode follows the condition: the count mode when it is empty.
    void ConditionEditEnded();
    void SetStopMode(int32_t mode);

    qel_CCheckBoxView* mAnimateBox = nullptr;
    qel_CCheckBoxView* mReplaceBox = nullptr;
    qel_CRadioClusterView* mStopMode = nullptr;
    qel_CEditFieldView* mCountField = nullptr;
    vl_CFormulaBarView* mConditionBar = nullptr;
    qel_CStaticTextView* mLimitNote = nullptr;
    // On while the controls take the model's values, so that their notices change nothing.
    bool mLoading = false;
};

// The sample panel ('SIsa'): "Sample More Cases", "Collect new sample when source changes",
// the count of "cases", and the "With replacement" box ('sawr') in the option row beside the
// animation box.
class vl_CSamplePanelView final : public vl_CCollectPanelView {
public:
    static constexpr qel_FourCC kReplacementBoxID = qel_FourChar("sawr");

    vl_CSamplePanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CSamplerModel& model);

    void CreateSubviews() override;
    void InstallHandlers() override;

    qel_CCheckBoxView* GetReplacementBox() const { return mReplacementBox; }

protected:
    bool HandleControl(qel_CView& control) override;
    void LoadFromModel() override;
    double LayoutOptionRow(double left, double top, double right) override;

private:
    vl_CSamplerModel* GetSampler() const;

    qel_CCheckBoxView* mReplacementBox = nullptr;
};

// The collect-measures panel ('SIme'): "Collect More Measures", "Re-collect measures when
// source changes", the count of "measures"; the option row holds the animation box alone.
class vl_CCollectMeasuresPanelView final : public vl_CCollectPanelView {
public:
    vl_CCollectMeasuresPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CMeasuresModel& model);

    void InstallHandlers() override;

protected:
    double LayoutOptionRow(double left, double top, double right) override;
};

// The scrambler panel ('SIsc'): the pop-up menu of the source's scramblable attributes
// (menu 25441, "None chosen" until one is chosen), "Re-scramble attribute values when
// source changes" and "Scramble Attribute Values Again". Choosing an attribute makes it the
// scrambled one without a run; the menu is filled again when the model's attribute changes
// ('SMat'). Each attribute of the source, scramblable or not, counts one command number from
// 13308; only the scramblable ones are listed.
class vl_CScramblerPanelView final : public vl_CSimulationPanelView {
public:
    static constexpr int16_t kAttributeMenuID = 25441;
    static constexpr int32_t kFirstAttributeCommand = vl_UCommands::kFirstSimulationAttribute;
    static constexpr qel_FourCC kAttributeMenuViewID = qel_FourChar("siat");

    vl_CScramblerPanelView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CScramblerModel& model);

    void CreateSubviews() override;
    void InstallHandlers() override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    qel_CPopupMenuView* GetAttributeMenu() const { return mAttributeMenu; }

private:
    vl_CScramblerModel* GetScrambler() const;
    void FillAttributeMenu();

    qel_CPopupMenuView* mAttributeMenu = nullptr;
    bool mFilling = false;
};

// Registers the creators of the three panels under 'SIsa', 'SIsc' and 'SIme'.
void vl_RegisterSimulationPanels();
