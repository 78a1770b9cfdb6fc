/*
 * Checks a plot's labels, stored bytes, plotted formulas and notifications, mostly by driving a
 * small test plot and comparing strings, hex bytes or logs of four-letter codes. The label fixture
 * joins a case source, three axes and a plot, and Place feeds the source through the analysis
 * engine before a label is asked for. The stream tests build bytes by hand or with WritePlot,
 * damage or extend them, and read them back through the archiver. The formula fixture ties a plot
 * to an expression list, so that a change to a formula can be followed in its expression. In these
 * fixtures an engine is attached first, and a formula kind has to be set before a formula can be
 * added.
 */
#include "vl_CPlot.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "vl_CAttributePlacement.h"
#include "vl_CAttributeReference.h"
#include "vl_COperandList.h"
#include "vl_CCellAnalysisEngine.h"
#include "vl_CCellLinearAxis.h"
#include "vl_CCollection.h"
#include "vl_CDotPlot.h"
#include "vl_CExpressionList.h"
#include "vl_CFormula.h"
#include "vl_CFormulaSet.h"
#include "vl_CNullPlot.h"
#include "vl_COperand.h"
#include "vl_CFunctionEvaluator.h"
#include "vl_CFunctionNamespace.h"
#include "vl_CPlottedFormulaExpression.h"
#include "vl_CUnitRegistry.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_GraphTestSupport.h"
#include "vl_MGraphDisplayOperands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored text of a typed formula.
std::string TextOf(const std::string& typed)
{
    // Expected strings pass through TypeText as well, so a comparison holds even where the formula
    // stores its text in another form than the typed one.
    vl_CFormula formula;
    formula.TypeText(typed);
    return std::string(formula.GetText().c_str());
}

// The centimetre in the program's registry, added once.
uint16_t Centimetres()
{
    // The static's initialiser runs on the first call alone; later calls return the same id, so
    // the shared registry does not get the unit twice.
    static const uint16_t id = [] {
        vl_SUnitRecord record{"test:length:cm", "cm", "cm", "cm", 0, 1, 0, 0};
        return vl_CUnitRegistry::Instance().AddUnit(record);
    }();
    return id;
}

// A plot over three linear axes and a source with the numeric attributes Height and Weight. The
// tests change unit, exponent or placed attributes and ask for the resulting label or role.
class VlPlotLabels : public vl_CPlotTest {
protected:
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        // The source already has the attribute x; its reference is kept and the attribute renamed,
        // so height goes on naming the same column after the change.
        height = source.x;
        source.RenameAttribute(height, "Height");
        weight = AddNumbers("Weight");
        for (int32_t index = 0; index < 3; ++index) {
            std::unique_ptr<vl_CAxis> axis = std::make_unique<vl_CCellLinearAxis>(index);
            // The raw pointer is saved before the unique_ptr is handed to the space, because the
            // local pointer ends with this pass of the loop while the tests still need the axis to
            // set its exponent.
            axes.push_back(axis.get());
            space.AdoptAxis(index, axis);
        }
        // Place dereferences the plot's engine without a check, so the engine has to be attached
        // here.
        plot.AttachAnalysisEngine();
        plot.SetCoordinateSpace(&space);
    }
    vl_CAttributeReference AddNumbers(const std::string& name)
    {
        vl_CAttributeReference ref;
        source.AddAttribute(ref, name, 0);
        return ref;
    }
    // Puts the attributes on the engine, gives it the source and then refreshes the bindings, so
    // that the labels see both. The first number of an entry is its role: {4, weight, false} puts
    // Weight in role 4. A later call replaces the entries of the earlier one.
    void Place(std::vector<vl_CAnalysisEngine::SAttributeEntry> entries)
    {
        vl_CAnalysisEngine& engine = *plot.GetAnalysisEngine();
        engine.SetAttributes(entries);
        engine.SetCaseDataNode(&source);
        engine.RefreshBindings();
    }

    // Members are destroyed in reverse order, so the plot goes first, while the source, the space
    // and the axes it refers to still exist. Keep the plot last.
    vl_CTestSource source{{1, 2, 3}};
    vl_CAttributeReference height, weight;
    vl_CCoordinateSpace space;
    std::vector<vl_CAxis*> axes;
    vl_CTestPlot plot{nullptr, nullptr, nullptr};
};

