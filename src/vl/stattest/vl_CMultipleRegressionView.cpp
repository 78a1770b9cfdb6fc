/*
 * Builds and runs the stack of views for a multiple regression: the coefficient table, the
 * equation line with its label and formula bar, the chart and the ANOVA table. The outer view owns
 * the table data, creates the subviews once, and on each change in the model sets which are shown,
 * remeasures them, stacks them and repaints. The two table views add dragging and dropping of
 * predictors on top of ordinary table clicks. All these views hold plain pointers to the model, so
 * its death is passed down through ForgetModel(), after which they draw and answer without it.
 */
#include "vl_CMultipleRegressionView.h"

#include "qel_CCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_CStdFonts.h"
#include "qel_CTable.h"
#include "qel_CTableGeometry.h"
#include "qel_CViewContext.h"
#include "qel_StandardColors.h"
#include "qel_CTextResource.h"
#include "qel_UStringLists.h"
#include "vl_CAnovaTable.h"
#include "vl_CAttributeForTestCmd.h"
#include "vl_CAttributeFormat.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CFormula.h"
#include "vl_CFormulaBarView.h"
#include "vl_CGraphLayoutView.h"
#include "vl_CMultipleRegression.h"
#include "vl_CMultipleRegressionTables.h"
#include "bdl_CComponent.h"
#include "qel_CSystemEvent.h"
#include "qel_UEventServices.h"
#include "vl_CStatComponent.h"
#include "vl_CStatContent.h"
#include "vl_CStatView.h"
#include "vl_UResourceIDs.h"
#include "vl_UStdColors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int16_t kLabelTexts = vl_UResourceIDs::kRegressionHeadingsList;
constexpr int32_t kLabelTemplate = 20;
// Added to the measured width of the hint, so that the text does not fill the table's whole width.
constexpr double kHintMargin = 4;

// The component of the test object whose view holds the view.
vl_CStatComponent* ComponentAbove(const qel_CView* view)
{
    // The search starts at the parent and goes outwards, so the nearest vl_CStatView wins. The
    // result is null for a null view and for one that is not inside such a view.
    for (const qel_CSuperView* super = view != nullptr ? view->GetSuperView() : nullptr; super != nullptr;
         super = super->GetSuperView())
        if (const auto* stat = dynamic_cast<const vl_CStatView*>(super))
            return stat->GetComponent();
    return nullptr;
}

const qel_CPenColors& HintPenColors()
{
    // Built on the first call and shared from then on, which is why a reference can be returned.
    static const qel_CPenColors colours = [] {
        qel_CPenColors pen;
        InitPenColors(pen, qel_CColor::From8Bit(128, 128, 128), WhiteColor, kTransferCopy);
        return pen;
    }();
    return colours;
}
}  // namespace

// --- The tables

CRegressionTableView::CRegressionTableView(qel_CSuperView* superView, const qel_CRect& frame, qel_FourCC viewId,
                                           vl_CMultipleRegression* model, vl_CStatComponent* component)
    : qel_CTableView(superView, frame, viewId),
      mModel(model),
      mResults(model != nullptr ? &model->GetResultsNode() : nullptr),
      mComponent(component)
{
    // The results are listened to directly because a change of selection alters only the
    // highlighted rows: it needs a repaint, not the relayout that follows a new fit.
    if (mResults != nullptr)
        for (const qel_FourCC code : {kNotifySelectionChanged, kNotifyNotifierDying})
            ListenTo(mResults, code);
}

CRegressionTableView::~CRegressionTableView() = default;

void CRegressionTableView::ForgetModel()
{
    // The model is going: it is not asked anything any more, and its results go with it.
    mModel = nullptr;
}

