/*
 * Draws the categorical legends and turns clicks back into categories. Drawing and hit testing
 * each build the same grid from the local bounds and the cell count, so a cell number means the
 * same place in both. The nominal view uses a category's position as its cell number; the point
 * view adds an offset that grows by the category count for each attribute pair. Both engines are
 * borrowed pointers that are cleared on the notifier's dying message, so the code tests them
 * before use.
 */
#include "vl_CPointLegendView.h"

#include "qel_CColor.h"
#include "qel_CGraphicsContext.h"
#include "qel_CShape.h"
#include "qel_CStdColors.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_CTextAlignment.h"
#include "qel_CTextStyle.h"
#include "qel_CViewContext.h"
#include "qel_UTextLines.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CGraphSpec.h"
#include "vl_CNominalAnalysisEngine.h"
#include "vl_COperand.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qel_FourCC kNotifyCategoriesChanged = qel_FourChar("NMcc");
constexpr qel_FourCC kNotifyOperandValueChanged = qel_FourChar("NVvc");
// A legend is measured for this many cells at most; more share the frame it gets.
constexpr int32_t kMaxMeasuredCells = 50;

const qel_CString kJoint(" : ");

// Runs a function over the legend categories, with the cell's corner.
template <typename Body>
class CEachCategoryFunc : public vl_UNominal::CDoToEachCategoryFunc {
public:
    explicit CEachCategoryFunc(Body body) : mBody(body) {}
    void operator()(int32_t position, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        mBody(position, category.name);
    }

private:
    // Holds a copy of the callable, but the lambdas passed in capture locals by reference, so the
    // object must not outlive the function that builds it.
    Body mBody;
};

// Adapts a test on position and name to the engine's search; the callers read the search result as
// a category position, with -1 for no match.
template <typename Test>
class CFindCategoryFunc : public vl_UNominal::CTestCategoryFunc {
public:
    explicit CFindCategoryFunc(Test test) : mTest(test) {}
    bool operator()(int32_t position, const vl_SNominalCategory& category, int32_t, int32_t) override
    {
        return mTest(position, category.name);
    }

private:
    Test mTest;
};

// Puts the joint only between two non-empty parts: "Height" and "Male" give "Height : Male", while
// an empty prefix gives plain "Male".
qel_CString Joined(const qel_CString& prefix, const qel_CString& name)
{
    if (prefix.empty())
        return name;
    if (name.empty())
        return prefix;
    return prefix + kJoint + name;
}

} // namespace

// --- vl_SLegendGrid

vl_SLegendGrid vl_SLegendGrid::Make(const qel_CRect& frame, int32_t cells)
{
    vl_SLegendGrid grid;
    // The default grid keeps rows at 0, which CellCorner tests before it divides by rows.
    if (cells < 1)
        return grid;
    // Rounds up, so an odd count leaves the last place of the right column empty: 5 cells take 3
    // rows, the right column holding 2.
    grid.rows = (cells + 1) / 2;
    grid.columnWidth = (frame.right - frame.left) / 2.0;
    // The extra row is the title band. A frame 80 high with 3 rows gives 80 / 4 = 20 per row.
    grid.rowHeight = (frame.bottom - frame.top) / (grid.rows + 1);
    return grid;
}

qel_CPoint vl_SLegendGrid::CellCorner(int32_t cell) const
{
    if (rows < 1)
        return qel_CPoint(0.0, 0.0);
    // Integer division picks the column and the remainder picks the row, moved down by one for the
    // title. With 3 rows, cell 4 lies at column 4 / 3 = 1 and row 4 % 3 + 1 = 2.
    return qel_CPoint((cell / rows) * columnWidth, (cell % rows + 1) * rowHeight);
}

// --- vl_CNominalLegendView

vl_CNominalLegendView::vl_CNominalLegendView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraphSpec* spec)
    : vl_CLegendView(superView, frame), mSpec(spec)
{
    if (mSpec != nullptr)
        ListenTo(&mSpec->GetPointSizeOperand(), kNotifyOperandValueChanged);
}

