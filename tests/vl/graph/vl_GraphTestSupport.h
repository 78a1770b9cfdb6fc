// Fixtures of the plot tests: a small source of cases, the program's texts, a plot kind of
// the tests' own and a recorder of what a plot sends.
#pragma once

#include "qel_UClassRegistry.h"
#include "vl_CAnalysisEngine.h"
#include "vl_CNominalAnalysisEngine.h"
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

// Appends a plotted function with the typed text to the plot; answers its index.
int16_t vl_AddPlottedFunction(vl_CPlot& plot, const char* text);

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

// Cases with a number "x" and a text "g" (an empty text is a missing category), and the
// nominal engine that splits them by g, as a categorical axis would.
class vl_CPlotCases {
public:
    vl_CPlotCases(const std::vector<double>& x, const std::vector<std::string>& g) : source(x)
    {
        source.AddAttribute(group, "g", 0);
        for (size_t i = 0; i < g.size(); ++i) {
            vl_CDataElement value;
            if (!g[i].empty())
                value.SetString(g[i]);
            source.vl_CHomoCaseArray::SetValue(static_cast<int32_t>(i), group, value);
        }
        groups.SetAttribute(group);
        groups.SetCaseDataNode(&source);
    }
    // Places x in role 0 and g as the split of role 1, on the node.
    void Place(vl_CPlot& plot)
    {
        vl_CAnalysisEngine& engine = *plot.GetAnalysisEngine();
        engine.SetAttributes({{0, source.x, false}, {1, group, true}});
        engine.SetCategoryEngine(1, &groups);
        engine.SetCaseDataNode(&source);
    }

    vl_CTestSource source;
    vl_CAttributeReference group;
    vl_CNominalAnalysisEngine groups{nullptr};
};

// Collects the items a plot adds to the graph menu, a separator as "-".
class vl_CMenuItems : public vl_MPlotMenuInstaller {
public:
    void AddItem(const qel_CString& text, int32_t command) override
    {
        items.push_back(std::string(text.c_str()) + " " + std::to_string(command));
    }
    void AddSeparator() override { items.push_back("-"); }
    std::vector<std::string> items;
};

// Everything a plot sends.
class vl_CPlotRecorder : public vl_CNotificationRecorder {
public:
    explicit vl_CPlotRecorder(qel_MNotifier* plot)
        : vl_CNotificationRecorder(plot, {"PLch", "PWch", "PWvc", "FLfc", "WNwa", "WNwr", "ESUp", "GVva", "GVvr", "GVnc", "NSdc"})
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
