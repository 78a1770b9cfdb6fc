// vl_CMultipleRegressionView: what a model object shows of a multiple regression below its
// attribute panel: the regression table, the equation, the contributions chart and the
// ANOVA table, the tables taking predictors dropped on them.
#pragma once

#include "qel_CStackingSuperView.h"
#include "qel_CTableView.h"
#include "qel_MDraggable.h"
#include "qel_MDroppable.h"
#include "qel_MNotifier.h"
#include "vl_UResourceIDs.h"

#include <memory>

class vl_CCollection;
class vl_CFormulaBarView;
class vl_CGraphLayoutView;
class vl_CMultipleRegression;
class vl_CMultipleRegressionTables;
class vl_CStatComponent;
class vl_CStatTest;

// A table of the model's (not owned; the view lets go of it at the model's -102) that takes
// attribute drags ('DCar') as new predictors: a drop lands at the predictor row nearest to
// the drop point, from GetFirstPredictorRow (the place before the first predictor) to one
// row past the last predictor; the predictors go in at that place, one undo step. The
// feedback is a bar across the view at that row, or the whole row below it while the
// model has no predictor. A press on a selected predictor's row drags the selected
// predictors out, as attribute references ('DCar') and as their names ('Qtxt'), with
// cursor 129 while the drag runs and 128 after it. Redraws when the results' case
// selection ('Tslc') changes. Main thread only.
class CRegressionTableView : public qel_CTableView, public qel_MDroppableView, public qel_MDraggableView {
public:
    static constexpr qel_FourCC kAttributeFormat = qel_FourChar("DCar");
    static constexpr qel_FourCC kTextFormat = qel_FourChar("Qtxt");
    static constexpr int32_t kDraggableCursor = vl_UResourceIDs::kOpenHandCursor;
    static constexpr int32_t kDraggingCursor = vl_UResourceIDs::kClosedHandCursor;

    CRegressionTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                         vl_CMultipleRegression* model, vl_CStatComponent* component);
    ~CRegressionTableView() override;

    virtual int32_t GetFirstPredictorRow() const = 0;
    virtual bool CanDragPredictors() const { return true; }
    // The row among GetFirstPredictorRow to GetFirstPredictorRow + k whose top is nearest
    // to the local vertical position; the first one wins a tie.
    int32_t GetNearestPredictorRow(double y) const;
    // The predictor place of a drop at the local position: the nearest row less the first
    // predictor row, at most k.
    int32_t GetDropPosition(double y) const;
    void ForgetModel();

    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    bool FeedbackFollowsMouse(const qel_CPoint& point) override;
    void ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point) override;
    qel_CRect GetFeedbackRect() const override;
    // The attribute drop command adding the dropped attributes as predictors at the
    // place; none for another format or attributes the object refuses.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    qel_MCommandOwner* GetCommandOwner() const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The table's click (which selects the predictor under it), then, on a row of a
    // selected predictor, the drag of the selected predictors.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // Dragging out: the selected predictors, as the test object writes its selected
    // attributes for the format.
    void GetOfferedFormats(std::vector<qel_FourCC>& codes) override;
    void WriteFormat(qel_CWriteStream& stream, qel_FourCC code) override;
    void DragWillStart(qel_CDragReference& drag) override;
    void DragEnded(qel_CDragReference& drag, bool result) override;
    // The predictor a local vertical position falls on; -1 for other rows.
    int32_t GetPredictorAt(double y) const;

protected:
    vl_CMultipleRegression* GetModel() const { return mModel; }

private:
    vl_CMultipleRegression* mModel;
    vl_CCollection* mResults;
    vl_CStatComponent* mComponent;
    int32_t mFeedbackRow = -1;
};

// The regression table ('MRtb'): predictors from row 2 (the constant's row). While the
// model has no predictor it says under its rows, in grey, "Drop attributes here to add
// predictors to the model" (text 13314), and is at least as wide as that text.
class CRegressionSolutionTableView : public CRegressionTableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MRtb");
    static constexpr int16_t kHintText = 13314;
    using CRegressionTableView::CRegressionTableView;
    int32_t GetFirstPredictorRow() const override { return 2; }
    void UpdateContentSize() override;
    void Draw(qel_CCanvas& canvas) override;
};

// The ANOVA table ('MRan'): predictors from row 1; it takes drops only while it shows the
// predictors' rows. A rule runs across it 2 points below its top.
class CRegressionAnovaTableView : public CRegressionTableView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MRan");
    using CRegressionTableView::CRegressionTableView;
    int32_t GetFirstPredictorRow() const override { return 1; }
    bool CanDragPredictors() const override;
    void Draw(qel_CCanvas& canvas) override;
};