// Finds the row whose top edge is closest to y, in local coordinates. The candidates run from
// GetFirstPredictorRow() to k rows further for k predictors, one for each of the k + 1 places
// where a predictor can be inserted.
int32_t CRegressionTableView::GetNearestPredictorRow(double y) const
{
    const qel_CTable* table = GetTable();
    if (mModel == nullptr || table == nullptr || table->GetGeometry() == nullptr)
        return GetFirstPredictorRow();
    const int32_t first = GetFirstPredictorRow();
    // The table's last row is the limit, so GetRowExtent is not asked about rows that do not
    // exist.
    const int32_t last = std::min(first + mModel->GetPredictorCount(), table->GetRowCount() - 1);
    int32_t nearest = first;
    double best = std::numeric_limits<double>::infinity();
    for (int32_t row = first; row <= last; ++row) {
        double top = 0, bottom = 0;
        table->GetGeometry()->GetRowExtent(row, top, bottom);
        // The strict comparison keeps the upper row when y is equally far from two edges.
        if (std::fabs(top - y) < best) {
            best = std::fabs(top - y);
            nearest = row;
        }
    }
    return nearest;
}

int32_t CRegressionTableView::GetDropPosition(double y) const
{
    const int32_t k = mModel != nullptr ? mModel->GetPredictorCount() : 0;
    // Two predictors give the positions 0, 1 and 2, where 2 means after the last one. The clamp
    // holds the range even without a model, when the only position is 0.
    return std::clamp(GetNearestPredictorRow(y) - GetFirstPredictorRow(), 0, k);
}

void CRegressionTableView::GetAcceptableFormats(std::vector<qel_FourCC>& codes)
{
    // Nothing is accepted while the rows do not stand for predictors, because a drop position
    // would then have no meaning.
    if (mModel != nullptr && CanDragPredictors())
        codes.push_back(kAttributeFormat);
}

bool CRegressionTableView::FeedbackFollowsMouse(const qel_CPoint& point)
{
    // The feedback has to be redrawn only when another row's edge has become the nearest, not on
    // every movement of the mouse.
    return GetNearestPredictorRow(CanvasToLocal(point).y) != mFeedbackRow;
}

void CRegressionTableView::ShowFeedback(qel_CDragClient& drag, const qel_CPoint& point)
{
    // The row is stored before the base class is called, because GetFeedbackRect works from
    // mFeedbackRow.
    mFeedbackRow = GetNearestPredictorRow(CanvasToLocal(point).y);
    qel_MDroppableView::ShowFeedback(drag, point);
}

qel_CRect CRegressionTableView::GetFeedbackRect() const
{
    const qel_CTable* table = GetTable();
    // Before a row has been chosen, the whole view is the feedback area.
    if (table == nullptr || table->GetGeometry() == nullptr || mFeedbackRow < 0)
        return GetLocalBounds();
    const double width = GetSize().x;
    double top = 0, bottom = 0;
    table->GetGeometry()->GetRowExtent(mFeedbackRow, top, bottom);
    // With no predictors there are no rows to insert between, so a box is shown in place of a
    // line. It starts at the feedback row's top and takes the next row's height: a top of 40 and a
    // next row from 60 to 76 give a box from 40 to 56. If there is no next row, the row's own
    // height is used.
    if (mModel == nullptr || mModel->GetPredictorCount() == 0) {
        double nextTop = top, nextBottom = bottom;
        if (mFeedbackRow + 1 < table->GetRowCount())
            table->GetGeometry()->GetRowExtent(mFeedbackRow + 1, nextTop, nextBottom);
        return qel_CRect(0, top, width, top + (nextBottom - nextTop));
    }
    // A bar two units high, centred on the edge where the predictor would go in.
    return qel_CRect(0, top - 1, width, top + 1);
}

// Returns null when the drop cannot be carried out: a foreign format, no model, rows that are not
// predictors, no command owner or no component.
qel_CCommand* CRegressionTableView::MakeDropCommand(qel_CReadStream& stream, qel_FourCC code)
{
    qel_MCommandOwner* owner = qel_CView::GetCommandOwner();
    if (code != kAttributeFormat || mModel == nullptr || !CanDragPredictors() || owner == nullptr)
        return nullptr;
    // The component may have been unknown when the view was made, so it is looked up again through
    // the parents.
    vl_CStatComponent* component = mComponent != nullptr ? mComponent : ComponentAbove(this);
    if (component == nullptr)
        return nullptr;
    const double y = GetDropPoint() ? CanvasToLocal(*GetDropPoint()).y : 0;
    // A known drop point decides the position. Without one, the row last shown as feedback is
    // used, so a feedback row two below the first gives position 2. Without either, y is 0 and the
    // position nearest the top is taken.
    const int32_t position = mFeedbackRow >= 0 && !GetDropPoint() ? mFeedbackRow - GetFirstPredictorRow()
                                                                  : GetDropPosition(y);
    vl_CAttributeFormat dropped;
    dropped.Read(stream);
    // The command is released from its smart pointer, so the caller receives ownership of it.
    return vl_CAttributeForTestCmd::MakeForDrop(owner, *component, dropped, 0, -1, position).release();
}

