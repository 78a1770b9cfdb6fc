// vl_CAnova: the one-way analysis of variance of a numeric response grouped by a
// categorical attribute, with its ANOVA table.
#pragma once

#include "vl_CAnovaTable.h"
#include "vl_CStatTestHypothesis.h"
#include "vl_UResourceIDs.h"

#include <memory>

class vl_CNominalAnalysisEngine;

// Are the population means of the response equal in every group? Role 0 is the response
// (into the descriptive engine), role 1 the grouping attribute (into the groups engine,
// which splits the descriptive engine's cells). Operands "response", "group",
// "sampleCount", the degrees of freedom, sums of squares and mean squares of treatments,
// error and total, and "F"; "upper" is F and the graph shades above it. Without both
// attributes nothing is computed and the statistics stay missing. Owns the groups engine
// and the table bundle. Main thread only.
//
// Layer 'ANVA': empty; every value is an operand the bases stream.
class vl_CAnova : public vl_CStatTestHypothesis {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ANVA");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CAnova, vl_CStatTestHypothesis>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The texts (string list 855).
    static constexpr int16_t kTextsList = vl_UResourceIDs::kStatTableTextsList;
    static constexpr int32_t kVerboseText = 13330;
    static constexpr int32_t kTerseText = 13331;

    // The table's cells from the test's operands: per source row DF, SS, MS, F and P of
    // the treatments; the Error row DF, SS and MS; the Total row DF and SS.
    class CAnovaTableLayout : public vl_CAnovaTableLayout {
    public:
        explicit CAnovaTableLayout(qel_CTable* table) : vl_CAnovaTableLayout(table) {}
        void SetOwner(vl_CAnova* anova) { mAnova = anova; }
        vl_COperand* GetCellOperand(const qel_STableCell& cell) const override;

    private:
        vl_CAnova* mAnova = nullptr;
    };

    vl_CAnova();
    ~vl_CAnova() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    void SetCaseDataNode(vl_MStatTestNode* node) override;
    // "fDensity(x,df_treatments,df_error)".
    void GetStatisticDensityFormula(qel_CString& formula) const override;
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t categorical,
                      int32_t index) override;
    void RemoveAttribute(int32_t role, int32_t index) override;
    // "Response attribute" and "Grouping attribute" (list 855 items 22 and 23).
    void GetRoleLabel(int32_t role, int16_t& list, int32_t& item) const override;
    // "numeric" for the response, "categorical" for the groups (list 843 items 11, 12).
    void GetRoleKindLabel(int32_t role, int16_t& list, int32_t& item) const override;
    int32_t GetMenuNameIndex() const override { return 4; }
    int32_t GetRoleCount() const override { return 2; }
    // 0 to 5, and the density 0 to 2.
    void GetStatisticAxis(double& low, double& high) const override;
    // "F" (string list 855, item 24).
    void GetStatisticAxisLabel(int16_t& list, int32_t& item) const override;
    void GetDensityAxis(double& low, double& high) const override;
    // 0 when the test has data, two attributes and both are bound; else 1.
    int32_t GetIncompleteReason() const override;
    int32_t GetHintTextID() const override { return 13355; }

    vl_CAnovaTable& GetTable() const;
    vl_COperand& GetResponse() const { return *mResponse; }
    vl_COperand& GetGroup() const { return *mGroup; }
    vl_COperand& GetSampleCount() const { return *mSampleCount; }
    vl_COperand& GetDFTreatments() const { return *mDFTreatments; }
    vl_COperand& GetDFError() const { return *mDFError; }
    vl_COperand& GetDFTotal() const { return *mDFTotal; }
    vl_COperand& GetSSTreatments() const { return *mSSTreatments; }
    vl_COperand& GetSSError() const { return *mSSError; }
    vl_COperand& GetSSTotal() const { return *mSSTotal; }
    vl_COperand& GetMSTreatments() const { return *mMSTreatments; }
    vl_COperand& GetMSError() const { return *mMSError; }
    vl_COperand& GetF() const { return *mF; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

protected:
    // The descriptive engine's one-way analysis over the groups that hold values; the
    // sums of squares in the square of the response's unit. The P-value is the upper tail
    // of F itself (0 for an infinite F, missing with F).
    void Compute() override;
    // The hypotheses with the attribute names, F and P (text 13330); terse, the null
    // hypothesis alone (text 13331): the numbers are in the table.
    void BuildVerboseText() override;
    void BuildTerseText() override;
    // The verbose flag chooses the table's headings.
    void VerboseChanged() override;
    // A descriptive engine whose cells are the groups engine's categories.
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;

private:
    void UpdateSplit();

    std::unique_ptr<vl_CNominalAnalysisEngine> mGroups;
    std::unique_ptr<vl_LAnovaTable<CAnovaTableLayout>> mTable;
    vl_COperand* mResponse = nullptr;
    vl_COperand* mGroup = nullptr;
    vl_COperand* mSampleCount = nullptr;
    vl_COperand* mDFTreatments = nullptr;
    vl_COperand* mDFError = nullptr;
    vl_COperand* mDFTotal = nullptr;
    vl_COperand* mSSTreatments = nullptr;
    vl_COperand* mSSError = nullptr;
    vl_COperand* mSSTotal = nullptr;
    vl_COperand* mMSTreatments = nullptr;
    vl_COperand* mMSError = nullptr;
    vl_COperand* mF = nullptr;
};
