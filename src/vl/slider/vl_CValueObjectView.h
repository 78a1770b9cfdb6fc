// vl_CValueObjectView: the view inside a slider's or meter's frame: the name = value text, the
// thumb on its axis and the plug; with the thumb (vl_CThumbView), its drag
// (vl_CDragSliderTracker, vl_CDragValueCommand) and the plug (vl_CSliderPlugView).
#pragma once

#include "bdl_MDraggableComponentView.h"
#include "qel_CCommand.h"
#include "qel_CFeedbackTracker.h"
#include "qel_CView.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"
#include "vl_CDataElement.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <vector>

class vl_CCellLinearAxisView;
class vl_CControlTextView;
class vl_COperand;
class vl_CThumbView;
class vl_CSliderPlugView;
class vl_CSliderControlText;
class vl_CValueObjectModel;

// Shows a value object's model (not owned; it outlives the view, which the frame deletes
// first): across the top the label 'labl' (the model's control text: name, " = ", value),
// under it the thumb row (15 high) and under that the axis view of the model's axis; the
// plug 'SLpg' at the top right while it shows. The thumb and the axis hide while the value
// holds something that is not a number. When the value leaves the axis's range the axis
// grows to show it (inside an open drag or edit group as an undoable axis change).
//
// Subclasses add their label row and controls through the hooks below. The view's height
// follows its preferred height at every layout. Listens to the model for 'AxBF', 'USCh',
// 'OpFC' and 'NVvc' and to the axis for 'AXch'. Main thread only.
class vl_CValueObjectView : public qel_CSuperView, public qel_MNotifier, public qel_MReceiver {
public:
    static constexpr qel_FourCC kLabelID = qel_FourChar("labl");
    static constexpr qel_FourCC kThumbID = qel_FourChar("SLth");
    static constexpr qel_FourCC kAxisID = qel_FourChar("SLax");
    static constexpr qel_FourCC kPlugID = qel_FourChar("SLpg");
    static constexpr double kThumbRowHeight = 15.0;
    static constexpr double kThumbSize = 16.0;
    static constexpr double kPlugWidth = 32.0;
    static constexpr double kPlugHeight = 22.0;
    // "Drag the plug to a collection to make an experiment."
    static constexpr int16_t kTipsList = vl_UResourceIDs::kValueObjectTipsList;
    static constexpr int32_t kPlugTip = 2;

    // The control text is the label's (not owned; the content keeps it with the model).
    vl_CValueObjectView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                        vl_CValueObjectModel& model, vl_CSliderControlText& text);
    ~vl_CValueObjectView() override;

    // The label, the thumb, the axis view and the hidden plug.
    void CreateSubviews() override;
    // ShowValueState, Layout, UpdateDigits.
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Activate() override;
    void Deactivate() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Places the subviews and takes the preferred height.
    virtual void Layout();
    // 15 while the thumb shows, plus the axis view's height while it shows.
    virtual double GetPreferredHeight() const;
    virtual double GetLabelHeight() const = 0;
    virtual double GetLabelLeftInset() const = 0;
    // What shows while the frame is active; nothing here.
    virtual void ShowControls(bool /*active*/) {}

    // The thumb and the axis show for a number and hide for any other content; an empty
    // value changes nothing. Lays out again when a visibility changed.
    void ShowValueState();
    // The label's value shows as many decimals as make one pixel of the axis a change of
    // the last digit (0 when a pixel is worth 1 or more, at most 12).
    void UpdateDigits();
    // The decimals for a pixel worth v: 0 when |v| >= 1, else the smallest i in 1..12 with
    // |v| >= 10^-i, 12 when none.
    static int32_t DigitsForPixelValue(double v);
    // Grows the axis to show a value outside it, or switches it to or from dates to match
    // the value (see the .cpp).
    void FitAxisToValue();
    // The command target's undo history has a group open (a drag or an edit running).
    bool IsInCompoundCommand() const;
    // A click inside the label starts editing it; false elsewhere.
    bool ClickInLabel(const qel_CMouseEvent& event);

    vl_CValueObjectModel& GetModel() const { return mModel; }
    vl_CSliderControlText& GetControlText() const { return mText; }
    vl_CControlTextView* GetLabelView() const { return mLabel; }
    vl_CThumbView* GetThumbView() const { return mThumb; }
    vl_CCellLinearAxisView* GetAxisView() const { return mAxisView; }
    vl_CSliderPlugView* GetPlugView() const { return mPlug; }
    bool HeightFits() const { return mHeightFits; }
    // The rectangle of the thumb row, in local coordinates.
    qel_CRect GetThumbRowRect() const;

protected:
    // The bottom of the value object's own rows (label, thumb, axis): subclasses lay out
    // their extras under it.
    double GetAxisBottom() const;
    void SetHeightFits(bool fits) { mHeightFits = fits; }

