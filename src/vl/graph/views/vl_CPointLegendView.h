// vl_CNominalLegendView and vl_CPointLegendView: the legends of a categorical legend
// attribute, a title and one cell per category, each cell a point symbol and the
// category's name; a click on a cell selects the cases of its category.
#pragma once

#include "qel_CString.h"
#include "vl_CLegendView.h"

#include <cstdint>

class qel_CGraphicsContext;
class vl_CAnalysisEngine;
class vl_CGraphSpec;
class vl_CNominalAnalysisEngine;

// The grid of a legend's cells: n cells in ceil(n / 2) rows of two columns below a title
// band one row high; cell p lies in the left column for p < rows, else in the right one.
struct vl_SLegendGrid {
    int32_t rows = 0;
    double columnWidth = 0.0;
    double rowHeight = 0.0;

    // Over the frame (local coordinates) for n cells; no rows for n below 1.
    static vl_SLegendGrid Make(const qel_CRect& frame, int32_t cells);
    // The top-left corner of cell p.
    qel_CPoint CellCorner(int32_t cell) const;
};

// The grid layout, title, hit test and click selection of the categorical legends. The
// graph settings and the legend engine are not owned; the engine is forgotten when it
// announces its end (-102). The view listens to the engine for 'NMcc' and to the point-size
// operand for 'NVvc', redraws, shows itself only while it has more than one cell, and drops
// its cached size. Main thread.
class vl_CNominalLegendView : public vl_CLegendView {
public:
    vl_CNominalLegendView(qel_CSuperView* superView, const qel_CRect& frame, vl_CGraphSpec* spec);
    ~vl_CNominalLegendView() override;

    // Stops listening to the previous engine, listens to the new one (may be null) and
    // shows or hides the view.
    void SetLegendEngine(vl_CNominalAnalysisEngine* engine);
    vl_CNominalAnalysisEngine* GetLegendEngine() const { return mEngine; }

    virtual void ListenToMessage(qel_CNotification& notification);
    virtual void DrawCells(qel_CGraphicsContext& context) = 0;
    // The legend engine's category count; 1 without an engine.
    virtual int32_t CountCells();
    // The display position of the category whose cell (symbol and name) holds the local
    // point; -1 when none does.
    virtual int32_t FindCellAt(const qel_CPoint& point);

    // More than one cell.
    bool HasContent() override;
    // 100 wide, (rows + 1) rows of max(point size, text height) high, counting at most 50
    // cells; 0 x 0 without cells.
    qel_CPoint ComputeContentSize() override;
    // The title (the legend attribute's name, bold, in the attribute colour, cut to the
    // width), then the cells; nothing without an engine.
    void Draw(qel_CCanvas& canvas) override;
    // Selects the cases of the category clicked (Shift or Command toggles each of them);
    // false for a double click, a click outside or beside every cell.
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void ReceiveNotification(qel_CNotification& notification) override { ListenToMessage(notification); }

protected:
    vl_CGraphSpec* GetGraphSpec() const { return mSpec; }
    double PointSize() const;
    // The row height the content size is measured with: the point size or the text
    // height of the default font, whichever is larger.
    double GetCellHeight() const;
    // Cut with the ellipsis to the column width less twice dx, drawn from (x + dx, y + dy).
    static void DrawCellText(qel_CGraphicsContext& context, const vl_SLegendGrid& grid, qel_CString text, double x,
                             double y, double dx, double dy);
    // The width of the text in the default font.
    static double TextWidth(const qel_CString& text);
    void ShowByContent();

private:
    vl_CGraphSpec* mSpec;
    vl_CNominalAnalysisEngine* mEngine = nullptr;
};

// The point legend: for a plot with several attributes on an axis, one cell per
// combination of a horizontal attribute, a vertical attribute and a legend category, in
// that nesting, each with the symbol the plot gives that combination and its names joined
// by " : ". A click on any combination's cell selects its legend category's cases. The
// plot's engine is not owned and is forgotten on its -102.
class vl_CPointLegendView : public vl_CNominalLegendView {
public:
    using vl_CNominalLegendView::vl_CNominalLegendView;
    ~vl_CPointLegendView() override;

    void SetPlotEngine(vl_CAnalysisEngine* engine);
    // (horizontal attributes, vertical attributes, categories), each at least 1; 1 and 1
    // for the attributes without a plot engine.
    void GetCellCounts(int32_t& horizontal, int32_t& vertical, int32_t& categories);

    void ListenToMessage(qel_CNotification& notification) override;
    void DrawCells(qel_CGraphicsContext& context) override;
    int32_t CountCells() override;
    int32_t FindCellAt(const qel_CPoint& point) override;

private:
    // The combination's name for the horizontal attribute i and vertical attribute j.
    qel_CString PrefixOf(int32_t i, int32_t j, int32_t horizontal, int32_t vertical);

    vl_CAnalysisEngine* mPlotEngine = nullptr;
};