qel_MCommandOwner* CRegressionTableView::GetCommandOwner() const { return qel_CView::GetCommandOwner(); }

int32_t CRegressionTableView::GetPredictorAt(double y) const
{
    const qel_CTable* table = GetTable();
    if (mModel == nullptr || table == nullptr || table->GetGeometry() == nullptr)
        return -1;
    // The first predictor's row is the one after the place before it.
    const int32_t j = table->GetGeometry()->RowAt(y) - GetFirstPredictorRow() - 1;
    // With GetFirstPredictorRow() at 2, a point in row 4 gives 4 - 2 - 1 = 1, the second
    // predictor. Headings, the rows after the predictors and points outside them give -1.
    return j >= 0 && j < mModel->GetPredictorCount() ? j : -1;
}

bool CRegressionTableView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // The base class handles the click first, so the selection tested below is the one the click
    // has left. A command-click that has just deselected a predictor therefore does not start a
    // drag.
    const bool handled = qel_CTableView::HandleMouseDown(event);
    if (mModel == nullptr || !CanDragPredictors())
        return handled;
    const int32_t j = GetPredictorAt(CanvasToLocal(event.GetLocalWhere()).y);
    if (j >= 0 && mModel->GetResultsNode().IsSelected(j))
        qel_MDraggableView::TrackDrag(*this, event);
    return handled;
}

void CRegressionTableView::GetOfferedFormats(std::vector<qel_FourCC>& codes)
{
    if (mModel != nullptr && CanDragPredictors()) {
        // The attribute format is offered ahead of plain text. Only the attribute format is
        // accepted back by GetAcceptableFormats.
        codes.push_back(kAttributeFormat);
        codes.push_back(kTextFormat);
    }
}

void CRegressionTableView::WriteFormat(qel_CWriteStream& stream, qel_FourCC code)
{
    // The model keeps the selected predictors selected in the test object's role 0, which
    // is what the content writes.
    vl_CStatComponent* component = mComponent != nullptr ? mComponent : ComponentAbove(this);
    // If no component or content can be found, nothing is written to the stream.
    if (mModel != nullptr && component != nullptr && component->GetStatContent() != nullptr)
        component->GetStatContent()->WriteForStorage(stream, bdl_CStorageSpec(0, code));
}

void CRegressionTableView::DragWillStart(qel_CDragReference& drag)
{
    qel_MDraggableView::DragWillStart(drag);
    qel_MEventServices::Get().SetCursor(kDraggingCursor);
}

void CRegressionTableView::DragEnded(qel_CDragReference& drag, bool result)
{
    // The cursor set in DragWillStart is replaced whether or not the drop succeeded.
    qel_MDraggableView::DragEnded(drag, result);
    qel_MEventServices::Get().SetCursor(kDraggableCursor);
}

void CRegressionTableView::ReceiveNotification(qel_CNotification& notification)
{
    if (mResults != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mResults)) {
        // The results announce their own end, separately from ForgetModel, and the pointer is
        // dropped here so that later senders are not compared with a dead object. Other
        // notifications from the results only repaint.
        if (notification.GetCode() == kNotifyNotifierDying)
            mResults = nullptr;
        else
            Invalidate();
        return;
    }
    qel_CTableView::ReceiveNotification(notification);
}

