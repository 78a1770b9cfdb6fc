/*
 * Makes the statistics classes known at start-up in two steps. The class nodes go in first,
 * together with those added by the nugget, component, frame and graph functions; then the creation
 * functions of the concrete tests go to the archiver and to the test registry. Both lookups share
 * one creation template, so a test starts out the same whichever way it is made.
 */
#include "vl_UStatTestClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CAnova.h"
#include "vl_CChiSquare.h"
#include "vl_CChiSquareTableModel.h"
#include "vl_CCompareMeans.h"
#include "vl_CEstimateDiffMeans.h"
#include "vl_CEstimateDiffProps.h"
#include "vl_CEstimateMean.h"
#include "vl_CEstimateProp.h"
#include "vl_CEstimateRegression.h"
#include "vl_CModelNull.h"
#include "vl_CMultipleRegression.h"
#include "vl_COperand.h"
#include "vl_CPValueNugget.h"
#include "vl_CStatComponent.h"
#include "vl_CStatFrame.h"
#include "vl_CStatGraph.h"
#include "vl_CStatModel.h"
#include "vl_CStatTestArchiver.h"
#include "vl_CStatTestRegistry.h"
#include "vl_CTestCorrelation.h"
#include "vl_CTestMean.h"
#include "vl_CTestProp.h"
#include "vl_CTestTwoProp.h"
#include "vl_CTwoPropStats.h"
#include "vl_CTestSlope.h"

namespace {

// None of these tests keeps the scope: their formula values resolve in the test's own
// namespace.
template <class T>
std::unique_ptr<vl_CStatTest> Create(vl_MGlobalValueScope* /*scope*/)
{
    // T needs a default constructor and must derive from vl_CStatTest, to which the pointer
    // converts; the unused parameter keeps the signature that both registries are given.
    return std::make_unique<T>();
}

// A test under its class id with the archiver and under (its kind, its menu index) with
// the registry; the empty tests also under (kind, -1).
template <class T>
void RegisterTest(int32_t kind, int32_t menuIndex, bool emptyOfItsKind = false)
{
    vl_CStatTestArchiver::Instance().Register(T::kClassID, &Create<T>);
    vl_CStatTestRegistry& registry = vl_CStatTestRegistry::Instance();
    registry.Register(kind, menuIndex, &Create<T>);
    // The index -1 asks for a kind without naming a test: (kStatEstimate, -1) creates a
    // vl_CEstimateNull. One class of each kind passes true below, so that key is claimed once per
    // kind.
    if (emptyOfItsKind)
        registry.Register(kind, -1, &Create<T>);
}

} // namespace

void vl_RegisterStatTestClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

    // Nodes are registered for base and helper classes too, such as vl_CTTest and
    // vl_CTwoPropStats, which have no RegisterTest line below. A new concrete test needs an entry
    // in both lists.
    RegisterClassNode(vl_CStatTest::ClassNode());
    RegisterClassNode(vl_CStatEstimate::ClassNode());
    RegisterClassNode(vl_CStatTestHypothesis::ClassNode());
    RegisterClassNode(vl_CTTest::ClassNode());
    RegisterClassNode(vl_CTestMean::ClassNode());
    RegisterClassNode(vl_CNullTest::ClassNode());
    RegisterClassNode(vl_CCompareMeans::ClassNode());
    RegisterClassNode(vl_CEstimateMean::ClassNode());
    RegisterClassNode(vl_CEstimateNull::ClassNode());
    RegisterClassNode(vl_CEstimateDiffMeans::ClassNode());
    RegisterClassNode(vl_CEstimateRegression::ClassNode());
    RegisterClassNode(vl_CModelNull::ClassNode());
    RegisterClassNode(vl_CStatModel::ClassNode());
    RegisterClassNode(vl_CEstimateProp::ClassNode());
    RegisterClassNode(vl_CTestProp::ClassNode());
    RegisterClassNode(vl_CTestTwoProp::ClassNode());
    RegisterClassNode(vl_CEstimateDiffProps::ClassNode());
    RegisterClassNode(vl_CTwoPropStats::ClassNode());
    RegisterClassNode(vl_CTestCorrelation::ClassNode());
    RegisterClassNode(vl_CTestSlope::ClassNode());
    RegisterClassNode(vl_CMultipleRegression::ClassNode());
    RegisterClassNode(vl_CChiSquare::ClassNode());
    RegisterClassNode(vl_CChiSquareGoodness::ClassNode());
    RegisterClassNode(vl_CChiSquareInd::ClassNode());
    RegisterClassNode(vl_CChiSquareTableModel::ClassNode());
    RegisterClassNode(vl_CChiSquareTableAnalysis::ClassNode());
    RegisterClassNode(vl_CAnova::ClassNode());
    vl_RegisterStatTestNuggets();
    vl_RegisterStatComponentClasses();
    vl_RegisterStatFrameClasses();
    vl_RegisterStatGraphClasses();

    // The menu indices form one sequence across the kinds: 0 to 12 for hypothesis tests, 13 to 19
    // for estimates and 20 to 23 for linear models. 1, 5, 10, 14, 17 and 21 belong to no test
    // here. The order of these lines follows no index order, so look through the whole list before
    // giving out a number, or two tests claim the same key.
    RegisterTest<vl_CEstimateNull>(kStatEstimate, 13, true);
    RegisterTest<vl_CEstimateMean>(kStatEstimate, 15);
    RegisterTest<vl_CEstimateDiffMeans>(kStatEstimate, 16);
    RegisterTest<vl_CNullTest>(kStatHypothesisTest, 0, true);
    RegisterTest<vl_CTestMean>(kStatHypothesisTest, 2);
    RegisterTest<vl_CCompareMeans>(kStatHypothesisTest, 3);
    RegisterTest<vl_CAnova>(kStatHypothesisTest, 4);
    RegisterTest<vl_CChiSquareGoodness>(kStatHypothesisTest, 8);
    RegisterTest<vl_CChiSquareInd>(kStatHypothesisTest, 9);
    RegisterTest<vl_CModelNull>(kStatLinearModel, 20, true);
    RegisterTest<vl_CEstimateRegression>(kStatLinearModel, 22);
    RegisterTest<vl_CEstimateProp>(kStatEstimate, 18);
    RegisterTest<vl_CTestProp>(kStatHypothesisTest, 6);
    RegisterTest<vl_CTestTwoProp>(kStatHypothesisTest, 7);
    RegisterTest<vl_CEstimateDiffProps>(kStatEstimate, 19);
    RegisterTest<vl_CTestCorrelation>(kStatHypothesisTest, 12);
    RegisterTest<vl_CTestSlope>(kStatHypothesisTest, 11);
    RegisterTest<vl_CMultipleRegression>(kStatLinearModel, 23);
}