vl_CNominalLegendView::~vl_CNominalLegendView() = default;

void vl_CNominalLegendView::SetLegendEngine(vl_CNominalAnalysisEngine* engine)
{
    // Must run while mEngine still names the previous engine.
    if (mEngine != nullptr)
        StopListening(mEngine);
    mEngine = engine;
    // The test keeps a view that is already registered from being registered a second time for the
    // same engine.
    if (mEngine != nullptr && !mEngine->HasReceiver(this, kNotifyCategoriesChanged)) {
        ListenTo(mEngine, kNotifyCategoriesChanged);
        ListenTo(mEngine, kNotifyNotifierDying);
    }
    // Runs for a null engine too, since the cell count may have changed either way.
    ShowByContent();
}

void vl_CNominalLegendView::ShowByContent()
{
    const bool shown = HasContent();
    // SetShown is called only on a real change, so repeated notifications do not toggle the view.
    if (IsShown() != shown)
        SetShown(shown);
}

void vl_CNominalLegendView::ListenToMessage(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyCategoriesChanged || code == kNotifyOperandValueChanged) {
        Invalidate();
    } else if (code == kNotifyNotifierDying && mEngine != nullptr && notification.GetSender() == mEngine) {
        // Cleared before ShowByContent below, which counts cells through this pointer.
        mEngine = nullptr;
    } else {
        // Other messages leave visibility and the cached size as they are.
        return;
    }
    ShowByContent();
    InvalidateContentSize();
}

int32_t vl_CNominalLegendView::CountCells() { return mEngine != nullptr ? mEngine->GetCategoryCount() : 1; }

// The count is virtual, so a point legend with a single category but two horizontal attributes has
// 2 * 1 * 1 = 2 cells and is still shown.
bool vl_CNominalLegendView::HasContent() { return CountCells() > 1; }

// Without graph settings the size is 0, which leaves the row height to the text.
double vl_CNominalLegendView::PointSize() const { return mSpec != nullptr ? mSpec->GetPointDiameter() : 0.0; }

double vl_CNominalLegendView::GetCellHeight() const
{
    return std::max(PointSize(), qel_CGraphicsContext::MeasureStringOffscreen("Xy", GetDefaultTextFont()).y);
}

double vl_CNominalLegendView::TextWidth(const qel_CString& text)
{
    return qel_CGraphicsContext::MeasureStringOffscreen(text.c_str(), GetDefaultTextFont()).x;
}

qel_CPoint vl_CNominalLegendView::ComputeContentSize()
{
    // The cap bounds the height asked for: 80 cells are measured as 50, giving 25 rows plus the
    // title.
    const int32_t n = std::min(CountCells(), kMaxMeasuredCells);
    // An engine with no categories makes the count 0.
    if (n < 1)
        return qel_CPoint(0.0, 0.0);
    // 5 cells at a cell height of 16 give (3 + 1) * 16 = 64.
    return qel_CPoint(100.0, ((n + 1) / 2 + 1) * GetCellHeight());
}

void vl_CNominalLegendView::Draw(qel_CCanvas& canvas)
{
    if (mEngine == nullptr)
        return;
    qel_CViewContext context(canvas, *this);
    qel_CString title;
    mEngine->GetAttributeName(0, title, 0);
    qel_CTextStyle bold = GetDefaultTextFont();
    bold.SetFace(1);
    // Measured in the bold style the title is drawn with, so the cut fits the drawn width.
    qel_UTextUtilities::TruncateTextToWidth(context, GetSize().x, bold, title);
    qel_CPenColors colour;
    InitPenColors(colour, qel_CColor::From8Bit(153, 0, 102), qel_CColor::From8Bit(255, 255, 255), 0);
    context.DrawString(title.c_str(), qel_CPoint(0.0, 0.0), bold, qel_CTextAlignment(kAlignLeft, kAlignTop), 1,
                       colour);
    DrawCells(context);
}