void CRegressionSolutionTableView::UpdateContentSize()
{
    qel_CTableView::UpdateContentSize();
    // The hint appears only while there are no predictors, so only then may it widen the table.
    if (GetModel() == nullptr || GetModel()->GetPredictorCount() > 0)
        return;
    const qel_CPoint hint = qel_CGraphicsContext::MeasureStringOffscreen(qel_CTextResource(kHintText).GetText(),
                                                                       GetDefaultTextStyle().textStyle);
    const qel_CPoint size = GetPreferredSize();
    // Only the width can grow: a table 220 wide with a hint 300 wide becomes 304, while a table
    // already 400 wide stays as it is.
    SetPreferredSize(qel_CPoint(std::max(size.x, hint.x + kHintMargin), size.y));
}

void CRegressionSolutionTableView::Draw(qel_CCanvas& canvas)
{
    qel_CTableView::Draw(canvas);
    const qel_CTable* table = GetTable();
    if (GetModel() == nullptr || GetModel()->GetPredictorCount() > 0 || table == nullptr ||
        table->GetGeometry() == nullptr || table->GetRowCount() == 0)
        return;
    double top = 0, bottom = 0;
    table->GetGeometry()->GetRowExtent(table->GetRowCount() - 1, top, bottom);
    const qel_CRect bounds = GetLocalBounds();
    // The hint is centred in the space from the last row's top to the bottom of the view. A last
    // row from 60 to 76 in a view 100 high puts its centre at 80. If the view ends above the row's
    // bottom, the row itself sets the limit.
    const qel_CRect room(bounds.left, top, bounds.right, std::max(bottom, bounds.bottom));
    qel_CViewContext context(canvas, *this);
    context.DrawString(qel_CTextResource(kHintText).GetText(), room.GetCenter(), GetDefaultTextStyle().textStyle,
                       qel_CTextAlignment(2, 48), 1, HintPenColors());
}

bool CRegressionAnovaTableView::CanDragPredictors() const
{
    // When the table shows one row for the whole regression, there is no single predictor to pick
    // up or to drop beside.
    return GetModel() != nullptr && GetModel()->ShowsPredictorsInAnova();
}

void CRegressionAnovaTableView::Draw(qel_CCanvas& canvas)
{
    // The cells are drawn first, so the rule across the top lies over them and is not covered by
    // their backgrounds.
    qel_CTableView::Draw(canvas);
    qel_CViewContext context(canvas, *this);
    const double width = GetSize().x;
    context.DrawLine(qel_CPoint(0, 2), qel_CPoint(width, 2));
}

// --- The label

CRegressionLabelView::CRegressionLabelView(qel_CSuperView* superView, const qel_CRect& frame,
                                           vl_CMultipleRegression* model)
    : qel_CView(superView, frame, kViewID), mModel(model)
{
    // These are the notifications that can change the response's name. The end of the model is not
    // among them: the equation view passes it on through ForgetModel.
    if (mModel != nullptr)
        for (const qel_FourCC code : {kNotifyTestAttributeAssigned, kNotifyTestAttributeRemoved,
                                      kNotifyTestAttributeNameChanged})
            ListenTo(mModel, code);
    SizeToText();
}

CRegressionLabelView::~CRegressionLabelView() = default;

void CRegressionLabelView::ForgetModel()
{
    // Called while the model is being destroyed: it is not asked anything any more.
    mModel = nullptr;
}

void CRegressionLabelView::GetTexts(qel_CString& before, qel_CString& name, qel_CString& after) const
{
    // The template's text runs are "<T", the count of bytes in hexadecimal, "x" and the
    // bytes; the first stands before the response's name, the second after it.
    const qel_CString text = qel_CStringListItem(kLabelTexts, kLabelTemplate).GetString();
    std::vector<qel_CString> runs;
    // A run written as "<T3xFor" yields "For", and a count of "1a" stands for 26 bytes. The runs
    // are collected in order, whatever other codes the template holds between them.
    for (size_t at = text.find("<T"); at != qel_CString::npos; at = text.find("<T", at + 2)) {
        const size_t x = text.find('x', at + 2);
        // Without an "x" after this point no further run can be complete, so the search ends.
        if (x == qel_CString::npos)
            break;
        const qel_CString digits = text.substr(at + 2, x - at - 2);
        // Something that merely looks like a run, with no count or with other characters before
        // the "x", is passed over and the search goes on behind it.
        if (digits.empty() || digits.find_first_not_of("0123456789abcdefABCDEF") != qel_CString::npos)
            continue;
        const size_t count = std::stoul(digits, nullptr, 16);
        // A count larger than the rest of the template is cut to the bytes that are there.
        runs.push_back(text.substr(x + 1, std::min(count, text.size() - x - 1)));
    }
    // A template with fewer than two runs leaves the missing parts empty, so the name is still
    // shown.
    before = runs.size() > 0 ? runs[0] : qel_CString();
    after = runs.size() > 1 ? runs[1] : qel_CString();
    name = mModel != nullptr ? mModel->GetResponseName() : qel_CString();
}

