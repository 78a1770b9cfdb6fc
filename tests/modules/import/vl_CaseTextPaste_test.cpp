// Text pasted as cases through the Edit menu's case handler, with the program's importers:
// a spreadsheet's tab-separated cells and a CSV file's quoted fields read as the user sees
// them, and the paste is one undo step.
#include "qel_HistoryOwner.h"
#include "qel_UClassRegistry.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_FormulaResults.h"
#include "vl_CEditCasesHandler.h"
#include "vl_StringListsTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UCaseClipboard.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

class VlCaseTextPaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
        lists.emplace(std::initializer_list<int16_t>{136, 512, 581});
    }

    // Every case's values as text, row by row.
    static std::vector<std::vector<std::string>> Rows(const vl_CCollection& c, const std::vector<std::string>& names)
    {
        std::vector<std::vector<std::string>> rows;
        for (int32_t i = 0; i < c.GetCaseCount(); ++i) {
            std::vector<std::string> row;
            for (const std::string& name : names) {
                vl_CAttributeReference ref;
                EXPECT_TRUE(c.FindAttribute(name.c_str(), ref, false)) << name;
                vl_CDataElement value;
                c.GetValue(i, ref, value, kUnitModeAsStored);
                row.push_back(IsMissingValue(value) ? std::string()
                              : value.IsNumeric() ? Number(value.GetReal())
                                                  : std::string(value.GetString()));
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::string Number(double x)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", x);
        return buffer;
    }

    std::optional<vl_CStringListsScope> lists;
    CTestClipboard clipboard;
    CHistoryOwner owner;
    vl_CCollection collection;
};

// Text as it comes from the clipboard of other programs; each row names the source, the
// text, the attribute names and the cases expected. A line break inside a value comes in
// as the CR that breaks lines in the program's texts.
TEST_F(VlCaseTextPaste, ReadsSpreadsheetAndCsvTextAsTheUserExpects)
{
    struct SRow {
        const char* name;
        std::string text;
        std::vector<std::string> attributes;
        std::vector<std::vector<std::string>> cases;
    };
    const SRow rows[] = {
        {"spreadsheet cells, CR LF, an empty cell",
         "height\tname\r\n1.5\tAnn\r\n\tBob\r\n",
         {"height", "name"},
         {{"1.5", "Ann"}, {"", "Bob"}}},
        {"spreadsheet cell with a line break, quoted",
         "note\tname\r\n\"two\nlines\"\tAnn\r\n",
         {"note", "name"},
         {{"two\rlines", "Ann"}}},
        {"CSV with commas, quotes and a line break inside quotes",
         "city,note\r\n\"Paris, FR\",\"a \"\"big\"\"\ncity\"\r\nRome,old\r\n",
         {"city", "note"},
         {{"Paris, FR", "a \"big\"\rcity"}, {"Rome", "old"}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CCollection target;
        clipboard.formatsHeld = {{vl_UCaseClipboard::kTextFormat, row.text}};
        vl_CEditCasesHandler handler(&owner, &target);
        ASSERT_TRUE(handler.CanPaste());
        handler.Paste();
        EXPECT_EQ(Rows(target, row.attributes), row.cases);
        qel_CString undo, redo;
        owner.history.GetUndoRedoTexts(undo, redo);
        EXPECT_EQ(std::string(undo), "&Undo Import");
        owner.history.Undo();
        EXPECT_EQ(target.GetCaseCount(), 0);
        owner.history.Clear();
    }
}

// Cases copied from one collection as text only (another program kept just the text) and
// pasted into another: the names and the values come back, a missing number as an empty
// field.
TEST_F(VlCaseTextPaste, CopiedTextPastesBackIntoAnotherCollection)
{
    clipboard.formatsHeld = {{vl_UCaseClipboard::kTextFormat, "x\ty\r1\ta b\r\tc\r"}};
    vl_CEditCasesHandler(&owner, &collection).Paste();
    ASSERT_EQ(collection.GetCaseCount(), 2);
    collection.SelectCases(0, true, 2);
    vl_CEditCasesHandler(&owner, &collection).Copy();
    clipboard.formatsHeld.erase(vl_UCaseClipboard::kCasesFormat);
    const std::string copied = clipboard.formatsHeld.at(vl_UCaseClipboard::kTextFormat);
    EXPECT_EQ(copied, "x\ty\r1\ta b\r\tc\r");

    vl_CCollection other;
    clipboard.formatsHeld = {{vl_UCaseClipboard::kTextFormat, copied}};
    vl_CEditCasesHandler(&owner, &other).Paste();
    EXPECT_EQ(Rows(other, {"x", "y"}), Rows(collection, {"x", "y"}));
}

} // namespace