// Each row sets names, unit and exponent afresh and compares the whole label. For Height in cm
// with exponent 3 the scale word comes before the unit, "thousands of cm", while for exponent -9
// the power follows it, "cm x 10^-9". Without a unit the place between "in" and "x" stays empty,
// which leaves the two blanks.
TEST_F(VlPlotLabels, LabelJoinsNamesAndUnitWithScaleWords)
{
    // Covers: no unit and no exponent, a unit, each named exponent with and without a
    // unit, another exponent (two blanks before the x), hidden names and no names.
    struct SRow {
        const char* name;
        std::vector<const char*> names;
        bool unit;
        int32_t exponent;
        const char* label;
    };
    const SRow rows[] = {
        {"plain", {"Height"}, false, 0, "Height"},
        {"unit", {"Height"}, true, 0, "Height in cm"},
        {"two names, thousands of cm", {"Height", "Weight"}, true, 3, "Height : Weight in thousands of cm"},
        {"millions alone", {"Height"}, false, 6, "Height in millions"},
        {"thousandths alone", {"Height"}, false, -3, "Height in thousandths"},
        {"millionths of cm", {"Height"}, true, -6, "Height in millionths of cm"},
        {"power of ten", {"Height", "Weight"}, false, 9, "Height : Weight in  x 10^9"},
        {"negative power with unit", {"Height"}, true, -9, "Height in cm x 10^-9"},
        {"no names", {}, true, 3, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<vl_CAnalysisEngine::SAttributeEntry> entries;
        // All entries go to role 0, which is why two names end up in one label joined by " : ". A
        // name other than "Height" stands for Weight.
        for (const char* name : row.names)
            entries.push_back({0, std::string(name) == "Height" ? height : weight, false});
        // The source and the axis are shared by all rows, so unit and exponent are set in each
        // pass, with 0 taking the previous row's value off again.
        source.SetUnit(height, row.unit ? Centimetres() : 0);
        axes[0]->SetExponent(row.exponent);
        Place(entries);
        // The string starts out filled, so the row without names shows that the call empties it
        // and does not merely leave it alone.
        qel_CString label("stale");
        plot.GetAxisLabelForAxis(0, label);
        EXPECT_EQ(std::string(label.c_str()), row.label);
    }
    qel_CString label("stale");
    plot.GetAxisLabel(-1, label);
    EXPECT_EQ(std::string(label.c_str()), "") << "role -1 has no label";
}

TEST_F(VlPlotLabels, StyledLabelColoursNamesAndUnit)
{
    source.SetUnit(height, Centimetres());
    Place({{0, height, false}});
    vl_SStyledLabel label;
    plot.GetAxisLabelExpression(0, label);
    // The test stops here on a wrong count, because the lines below index the runs up to 2. The
    // four runs fit the name, the opening bracket, the unit and the closing bracket of "Height
    // (cm)".
    ASSERT_EQ(label.runs.size(), 4u);
    EXPECT_EQ(std::string(label.GetPlainText().c_str()), "Height (cm)");
    EXPECT_EQ(label.runs[0].colour, qel_CColor::From8Bit(153, 0, 102));
    EXPECT_TRUE(label.runs[0].coloured);
    EXPECT_FALSE(label.runs[1].coloured);
    EXPECT_EQ(label.runs[2].colour, qel_CColor::From8Bit(0, 128, 0));

    // With this name the label has no name run and no brackets, so the unit moves from run 2 to
    // run 0 and keeps its own colour.
    source.RenameAttribute(height, "__hidden");
    Place({{0, height, false}});
    plot.GetAxisLabelExpression(0, label);
    ASSERT_EQ(label.runs.size(), 1u) << "hidden names show the unit alone";
    EXPECT_EQ(std::string(label.runs[0].text.c_str()), "cm");
    EXPECT_EQ(label.runs[0].colour, qel_CColor::From8Bit(0, 128, 0));

    // Place is not called again: the label has to follow the unit's removal from the source by
    // itself. The label object still holds the "cm" run from before, so being empty also shows
    // that old runs are dropped.
    source.SetUnit(height, 0);
    plot.GetAxisLabelExpression(0, label);
    EXPECT_TRUE(label.IsEmpty());
}

// Nothing asks the plot for a label here; setting the exponent on the axis is enough to bring the
// new text to it. The axis shows the bracketed form, not the one with "in".
TEST_F(VlPlotLabels, ExponentChangeRelabelsTheAxis)
{
    source.SetUnit(height, Centimetres());
    Place({{0, height, false}});
    axes[0]->SetExponent(3);
    EXPECT_EQ(std::string(axes[0]->GetLabelText().c_str()), "Height (thousands of cm)");
    // With the flag set, exponent 6 would otherwise turn the text into "millions of cm"; the old
    // text staying shows that the flag holds the relabelling back.
    axes[0]->SetCustomLabelFlag(true);
    axes[0]->SetExponent(6);
    EXPECT_EQ(std::string(axes[0]->GetLabelText().c_str()), "Height (thousands of cm)") << "the user's title stays";
}

// Axes 0 and 1 answer with the role of the same number. Axis 2 answers 2 until an attribute sits
// in role 4, and then 4.
TEST_F(VlPlotLabels, LegendRoleFollowsTheNumericLegend)
{
    Place({{0, height, false}});
    EXPECT_EQ(plot.GetRoleForAxis(0), 0);
    EXPECT_EQ(plot.GetRoleForAxis(1), 1);
    EXPECT_EQ(plot.GetRoleForAxis(2), 2);
    Place({{0, height, false}, {4, weight, false}});
    EXPECT_EQ(plot.GetRoleForAxis(2), 4);
    // Without a coordinate space axis 0 has no role and gives -1, but axis 2 still gives 4, so
    // that answer rests on the placed attributes and not on the space.
    plot.SetCoordinateSpace(nullptr);
    EXPECT_EQ(plot.GetRoleForAxis(0), -1);
    EXPECT_EQ(plot.GetRoleForAxis(2), 4);
}

// The last two rows are the fallback: a code without a name of its own, such as "zzzz", reads as
// "Empty Plot", just as "plnl" does.
TEST_F(VlPlotLabels, PlotKindNames)
{
    struct SRow {
        const char* kind;
        const char* name;
    };
    const SRow rows[] = {{"plnl", "Empty Plot"},    {"pldt", "Dot Plot"},        {"plds", "Descriptive Statistics Plot"},
                         {"plod", "Line Plot"},     {"plfn", "Function Plot"},   {"plrb", "Ribbon Chart"},
                         {"dsnc", "Empty Plot"},    {"zzzz", "Empty Plot"}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_EQ(std::string(vl_GetPlotKindName(vl_CNotificationRecorder::CodeOf(row.kind)).c_str()), row.name);
    }
    qel_CString name;
    vl_CNullPlot(nullptr, nullptr, nullptr).GetPlotName(name);
    EXPECT_EQ(std::string(name.c_str()), "Empty Plot");
}

// ---------------------------------------------------------------------------------------
// The empty plot

TEST_F(VlPlotLabels, EmptyPlotAsksForDropsOnTheHorizontalAxis)
{
    // This plot has neither cases, nor a coordinate space, nor an expression list, and must still
    // give labels and count as ready.
    vl_CNullPlot empty(nullptr, nullptr, nullptr);
    empty.AttachAnalysisEngine();
    qel_CString label;
    empty.GetAxisLabel(0, label);
    EXPECT_EQ(std::string(label.c_str()), "Drop an attribute here.");
    vl_SStyledLabel styled;
    empty.GetAxisLabelExpression(0, styled);
    EXPECT_EQ(std::string(styled.GetPlainText().c_str()), "Drop an attribute here.");
    empty.GetAxisLabel(1, label);
    EXPECT_EQ(std::string(label.c_str()), "") << "role 1 as the base labels it";
    EXPECT_TRUE(empty.IsReady());

    vl_CCoordinateSpaceDescrip description;
    // Axis 0 is given another kind beforehand, so finding the null kind afterwards proves that the
    // plot overwrites what the description held.
    description.SetKind(0, kAxisKindCell);
    empty.DescribeCoordinateSpace(vl_CAttributePlacement(), description);
    EXPECT_EQ(description.GetKind(0), kAxisKindNull);
    EXPECT_EQ(description.GetKind(1), kAxisKindNull);
}

// ---------------------------------------------------------------------------------------
// Streams

// The empty plot's engine as the plot layer holds it: its archive id and its one layer.
const std::string kPlainEngine = "'anen' 0000 0001 'anen' 0002 00 00";

// Builds the hex text of a stored empty plot: the archive id, a header whose second word counts
// two layers, an id and a length for each layer, and then the bodies. The 'plnl' layer has length
// 0, so just the 'Ptop' body follows. The length is not worked out here: the caller passes it as
// four hex digits that must match the body.
std::string EmptyPlotBytes(const std::string& ptopLength, const std::string& ptopBody)
{
    return "'plnl' 0000 0002 'Ptop' " + ptopLength + " 'plnl' 0000 " + ptopBody;
}

// Reads one plot, archive id included, and hands it to the caller. The sink and the stream end
// with the call, so passing a temporary byte vector is fine. Bytes left over after the plot are
// not checked.
std::unique_ptr<vl_CPlot> ReadPlot(const qel_Bytes& bytes)
{
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    return vl_CPlotArchiver::Read(stream, nullptr);
}

// Besides returning the bytes it compares their number with GetSize, so each plot written by these
// tests also checks the size calculation. The check is an EXPECT because gtest's ASSERT macros
// cannot be used in a function that returns a value.
qel_Bytes WritePlot(const vl_CPlot& plot)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    vl_CPlotArchiver::Write(stream, plot);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(vl_CPlotArchiver::GetSize(plot), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// Appends a plotted value with the typed text.
void AddPlottedValue(vl_CPlot& plot, const char* text)
{
    // The kind comes first, since AddFormula returns null while none is set. AddFormula then
    // writes the new formula's position into index, and SetFormula fills that place.
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    int16_t index = 0;
    plot.AddFormula(index);
    vl_CFormula typed;
    typed.TypeText(text);
    plot.SetFormula(index, typed, false);
}

TEST_F(vl_CPlotTest, EmptyPlotWritesReservedNameEngineAndNoFormulas)
{
    vl_CNullPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    // The length 0015 is 21 bytes: one for the name, 16 for the engine and four for a formula
    // count of zero.
    const qel_Bytes expected = qel_HexBytes(EmptyPlotBytes("0015", "00" + kPlainEngine + "00000000"));
    EXPECT_EQ(WritePlot(plot), expected);

    // The hand-written bytes are read, not the ones just produced, so reader and writer cannot
    // agree on a wrong layout unnoticed.
    const std::unique_ptr<vl_CPlot> read = ReadPlot(expected);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassID(), qel_FourChar("plnl"));
    ASSERT_NE(read->GetAnalysisEngine(), nullptr);
    EXPECT_EQ(read->GetFormulaCount(), 0);
}

// Two function formulas are written once and read back in each read variant, each time into a plot
// that already holds something else.
TEST_F(vl_CPlotTest, FormulasRoundTrip)
{
    vl_CNullPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    for (const char* text : {"1+2", "4*3"}) {
        int16_t index = 0;
        ASSERT_NE(plot.AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        plot.SetFormula(index, typed, false);
    }
    const qel_Bytes bytes = WritePlot(plot);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CNullPlot read(nullptr, nullptr, nullptr);
        // The target starts with one formula of another kind. If reading added to it, the count
        // would be 3 and the kind at index 0 would be wrong.
        read.SetNewFormulaKind(kFormulaKeyPlottedValue);
        int16_t index = 0;
        read.AddFormula(index);
        // The first four bytes are the archive id, which belongs to the archiver's part of the
        // stream; an object read directly starts after it.
        qel_ReadObject(read, qel_Bytes(bytes.begin() + 4, bytes.end()), variant);
        ASSERT_EQ(read.GetFormulaCount(), 2) << "reading replaces the sets";
        EXPECT_EQ(read.GetFormulaKind(0), kFormulaKeyPlottedFunction) << "the set layers hold the kinds";
        for (int16_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::string(read.GetFormula(i)->GetText().c_str()), std::string(plot.GetFormula(i)->GetText().c_str()));
        // No engine was attached to this plot, so the one found here came from the stream.
        EXPECT_NE(read.GetAnalysisEngine(), nullptr);
    }
}

// The bytes are spliced from a real plot so that the engine and the formula are stored ones. The
// reader has to skip the unknown layer by its length and stop exactly where the next plot begins.
TEST_F(vl_CPlotTest, StoredPlotOfUnknownKindReadsAsEmptyPlotAndLeavesTheNextObject)
{
    // A plot of a kind this program lacks, with a univariate engine, one plotted value and
    // a layer of its own; then an empty plot. Both must read, the first as an empty plot.
    vl_CNullPlot source(nullptr, nullptr, nullptr);
    std::unique_ptr<vl_CAnalysisEngine> univariate = std::make_unique<vl_CUnivariateAE>(nullptr);
    source.SetAnalysisEngine(univariate.release(), true);
    AddPlottedValue(source, "7");

    qel_Bytes bytes = WritePlot(source);
    // The class id and the layer list: 'plnl' becomes 'plzz' with a 3-byte layer.
    std::string text(bytes.begin(), bytes.end());
    // The splice below relies on fixed offsets: id 0 to 3, header 4 to 7, 'Ptop' entry 8 to 13,
    // 'plnl' entry 14 to 19, and the body from 20 on.
    ASSERT_EQ(text.substr(0, 4), "plnl");
    qel_Bytes unknown = qel_HexBytes("'plzz' 0000 0002");
    unknown.insert(unknown.end(), bytes.begin() + 8, bytes.begin() + 14); // the 'Ptop' entry
    // Takes the place of the old 'plnl' entry at 14 to 19, which is not copied. The announced
    // length of 3 must match the three bytes added after the 'Ptop' body, since the bodies follow
    // in the order of the entries.
    const qel_Bytes ownLayer = qel_HexBytes("'plzz' 0003");
    unknown.insert(unknown.end(), ownLayer.begin(), ownLayer.end());
    unknown.insert(unknown.end(), bytes.begin() + 20, bytes.end()); // the 'Ptop' body
    const qel_Bytes own = qel_HexBytes("01 02 03");
    unknown.insert(unknown.end(), own.begin(), own.end());
    vl_CNullPlot second(nullptr, nullptr, nullptr);
    second.AttachAnalysisEngine();
    const qel_Bytes next = WritePlot(second);
    unknown.insert(unknown.end(), next.begin(), next.end());

    qel_CInterchangeDataSink sink(unknown.data(), static_cast<int32_t>(unknown.size()));
    qel_CReadStream stream(sink, true);
    const std::unique_ptr<vl_CPlot> first = vl_CPlotArchiver::Read(stream, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetClassID(), qel_FourChar("plnl"));
    ASSERT_NE(first->GetAnalysisEngine(), nullptr);
    EXPECT_EQ(first->GetAnalysisEngine()->GetClassID(), qel_FourChar("anuv")) << "the stored engine is kept";
    ASSERT_EQ(first->GetFormulaCount(), 1);
    EXPECT_EQ(std::string(first->GetFormula(int16_t{0})->GetText().c_str()), TextOf("7"));
    const std::unique_ptr<vl_CPlot> after = vl_CPlotArchiver::Read(stream, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetClassID(), qel_FourChar("plnl"));
    // Both plots together used up the stream exactly. Had the three bytes 01 02 03 not been
    // skipped, the second read would have started on them instead of on its archive id.
    EXPECT_EQ(sink.GetPosition(), static_cast<int32_t>(unknown.size()));

    // Written again, the substitute is an empty plot that still holds the stored engine
    // and formula.
    const std::unique_ptr<vl_CPlot> again = ReadPlot(WritePlot(*first));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetFormulaCount(), 1);
}

