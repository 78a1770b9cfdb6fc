// Round trips of cases: through the clipboard's 'DCol' and 'Qtxt' forms into another
// collection, and from the case text writer back through the importers.
#include "qel_CIndexSet.h"
#include "qel_CPropertyList.h"
#include "qel_HistoryOwner.h"
#include "qel_UClassRegistry.h"
#include "qel_UFormatProperties.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_UCaseClipboard.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fills a source collection with a height and a name column, turns its cases into binary cases
// data or tab-separated text, and reads that back into a vl_CImportResults. Two tests hand the
// results to Paste, which runs an import command on a second collection. Another inspects the
// parsed cases without pasting, and the last feeds truncated data to the reader. The owner's
// history, shared through the fixture, keeps the import so that it can be undone.
class VlCaseTextRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
        source.AddAttribute(height, "height", 0);
        source.AddAttribute(name, "name", 0);
        // Three fixed digits would show 1.5 as 1.500. The tests rely on this to tell a cell's
        // written text from its display, and to see that the format travels with copied cases.
        qel_UFormatProperties::SetFormatBsFr(source.GetAttributeProperties(height),
                                             qel_UFormatProperties::kNotationFixed);
        qel_UFormatProperties::SetFormatDigits(source.GetAttributeProperties(height), 3);
    }

    // Appends at the end: the old case count is the new case's index, so the row must be inserted
    // before its values are set. A failed ASSERT leaves only this helper, not the calling test.
    void AddCase(vl_CCollection& c, double h, const std::string& n)
    {
        const int32_t i = c.GetCaseCount();
        c.InsertCases(i, 1, 0);
        vl_CAttributeReference hr;
        vl_CAttributeReference nr;
        ASSERT_TRUE(c.FindAttribute("height", hr, false));
        ASSERT_TRUE(c.FindAttribute("name", nr, false));
        c.SetValue(i, hr, vl_RealCell(h, units.m));
        c.SetValue(i, nr, vl_StringCell(n));
    }

    // Every case of the collection as its text lines would show it.
    static std::string Text(const vl_CCollection& c)
    {
        qel_CIndexSet all;
        // With no cases the range would run from 0 to -1, so the set stays empty.
        if (c.GetCaseCount() > 0)
            all.AddRange(0, c.GetCaseCount() - 1);
        return vl_UCaseClipboard::MakeCaseText(c, all);
    }

    // Takes over the results, so anything to be checked in them must be read before this call.
    void Paste(vl_CCollection& target, std::unique_ptr<vl_CImportResults> results)
    {
        auto* command = new vl_CImportCasesCommand(&owner, target, std::move(results), true);
        command->Do(true);
    }

    vl_SColumnUnits units;
    CHistoryOwner owner;
    vl_CCollection source;
    vl_CAttributeReference height;
    vl_CAttributeReference name;
};

TEST_F(VlCaseTextRoundTrip, CopiedCasesKeepValuesUnitsAndFormats)
{
    AddCase(source, 1.5, "Ann");
    AddCase(source, 1.25, "Bob");
    AddCase(source, 1.875, "Cy");
    qel_CIndexSet selection;
    selection.Add(0);
    // Leaving out index 1 shows that only selected cases travel: Ann and Cy arrive as rows 0 and
    // 1, without Bob.
    selection.Add(2);
    const std::string data = vl_UCaseClipboard::MakeCasesData(source, selection);
    ASSERT_FALSE(data.empty());

    vl_CCollection target;
    auto results = std::make_unique<vl_CImportResults>();
    results->SetCases(vl_UCaseClipboard::ReadCasesData(data));
    Paste(target, std::move(results));

    ASSERT_EQ(target.GetCaseCount(), 2);
    vl_CAttributeReference targetHeight;
    ASSERT_TRUE(target.FindAttribute("height", targetHeight, false));
    EXPECT_EQ(target.GetUnit(targetHeight), units.m);
    EXPECT_EQ(qel_UFormatProperties::GetFormatDigits(target.GetAttributeProperties(targetHeight)), 3);
    EXPECT_EQ(Text(target), "height\tname\r1.5 m\tAnn\r1.875 m\tCy\r");
    // One undo removes both pasted cases, since they came in through a single command.
    owner.history.Undo();
    EXPECT_EQ(target.GetCaseCount(), 0);
}