// The label of the regression equation ('MRel'): "Regression Equation: <response> = ",
// the response's name in the attribute colour, 4 points taller than the text. Sized again
// when an attribute is assigned, removed or renamed ('Tain', 'Tarm', 'Tanc').
class CRegressionLabelView : public qel_CView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MRel");
    CRegressionLabelView(qel_CSuperView* superView, const qel_CRect& frame, vl_CMultipleRegression* model);
    ~CRegressionLabelView() override;
    // The label's words before and after the response's name (list 852 item 20).
    void GetTexts(qel_CString& before, qel_CString& name, qel_CString& after) const;
    void SizeToText();
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    void ForgetModel();

private:
    vl_CMultipleRegression* mModel;
};

// The regression equation ('MReq'): on one line, the label and a display-only formula bar
// ('MRef', no command, clicks taken and ignored) showing a copy of the model's display
// equation as its text. The bar is as wide as its text and fitted to the line's height;
// the line is as tall as the taller of the two but asks only for the label's width, so a
// long equation is cut at the edge of the view instead of widening the tables' stack and
// the chart with it. The bar takes the model's display
// equation again at each fit ('MRec'); with no fit the equation is empty and the bar
// shows nothing after the label. At the model's -102 it forgets the model and the bar
// keeps the last equation. Main thread only.
class CRegressionEquationView : public qel_CStackingSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MReq");
    static constexpr qel_FourCC kFormulaBarID = qel_FourChar("MRef");

    CRegressionEquationView(qel_CSuperView* superView, const qel_CRect& frame, vl_CMultipleRegression* model);
    ~CRegressionEquationView() override;

    // The label, then the bar over the model's display equation; once.
    void CreateSubviews() override;
    // Fits the bar's height to the line after the stack placed it.
    void StackSubviews() override;
    void InstallHandlers() override;
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    void OnSubviewShownChanged(qel_CView* view) override;
    void OnVisibilityChanged(bool visible) override;
    // Copies the model's display equation into the bar and measures the line again.
    void UpdateEquation();
    void ReceiveNotification(qel_CNotification& notification) override;
    void ForgetModel();

    CRegressionLabelView* GetLabelView() const { return mLabelView; }
    vl_CFormulaBarView* GetFormulaBar() const { return mFormulaBar; }

private:
    // The stack's extent, as wide as the label only.
    void UpdateLineExtent();

    vl_CMultipleRegression* mModel;
    CRegressionLabelView* mLabelView = nullptr;
    vl_CFormulaBarView* mFormulaBar = nullptr;
};

// Stacks, from the top: the regression table, the equation (label and formula), the sequential
// contributions chart (the model's chart layout, kChartHeight high, shown unless the model
// hides it) and the ANOVA table (shown unless the model hides it), each at its preferred
// height; its own preferred size is the stack's. Owns the tables (vl_CMultipleRegressionTables). Follows the model's
// 'MRlc' and 'STvc' (restacks) and 'MRec' (the tables' sizes again); at -102 it forgets the
// model and its subviews show nothing. Made by the test-specific view registry for the
// multiple regression ('MRrs') inside the test object's view. Main thread only.
class vl_CMultipleRegressionView : public qel_CStackingSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("MRrs");
    // The chart's height: 48 for its axis and labels and 60 for the one bar of ribbons.
    static constexpr double kChartHeight = 108;

    vl_CMultipleRegressionView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                               vl_CStatTest* test);
    ~vl_CMultipleRegressionView() override;

    void CreateSubviews() override;
    // Shows or hides the chart and the ANOVA table as the model says, and restacks.
    void Relayout();
    void ReceiveNotification(qel_CNotification& notification) override;

    vl_CMultipleRegressionTables* GetTables() const { return mTables.get(); }
    CRegressionSolutionTableView* GetRegressionTableView() const { return mRegressionView; }
    CRegressionEquationView* GetEquationView() const { return mEquationView; }
    CRegressionLabelView* GetLabelView() const;
    // Null once the model died.
    vl_CGraphLayoutView* GetChartView() const { return mChartView; }
    CRegressionAnovaTableView* GetAnovaTableView() const { return mAnovaView; }

private:
    vl_CMultipleRegression* mModel;
    std::unique_ptr<vl_CMultipleRegressionTables> mTables;
    CRegressionSolutionTableView* mRegressionView = nullptr;
    CRegressionEquationView* mEquationView = nullptr;
    vl_CGraphLayoutView* mChartView = nullptr;
    CRegressionAnovaTableView* mAnovaView = nullptr;
};