// Whatever stands in the engine's place, the plot comes back with an engine of class 'anen' and no
// formulas, and without an exception.
TEST_F(vl_CPlotTest, UnknownOrMissingEngineLeavesThePlotWithItsOwnEngine)
{
    // Covers: a stored engine of an unknown class (its object is skipped and the formula
    // count after it still read), and layers cut before the engine.
    struct SRow {
        const char* name;
        std::string ptop;
        int32_t formulas;
    };
    const SRow rows[] = {
        {"unknown engine class", "00 'anzz' 0000 0001 'anzz' 0001 05  00000000", 0},
        {"layer ends after the name", "00", 0},
        {"empty layer", "", 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes body = qel_HexBytes(row.ptop);
        char length[5];
        // Four hex digits and the terminating zero fill the five characters. The first row's body
        // has 20 bytes, which gives "0014".
        std::snprintf(length, sizeof length, "%04X", static_cast<unsigned>(body.size()));
        const std::unique_ptr<vl_CPlot> read = ReadPlot(qel_HexBytes(EmptyPlotBytes(length, row.ptop)));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read->GetAnalysisEngine(), nullptr);
        EXPECT_EQ(read->GetAnalysisEngine()->GetClassID(), qel_FourChar("anen"));
        EXPECT_EQ(read->GetFormulaCount(), row.formulas);
    }
}

