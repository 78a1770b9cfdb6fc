// vl_CChiSquareTableModel: the summary table of the chi-square goodness-of-fit test, with
// its analysis vl_CChiSquareTableAnalysis, whose extra column holds the expected
// proportions the user types.
#pragma once

#include "vl_CMTModel.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

// The categories run down the rows (axis 1); the measures run along the columns: the
// counts, and, while the categories are not taken as equally likely, a last column
// "Probability" with one expected proportion per category. The proportions always sum to
// 1 once normalised: every read of them first re-balances the vector around the entry the
// user edited last (the last entry adjusts, or the one before it when the user edited the
// last), and follows the number of categories lazily (new entries 1/n). No entry is
// clamped: the adjusted one may fall below 0 or rise above 1.
//
// Sends 'TBcr' when it becomes equally likely, 'TBci' when it stops being so, 'TBcc' when
// a proportion is typed, besides what the base sends. Main thread only.
//
// Layer 'CSta': equally likely (byte); n (int32); n doubles, the proportions in category
// order. Which entry was edited last and whether the vector is balanced are not stored: a
// read vector is balanced again before it is used.
class vl_CChiSquareTableAnalysis : public vl_CMeasuresAnalysis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CSta");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CChiSquareTableAnalysis, vl_CMeasuresAnalysis>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    // The texts of the table (string list 855).
    static constexpr int16_t kTextsList = vl_UResourceIDs::kStatTableTextsList;
    static constexpr int32_t kCountHeadingItem = 9;
    static constexpr int32_t kProbabilityHeadingItem = 10;

    explicit vl_CChiSquareTableAnalysis(Owner owner);
    ~vl_CChiSquareTableAnalysis() override;

    bool IsEquallyLikely() const;
    // Nothing for the current state; otherwise the vector must be balanced again and
    // 'TBcr' (now equally likely) or 'TBci' (now with given proportions) is posted.
    void SetEquallyLikely(bool equallyLikely);
    // The cell is in the proportion column: the categories are not equally likely and the
    // column is the last one.
    bool IsProportionColumn(int32_t column) const;
    // The balanced proportions, one per category (see the class comment); null while the
    // categories are equally likely.
    const std::vector<double>* GetNormalizedProportions() const;
    // The stored entries as they are, without balancing.
    const std::vector<double>& GetStoredProportions() const;
    int32_t GetLastEdited() const;

    int32_t GetColumnCount() const override;
    void LocateCategory(int32_t axis, int32_t index, int32_t& world, int32_t& local) const override;
    const qel_CSimplePropertyList& GetCellFormat(const qel_STableCell& cell, int16_t formula) const override;
    const qel_CSimplePropertyList& GetSummaryFormat(const qel_STableCell& cell, int16_t formula) const override;
    int32_t GetShownFormulaCount(const qel_STableCell& cell) const override;
    // The proportion column: the category's proportion (a missing value past the last
    // category), written with 3 decimals by the text.
    void GetCellValue(const qel_STableCell& cell, int16_t formula, vl_CDataElement& value) override;
    void GetCellText(const qel_STableCell& cell, int16_t formula, qel_CString& text) override;
    // Along the columns: "Count" for column 0 and "Probability" for column 1.
    void GetHeaderText(int32_t axis, const qel_STableCell& header, qel_CString& text) const override;
    // The proportion column's summary (any axis but the rows'): "1.000", the value 1.
    void GetSummaryValue(const qel_STableCell& cell, int16_t formula, int32_t axis, vl_CDataElement& value) override;
    void GetSummaryText(const qel_STableCell& cell, int16_t formula, int32_t axis, qel_CString& text) override;
    // The proportion, or the missing value with payload 7 past the last category.
    double GetCellNumber(const qel_STableCell& cell) const override;
    // The proportion column always; a count when the typed table has more than one
    // category down the rows and at least one column.
    bool IsCellEditable(const qel_STableCell& cell) const override;
    // A proportion inside the vector becomes the one edited last, stored as it is (the
    // caller refuses negative numbers), and 'TBcc' is posted; past the last category
    // nothing. Counts go to the base.
    void SetCellNumber(const qel_STableCell& cell, double number) override;
    // The typed counts' chi-square against the balanced proportions (equal shares while
    // equally likely); the missing value outside entry mode.
    double ComputeChiSquare() const override;
    void GetCellEditText(const qel_STableCell& cell, int16_t formula, qel_CString& text) const override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    // Throws qel_XFormatError for a count that is negative or beyond the bytes left.
    void ReadLayer(qel_CReadStream& stream);

private:
    int32_t CountCategories() const;
    void NormalizeProportions() const;

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// The goodness-of-fit test's table model: a summary-table model whose analysis is a
// vl_CChiSquareTableAnalysis. Layer 'CStm': empty. Main thread only.
class vl_CChiSquareTableModel : public vl_CMTModel {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CStm");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CChiSquareTableModel, vl_CMTModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    explicit vl_CChiSquareTableModel(Document document);

    std::unique_ptr<vl_CMeasuresAnalysis> MakeAnalysis(Document document) override;
    // Null before AttachAnalysis.
    vl_CChiSquareTableAnalysis* GetChiSquareAnalysis() const;
    // 0: the categories are equally likely; 1: they have the proportions of the table;
    // other values change nothing.
    void SetEquallyLikely(int32_t choice);
    // The analysis's balanced proportions; null while equally likely or without analysis.
    const std::vector<double>* GetExpectedProportions() const;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
};
