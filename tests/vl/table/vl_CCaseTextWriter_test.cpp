// The case text writer: the lines it writes for cases, headers and selections, the
// quoting of values that would split, the export file and the suggested file name.
#include "vl_CCaseTextWriter.h"

#include "qel_CFileSpec.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CWriteStream.h"
#include "qel_CPropertyList.h"
#include "qel_PinnedLocale.h"
#include "qel_UFormatProperties.h"
#include "vl_CCollection.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives each test a collection with a height and a name attribute, in that column order, and no
// cases. Cases come from AddCase, and the text written is caught in memory by Written.
class VlCaseTextWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        collection.AddAttribute(height, "height", 0);
        collection.AddAttribute(name, "name", 0);
    }

    void AddCase(double h, const std::string& n)
    {
        // The count before the insert is the index of the new last case, and the row has to exist
        // before its two values are set.
        const int32_t i = collection.GetCaseCount();
        collection.InsertCases(i, 1, 0);
        // The value is stored together with its unit, which is where the "m" after the number in
        // the expected lines comes from.
        collection.SetValue(i, height, vl_RealCell(h, units.m));
        collection.SetValue(i, name, vl_StringCell(n));
    }

    // Runs any writing call against a memory stream and returns the bytes as a string, so a test
    // can compare tabs and line ends exactly.
    template <class F>
    static std::string Written(F write)
    {
        qel_CAllocMemorySink sink(1 << 16);
        qel_CWriteStream stream(sink, false);
        write(stream);
        // The length comes from the sink's position, since the buffer is raw bytes and need not
        // end in a zero.
        return std::string(reinterpret_cast<const char*>(sink.GetBuffer()), static_cast<size_t>(sink.GetPosition()));
    }

    vl_SColumnUnits units;
    vl_CCollection collection;
    vl_CAttributeReference height;
    vl_CAttributeReference name;
};

TEST_F(VlCaseTextWriter, WritesAValueWithItsUnitAndATextBetweenTabs)
{
    AddCase(1.5, "Ann");
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    writer.CollectAttributes(collection);
    // WriteCase gives one line without names; WriteAll puts the line of names first. The kind
    // given to the constructor decides the line end: a return for a copy, a newline for an export
    // and both for an upload.
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteCase(s, collection, 0); }), "1.5 m\tAnn\r");
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\r1.5 m\tAnn\r");
    vl_CCaseTextWriter exported(vl_CCaseTextWriter::kExportKind);
    exported.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { exported.WriteAll(collection, s); }), "height\tname\n1.5 m\tAnn\n")
        << "a file has this system's line ends";
    vl_CCaseTextWriter upload(vl_CCaseTextWriter::kUploadKind);
    upload.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { upload.WriteAll(collection, s); }), "height\tname\r\n1.5 m\tAnn\r\n");
}

TEST_F(VlCaseTextWriter, WritesHeaderAloneWithoutCasesAndALineEndWithoutAttributes)
{
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\n");
    vl_CCollection bare;
    vl_CCaseTextWriter none(vl_CCaseTextWriter::kExportKind);
    none.CollectAttributes(bare);
    // Without attributes the line of names is empty, but its line end is still written.
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { none.WriteAll(bare, s); }), "\n");
}

// A copy of cases: the names first, so that a spreadsheet gets its header line, then the
// selected cases in case order.
TEST_F(VlCaseTextWriter, WritesSelectedCasesInCaseOrder)
{
    AddCase(1.5, "Ann");
    AddCase(1.7, "Bob");
    AddCase(1.9, "Cy");
    qel_CIndexSet selection;
    // Added as 2 and then 0, yet written as 0 and then 2: the order of adding does not count.
    selection.Add(2);
    selection.Add(0);
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    // CollectAttributes was not called on this writer, so WriteSelection finds the columns itself.
    // With an empty selection, as below, not even the names are written.
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteSelection(collection, selection, s); }),
              "height\tname\r1.5 m\tAnn\r1.9 m\tCy\r");
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteSelection(collection, qel_CIndexSet(), s); }), "");
}

