// vl_CMultipleRegressionTables: the regression table and the ANOVA table of a multiple
// regression model, with the layouts that draw their cells from the model.
#pragma once

#include "vl_CAnovaTable.h"

#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CMouseEvent;
class vl_CMultipleRegression;

// The two tables a multiple regression shows, kept in the shape of the model's last fit:
// the regression table (k + 3 rows, 4 without predictors; 6 columns: the row label, then
// coefficient, standard error, t, P and R-squared change) and the ANOVA table (headings,
// one "Regression" row or one row per predictor, "Residual", "Total"; 7 columns with the
// R-squared column). Every cell is read from the model when drawn; nothing is stored in
// the tables. Predictor rows show the case selection of the model's results (case j is
// predictor j), and a click on one selects it: alone, or added to or taken from the
// selection with shift or command.
//
// Follows the model's 'MRec' (a new fit: the shapes, formats and widths again), 'MRlc'
// (the ANOVA table's source rows), 'STvc' (the headings) and -102 (forgets the model; the
// tables then show nothing). The model is not owned; the tables and layouts are. Main
// thread only.
class vl_CMultipleRegressionTables : public qel_MReceiver {
public:
    // The heading of the R-squared columns (row 1 of regression column 5 and of ANOVA
    // column 6), whatever the verbose flag.
    static constexpr const char* kRSquaredHeading = "\xCE\x94R\xC2\xB2";

    class CMultipleRegressionLayout : public vl_CColumnarResultsLayout {
    public:
        CMultipleRegressionLayout(qel_CTable* table, vl_CMultipleRegressionTables& owner);
        // Value cells as numbers with their units in the column's format, right-aligned and
        // highlighted while their predictor is selected; everything else as text.
        void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
        // The highlight under the cells of a selected predictor's row.
        void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
        qel_CString GetCellText(const qel_STableCell& cell) const override;
        qel_CTextAlignment GetCellAlignment(const qel_STableCell& cell) const override;
        qel_CTextStyle GetCellTextStyle(const qel_STableCell& cell) const override;
        // A predictor row (row 3 onwards): SelectPredictorRow.
        void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                       const qel_STableCell& cell) override;
        bool CanSelectCell(const qel_STableCell& cell) const override;

    private:
        vl_CMultipleRegressionTables& mOwner;
    };

    class CAnovaTableLayout : public vl_CAnovaTableLayout {
    public:
        CAnovaTableLayout(qel_CTable* table, vl_CMultipleRegressionTables& owner);
        void DrawCell(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
        void DrawCellBackground(qel_CGraphicsContext& context, const qel_STableCell& cell) override;
        void GetHeadingText(const qel_STableCell& cell, qel_CString& text) const override;
        // The predictor's name while predictors are shown, else "Regression".
        void GetSourceLabel(int32_t index, qel_CString& text) const override;
        // "Residual".
        void GetErrorLabel(qel_CString& text) const override;
        void GetValueText(const qel_STableCell& cell, qel_CString& text) const override;
        void GetCellValue(const qel_STableCell& cell, vl_CDataElement& value) const override;
        // While predictors are shown, a predictor row (row 2 onwards) selects its
        // predictor; any other click clears the predictor selection.
        void ClickCell(qel_CTableView& view, const qel_CMouseEvent& event, const qel_CPoint& point,
                       const qel_STableCell& cell) override;
        bool CanSelectCell(const qel_STableCell& cell) const override;

    private:
        vl_CMultipleRegressionTables& mOwner;
    };

    explicit vl_CMultipleRegressionTables(vl_CMultipleRegression& model);
    ~vl_CMultipleRegressionTables() override;
    vl_CMultipleRegressionTables(const vl_CMultipleRegressionTables&) = delete;
    vl_CMultipleRegressionTables& operator=(const vl_CMultipleRegressionTables&) = delete;

    // Null once the model died.
    vl_CMultipleRegression* GetModel() const { return mModel; }
    qel_CTable& GetRegressionTable() const;
    CMultipleRegressionLayout& GetRegressionLayout() const;
    vl_CAnovaTable& GetAnovaTable() const;

    // Both tables sized to the model, their headings for its verbose flag, the number
    // formats and the column widths fitted.
    void Update();
    // Whether predictor j (case j of the results) is selected; false out of range.
    bool IsPredictorSelected(int32_t j) const;
    // Predictor j after a click: without shift or command an unselected predictor becomes
    // the only one selected; with them a selected one is deselected; otherwise it is
    // selected. Nothing for j outside the predictors.
    void SelectPredictorRow(const qel_CMouseEvent& event, int32_t j);
    // Clears the selection of the results.
    void ClearPredictorSelection();
    // Fills the cell with the colour scheme's highlight when predictor j is selected;
    // answers whether it did.
    bool DrawSelectedBackground(qel_CGraphicsContext& context, const qel_CTable& table, const qel_STableCell& cell,
                                int32_t j) const;

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    void UpdateRegressionTable();
    void UpdateAnovaTable();

    vl_CMultipleRegression* mModel;
    std::unique_ptr<qel_CTable> mRegression;
    std::unique_ptr<CMultipleRegressionLayout> mRegressionLayout;
    std::unique_ptr<vl_CAnovaTable> mAnova;
    std::unique_ptr<CAnovaTableLayout> mAnovaLayout;
};