private:
    vl_CValueObjectModel& mModel;
    vl_CSliderControlText& mText;
    vl_CControlTextView* mLabel = nullptr;
    vl_CThumbView* mThumb = nullptr;
    vl_CCellLinearAxisView* mAxisView = nullptr;
    vl_CSliderPlugView* mPlug = nullptr;
    bool mHeightFits = true;
};

// The thumb: a 16-pixel square centred on the axis view's pixel for the value, its bottom on
// the thumb row's bottom, drawn only for a finite value: icon 263 while the model can be
// dragged, the locked icon 378 otherwise (a formula slider, a meter). Hovering a draggable
// thumb shows the open hand (application cursor 128); a single press on it drags the value
// (closed hand, 129) as one undoable step. Redraws on the model's 'NVvc' and 'OpFC'. The model
// and the axis view are not owned. Main thread only.
class vl_CThumbView : public qel_CView, public qel_MReceiver {
public:
    static constexpr int32_t kThumbIcon = 263;
    static constexpr int32_t kLockedThumbIcon = 378;
    static constexpr int32_t kOpenHandCursor = vl_UResourceIDs::kOpenHandCursor;
    static constexpr int32_t kClosedHandCursor = vl_UResourceIDs::kClosedHandCursor;

    vl_CThumbView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId, vl_CValueObjectModel& model);
    ~vl_CThumbView() override;

    void SetAxisView(vl_CCellLinearAxisView* axisView) { mAxisView = axisView; }
    // The thumb's square in local coordinates; empty when the value is not a finite number.
    qel_CRect GetThumbRect() const;
    // The local x of the value; NaN without an axis view or for a value that is not finite.
    double ValueToLocalX(double value) const;
    // The value at a local x, through the axis view.
    double LocalXToValue(double x) const;

    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    // See the class comment; a double click and a press beside the thumb are not taken.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CValueObjectModel& mModel;
    vl_CCellLinearAxisView* mAxisView = nullptr;
};

// Follows the mouse while the thumb is dragged: each move to a new point sets the value
// under (mouse x + offset), limited to the axis view's bounds and rounded to the model's
// restriction (kept in bounds); offset keeps the thumb where it was gripped. Answers whether
// the mouse moved. The thumb view and the model are not owned.
class vl_CDragSliderTracker : public qel_CInWindowTracker {
public:
    vl_CDragSliderTracker(vl_CThumbView& thumb, vl_CCellLinearAxisView& axisView, vl_CValueObjectModel& model);

    qel_CPoint OnBegin(const qel_CPoint& start) override;
    qel_CPoint OnMove(const qel_CPoint& start, const qel_CPoint& last, const qel_CPoint& current) override;
    bool OnEnd(const qel_CPoint& start, const qel_CPoint& end) override;

    double GetOffset() const { return mOffset; }
    // The value a drag sets for the local x: limited to [lower, upper] of the axis view,
    // then rounded to the restriction within the bounds.
    double ValueAt(double x) const;

private:
    vl_CThumbView& mThumb;
    vl_CCellLinearAxisView& mAxisView;
    vl_CValueObjectModel& mModel;
    double mOffset = 0.0;
};

// The record of one drag of a value: made before the drag with the value then; the drag
// itself sets the values, so Do changes nothing; Undo and Redo swap the operand's value
// with the saved one (through the operand's notifying setter). Texts "&Undo Value Change"
// and "&Redo Value Change" (string list 899). The operand is not owned and outlives the
// command (the value object's model owns it).
class vl_CDragValueCommand : public qel_CCommand {
public:
    static constexpr int16_t kTextsList = 899;

    vl_CDragValueCommand(qel_MCommandOwner* target, vl_COperand& operand);

    void DoIt() override {}
    void UndoIt() override { Swap(); }
    void RedoIt() override { Swap(); }

    const vl_CDataElement& GetSavedValue() const { return mSaved; }

private:
    void Swap();

    vl_COperand& mOperand;
    vl_CDataElement mSaved;
};

// The plug: icon 769, one large icon wide, that the user drags onto a collection to make it
// an experiment recording the value object. Offers 'Metr': the frame's component reference
// as a layered 'CmRf' object. Hovering shows the open hand (128), a press the closed hand
// (129) while the drag runs. Not drawn into pictures or on printers. Main thread only.
class vl_CSliderPlugView : public qel_CView, public bdl_MDraggableComponentView {
public:
    static constexpr qel_FourCC kFormat = qel_FourChar("Metr");
    static constexpr int32_t kPlugIcon = 769;

    vl_CSliderPlugView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId);

    void Draw(qel_CCanvas& canvas) override;
    bool AdjustCursor(const qel_CPoint& windowPoint) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;

    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    // 'Metr': the enclosing component's reference; nothing outside a component frame.
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
};
