// The graph holder of a test object: its record with and without a statistic graph object,
// records of older documents and of graph classes this build does not know, and the
// setter that gives a statistic graph's formulas the test's names.
#include "vl_CStatGraphHolder.h"

#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CFunctionPlot.h"
#include "vl_CDescPlot.h"
#include "vl_COperand.h"
#include "vl_COperandList.h"
#include "vl_CPlotFunctionNamespace.h"
#include "vl_CStatContent.h"
#include "vl_CStatGraph.h"
#include "vl_CStatModel.h"
#include "vl_CStatTest.h"
#include "vl_SStatGraphFormulaSetter.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UStatTestClasses.h"

#include "../graph/vl_GraphComponentTestSupport.h"
#include "../graph/vl_PlotLayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The tests write a graph holder's record into memory or read one from bytes put together by hand,
// then compare the bytes, the count consumed and the graph the holder ends with. RecordBytes and
// ReadRecord are the two directions; RecordBytes also checks that the size the holder announces
// equals the bytes it wrote. The fixture registers the classes before it makes the content that
// owns the holder. The last test leaves records aside and runs the formula setter on a function
// plot, with a namespace source that counts its calls.
qel_Bytes RecordBytes(const vl_CStatGraphHolder& holder)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    holder.WriteRecord(stream);
    EXPECT_EQ(holder.GetRecordSize(), static_cast<int32_t>(sink.GetBytes().size()));
    return qel_Bytes(sink.GetBytes().begin(), sink.GetBytes().end());
}

// Reads the record and answers how many bytes it took.
int32_t ReadRecord(vl_CStatGraphHolder& holder, const qel_Bytes& bytes)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    holder.ReadRecord(stream);
    // The callers compare this position with the size of the input, so a record read too short or
    // too far shows up even when the resulting graph looks right.
    return sink.GetPosition();
}

// A hypothesis test object whose test is Test Mean.
class VlStatGraphHolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterStatTestClasses();
        content = std::make_unique<vl_CStatContent>(nullptr, kStatHypothesisTest);
        // The current test matters to reading: a record without a graph object takes the graph's
        // kind from it.
        content->GetModel().SwitchTestByName("Test Mean");
    }
    vl_CStatGraphHolder& Holder() const { return content->GetGraphHolder(); }

    // Declared before content, so it is constructed first and destroyed after the content.
    vl_CStringListsScope strings{{843, 845, 846}};
    std::unique_ptr<vl_CStatContent> content;
};

} // namespace

TEST_F(VlStatGraphHolder, WritesTheReferenceThenTheGraphObjectByItsClass)
{
    // A default reference and a single 0 byte make the whole record; no class tag follows the 0.
    EXPECT_EQ(RecordBytes(Holder()), vl_CByteBuilder().Add(qel_WrittenBytes(bdl_CComponentReference())).U8(0).Get())
        << "a test object without a graph";

    const vl_CStatTestGraph graph(nullptr);
    // The order is fixed: reference, flag byte, class tag, then the graph's own bytes. The tag has
    // to come before the body, since it decides which class reads it.
    const qel_Bytes stored = vl_CByteBuilder()
                                 .Add(qel_WrittenBytes(bdl_CComponentReference(7, 3)))
                                 .U8(1)  // a statistic graph follows
                                 .Tag("SGst")
                                 .Add(qel_WrittenBytes(graph))
                                 .Get();
    EXPECT_EQ(ReadRecord(Holder(), stored), static_cast<int32_t>(stored.size()));
    EXPECT_TRUE(Holder().GetGraphReference() == bdl_CComponentReference(7, 3));
    ASSERT_NE(dynamic_cast<vl_CStatTestGraph*>(Holder().GetGraph()), nullptr);
    EXPECT_EQ(RecordBytes(Holder()), stored);
    EXPECT_EQ(Holder().GetGraphContent(), nullptr) << "no document holds component 3";
}