// The text is taken by value because the truncation shortens it in place; the caller's string
// keeps its full length.
void vl_CNominalLegendView::DrawCellText(qel_CGraphicsContext& context, const vl_SLegendGrid& grid, qel_CString text,
                                         double x, double y, double dx, double dy)
{
    qel_UTextUtilities::TruncateTextToWidth(context, grid.columnWidth - 2.0 * dx, GetDefaultTextFont(), text);
    context.DrawString(text.c_str(), qel_CPoint(x + dx, y + dy), GetDefaultTextFont(),
                       qel_CTextAlignment(kAlignLeft, kAlignTop));
}

// The category position serves directly as the cell number, which holds only while the legend has
// one cell per category.
int32_t vl_CNominalLegendView::FindCellAt(const qel_CPoint& point)
{
    if (mEngine == nullptr)
        return -1;
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(GetLocalBounds(), mEngine->GetCategoryCount());
    CFindCategoryFunc find([&](int32_t position, const qel_CString& name) {
        const qel_CPoint corner = grid.CellCorner(position);
        // The clickable width follows the name, with two row heights added for the symbol and
        // margins, and stops at the column. With a row height of 20, a 45 wide name gives 85, cut
        // to 80 in an 80 wide column.
        const double width = std::min(grid.columnWidth, 2.0 * grid.rowHeight + TextWidth(name));
        return qel_CRect(corner.x, corner.y, corner.x + width, corner.y + grid.rowHeight).Contains(point);
    });
    return mEngine->FindCategoryIf(find);
}

bool vl_CNominalLegendView::HandleMouseDown(const qel_CMouseEvent& event)
{
    // The frame test uses canvas coordinates; the point is converted to local ones only for the
    // cell search.
    if (event.GetClickCount() == 2 || !GetFrameInCanvas().Contains(event.GetLocalWhere()))
        return false;
    // A virtual call, so the point legend searches its own larger grid here.
    const int32_t position = FindCellAt(CanvasToLocal(event.GetLocalWhere()));
    if (position == -1 || mEngine == nullptr)
        return false;
    const bool toggle = event.IsShiftKeyDown() || event.IsCommandKeyDown();
    // A plain click passes true and false; with Shift or Command held the two flags swap.
    mEngine->SelectCasesInCategory(position, !toggle, toggle);
    return true;
}

// --- vl_CPointLegendView

vl_CPointLegendView::~vl_CPointLegendView() = default;

void vl_CPointLegendView::SetPlotEngine(vl_CAnalysisEngine* engine)
{
    if (mPlotEngine != nullptr)
        StopListening(mPlotEngine);
    mPlotEngine = engine;
    if (mPlotEngine != nullptr && !mPlotEngine->HasReceiver(this, kNotifyNotifierDying))
        ListenTo(mPlotEngine, kNotifyNotifierDying);
}

// The plot engine is cleared before the base handler runs, because that handler can count cells
// and the count reads mPlotEngine.
void vl_CPointLegendView::ListenToMessage(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyNotifierDying && mPlotEngine != nullptr &&
        notification.GetSender() == mPlotEngine)
        mPlotEngine = nullptr;
    vl_CNominalLegendView::ListenToMessage(notification);
}

void vl_CPointLegendView::GetCellCounts(int32_t& horizontal, int32_t& vertical, int32_t& categories)
{
    // An axis without attributes counts as one, so the product of the three counts never falls to
    // 0.
    horizontal = mPlotEngine != nullptr ? std::max(1, mPlotEngine->GetAttributeCount(0)) : 1;
    vertical = mPlotEngine != nullptr ? std::max(1, mPlotEngine->GetAttributeCount(1)) : 1;
    // The qualified call is needed: the virtual CountCells would come back to GetCellCounts and
    // recurse without end.
    categories = std::max(1, vl_CNominalLegendView::CountCells());
}

int32_t vl_CPointLegendView::CountCells()
{
    int32_t a = 1;
    int32_t b = 1;
    int32_t c = 1;
    GetCellCounts(a, b, c);
    return a * b * c;
}

