// vl_CMTHeaderLayout, vl_CMTColHeaderLayout and vl_CMTRowHeaderLayout: how a summary
// table's column and row headers draw their attribute and category names, measure them
// and turn clicks into attribute selections.
#pragma once

#include "qel_CEditLayoutHelper.h"

class vl_CMTSharedLayout;

// The header of one axis (0 columns, 1 rows): level 0 holds the attribute names, level 1
// (on a categorical axis) the category names; an attribute's name spans its categories.
// Attribute cells paint the light green header shade, category cells the dark one, each
// in its darker form when the attribute is selected. A click on any header cell selects
// exactly that attribute (modifiers are ignored). Typed-in category names can be edited;
// a name another category of the axis has shows "Category names must be unique.\nTry a
// different name." and keeps the old one. The table and the shared layout are borrowed.
// Main thread only.
class vl_CMTHeaderLayout : public qel_CEditLayoutHelper {
public:
    static constexpr qel_CColor kLightShade = qel_CColor::From8Bit(221, 232, 205);
    static constexpr qel_CColor kDarkShade = qel_CColor::From8Bit(198, 211, 178);
    static constexpr qel_CColor kLightShadeSelected = qel_CColor::From8Bit(110, 116, 102);
    static constexpr qel_CColor kDarkShadeSelected = qel_CColor::From8Bit(99, 105, 89);
    static constexpr int32_t kNoPosition = static_cast<int32_t>(0x80000000u);

    vl_CMTHeaderLayout(qel_CTable* table, vl_CMTSharedLayout& shared);

    vl_CMTSharedLayout& GetSharedLayout() const { return mShared; }

    virtual int32_t GetAxis() const = 0;
    virtual bool IsAttributeCell(const qel_STableCell& cell) const = 0;
    // The cell's index along the axis.
    virtual int32_t GetPositionOf(const qel_STableCell& cell) const = 0;
    // The selection kind a click sets: 1 columns, 2 rows.
    virtual int32_t GetSelectionKind() const = 0;
    // False for the cells an attribute name's span covers after its first.
    bool IsSpanStart(const qel_STableCell& cell) const;
    // The cells the cell's text covers; false (range unset) when the position belongs to
    // no attribute.
    bool GetCellSpan(const qel_STableCell& cell, qel_STableRange& range) const;
    // The rectangle of the attribute at the position (both levels of a categorical one);
    // empty for kNoPosition.
    qel_CRect GetAttributeRect(int32_t position) const;

    void EraseRange(qel_CGraphicsContext&, const qel_STableRange&) override {}
    void DrawSelectionBackground(qel_CGraphicsContext&, const qel_STableRange&) override {}
    void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
    qel_CString GetCellText(const qel_STableCell& cell) const override;
    void SetCellText(const qel_STableCell&, const qel_CString&) override {}
    qel_CPoint MeasureCell(const qel_STableCell& cell) const override;
    // The text's size; an attribute cell of a categorical axis shares its length out over
    // the attribute's categories.
    qel_CPoint MeasureCellText(const qel_STableCell& cell) const override;
    qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;
    void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                   const qel_STableCell& cell) override;
    bool CanSelectCell(const qel_STableCell& cell) const override;
    // The application's cursor 128 over an attribute-name cell while the axis holds an
    // attribute (it can be dragged out); elsewhere none is set (false).
    bool AdjustCursor(const qel_CPoint& point, const qel_STableCell& cell) override;
    void CommitEditor(const qel_STableCell& cell, qel_CEditView& editor) override;
    // Not printing and the attribute selected: the darker shades and the highlight text.
    bool GetCellColors(const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const override;
    bool GetCellColorsFor(bool printing, const qel_STableCell& cell, qel_CColor& background, qel_CColor& text) const;

private:
    vl_CMTSharedLayout& mShared;
};

class vl_CMTColHeaderLayout : public vl_CMTHeaderLayout {
public:
    using vl_CMTHeaderLayout::vl_CMTHeaderLayout;
    int32_t GetAxis() const override { return 0; }
    bool IsAttributeCell(const qel_STableCell& cell) const override { return cell.row == 0; }
    int32_t GetPositionOf(const qel_STableCell& cell) const override { return cell.column; }
    int32_t GetSelectionKind() const override { return 1; }
    // Category separators stop at the attribute-name row.
    void DrawColumnLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
};

class vl_CMTRowHeaderLayout : public vl_CMTHeaderLayout {
public:
    using vl_CMTHeaderLayout::vl_CMTHeaderLayout;
    int32_t GetAxis() const override { return 1; }
    bool IsAttributeCell(const qel_STableCell& cell) const override { return cell.column == 0; }
    int32_t GetPositionOf(const qel_STableCell& cell) const override { return cell.row; }
    int32_t GetSelectionKind() const override { return 2; }
    void DrawRowLines(qel_CGraphicsContext& context, const qel_CRect& rect, int32_t first, int32_t last) override;
};