// Cuts the stored plot in two ways: first the layer together with its announced length, then the
// stream alone. The first may end quietly, the second must be reported.
TEST_F(vl_CPlotTest, LayerCutAtEveryLengthKeepsAnEngine)
{
    vl_CNullPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    AddPlottedValue(plot, "12");
    const qel_Bytes whole = WritePlot(plot);
    // Past the archive id (4), the header (4) and the two layer entries (12).
    const size_t bodyStart = 20;
    const size_t bodyLength = whole.size() - bodyStart;
    std::vector<size_t> quiet;
    for (size_t cut = 0; cut <= bodyLength; ++cut) {
        SCOPED_TRACE("layer cut to " + std::to_string(cut) + " bytes");
        qel_Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(bodyStart + cut));
        // Offsets 12 and 13 hold the length in the 'Ptop' entry, high byte first. It is rewritten
        // to match the cut, so that the layer itself is short and not the stream; a cut of 17
        // stores 00 11.
        bytes[12] = static_cast<unsigned char>(cut >> 8);
        bytes[13] = static_cast<unsigned char>(cut & 0xFF);
        // A cut inside a nested object's header is a format error; anywhere else the
        // layer ends quietly. Either way nothing else is thrown and a read plot has an
        // engine.
        std::unique_ptr<vl_CPlot> read;
        try {
            read = ReadPlot(bytes);
        } catch (const qel_XFormatError&) {
            // A format error is an accepted outcome for a cut. An exception of another type leaves
            // the test and fails it.
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_NE(read->GetAnalysisEngine(), nullptr);
        EXPECT_LE(read->GetFormulaCount(), 1);
        // The formula's text can be demanded for the uncut layer alone; a shorter one may have
        // lost the formula or part of it.
        if (cut == bodyLength) {
            EXPECT_EQ(std::string(read->GetFormula(int16_t{0})->GetText().c_str()), TextOf("12"));
        }
        // The cuts that read without an error are noted so that the loop below can insist on some
        // of them. Otherwise a reader that refused each cut would pass. The 17 there is the name
        // byte plus the 16 engine bytes.
        quiet.push_back(cut);
    }
    // Cuts between fields: after the name, after the engine, and the whole layer.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{17}, bodyLength})
        EXPECT_NE(std::find(quiet.begin(), quiet.end(), cut), quiet.end()) << cut;
    // A stream that ends inside the object is a damaged document.
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        // Here the length in the layer entry stays as written, so it promises more bytes than the
        // stream has. The cuts start at 4 to leave the archive id whole.
        SCOPED_TRACE("stream cut to " + std::to_string(cut) + " bytes");
        const qel_Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
        // The framework's errors for a header or layer cut short.
        bool thrown = false;
        try {
            ReadPlot(bytes);
        } catch (const qel_XFormatError&) {
            thrown = true;
        } catch (const qel_XUnderflowError&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
    }
}

