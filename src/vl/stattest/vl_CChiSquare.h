// vl_CChiSquare: the base of the chi-square tests; vl_CChiSquareGoodness, the test of
// goodness of fit of one categorical attribute; vl_CChiSquareInd, the test of
// independence of two.
#pragma once

#include "vl_CStatTestHypothesis.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CChiSquareTableModel;
class vl_CMTModel;
class vl_CMTSharedLayout;
class vl_CNominalAnalysisEngine;

// What a test that shows its data in a summary table answers: that table's shared layout.
class vl_MMTSharedLayoutOwner {
public:
    virtual ~vl_MMTSharedLayoutOwner() = default;
    // Null while the test has no table.
    virtual vl_CMTSharedLayout* GetSharedLayout() const = 0;
};

// Adds "df" (whole number, -1 until computed) and "chiSquareValue" and owns the summary
// table model of the test's view, made by the first InstallAnalysisEngine. With data the
// statistic comes from the engines, without it from the counts typed into the table. The
// P-value is the upper tail of the chi-square distribution (missing for df <= 0); the
// alternative is not used, and the statistic graph always shades above "upper", the
// observed chi-square. The test listens to the table for 'TBcc'. Main thread only.
//
// Layer 'Tchi': the table model as a complete object (a test without a table writes an
// empty one); reading makes the table first when there is none.
class vl_CChiSquare : public vl_CStatTestHypothesis, public vl_MMTSharedLayoutOwner {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tchi");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CChiSquare, vl_CStatTestHypothesis>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The texts of the chi-square tests (string list 855).
    static constexpr int16_t kTextsList = vl_UResourceIDs::kStatTableTextsList;
    static constexpr int32_t kWarningItem = 8;
    // The most categories a typed table takes along either axis.
    static constexpr int32_t kMaxTypedCategories = 100;
    // Expected counts below this are counted by the warning.
    static constexpr int32_t kSmallExpectedCount = 5;

    ~vl_CChiSquare() override;

    // The base, then the table model when there is none yet (its analysis attached).
    void InstallAnalysisEngine() override;
    void SetCaseDataNode(vl_MStatTestNode* node) override;
    void ResetTexts() override;
    // "chiSquareDensity(x,df)".
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    // "categorical" (list 843 item 12).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // 0 to 15; the density axis 0 to 0.35.
    void GetStatisticAxis(double& low, double& high) const override;
    // "chi-square" (string list 855, item 6).
    void GetStatisticAxisLabel(int16_t& list, int32_t& item) const override;
    void GetDensityAxis(double& low, double& high) const override;
    // The table's attributes bind again by name.
    void AttributesAssigned() override;
    vl_CMTSharedLayout* GetSharedLayout() const override;

    // Null before InstallAnalysisEngine.
    vl_CMTModel* GetTableModel() const;
    vl_COperand& GetDF() const { return *mDF; }
    vl_COperand& GetChiSquareValue() const { return *mChiSquare; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    vl_CChiSquare();

    // A nominal engine over the cases (the goodness-of-fit engine).
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    virtual std::unique_ptr<vl_CMTModel> MakeTableModel() const = 0;
    // After the table was made or read (and for the empty table a test without one
    // writes): a test whose operands decide part of the table's state hands it over, so
    // that the table never disagrees with them. Nothing here.
    virtual void PrepareTable(vl_CMTModel& /*model*/) const {}
    virtual int32_t GetDegreesOfFreedom() const = 0;
    virtual double GetChiSquare() const = 0;
    // df, chi-square, the upper-tail P-value and "upper": the last step of Compute.
    void ComputeChiSquareResults();
    // The integer value of a typed count of categories within 0 ... kMaxTypedCategories
    // (0 when it holds no number or is negative).
    static int32_t TypedCategoryCount(const vl_COperand& operand);

    vl_COperand* mDF = nullptr;
    vl_COperand* mChiSquare = nullptr;

private:
    std::unique_ptr<vl_CMTModel> MakeEmptyTable() const;

    std::unique_ptr<vl_CMTModel> mTableModel;
};

// Are the categories of one attribute equally likely, or do they have the proportions of
// the table? Operands "attribute", "numCategories" and "likelihoodChoice" (0 equally
// likely, 1 the table's proportions). With data the counts are the attribute's categories;
// without, the user types the number of categories and their counts. Main thread only.
//
// Layer 'Tcsg': the three operands' stream forms; reading runs in a change batch.
class vl_CChiSquareGoodness : public vl_CChiSquare {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tcsg");
    static constexpr int32_t kVerboseText = 13324;
    static constexpr int32_t kTerseText = 13325;
    // The first items of the likelihood choice's two phrases in list 855: the alternative,
    // the null hypothesis after "If it were true that", and the terse null hypothesis.
    static constexpr int32_t kAlternativeItem = 15;
    static constexpr int32_t kSupposedItem = 13;
    static constexpr int32_t kNullItem = 11;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CChiSquareGoodness, vl_CChiSquare>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CChiSquareGoodness();

    qel_FourCC GetClassID() const override { return kClassID; }
    // The likelihood choice's 'NVvc' switches the table's proportion column first.
    void ReceiveNotification(qel_CNotification& notification) override;
    // Roles above 0 take nothing.
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    void AttributesRestored() override;
    void RemoveAttribute(int32_t role, int32_t index) override;
    // "Attribute: " (list 843 item 2).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    int32_t GetMenuNameIndex() const override { return 8; }
    int32_t GetRoleCount() const override { return 1; }
    // 1 while the test has data but no bound attribute.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13362; }

