// vl_CCasePlot: the base of the plots that show each case at its values on two axes.
#pragma once

#include "vl_CMovableLinePlot.h"

#include <memory>

class vl_CBivariateAnalysisNode;

// A plot of cases on two numeric axes over a bivariate engine, on which the user adds and
// drags movable lines (all of them travel in the movable line plot's layer). Its formulas
// evaluate over the engine's usable cases, through an analysis node the plot owns (made on
// first need, dropped with the engine it reads). Abstract: kinds give their class id.
// Layer 'Pcse': empty.
class vl_CCasePlot : public vl_CMovableLinePlot {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("Pcse");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CCasePlot, vl_CMovableLinePlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    vl_CCasePlot(const void* context, vl_MGraphDisplayOperands* display, vl_CExpressionList* expressions);
    ~vl_CCasePlot() override;

    // Over the analysis node with the plot's operands, listened to for 'NSdc'; the base
    // namespace without an engine.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    // The base operands and the point-size multiplier.
    void SetOperandList(vl_COperandList* list) override;
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override;

    // Made on first call; null without an engine.
    vl_CBivariateAnalysisNode* GetAnalysisNode();

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    // The node reads the engine that goes.
    void EngineChanging() override;

private:
    std::unique_ptr<vl_CBivariateAnalysisNode> mNode;
};
