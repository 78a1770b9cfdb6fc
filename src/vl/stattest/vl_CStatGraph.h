// vl_CStatGraph and its kinds: what turns an ordinary graph of the page into the graph of
// a test's statistic (the density of the statistic, the region beyond the observed value
// shaded), and the archiver that writes and reads them by class id.
#pragma once

#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"
#include "vl_CFunctionPlot.h"
#include "vl_MNamespaceSource.h"

class vl_CContent;
class vl_CGraph;
class vl_CGraphContent;
class vl_CPlot;
class vl_CStatContent;
class vl_CStatModel;
class vl_CStatTest;
class vl_CStatTestNode;

// The root of the statistic graphs, the type the archiver makes. Layer 'StGr' is empty.
class vl_CStatGraph : public qel_LArchivable<vl_CStatGraph> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StGr");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatGraph, qel_MStreamable>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

    virtual qel_FourCC GetClassID() const = 0;
    qel_FourCC GetArchiveID() const override { return GetClassID(); }
};

// Links a test object (its content, not owned; it owns this object through its graph
// holder) with the graph component that shows its statistic (the graph content, not
// owned; null until attached, and again once its graph goes: the object listens to the
// graph's plot for -102). While attached it is the namespace provider of the graph's
// first plot, so that the plot's formulas name the test's quantities ("df", "lower", ...)
// besides its variable x; it lets the plot go back to its own namespaces before it goes.
// Layer 'SGim' is empty. Main thread only.
class vl_CStatGraphImp : public vl_CStatGraph, public vl_MNamespaceSource, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SGim");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatGraphImp, vl_CStatGraph>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

    explicit vl_CStatGraphImp(vl_CStatContent* content);
    ~vl_CStatGraphImp() override;

    vl_CStatModel* GetStatModel() const;
    // The model's current test and test node; null without a content.
    vl_CStatTest* GetTest() const;
    vl_CStatTestNode* GetTestNode() const;
    vl_CGraphContent* GetGraphContent() const { return mGraphContent; }
    // The graph of the graph content's layout; null without one.
    vl_CGraph* GetGraph() const;
    // SetGraphContent, then Initialize.
    void Attach(vl_CContent* content);
    // Keeps the content when it is a graph's, else null.
    void SetGraphContent(vl_CContent* content);
    // Brings the graph up to date with the current test.
    virtual void Update() = 0;
    // Turns the graph into the statistic's graph the first time.
    virtual void Initialize() = 0;

    // A namespace of the test node over the test's operands; null without a content.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // The graph's first plot as a function plot of this object's namespaces ('pfun'
    // shown); null without a graph.
    vl_CPlot* PrepareFunctionPlot();
    // Stops being the namespace provider of the plot it serves.
    void ReleasePlot();

private:
    vl_CStatContent* mContent;
    vl_CGraphContent* mGraphContent = nullptr;
    vl_CPlot* mPlot = nullptr;
};

// The graph of a hypothesis test: the density of the statistic (the test's density
// formula in x), the shading from the test's "lower", "upper", "shadeLower" and
// "shadeUpper", and both axes forced to the test's ranges, the horizontal one widened to
// hold the observed statistic with room for its tail. It redraws when the test's state
// changes; whenever the test has computed (the end of its change batch: it listens to the
// current test, not owned, letting it go on -102) it widens the horizontal axis again if
// the statistic has left it, never narrowing it then. Layer 'SGst' is empty.
class vl_CStatTestGraph : public vl_CStatGraphImp, public vl_MFunctionAxisTitles {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SGst");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CStatTestGraph, vl_CStatGraphImp>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

    explicit vl_CStatTestGraph(vl_CStatContent* content);
    static std::unique_ptr<vl_CStatGraph> Create(vl_CStatContent* content);

    qel_FourCC GetClassID() const override { return kClassID; }
    void Update() override;
    void Initialize() override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // The test's statistic (role 0) and "Probability Density" (role 1); false without a
    // test.
    bool GetFunctionAxisTitle(int32_t role, qel_CString& text) const override;

private:
    // The shading formulas and the axes.
    void SetUpShadingAndAxes(vl_CPlot& plot);
    // Listens to the model's current test in place of the one before.
    void WatchTest();
    // Widens the horizontal axis to hold the observed statistic when it lies off it.
    void HoldStatisticOnAxis();

    vl_CStatTest* mWatchedTest = nullptr;
};

// The graph of a test without a statistic: a function plot whose function is empty (made
// so when it takes over from the graph of a test).
// Layer 'SGnl' is empty.
class vl_CNullStatGraph : public vl_CStatGraphImp {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SGnl");
    static const CClassNode& ClassNode() { return qel_LStreamableClass<vl_CNullStatGraph, vl_CStatGraphImp>::Instance(); }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}

    using vl_CStatGraphImp::vl_CStatGraphImp;
    static std::unique_ptr<vl_CStatGraph> Create(vl_CStatContent* content);

    qel_FourCC GetClassID() const override { return kClassID; }
    void Update() override;
    void Initialize() override;
};

// Statistic graphs by class id, made for a test object's content: 'SGst' and 'SGnl'.
using vl_CStatGraphArchiver = qel_LArchiverEx<vl_CStatGraph, vl_CStatContent*>;

// The class nodes of the statistic graphs and their creators.
void vl_RegisterStatGraphClasses();