// Copies keep every digit of a number in the general format, whatever digits and notation
// its attribute shows; the export keeps the shown form. Rows: the format, the value, the
// shown (exported) field and the copied one.
TEST_F(VlCaseTextWriter, CopiesNumbersWithAllTheirDigits)
{
    // Pinned so that the expected decimal points do not depend on the locale of the machine
    // running the test.
    const qel_CPinnedLocale point(U'.', U',');
    vl_CAttributeReference x;
    collection.AddAttribute(x, "x", 0);
    struct Row {
        const char* name;
        qel_FourCC notation;
        // Counts decimals in the fixed notation, so 0.1 with 3 shows as 0.100, but significant
        // digits in the other two: pi with 3 shows as 3.14 and the large number with 2 as 6.0e+23.
        int32_t digits;
        double value;
        const char* shown;
        // Just the digits needed to get the same double back: 0.1 stays "0.1" while a third takes
        // sixteen digits. Negative zero loses its sign here as well as in the shown form.
        const char* copied;
    } rows[] = {
        {"a third, two decimals", qel_UFormatProperties::kNotationFixed, 2, 1.0 / 3, "0.33", "0.3333333333333333"},
        {"a tenth, three decimals", qel_UFormatProperties::kNotationFixed, 3, 0.1, "0.100", "0.1"},
        {"pi, dynamic with 3 digits", 0, 3, 3.141592653589793, "3.14", "3.141592653589793"},
        {"a whole number", 0, 3, 12, "12", "12"},
        {"negative zero", qel_UFormatProperties::kNotationFixed, 1, -0.0, "0.0", "0"},
        {"a large number", qel_UFormatProperties::kNotationScientific, 2, 6.02214076e23, "6.0e+23", "6.02214076e+23"},
    };
    // One case serves all rows of the table; each row overwrites the format and the value of the
    // same cell.
    collection.InsertCases(0, 1, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CPropertyList& properties = collection.GetAttributeProperties(x);
        qel_UFormatProperties::SetFormatBsFr(properties, row.notation);
        qel_UFormatProperties::SetFormatDigits(properties, row.digits);
        collection.SetNumber(0, x, row.value);
        vl_CCaseTextWriter exported(vl_CCaseTextWriter::kExportKind);
        // Adding x alone makes a line of a single field, without the fixture's height and name,
        // which are empty in this case.
        exported.AddAttribute(x);
        EXPECT_EQ(Written([&](qel_CWriteStream& s) { exported.WriteCase(s, collection, 0); }), row.shown + std::string("\n"));
        vl_CCaseTextWriter copied(vl_CCaseTextWriter::kCopyKind);
        copied.AddAttribute(x);
        EXPECT_EQ(Written([&](qel_CWriteStream& s) { copied.WriteCase(s, collection, 0); }), row.copied + std::string("\r"));
    }
    // With its unit, and with the user's decimal comma.
    qel_UFormatProperties::SetFormatDigits(collection.GetAttributeProperties(height), 1);
    // Height is limited to one digit just above, so 1.875 in the copy shows that the limit is
    // passed over for values with a unit too.
    collection.SetValue(0, height, vl_RealCell(1.875, units.m));
    vl_CCaseTextWriter copied(vl_CCaseTextWriter::kCopyKind);
    copied.AddAttribute(height);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { copied.WriteCase(s, collection, 0); }), "1.875 m\r");
    {
        // The writer made under the decimal point is used again, so the separator must be looked
        // up at the time of writing, not when the writer is built.
        qel_CPinnedLocale comma(U',', U'.');
        EXPECT_EQ(Written([&](qel_CWriteStream& s) { copied.WriteCase(s, collection, 0); }), "1,875 m\r");
    }
}

TEST_F(VlCaseTextWriter, LeavesOutAttributesFlaggedSo)
{
    vl_CAttributeReference hidden;
    collection.AddAttribute(hidden, "hidden", 0x02);
    AddCase(2, "Di");
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    writer.CollectAttributes(collection);
    // The flagged attribute leaves out both its name and its field, so no stray tab is written and
    // the names still line up with the values.
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\r2 m\tDi\r");
}

// A tab, a return or a newline anywhere puts the field in quotes, and so does a quote as first
// character. A quote further in does not: 5" stays as it is.
TEST_F(VlCaseTextWriter, QuotesValuesThatWouldSplit)
{
    // Rows: the value's text, the field written.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"plain", "plain"},
        {"a\tb", "\"a\tb\""},
        {"two\rlines", "\"two\rlines\""},
        {"two\nlines", "\"two\nlines\""},
        {"\"quoted\" at start", "\"\"\"quoted\"\" at start\""},
        {"5\" inside", "5\" inside"},
        {"", ""},
    };
    // In the row that starts with a quote, each inner quote is doubled and one is put around the
    // whole, so the field begins with three quotes.
    for (const auto& [value, field] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vl_CCaseTextWriter::QuoteField(value), field);
    }
}

// Leading dots are dropped and each slash or backslash becomes an underscore: "../etc/passwd"
// loses its two dots and then turns into "_etc_passwd". A name with nothing left becomes "Cases",
// and ".txt" is added unless it is there already.
TEST_F(VlCaseTextWriter, SuggestsASafeFileName)
{
    // Rows: collection name, file name suggested.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Heights", "Heights.txt"},
        {"notes.txt", "notes.txt"},
        {"../etc/passwd", "_etc_passwd.txt"},
        {".hidden", "hidden.txt"},
        {"a\\b/c", "a_b_c.txt"},
        {"...", "Cases.txt"},
        {"", "Cases.txt"},
    };
    for (const auto& [collectionName, file] : rows) {
        SCOPED_TRACE(collectionName);
        EXPECT_EQ(vl_CCaseTextWriter::SuggestExportFileName(collectionName), file);
    }
}

TEST_F(VlCaseTextWriter, ExportReplacesTheFileWhole)
{
    AddCase(1.5, "Ann");
    // The process id keeps test runs going on at the same time out of each other's folder; a
    // folder left by an earlier process with the same id is removed first.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarlo_export_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Heights.txt";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // export. It is longer than the 22 bytes that replace it, so writing over it in place would
    // leave a tail.
    std::ofstream(path) << "an older, longer text that must go entirely";
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.ExportToFile(collection, qel_CFileSpec(path));
    // Binary mode keeps the line ends as stored in the file, so the comparison sees the bytes the
    // export wrote.
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "height\tname\n1.5 m\tAnn\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside it";
    std::filesystem::remove_all(folder);
}

} // namespace