void CRegressionLabelView::SizeToText()
{
    qel_CString before, name, after;
    GetTexts(before, name, after);
    const qel_CPoint size =
        qel_CGraphicsContext::MeasureStringOffscreen(before + name + after, GetDefaultTextStyle().textStyle);
    // Draw starts 2 units from the left, so the 4 extra units leave the same margin on the right.
    // A text of 100 by 12 asks for 104 by 16.
    SetPreferredSize(qel_CPoint(size.x + 4, size.y + 4));
}

void CRegressionLabelView::Draw(qel_CCanvas& canvas)
{
    qel_CString before, name, after;
    GetTexts(before, name, after);
    qel_CViewContext context(canvas, *this);
    const qel_CTextStyle& style = GetDefaultTextStyle().textStyle;
    const double middle = GetSize().y / 2;
    double x = 2;
    const qel_CTextAlignment alignment(0, 48);
    // Measured where it is drawn: an offscreen measure counts the trailing blank
    // differently.
    context.DrawString(before, qel_CPoint(x, middle), style, alignment);
    x += context.MeasureString(before, style).x;
    qel_CPenColors attribute;
    InitPenColors(attribute, vl_UStdColors::GetAttributeColor(), WhiteColor, kTransferCopy);
    // Only the response's name is drawn in the attribute colour; the words around it keep the
    // default colours.
    context.DrawString(name, qel_CPoint(x, middle), style, alignment, 1, attribute);
    x += context.MeasureString(name, style).x;
    context.DrawString(after, qel_CPoint(x, middle), style, alignment);
}

void CRegressionLabelView::ReceiveNotification(qel_CNotification& notification)
{
    // The model is already being destroyed when the dying notification arrives, so its name must
    // not be asked for.
    if (mModel == nullptr || notification.GetCode() == kNotifyNotifierDying)
        return;
    Invalidate();
    // A new name can be longer or shorter. The equation view reacts to a changed preferred size in
    // OnSubviewPreferredSizeChanged.
    SizeToText();
}

// --- The equation

CRegressionEquationView::CRegressionEquationView(qel_CSuperView* superView, const qel_CRect& frame,
                                                 vl_CMultipleRegression* model)
    : qel_CStackingSuperView(superView, frame, kViewID, true), mModel(model)
{
    if (mModel != nullptr)
        for (const qel_FourCC code : {vl_CMultipleRegression::kNotifyResultsChanged, kNotifyNotifierDying})
            ListenTo(mModel, code);
}

CRegressionEquationView::~CRegressionEquationView() = default;

void CRegressionEquationView::ForgetModel()
{
    mModel = nullptr;
    // The label has its own pointer to the model and stays in the view tree after the model is
    // gone, so it has to be told as well.
    if (mLabelView != nullptr)
        mLabelView->ForgetModel();
}

void CRegressionEquationView::CreateSubviews()
{
    // The test of mLabelView makes a second call do nothing, so the label and the bar are not
    // created twice.
    if (mModel == nullptr || mLabelView != nullptr)
        return;
    const qel_CRect frame(0, 0, 20, GetSize().y);
    mLabelView = new CRegressionLabelView(this, frame, mModel);
    mFormulaBar = new vl_CFormulaBarView(this, frame, kFormulaBarID, mModel->GetDisplayEquation(), 0,
                                         vl_CFormulaBarView::EMode::kDisplay);
    StackSubviews();
    UpdateLineExtent();
}