// Names an attribute only where its axis has several, so a lone attribute adds nothing to the
// text. The counts must come from GetCellCounts: a count above 1 then also means that mPlotEngine
// is not null.
qel_CString vl_CPointLegendView::PrefixOf(int32_t i, int32_t j, int32_t horizontal, int32_t vertical)
{
    qel_CString first;
    qel_CString second;
    if (horizontal > 1)
        mPlotEngine->GetAttributeName(0, first, i);
    if (vertical > 1)
        mPlotEngine->GetAttributeName(1, second, j);
    return Joined(first, second);
}

void vl_CPointLegendView::DrawCells(qel_CGraphicsContext& context)
{
    vl_CNominalAnalysisEngine* engine = GetLegendEngine();
    if (engine == nullptr)
        return;
    int32_t a = 1;
    int32_t b = 1;
    int32_t c = 1;
    GetCellCounts(a, b, c);
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(GetLocalBounds(), a * b * c);
    const double d = PointSize();
    // Draws one block of cells, a full pass over the categories for one attribute pair, starting
    // at the given cell.
    auto run = [&](const qel_CString& prefix, int32_t offset) {
        CEachCategoryFunc draw([&](int32_t position, const qel_CString& name) {
            // With 2 horizontal attributes, 1 vertical and 3 categories, position 2 of the second
            // block is cell 3 + 2 = 5. The same number picks the symbol.
            const int32_t cell = offset + position;
            const qel_CPoint corner = grid.CellCorner(cell);
            if (vl_CGraphSpec* spec = GetGraphSpec()) {
                qel_CShape& shape = spec->GetPointSymbol(cell, false);
                // The shape is a reference held by the graph settings, so it is moved to its cell
                // before each draw.
                shape.MoveTo(corner.x + d / 2.0, corner.y + grid.rowHeight / 2.0);
                shape.Draw(context);
            }
            // The inset of two point sizes clears the symbol, which is centred half a point size
            // from the corner.
            DrawCellText(context, grid, Joined(prefix, name), corner.x, corner.y, 2.0 * d, 0.0);
        });
        engine->DoToEachCategory(draw);
    };
    // One attribute per axis needs no prefix, and the cells are simply the categories.
    if (a < 2 && b <= 1) {
        run(qel_CString(), 0);
        return;
    }
    int32_t offset = 0;
    for (int32_t i = 0; i < a; ++i)
        for (int32_t j = 0; j < b; ++j) {
            run(PrefixOf(i, j, a, b), offset);
            offset += c;
        }
}

// Walks the blocks in the order DrawCells lays them out; the nesting and the offset step must stay
// the same in both.
int32_t vl_CPointLegendView::FindCellAt(const qel_CPoint& point)
{
    vl_CNominalAnalysisEngine* engine = GetLegendEngine();
    int32_t a = 1;
    int32_t b = 1;
    int32_t c = 1;
    GetCellCounts(a, b, c);
    if (c < 2 || engine == nullptr)
        return -1;
    if (a < 2 && b <= 1)
        return vl_CNominalLegendView::FindCellAt(point);
    const vl_SLegendGrid grid = vl_SLegendGrid::Make(GetLocalBounds(), a * b * c);
    int32_t offset = 0;
    for (int32_t i = 0; i < a; ++i)
        for (int32_t j = 0; j < b; ++j) {
            // The prefix is part of the drawn text, so it has to be part of the measured width.
            const qel_CString prefix = PrefixOf(i, j, a, b);
            CFindCategoryFunc find([&](int32_t position, const qel_CString& name) {
                const qel_CPoint corner = grid.CellCorner(offset + position);
                const double width = 2.0 * grid.rowHeight + TextWidth(Joined(prefix, name));
                return qel_CRect(corner.x, corner.y, corner.x + width, corner.y + grid.rowHeight).Contains(point);
            });
            const int32_t found = engine->FindCategoryIf(find);
            // The result is the category position without the offset. With 3 categories, a hit on
            // cell 4 is found in the block at offset 3 and answers 1, which is what the selection
            // call expects.
            if (found != -1)
                return found;
            offset += c;
        }
    return -1;
}