// The count is the last field of the layer, so no bytes are left after it and even a count of 1 is
// too many. FFFFFFFF is read as a signed number, hence the -1 in the message.
TEST_F(vl_CPlotTest, RejectsFormulaCountsBeyondTheLayer)
{
    struct SRow {
        const char* name;
        const char* count;
        const char* message;
    };
    const SRow rows[] = {
        {"negative", "FFFFFFFF", "vl_CPlot: formula count -1 is negative or exceeds the bytes left"},
        {"past the end", "00000001", "vl_CPlot: formula count 1 is negative or exceeds the bytes left"},
        {"huge", "7FFFFFFF", "vl_CPlot: formula count 2147483647 is negative or exceeds the bytes left"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The count replaces the four zero bytes of the empty plot one for one, so the layer
        // length 0015 stays right and the count is the sole thing wrong.
        const qel_Bytes bytes = qel_HexBytes(EmptyPlotBytes("0015", "00" + kPlainEngine + row.count));
        QEL_EXPECT_THROW_MSG(ReadPlot(bytes), qel_XFormatError, row.message);
    }
}

// ---------------------------------------------------------------------------------------
// Plotted formulas

class VlPlotFormulas : public vl_CPlotTest {
protected:
    // The engine is attached, but no formula kind is chosen: each test sets the kind it needs
    // before it calls Add.
    void SetUp() override
    {
        vl_CPlotTest::SetUp();
        plot.AttachAnalysisEngine();
    }
    // Appends a formula with the text.
    void Add(const char* text)
    {
        int16_t index = 0;
        ASSERT_NE(plot.AddFormula(index), nullptr);
        vl_CFormula typed;
        typed.TypeText(text);
        plot.SetFormula(index, typed, false);
    }
    // The (kind, index) of every expression of the list, in list order.
    std::vector<std::pair<std::string, int32_t>> Expressions() const
    {
        std::vector<std::pair<std::string, int32_t>> out;
        for (const auto& expression : expressions) {
            // An expression that is not a plotted formula gives a null pointer here and is listed
            // with -9, a number that no formula position can have.
            const auto* plotted = dynamic_cast<const vl_CPlottedFormulaExpression*>(expression.get());
            out.emplace_back(qel_FourCharText(expression->GetArchiveID()), plotted ? plotted->GetFormulaIndex() : -9);
        }
        return out;
    }

    // The list is declared before the plot because the plot is built with its address and, being
    // destroyed first, can still reach it while it goes away.
    vl_CExpressionList expressions;
    vl_CTestPlot plot{nullptr, nullptr, &expressions};
};

TEST_F(VlPlotFormulas, AddFormulaNeedsANewFormulaKind)
{
    // No kind has been set yet, so the call gives null and adds nothing.
    int16_t index = 0;
    EXPECT_EQ(plot.AddFormula(index), nullptr);
    EXPECT_EQ(plot.GetFormulaCount(), 0);

    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    vl_CPlotRecorder recorder(&plot);
    index = -2;
    EXPECT_EQ(plot.AddFormula(index), nullptr) << "-2: no formula can be edited";
    EXPECT_EQ(plot.GetFormulaCount(), 0);
    for (int16_t expected = 0; expected < 2; ++expected) {
        // The incoming 5 lies past the end, and the call must replace it with the real position, 0
        // in the first pass and 1 in the second.
        index = 5;
        vl_CFormula* formula = plot.AddFormula(index);
        ASSERT_NE(formula, nullptr);
        EXPECT_TRUE(formula->IsEmpty());
        EXPECT_EQ(index, expected);
        EXPECT_EQ(plot.GetSelectedIndex(), expected);
    }
    // Each new expression is selected, and its selection echoes to the plot ('PWch').
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch", "WNwa", "PWch", "PWch", "WNwa"}));
    // The archive id tells the kinds apart: a plotted function gets a 'PfEx' expression, a plotted
    // value a 'PVEx' one.
    EXPECT_EQ(Expressions(), (std::vector<std::pair<std::string, int32_t>>{{"PfEx", 0}, {"PfEx", 1}}));
    EXPECT_EQ(expressions.GetSelectedIndex(), 1) << "the newest expression is selected";
    EXPECT_EQ(plot.GetSelectedFormulaIndex(), 1);
}

TEST_F(VlPlotFormulas, InsertingShiftsTheLaterExpressions)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    Add("1");
    Add("2");
    Add("3");
    vl_CFormula typed;
    typed.TypeText("0");
    // Formulas and expressions are ordered differently afterwards. The formulas read "0", "1",
    // "2", "3", while the three old expressions keep their places in the list with indices raised
    // to 1, 2 and 3, and the new one, with index 0, stands at the end.
    plot.InsertFormula(0, typed);
    ASSERT_EQ(plot.GetFormulaCount(), 4);
    for (int16_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(plot.GetFormula(i)->GetText().c_str()), TextOf(std::to_string(i)));
    EXPECT_EQ(Expressions(),
              (std::vector<std::pair<std::string, int32_t>>{{"PVEx", 1}, {"PVEx", 2}, {"PVEx", 3}, {"PVEx", 0}}));
    EXPECT_EQ(plot.GetSelectedFormulaIndex(), 0);

    // Positions past the end and negative ones append.
    for (int16_t position : {int16_t{40}, int16_t{-1}}) {
        SCOPED_TRACE(position);
        typed.TypeText("9");
        // The count before the insertion is the position an appended formula gets, so it serves
        // below as the index of the new one.
        const int16_t count = plot.GetFormulaCount();
        plot.InsertFormula(position, typed);
        ASSERT_EQ(plot.GetFormulaCount(), count + 1);
        EXPECT_EQ(std::string(plot.GetFormula(count)->GetText().c_str()), TextOf("9"));
    }
}