// Reports the label's width as the preferred width of the whole line and leaves the formula bar
// out of it. With a label 120 wide and a long equation the line still asks for 120, so the
// equation cannot force the results to become wider. The height stays as UpdateExtent has set it.
void CRegressionEquationView::UpdateLineExtent()
{
    UpdateExtent();
    const double label = mLabelView != nullptr && mLabelView->IsShown() ? mLabelView->GetPreferredSize().x : 0;
    SetPreferredSize(qel_CPoint(label, GetPreferredSize().y));
}

void CRegressionEquationView::InstallHandlers()
{
    // The base class may work out the extent anew from both subviews, so the width is narrowed
    // again after it. The three overrides that follow do this for the same reason.
    qel_CStackingSuperView::InstallHandlers();
    UpdateLineExtent();
}

void CRegressionEquationView::OnSubviewPreferredSizeChanged(qel_CView* view)
{
    qel_CStackingSuperView::OnSubviewPreferredSizeChanged(view);
    UpdateLineExtent();
}

void CRegressionEquationView::OnSubviewShownChanged(qel_CView* view)
{
    qel_CStackingSuperView::OnSubviewShownChanged(view);
    UpdateLineExtent();
}

void CRegressionEquationView::OnVisibilityChanged(bool visible)
{
    qel_CStackingSuperView::OnVisibilityChanged(visible);
    UpdateLineExtent();
}

void CRegressionEquationView::StackSubviews()
{
    qel_CStackingSuperView::StackSubviews();
    // The stack gives the bar the line's whole height; the bar keeps its own limits on it.
    // Its preferred size stays what the text needs, so this does not restack.
    if (mFormulaBar != nullptr && mFormulaBar->IsShown())
        mFormulaBar->FitHeight();
}

void CRegressionEquationView::UpdateEquation()
{
    if (mModel == nullptr || mFormulaBar == nullptr)
        return;
    // SetFormula measures the bar again; a changed width restacks the line.
    mFormulaBar->SetFormula(mModel->GetDisplayEquation());
    // SetFormula restacks only when the bar's width has changed. The line is stacked here in any
    // case, so the bar's height is also fitted to an equation of equal width.
    StackSubviews();
    UpdateLineExtent();
    Invalidate();
}

void CRegressionEquationView::ReceiveNotification(qel_CNotification& notification)
{
    if (mModel == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(mModel))
        return;
    // The dying notification is checked first because UpdateEquation would ask the model for its
    // equation.
    if (notification.GetCode() == kNotifyNotifierDying)
        ForgetModel();
    else if (notification.GetCode() == vl_CMultipleRegression::kNotifyResultsChanged)
        UpdateEquation();
}

// --- The stack

vl_CMultipleRegressionView::vl_CMultipleRegressionView(qel_CSuperView* superView, const qel_CRect& frame,
                                                       qel_FourCC viewId, vl_CStatTest* test)
    : qel_CStackingSuperView(superView, frame, viewId, false), mModel(dynamic_cast<vl_CMultipleRegression*>(test))
{
    // A test of another kind, or none, leaves mModel null. No tables are made then, and
    // CreateSubviews adds nothing, so the view stays empty.
    if (mModel == nullptr)
        return;
    // The tables must be created before this view starts to listen: they register with the model
    // in their constructor and are therefore updated before Relayout measures them.
    mTables = std::make_unique<vl_CMultipleRegressionTables>(*mModel);
    for (const qel_FourCC code : {vl_CMultipleRegression::kNotifyLayoutChanged,
                                  vl_CMultipleRegression::kNotifyResultsChanged, kNotifyTestVerboseChanged,
                                  kNotifyNotifierDying})
        ListenTo(mModel, code);
}

vl_CMultipleRegressionView::~vl_CMultipleRegressionView()
{
    // The table views go with the view tree after this; they must not keep the tables.
    for (qel_CTableView* view : {static_cast<qel_CTableView*>(mRegressionView), static_cast<qel_CTableView*>(mAnovaView)})
        if (view != nullptr) {
            view->SetLayout(nullptr, false);
            view->SetTable(nullptr);
        }
}