    vl_CChiSquareTableModel* GetChiSquareTableModel() const;
    vl_COperand& GetAttributeName() const { return *mAttribute; }
    vl_COperand& GetNumCategories() const { return *mNumCategories; }
    vl_COperand& GetLikelihoodChoice() const { return *mLikelihoodChoice; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void Compute() override;
    // Both texts name the attribute and its number of categories (typed without data),
    // offer the likelihood choice in the hypotheses and show chi-square (4 digits), df and
    // P, read-only (chi-square and P blank while missing, as in a new test).
    void BuildVerboseText() override;
    void BuildTerseText() override;
    std::unique_ptr<vl_CMTModel> MakeTableModel() const override;
    // With data the number of categories less one; without, the typed table's.
    int32_t GetDegreesOfFreedom() const override;
    // Sum of (O - E)^2 / E over the categories, E = N p or N / k with N the cases counted
    // in a category; missing for fewer than 2 categories or proportions that do not match
    // them.
    double GetChiSquare() const override;

    // The table takes the likelihood choice: the choice decides whether the table shows
    // given proportions, whatever a stored table said.
    void PrepareTable(vl_CMTModel& model) const override;

private:
    void SetCategoryAttribute(const vl_CAttributeReference& reference);
    void ApplyLikelihoodChoice();
    vl_CNominalAnalysisEngine* GetNominalEngine() const;

    vl_COperand* mAttribute = nullptr;
    vl_COperand* mNumCategories = nullptr;
    vl_COperand* mLikelihoodChoice = nullptr;
};

// Are a column attribute and a row attribute independent? Operands "columnAttribute",
// "rowAttribute", "numCategories1" (columns), "numCategories2" (rows) and "warning", the
// note on expected counts below 5. With data a breakdown engine counts the cells, split by
// one category engine per role (owned, made as attributes arrive); without, the user types
// the table. Main thread only.
//
// Layer 'Tcsi': the stream forms of the two attribute names and the two category counts;
// reading runs in a change batch.
class vl_CChiSquareInd : public vl_CChiSquare {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Tcsi");
    static constexpr int32_t kVerboseText = 13322;
    static constexpr int32_t kTerseText = 13323;
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CChiSquareInd, vl_CChiSquare>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CChiSquareInd();
    ~vl_CChiSquareInd() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    // The base, then a new breakdown engine splits by the category engines already made.
    void InstallAnalysisEngine() override;
    void SetCaseDataNode(vl_MStatTestNode* node) override;
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    void AttributesRestored() override;
    void RemoveAttribute(int32_t role, int32_t index) override;
    // "Column attribute" and "Row attribute" (list 855 items 4 and 5).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    int32_t GetMenuNameIndex() const override { return 9; }
    int32_t GetRoleCount() const override { return 2; }
    // 1 while the test has data but either role has no bound attribute.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13356; }

    // Null for a role that has none yet.
    vl_CNominalAnalysisEngine* GetCategoryEngine(int32_t role) const;
    vl_COperand& GetColumnAttribute() const { return *mColumnAttribute; }
    vl_COperand& GetRowAttribute() const { return *mRowAttribute; }
    vl_COperand& GetColumnCount() const { return *mColumnCount; }
    vl_COperand& GetRowCount() const { return *mRowCount; }
    vl_COperand& GetWarning() const { return *mWarning; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

protected:
    void Compute() override;
    // Both texts name the attributes and their categories, show the warning, chi-square
    // (4 digits), df and P (chi-square and P blank while missing, as before a typed table
    // has a cell); the names and counts are typed without data, the rest is read-only.
    void BuildVerboseText() override;
    void BuildTerseText() override;
    // A breakdown engine over the cases.
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;
    std::unique_ptr<vl_CMTModel> MakeTableModel() const override;
    // The table shows each count with its expected count in parentheses.
    void PrepareTable(vl_CMTModel& model) const override;
    // (rows - 1)(columns - 1); columns - 1 for one row, rows - 1 for one column, 0 for a
    // single cell; -1 without data and table. A typed table with no row or no column
    // categories has no cell to test: 0 (the table keeps a column for typed rows, whose
    // own count would make it a line of several categories).
    int32_t GetDegreesOfFreedom() const override;
    // Independence for two or more rows and columns, goodness of fit of the single row or
    // column otherwise; missing for a single cell, and for a typed table without row or
    // column categories.
    double GetChiSquare() const override;

private:
    // Without data: the typed numbers of row or column categories leave no cell.
    bool HasNoTypedCells() const;
    void EnsureCategoryEngine(int32_t role, const vl_CAttributeReference& reference);
    void SyncTableAttribute(int32_t role, const vl_CAttributeReference& reference);
    bool NeedsCategoryEngines() const;
    void ResyncCategoryEngines();
    void ComputeExpectedWarning();

    std::vector<std::unique_ptr<vl_CNominalAnalysisEngine>> mCategoryEngines;
    vl_COperand* mColumnAttribute = nullptr;
    vl_COperand* mRowAttribute = nullptr;
    vl_COperand* mColumnCount = nullptr;
    vl_COperand* mRowCount = nullptr;
    vl_COperand* mWarning = nullptr;
};