TEST_F(VlPlotFormulas, SettingAnEmptyLastFormulaRemovesIt)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    Add("1");
    Add("2");
    vl_CPlotRecorder recorder(&plot);
    // An empty formula in the last place acts as a removal: the count falls from 2 to 1 and the
    // expression goes too. The log shows it by 'WNwr', which the plain replacement further down
    // does not send.
    plot.SetFormula(1, vl_CFormula(), true);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"FLfc", "WNwr", "PWch"}));
    EXPECT_EQ(plot.GetFormulaCount(), 1);
    EXPECT_EQ(Expressions(), (std::vector<std::pair<std::string, int32_t>>{{"PVEx", 0}}));

    recorder.Clear();
    vl_CFormula typed;
    typed.TypeText("5");
    plot.SetFormula(0, typed, true);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"FLfc", "PWch", "PWvc"}));
}

TEST_F(VlPlotFormulas, RemovingAnExpressionRenumbersTheLaterOnes)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    Add("1");
    Add("2");
    Add("3");
    // Taking out index 1 of 0, 1, 2 makes the former 2 the new 1, so the indices stay without a
    // gap. What is checked is the expression list, not the number of formulas.
    plot.RemoveExpressionFor(1);
    EXPECT_EQ(Expressions(), (std::vector<std::pair<std::string, int32_t>>{{"PVEx", 0}, {"PVEx", 1}}));
}

// With one formula in the list, index 0 is valid and the rows try both sides of it. Pointers come
// back null and the kind as 0.
TEST_F(VlPlotFormulas, FormulaGettersRefuseIndicesOutsideTheList)
{
    plot.SetNewFormulaKind(kFormulaKeyBarChart);
    Add("4");
    for (int32_t index : {-2, -1, 1, 400}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(plot.GetFormulaAt(index), nullptr);
        EXPECT_EQ(plot.GetCompiledFormulaAt(index), nullptr);
        EXPECT_EQ(plot.GetFormulaKind(index), 0u);
    }
    EXPECT_NE(plot.GetCompiledFormulaAt(0), nullptr);
    EXPECT_EQ(plot.CountFormulasOfKind(kFormulaKeyBarChart), 1);
    // Kind 0 matches the bar chart formula as well, so it counts formulas whatever their kind.
    EXPECT_EQ(plot.CountFormulasOfKind(0), 1);
    EXPECT_EQ(plot.FindFirstFormulaOfKind(kFormulaKeyPlottedValue), -1);
    qel_CString text;
    plot.GetFormulaPrompt(0, text);
    EXPECT_EQ(std::string(text.c_str()), "Expression for height of bars");
    plot.GetFormulaValueLabel(0, text);
    EXPECT_EQ(std::string(text.c_str()), "Bar height");
}

TEST_F(VlPlotFormulas, SelectionFlagNotifiesOnlyOnChange)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    Add("1");
    EXPECT_TRUE(plot.IsFormulaSelected(0)) << "selected with its new expression";
    // The recorder starts after Add, so the selection made there is not in the log, and the two
    // equal calls below must leave a single 'PWch'.
    vl_CPlotRecorder recorder(&plot);
    plot.SetFormulaSelected(0, false);
    plot.SetFormulaSelected(0, false);
    EXPECT_FALSE(plot.IsFormulaSelected(0));
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PWch"}));
    EXPECT_FALSE(plot.IsFormulaSelected(3));
}

TEST_F(VlPlotFormulas, ReadExpressionsAreReattachedByKindAndIndex)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    Add("x");
    // As after reading: an expression without its plot, and one of another kind.
    expressions.Clear();
    std::unique_ptr<vl_CExpression> stored = std::make_unique<vl_CPlottedFunctionExpression>(nullptr, 0);
    // The address is taken before the list gets the expression, to show later that the same object
    // was kept and not replaced by a new one.
    vl_CExpression* kept = stored.get();
    expressions.Add(stored);
    std::unique_ptr<vl_CExpression> other = std::make_unique<vl_CPlottedValueExpression>(nullptr, 0);
    expressions.Add(other);
    // The order matters: everything is marked unused, UpdateExpressions claims what matches a
    // formula, and RemoveUnused drops the rest. The plotted value goes although its index 0
    // matches, because its kind does not.
    expressions.MarkAllUnused();
    plot.UpdateExpressions();
    expressions.RemoveUnused();
    ASSERT_EQ(expressions.GetCount(), 1);
    EXPECT_EQ(expressions.GetAt(0), kept);
    EXPECT_EQ(static_cast<vl_CPlottedFormulaExpression*>(kept)->GetFormulaList(), &plot);
}

TEST_F(VlPlotFormulas, MisspeltNameInAPlottedFunctionIsNotTheVariable)
{
    // Only x is the free variable; a misspelt attribute name stays unknown, also when it
    // comes before x.
    vl_CTestSource source({1, 2, 3});
    source.RenameAttribute(source.x, "height");
    plot.GetAnalysisEngine()->SetCaseDataNode(&source);
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    struct SRow {
        const char* text;
        const char* variable; // the claimed name, "" for none
        bool number;          // evaluates to a number with x = 3
    };
    const SRow rows[] = {
        {"x*2", "x", true},
        {"hieght*2", "", false},
        {"hieght + x", "x", false},
        {"mean(height) + x", "x", true},
    };
    // The formulas of earlier rows stay in the plot, so each row looks at the last position. For
    // "mean(height) + x" the result is 2 + 3 = 5; "hieght + x" claims x and still gives no number,
    // because the other name is unknown.
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        Add(row.text);
        vl_CFormula* compiled = plot.GetCompiledFormulaAt(plot.GetFormulaCount() - 1);
        ASSERT_NE(compiled, nullptr);
        // The namespace is asked whether it also offers the free variable. A null result means
        // that the formula was compiled without one.
        auto* variable = dynamic_cast<vl_MDummyBinding*>(&compiled->GetNamespace());
        ASSERT_NE(variable, nullptr);
        variable->SetValue(3, 0);
        const double value = compiled->EvaluateReal(-1);
        EXPECT_EQ(std::string(variable->GetClaimedName().c_str()), row.variable);
        EXPECT_EQ(std::isfinite(value), row.number) << value;
    }
}