void vl_CMultipleRegressionView::CreateSubviews()
{
    // A second call finds the first subview already made and does nothing. Without a model there
    // would be no mTables to read from either.
    if (mModel == nullptr || mRegressionView != nullptr)
        return;
    // This may be null. The table views then search for the component themselves when they drop or
    // write.
    vl_CStatComponent* component = ComponentAbove(this);
    const qel_CRect frame(0, 0, GetSize().x, 20);
    mRegressionView =
        new CRegressionSolutionTableView(this, frame, CRegressionSolutionTableView::kViewID, mModel, component);
    mRegressionView->SetTable(&mTables->GetRegressionTable());
    mRegressionView->SetLayout(&mTables->GetRegressionLayout(), false);
    mEquationView = new CRegressionEquationView(this, frame, mModel);
    // The chart layout belongs to the model, unlike the tables, which belong to this view. The
    // chart view therefore has to go when the model does.
    mChartView = new vl_CGraphLayoutView(this, qel_CRect(0, 0, GetSize().x, kChartHeight), mModel->GetChartLayout());
    mChartView->SetPreferredSize(qel_CPoint(GetSize().x, kChartHeight));
    mAnovaView = new CRegressionAnovaTableView(this, frame, CRegressionAnovaTableView::kViewID, mModel, component);
    mAnovaView->SetTable(&mTables->GetAnovaTable());
    // The layout is taken from the table itself, where the constructor of the tables has set it,
    // so the view and the table use the same one.
    mAnovaView->SetLayout(mTables->GetAnovaTable().GetLayout(), false);
    Relayout();
}

CRegressionLabelView* vl_CMultipleRegressionView::GetLabelView() const
{
    return mEquationView != nullptr ? mEquationView->GetLabelView() : nullptr;
}

// Brings the stack in line with the model: first which parts are shown, then their sizes, then
// their places, and the repaint last. It can run before the subviews exist, so each pointer is
// tested.
void vl_CMultipleRegressionView::Relayout()
{
    if (mModel != nullptr && mAnovaView != nullptr)
        mAnovaView->SetShown(!mModel->IsAnovaHidden());
    if (mModel != nullptr && mChartView != nullptr) {
        // The chart has a fixed height and takes the current width of the view, so its size is set
        // again on every pass.
        mChartView->SetPreferredSize(qel_CPoint(GetSize().x, kChartHeight));
        mChartView->SetShown(!mModel->IsChartHidden());
    }
    // The tables are measured before StackSubviews, which would otherwise place the views by the
    // sizes of the previous fit.
    for (qel_CTableView* view : {static_cast<qel_CTableView*>(mRegressionView), static_cast<qel_CTableView*>(mAnovaView)})
        if (view != nullptr)
            view->UpdateContentSize();
    StackSubviews();
    UpdateExtent();
    // The tables' cells change with every fit, also where their shape stays.
    for (qel_CView* view : {static_cast<qel_CView*>(mRegressionView), static_cast<qel_CView*>(mEquationView),
                            static_cast<qel_CView*>(mChartView), static_cast<qel_CView*>(mAnovaView)})
        if (view != nullptr)
            view->Invalidate();
    Invalidate();
}

void vl_CMultipleRegressionView::ReceiveNotification(qel_CNotification& notification)
{
    if (mModel == nullptr || notification.GetSender() != static_cast<qel_MNotifier*>(mModel))
        return;
    if (notification.GetCode() == kNotifyNotifierDying) {
        // Cleared before the subviews are told, so that a layout started by the steps below finds
        // no model to ask. The table data forgets the model through its own notification.
        mModel = nullptr;
        if (mRegressionView != nullptr)
            mRegressionView->ForgetModel();
        if (mAnovaView != nullptr)
            mAnovaView->ForgetModel();
        if (mEquationView != nullptr)
            mEquationView->ForgetModel();
        // The chart was the model's: its views go with it.
        if (mChartView != nullptr) {
            qel_CView* chart = mChartView;
            // The member is cleared before the chart is removed, so that a relayout caused by the
            // removal cannot touch a view that is about to be deleted. RemoveSubview takes it out
            // of the tree, and the delete then ends it.
            mChartView = nullptr;
            RemoveSubview(chart);
            delete chart;
        }
        return;
    }
    // The tables follow the model first (they listened before this view).
    Relayout();
}