TEST_F(VlStatGraphHolder, OlderRecordsAndUnknownGraphClassesReadCleanly)
{
    // Each row: the bytes after the reference, and the graph class the holder ends with
    // (0: none), for a reference that names a graph or not.
    struct SRow {
        const char* name;
        bool namesGraph;
        // Empty means that the record ends right after the reference, without even the flag byte.
        qel_Bytes tail;
        qel_FourCC graph;
    };
    const vl_CNullStatGraph nullGraph(nullptr);
    // The first and third rows both name component (7, 3). With no flag byte the holder makes a
    // graph of the test's kind, 'SGst'; with a flag byte of 0 it stays without one, so an explicit
    // 0 outweighs the reference.
    const SRow rows[] = {
        {"older record naming a graph: the current test's kind", true, {}, qel_FourChar("SGst")},
        {"older record without a graph", false, {}, 0},
        {"no graph object", true, vl_CByteBuilder().U8(0).Get(), 0},
        {"the null graph", true,
         vl_CByteBuilder().U8(1).Tag("SGnl").Add(qel_WrittenBytes(nullGraph)).Get(),
         qel_FourChar("SGnl")},
        {"a class this build lacks, read and dropped", true,
         vl_CByteBuilder().U8(1).Tag("SGzz").Add(qel_WrittenBytes(nullGraph)).Get(), 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new content for each row keeps the 'SGst' graph of the first row from being found by
        // the second, which expects none.
        auto fresh = std::make_unique<vl_CStatContent>(nullptr, kStatHypothesisTest);
        fresh->GetModel().SwitchTestByName("Test Mean");
        const bdl_CComponentReference reference = row.namesGraph ? bdl_CComponentReference(7, 3) : bdl_CComponentReference();
        const qel_Bytes bytes = vl_CByteBuilder().Add(qel_WrittenBytes(reference)).Add(row.tail).Get();
        // For 'SGzz' this means the body is consumed although no object is kept; otherwise
        // whatever follows the record would be read from the wrong place.
        EXPECT_EQ(ReadRecord(fresh->GetGraphHolder(), bytes), static_cast<int32_t>(bytes.size()))
            << "the stream stays in step";
        vl_CStatGraph* graph = fresh->GetGraphHolder().GetGraph();
        EXPECT_EQ(graph != nullptr ? graph->GetClassID() : 0, row.graph);
    }
}

TEST_F(VlStatGraphHolder, AContentHoldingAGraphReadsEveryCutCleanly)
{
    const vl_CStatTestGraph graph(nullptr);
    // Puts a graph into the content first, so that the bytes cut below include a graph object.
    ReadRecord(Holder(), vl_CByteBuilder()
                             .Add(qel_WrittenBytes(bdl_CComponentReference(7, 3)))
                             .U8(1)
                             .Tag("SGst")
                             .Add(qel_WrittenBytes(graph))
                             .Get());
    ASSERT_NE(Holder().GetGraph(), nullptr);
    vl_ExpectShortLayersHandled(
        qel_WrittenBytes(*content), "STcn",
        [] { return std::make_unique<vl_CStatContent>(nullptr, kStatHypothesisTest); },
        [](qel_MStreamable& object, size_t) {
            auto& read = dynamic_cast<vl_CStatContent&>(object);
            // However little was read, the model's kind and the kind of the test it holds must
            // still agree.
            EXPECT_EQ(read.GetModel().GetKind(), read.GetModel().GetTest().GetKind());
        });
}

namespace {

// Namespaces over the quantity lower = -1.5, as a test's graph gives them.
class CQuantityNamespaces : public vl_MNamespaceSource {
public:
    CQuantityNamespaces()
    {
        lower.SetNumericValue(-1.5);
        operands.Add(lower);
    }
    // The caller owns each namespace, but all of them are built on the address of the one operand
    // list here.
    std::unique_ptr<vl_CNamespace> MakeNamespace() override
    {
        ++made;
        return std::make_unique<vl_CPlotFunctionNamespace>(nullptr, nullptr, &operands);
    }

    vl_COperand lower{"lower", "lower", 0};
    vl_COperandList operands{false};
    int made = 0;
};

} // namespace

TEST_F(VlStatGraphHolder, TheSetterMakesAMissingFormulaAndBindsBothOfItsFormulas)
{
    // Declared before the plot, which is given its address, so it is destroyed after the plot.
    vl_CExpressionList expressions;
    vl_CFunctionPlot plot(nullptr, nullptr, &expressions);
    plot.AttachAnalysisEngine();
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    int16_t index = -1;
    ASSERT_NE(plot.AddFormula(index), nullptr);
    // The plotted function exists but its lower bound does not, so a bound found later can only
    // come from the setter.
    ASSERT_EQ(plot.GetStoredFormulaOfKind(kFormulaKeyLowerBound, index, false), nullptr);

    CQuantityNamespaces provider;
    const SStatGraphFormulaSetter setter(&plot, &provider);
    setter.SetPlotFormulaToQuantity(29, kFormulaKeyLowerBound, index);
    vl_CFormula* stored = plot.GetStoredFormulaOfKind(kFormulaKeyLowerBound, index, false);
    ASSERT_NE(stored, nullptr) << "the pair is made";
    // Typing the name into a second formula gives the expected text in the form a formula keeps
    // it, whatever that form is.
    vl_CFormula typed;
    typed.TypeText("lower");
    EXPECT_EQ(stored->GetText(), typed.GetText());
    EXPECT_GE(provider.made, 2) << "a namespace for the formula and one for its working copy";
    vl_CFormula* working = plot.GetCompiledFormulaOfKind(kFormulaKeyLowerBound, index, false);
    ASSERT_NE(working, nullptr);
    // The value -1.5 is set only on the provider's operand, so getting it back shows that the
    // working copy resolves the name through its namespace.
    EXPECT_DOUBLE_EQ(working->EvaluateReal(-1), -1.5);

    // A number no quantity has sets nothing.
    setter.SetPlotFormulaToQuantity(vl_UStatOperandNames::kCount, kFormulaKeyShadeBelow, index);
    // A formula kind not used so far is checked, so null shows that the number is turned down
    // before a formula is made.
    EXPECT_EQ(plot.GetStoredFormulaOfKind(kFormulaKeyShadeBelow, index, false), nullptr);
}