// A plotted function is a function of x whether or not the plot has cases yet: compiled
// before the engine had its node it must not report x as an unknown name, and once the
// node comes the formula sees its attributes too.
TEST_F(VlPlotFormulas, PlottedFunctionKeepsItsVariableBeforeAndAfterTheCasesCome)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
    Add("x*2");
    Add("x + mean(u)");
    // The compiled formula is fetched anew in each call, because a change of the case node can
    // have it compiled again; a kept pointer might be out of date.
    auto valueAt = [this](int32_t index, double x) {
        vl_CFunctionEvaluator evaluator(plot.GetCompiledFormulaAt(index), 0, 0);
        return evaluator.Evaluate(x, evaluator.CheckAt(x));
    };
    EXPECT_DOUBLE_EQ(valueAt(0, 3), 6) << "no cases yet";
    EXPECT_TRUE(std::isnan(valueAt(1, 3))) << "no u without cases";

    vl_CTestSource source({1, 2, 6});
    source.RenameAttribute(source.x, "u");
    // The formulas are not typed again. Giving the engine a node has to be enough for "x +
    // mean(u)" to find u: the mean of 1, 2 and 6 is 3, so x = 3 gives 6.
    plot.GetAnalysisEngine()->SetCaseDataNode(&source);
    EXPECT_DOUBLE_EQ(valueAt(0, 3), 6);
    EXPECT_DOUBLE_EQ(valueAt(1, 3), 3 + 3) << "mean(u) = 3 once the cases are there";
    plot.GetAnalysisEngine()->SetCaseDataNode(nullptr);
    EXPECT_DOUBLE_EQ(valueAt(0, 1.5), 3) << "the cases gone again";
}

// Cases with an attribute named x: in a plotted function x is the function's variable, in a
// plotted value it stays the attribute. The rows run again after the formulas compiled in
// fresh namespaces (the node taken away and given back).
TEST_F(VlPlotFormulas, AttributeNamedXDoesNotShadowTheFunctionsVariable)
{
    // The three cases make the expected numbers distinct: with x = 5 the functions give 5 * 2 = 10
    // and 5 + 3 = 8, while the mean of the attribute is (1 + 2 + 6) / 3 = 3.
    vl_CTestSource source({1, 2, 6});
    plot.GetAnalysisEngine()->SetCaseDataNode(&source);
    struct SRow {
        const char* name;
        qel_FourCC kind;
        const char* text;
        double expected; // with x = 5 for a function
    };
    const SRow rows[] = {
        {"function of x alone", kFormulaKeyPlottedFunction, "x*2", 10},
        {"function with a summary of the cases", kFormulaKeyPlottedFunction, "x + count()", 8},
        {"plotted value: x is the attribute", kFormulaKeyPlottedValue, "mean(x)", 3},
    };
    // The kind applies to the formulas added after it, so setting it in each pass puts functions
    // and a plotted value side by side in one plot.
    for (const SRow& row : rows) {
        plot.SetNewFormulaKind(row.kind);
        Add(row.text);
    }
    // A plotted value has no free variable and is evaluated directly; a function goes through the
    // evaluator, which supplies x.
    auto valueAt = [this](int32_t index, qel_FourCC kind) {
        vl_CFormula* compiled = plot.GetCompiledFormulaAt(index);
        if (kind == kFormulaKeyPlottedValue)
            return compiled->EvaluateReal(-1);
        vl_CFunctionEvaluator evaluator(compiled, 0, 0);
        return evaluator.Evaluate(5, evaluator.CheckAt(5));
    };
    for (const char* pass : {"first compilation", "rebound to the node again"}) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            SCOPED_TRACE(std::string(pass) + ": " + rows[i].name);
            EXPECT_DOUBLE_EQ(valueAt(static_cast<int32_t>(i), rows[i].kind), rows[i].expected);
        }
        // Without the node the first function must still give 10. Giving the node back then
        // prepares the second pass.
        plot.GetAnalysisEngine()->SetCaseDataNode(nullptr);
        EXPECT_DOUBLE_EQ(valueAt(0, kFormulaKeyPlottedFunction), 10) << pass << ", without cases";
        plot.GetAnalysisEngine()->SetCaseDataNode(&source);
    }
}

TEST_F(VlPlotFormulas, ExpressionsFollowTheirPlot)
{
    plot.SetNewFormulaKind(kFormulaKeyPlottedValue);
    Add("1");
    Add("2");
    auto* first = static_cast<vl_CPlottedFormulaExpression*>(expressions.GetAt(0));
    auto* second = static_cast<vl_CPlottedFormulaExpression*>(expressions.GetAt(1));
    // The addresses are compared: the expression hands out the plot's own formula, not a copy.
    EXPECT_EQ(first->GetFormula(), plot.GetFormula(int16_t{0}));
    EXPECT_NE(first->GetCompiledFormula(), nullptr);

    // Selecting a formula on the plot selects its expression and deselects the other.
    plot.SetFormulaSelected(0, true);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    EXPECT_FALSE(plot.IsFormulaSelected(1));

    // The recorder sits on the first expression, yet the formula changed below is the second: the
    // plot's change notice reaches expressions of other indices too.
    vl_CNotificationRecorder recorder(first, {"FExC", "FLfc"});
    plot.UpdateExpressions();
    vl_CFormula typed;
    typed.TypeText("5");
    plot.SetFormula(1, typed, false);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"FExC", "FLfc"}));
}

TEST_F(vl_CPlotTest, ExpressionsOutliveTheirPlotSafely)
{
    vl_CExpressionList list;
    {
        // The inner block destroys the plot while the list lives on. The expression must then give
        // null for its plot and its formula instead of keeping stale pointers.
        vl_CTestPlot plot(nullptr, nullptr, &list);
        plot.AttachAnalysisEngine();
        plot.SetNewFormulaKind(kFormulaKeyPlottedFunction);
        int16_t index = 0;
        plot.AddFormula(index);
    }
    ASSERT_EQ(list.GetCount(), 1);
    auto* expression = static_cast<vl_CPlottedFormulaExpression*>(list.GetAt(0));
    EXPECT_EQ(expression->GetFormulaList(), nullptr) << "the plot is gone";
    EXPECT_EQ(expression->GetFormula(), nullptr);
    // Changing the selection echoes to the plot while there is one; here it has to work with none.
    expression->SetSelected(false);
    EXPECT_FALSE(expression->IsSelected());
}

// ---------------------------------------------------------------------------------------
// Notifications

