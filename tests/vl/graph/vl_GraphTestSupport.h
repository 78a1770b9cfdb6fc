// Fixtures of the plot tests: a small source of cases, the program's texts, a plot kind of
// the tests' own and a recorder of what a plot sends.
#pragma once

#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CNamespace.h"
#include "vl_CPlot.h"
#include "vl_ChainTestSupport.h"
#include "vl_NotificationRecorder.h"
#include "vl_UEngineRegistration.h"
#include "vl_UGraphClasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Installs the program's own string lists, once, for the whole test program.
void vl_InstallProgramTexts();

// A plot kind of the tests: the plain engine, null axes.
class vl_CTestPlot : public vl_CPlot {
public:
    static constexpr qel_FourCC kClassID = 0;
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CTestPlot, vl_CPlot>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CPlot::vl_CPlot;
    qel_FourCC GetClassID() const override { return qel_FourChar("pltt"); }
    std::unique_ptr<vl_CAnalysisEngine> MakeAnalysisEngine() override
    {
        return std::make_unique<vl_CAnalysisEngine>(GetContext());
    }
    void DescribeCoordinateSpace(const vl_CAttributePlacement&, vl_CCoordinateSpaceDescrip&) override {}
};

// Everything a plot sends.
class vl_CPlotRecorder : public vl_CNotificationRecorder {
public:
    explicit vl_CPlotRecorder(qel_MNotifier* plot)
        : vl_CNotificationRecorder(plot, {"PLch", "PWch", "PWvc", "FLfc", "WNwa", "WNwr", "ESUp", "GVnc", "NSdc"})
    {
    }
};

class vl_CPlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterGraphClasses();
        vl_InstallProgramTexts();
    }
};
