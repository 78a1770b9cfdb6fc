#include "qel_CMFSParamExpression.h"

#include "MFSTestTrees.h"

#include <gtest/gtest.h>

namespace {

TEST(QelMFSParamExpression, FillsParametersFromItsMapOnce)
{
    qel_CMFSParamExpression label;
    auto mean = MakeSharedMFSExpression("x\xCC\x84");
    label.SetParam("mean", mean);
    label.SetIntegerParam(2, MakeSharedColoredMFSExpression("n", 65535, 0, 0));
    label.SetParamText("<H<T2xm=><%\"mean\"><T1x,><%\"2\"><%\"missing\">>");
    // A name missing from the map reads as an empty slot.
    EXPECT_EQ(EncodeMFS(label.GetTarget().GetRoot()), "<H<T2xm=><T3xx\xCC\x84><T1x,><SR100G1L1<T1xn>><0>>");
    // Later changes of the map leave what was read alone.
    mean->SetPlainText("y");
    EXPECT_EQ(label.GetTarget().GetPlainText(), "m=x\xCC\x84,n");
}

} // namespace