class CDisplay : public vl_MGraphDisplayOperands {
public:
    // The operands are handed out by reference, so a display must live as long as a plot that
    // listens to them. The test below declares both displays before the plot for that reason.
    vl_COperand& GetPointSizeOperand() override { return pointSize; }
    vl_COperand& GetShowXGridlinesOperand() override { return showX; }
    vl_COperand& GetShowYGridlinesOperand() override { return showY; }
    // A fixed, uncommon number, so that the plot can have got it from nowhere but its display.
    double GetPointDiameter() const override { return 7.5; }
    CDisplay()
    {
        pointSize.SetName("pointSize");
        showX.SetName("showXGridlines");
        showY.SetName("showYGridlines");
    }
    vl_COperand pointSize, showX, showY;
};

TEST_F(vl_CPlotTest, DisplayOperandsRedrawThePlotUntilReplaced)
{
    CDisplay first, second;
    vl_CTestPlot plot(nullptr, &first, nullptr);
    vl_CPlotRecorder recorder(&plot);
    first.showX.SetBooleanValue(true);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PLch"}));
    EXPECT_TRUE(plot.ShowXGridlines());
    EXPECT_DOUBLE_EQ(plot.GetPointDiameter(), 7.5);

    plot.SetGraphSpec(&second);
    // The log is cleared after the switch, so whatever the switch itself sends is not mistaken for
    // a notice from the old operands.
    recorder.Clear();
    first.showY.SetBooleanValue(true);
    EXPECT_TRUE(recorder.log.empty()) << "the old operands are no longer heard";
    second.pointSize.SetIntegerValue(3);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"PLch"}));

    vl_COperandList list(false);
    plot.SetOperandList(&list);
    EXPECT_EQ(list.GetCount(), 2) << "the two gridline operands";
    EXPECT_TRUE(list.Contains(second.showX));
    EXPECT_TRUE(list.Contains(second.showY));
}

// The first two codes of a log; the formulas' namespaces add their 'NSdc' after them.
std::vector<std::string> Head(const std::vector<std::string>& log)
{
    // The smaller of 2 and the log's length is taken, so a shorter log comes back whole, and an
    // empty one compares unequal instead of being read past its end.
    return std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(std::min<size_t>(2, log.size())));
}

// A formula naming an unknown global value gives no number at first. Adding, renaming and removing
// the value each send a code of their own, followed by 'ESUp'.
TEST_F(vl_CPlotTest, GlobalValueChangesRecompileThePlottedFormulas)
{
    vl_CollectionTest::CScope scope;
    vl_CTestPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    AddPlottedValue(plot, "v+1");
    EXPECT_TRUE(std::isnan(plot.GetCompiledFormulaAt(0)->EvaluateReal(-1))) << "no v yet";

    vl_CPlotRecorder recorder(&plot);
    vl_COperand v;
    v.SetName("v");
    v.SetIntegerValue(2);
    scope.Add(v);
    EXPECT_EQ(Head(recorder.log), (std::vector<std::string>{"GVva", "ESUp"}));
    // With v = 2 the formula "v+1" gives 3, though it was not typed again.
    EXPECT_DOUBLE_EQ(plot.GetCompiledFormulaAt(0)->EvaluateReal(-1), 3) << "compiled again with v";

    recorder.Clear();
    scope.Rename(v, "w");
    EXPECT_EQ(Head(recorder.log), (std::vector<std::string>{"GVnc", "ESUp"}));
    recorder.Clear();
    scope.Remove(v);
    EXPECT_EQ(Head(recorder.log), (std::vector<std::string>{"GVvr", "ESUp"}));
}

TEST_F(vl_CPlotTest, CollectionChangesReachThePlotOnce)
{
    vl_CCollection collection;
    // A dot plot is used here because the last check concerns value changes, which this kind
    // passes on to its listeners.
    vl_CSimpleDotPlot plot(nullptr, nullptr, nullptr);
    plot.AttachAnalysisEngine();
    plot.SetCaseDataNode(&collection);
    plot.ListenToCollection(&collection);
    // Repeated on purpose: listening twice to the same collection must not have the plot hear its
    // changes twice.
    plot.ListenToCollection(&collection);
    AddPlottedValue(plot, "height");
    EXPECT_TRUE(std::isnan(plot.GetCompiledFormulaAt(0)->EvaluateReal(-1)));

    vl_CNotificationRecorder recorder(&plot, {"Tain", "Tanc", "Ccvl", "ESUp"});
    vl_CAttributeReference height;
    collection.AddAttribute(height, qel_CString("height"), 0);
    EXPECT_EQ(Head(recorder.log), (std::vector<std::string>{"Tain", "ESUp"})) << "heard once";
    recorder.Clear();
    // The value needs a case to go into, so the case is inserted first. Inserting may leave codes
    // in the log as well, which is why just the last one is compared.
    collection.InsertCases(0, 1, 0);
    collection.SetNumber(0, height, 4);
    ASSERT_FALSE(recorder.log.empty());
    EXPECT_EQ(recorder.log.back(), "Ccvl") << "the dot plot passes value changes on";
}

TEST_F(vl_CPlotTest, DeselectingClearsTheCasesAndExpressions)
{
    // The empty plot is ready without a node: deselecting must not reach for one.
    vl_CExpressionList expressions;
    vl_CNullPlot empty(nullptr, nullptr, &expressions);
    empty.AttachAnalysisEngine();
    // At this point the engine has no node at all; the call has to return quietly.
    empty.DeselectAll();

    vl_CTestSource source({1, 2, 3});
    empty.SetCaseDataNode(&source);
    source.SelectCases(0, true, 2);
    empty.SetNewFormulaKind(kFormulaKeyPlottedValue);
    int16_t index = 0;
    empty.AddFormula(index);
    // Adding a formula selects its new expression, so there is a selected expression as well as
    // selected cases for DeselectAll to clear.
    ASSERT_NE(expressions.GetSelected(), nullptr);
    empty.DeselectAll();
    EXPECT_EQ(source.CountSelected(), 0);
    EXPECT_EQ(expressions.GetSelected(), nullptr);
}

} // namespace
