#include "vl_UStatTestClasses.h"

#include "qel_UClassRegistry.h"
#include "vl_CCompareMeans.h"
#include "vl_CEstimateDiffMeans.h"
#include "vl_CEstimateMean.h"
#include "vl_CEstimateRegression.h"
#include "vl_CModelNull.h"
#include "vl_CPValueNugget.h"
#include "vl_CTestMean.h"

void vl_RegisterStatTestClasses()
{
    using qel_UClassRegistry::RegisterClassNode;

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
    vl_RegisterStatTestNuggets();
}
