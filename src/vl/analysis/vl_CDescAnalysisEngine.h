// vl_CDescAnalysisEngine: the percent engine with a test value, deviation sums and a
// one-way analysis of variance across its cells; vl_CDescAnalysisNode, the node of the
// valid cases of one cell.
#pragma once

#include "vl_CAnalysisCellNode.h"
#include "vl_CPercentAnalysisEngine.h"

#include <cstdint>
#include <memory>

class vl_CDescAnalysisNode;

// What the tests and estimates of one attribute split by categories need. Sends 'Aech'
// when the test value changes. Layer 'ands': the test value as a double (8 bytes). Main
// thread only.
class vl_CDescAnalysisEngine : public vl_CPercentAnalysisEngine {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ands");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDescAnalysisEngine, vl_CPercentAnalysisEngine>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }

    explicit vl_CDescAnalysisEngine(Owner owner);
    ~vl_CDescAnalysisEngine() override;
    static std::unique_ptr<vl_CAnalysisEngine> Create(Owner owner);

    // The base behaviour; the cells become stale too.
    void SetAttribute(int32_t role, const vl_CAttributeReference& reference, int32_t index = 0) override;
    // -1 without an active node; else the number of values in the cell.
    int32_t GetCellCaseCount(int32_t cell) override;
    // A new node over this engine, owned by the caller; the engine must outlive it.
    virtual std::unique_ptr<vl_CDescAnalysisNode> MakeAnalysisNode();
    // PutAttribute at (0, 0); the cells become stale.
    virtual void SetPrimaryAttribute(const vl_CAttributeReference& reference);

    double GetTestValue() const { return mTestValue; }
    void SetTestValue(double value);
    // The sums of x - v and (x - v)^2 over the finite values of (0, 0) of every case,
    // whatever its cell; the outputs are left without an active node.
    void SumDeviationsFrom(double v, double& sum, double& sumOfSquares);
    // One-way analysis of variance over the cells that have values. The degrees of freedom
    // and both sums are always written; F and P are NaN without degrees of freedom on
    // either side or when F is 0/0; P is 0 for an infinite F.
    void ComputeAnalysisOfVariance(int32_t& dfBetween, int32_t& dfWithin, double& ssBetween, double& ssWithin,
                                   double& f, double& p);

    int32_t GetLayerSize() const { return 8; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    double mTestValue = 0.0;
};

// The valid cases of one cell of a descriptive engine (-1: of all cells), in the upstream
// order: cases whose role-0 and role-4 values are finite numbers and whose role-1 and
// role-2 values are not empty. Owned by its maker.
class vl_CDescAnalysisNode : public vl_CCaseValueNode {
public:
    explicit vl_CDescAnalysisNode(vl_CDescAnalysisEngine* engine);
    ~vl_CDescAnalysisNode() override;

    int32_t GetCell() const { return mCell; }
    // Another cell makes the list stale; the same cell changes nothing.
    void SetCell(int32_t cell);

protected:
    void RebuildCases() const override;

private:
    int32_t mCell = -1;
};