TEST_F(VlCaseTextRoundTrip, CopiedTextPastesAsCases)
{
    AddCase(source, 1.5, "Ann");
    AddCase(source, 2, "Bob");
    qel_CIndexSet selection;
    selection.AddRange(0, 1);
    const std::string text = vl_UCaseClipboard::MakeCaseText(source, selection);
    // The names come first and the numbers whole: 1.5 and 2, not 1.500 and 2.000 as shown.
    EXPECT_EQ(text, "height\tname\r1.5 m\tAnn\r2 m\tBob\r");
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseClipboard::ParseCaseText(text, *results);
    ASSERT_TRUE(results->HasData());
    vl_CCollection target;
    Paste(target, std::move(results));
    ASSERT_EQ(target.GetCaseCount(), 2);
    vl_CAttributeReference first;
    ASSERT_TRUE(target.FindAttribute("height", first, false));
    // Row 1 is Bob, whose cell was the text "2 m": the parser has split it into the number 2 and
    // the column's unit.
    EXPECT_DOUBLE_EQ(target.GetNumber(1, first), 2.0);
    EXPECT_EQ(target.GetUnit(first), units.m);
}

TEST_F(VlCaseTextRoundTrip, WrittenTextReadsBackToTheSameValues)
{
    // Values with tabs, line breaks and quotes must come back as one cell each.
    const std::vector<std::string> names = {"Ann", "tab\there", "two\rlines", "\"quoted\"", "5\" tall", "x,y"};
    for (size_t k = 0; k < names.size(); ++k)
        AddCase(source, 1 + static_cast<double>(k) / 4, names[k]);
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.CollectAttributes(source);
    qel_CIndexSet all;
    all.AddRange(0, source.GetCaseCount() - 1);
    const std::string written = vl_UCaseClipboard::MakeCaseText(source, all);

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(written.rfind("height\tname\r", 0), 0u) << "the names come first";
    auto results = std::make_unique<vl_CImportResults>();
    vl_UCaseClipboard::ParseCaseText(written, *results);
    ASSERT_TRUE(results->HasData());
    // The cases still belong to the results, which must outlive this reference.
    vl_CCollectionCases& cases = *results->GetCases();
    // An unprotected line break in "two\rlines" would split its case in two and make this count
    // too high.
    ASSERT_EQ(cases.GetCaseCount(), static_cast<int32_t>(names.size()));
    vl_CAttributeReference h;
    vl_CAttributeReference n;
    ASSERT_TRUE(cases.FindAttribute("height", h, false));
    ASSERT_TRUE(cases.FindAttribute("name", n, false));
    for (size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        vl_CDataElement value;
        cases.GetValue(static_cast<int32_t>(k), n, value, 0);
        qel_CString text;
        value.GetText(text);
        EXPECT_EQ(text, names[k]);
        EXPECT_DOUBLE_EQ(cases.GetNumber(static_cast<int32_t>(k), h), 1 + static_cast<double>(k) / 4);
    }
}

TEST_F(VlCaseTextRoundTrip, MalformedCasesDataIsRefused)
{
    AddCase(source, 1.5, "Ann");
    qel_CIndexSet selection;
    selection.Add(0);
    const std::string data = vl_UCaseClipboard::MakeCasesData(source, selection);
    // The cuts give no bytes at all, a few leading bytes, half the data, and everything but the
    // last byte. The last one shows that even a single missing byte is noticed.
    for (size_t cut : {size_t{0}, size_t{5}, data.size() / 2, data.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_ANY_THROW(vl_UCaseClipboard::ReadCasesData(std::string_view(data).substr(0, cut)));
    }
}

} // namespace
