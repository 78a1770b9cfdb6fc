// The cell-analysis origin: a collection of a summary table's cells, rebuilt in place as
// the table changes, named after the table's source, and its 'ClAn' layer.
#include "vl_CCellAnalysisOrigin.h"

#include "vl_CAttributeList.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"
#include "vl_CMeasuresAnalysis.h"
#include "vl_CNamespace.h"
#include "vl_SummaryTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
constexpr int32_t kColumns = 0;
constexpr int32_t kRows = 1;

// Each case of the node as "name=value" texts over its attributes, in attribute order.
Strings Cases(const vl_CCaseDataNode& node)
{
    Strings cases;
    for (int32_t i = 0; i < node.GetCaseCount(); ++i) {
        std::string line;
        const std::unique_ptr<vl_CAttributeIterator> attributes = node.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (attributes->First(ref); !attributes->IsDone(); attributes->Next(ref)) {
            vl_CDataElement value;
            node.GetValue(i, ref, value, 0);
            qel_CString text;
            value.GetText(text);
            line += std::string(ref.GetName()) + "=" + std::string(text) + " ";
        }
        cases.push_back(line);
    }
    return cases;
}

// Sex (2 categories) on the rows, Eyes (3) on the columns, count() and mean(Height).
class VlCellAnalysisOrigin : public vl_CSummaryTest {
protected:
    void SetUp() override
    {
        vl_CSummaryTest::SetUp();
        sex = source.AddTexts("Sex", {"F", "M", "F", "M", "F", "M"});
        eyes = source.AddTexts("Eyes", {"blue", "blue", "brown", "green", "green", "brown"});
        height = source.AddNumbers("Height", {160, 180, 165, 175, 170, 185});
        analysis = std::make_unique<vl_CMeasuresAnalysis>(nullptr);
        analysis->AttachCaseDataNode(&source);
        analysis->AppendCategoricalAttribute(sex, kRows, false);
        analysis->AppendCategoricalAttribute(eyes, kColumns, false);
        vl_CFormula mean;
        mean.TypeTextClassic("mean(Height)");
        analysis->InsertFormula(1, mean);
        // The cells collection starts with a plain attribute x that the table does not make.
        origin = std::make_unique<vl_CCellAnalysisOrigin>(&cells, bdl_CComponentReference(1, 7), analysis.get());
    }

    vl_CSummarySource source;
    vl_CSummarySource cells;
    vl_CAttributeReference sex, eyes, height;
    std::unique_ptr<vl_CMeasuresAnalysis> analysis;
    std::unique_ptr<vl_CCellAnalysisOrigin> origin;
};

} // namespace

TEST_F(VlCellAnalysisOrigin, MakesOneCasePerCellRowByRow)
{
    origin->RebuildCases();
    EXPECT_EQ(Cases(cells), (Strings{"Sex=F Eyes=blue S1=1 S2=160 ", "Sex=F Eyes=brown S1=1 S2=165 ",
                                     "Sex=F Eyes=green S1=1 S2=170 ", "Sex=M Eyes=blue S1=1 S2=180 ",
                                     "Sex=M Eyes=brown S1=1 S2=185 ", "Sex=M Eyes=green S1=1 S2=175 "}));
    // Rebuilding an unchanged table changes nothing.
    origin->RebuildCases();
    EXPECT_EQ(cells.GetCaseCount(), 6);
    EXPECT_EQ(cells.GetAttributeCount(), 4);
    EXPECT_TRUE(origin->IsDerived());
    EXPECT_FALSE(origin->AllowsCaseEditing());
    EXPECT_EQ(origin->GetSourceTable(), bdl_CComponentReference(1, 7));
}

TEST_F(VlCellAnalysisOrigin, FollowsTheTableAsItShrinksAndLosesAFormula)
{
    origin->RebuildCases();
    vl_CAttributeReference standard;
    cells.AddAttribute(standard, "Notes", 0x01);
    ASSERT_TRUE(standard.IsEligibleAttribute());

    // Removing the formula removes its attribute; the standard attribute stays.
    analysis->SetFormula(1, vl_CFormula(), true);
    EXPECT_EQ(cells.GetAttributeCount(), 4);
    vl_CAttributeReference found;
    EXPECT_FALSE(cells.FindAttribute("S2", found, false));
    EXPECT_TRUE(cells.FindAttribute("Notes", found, false));

    // Eyes off the columns: two cells, one per sex.
    analysis->RemoveAttribute(kColumns, 0);
    EXPECT_EQ(Cases(cells), (Strings{"Sex=F S1=3 Notes= ", "Sex=M S1=3 Notes= "}));

    // Inside a batch of the node the rebuild waits for its end.
    source.BeginChangeBatch();
    source.SetText(0, sex, "M");
    EXPECT_EQ(Cases(cells)[0], "Sex=F S1=3 Notes= ");
    source.EndChangeBatch();
    EXPECT_EQ(Cases(cells), (Strings{"Sex=F S1=2 Notes= ", "Sex=M S1=4 Notes= "}));
}

TEST_F(VlCellAnalysisOrigin, NamesTheCollectionAfterTheTablesSource)
{
    qel_CString name;
    source.SetName("Kids");
    EXPECT_TRUE(origin->GetDefaultCollectionName(name));
    EXPECT_EQ(name, "Cells from Kids Table");
    origin->GetOriginName(name);
    EXPECT_EQ(name, "Analysis");
    source.SetName("Class");
    source.Notify(qel_FourChar("Cnnc"));
    cells.GetName(name);
    EXPECT_EQ(name, "Cells from Class Table");
}

TEST_F(VlCellAnalysisOrigin, KeepsItsCasesWhenTheAnalysisGoes)
{
    origin->RebuildCases();
    analysis.reset();
    EXPECT_EQ(origin->GetAnalysis(), nullptr);
    origin->RebuildCases();
    EXPECT_EQ(cells.GetCaseCount(), 6);
    qel_CString name;
    EXPECT_TRUE(origin->GetDefaultCollectionName(name));
    EXPECT_EQ(name, "Cells from  Table");
}

TEST_F(VlCellAnalysisOrigin, LayerHoldsTheTablesReference)
{
    const qel_Bytes bytes = qel_WrittenBytes(*origin);
    const qel_Bytes expected = qel_HexBytes("0000 0002 'ClOr' 0001 'ClAn' 0012"
                                            "01"                                        // replace existing cases
                                            "0000 0001 'CmRf' 0008 00000001 00000007"); // owner 1, component 7
    EXPECT_EQ(bytes, expected);
    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CCellAnalysisOrigin read;
        qel_ReadObject(read, bytes, variant);
        EXPECT_EQ(read.GetSourceTable(), bdl_CComponentReference(1, 7));
        EXPECT_EQ(read.GetAnalysis(), nullptr);
    }
    std::unique_ptr<vl_CCollectionOrigin> made =
        vl_CCollectionOriginArchiver::Instance().CreateObject(vl_CCellAnalysisOrigin::kClassID, nullptr);
    ASSERT_NE(dynamic_cast<vl_CCellAnalysisOrigin*>(made.get()), nullptr);
    vl_ExpectEveryCutRefused<vl_CCellAnalysisOrigin>(bytes, [] { return std::make_unique<vl_CCellAnalysisOrigin>(); });
}
