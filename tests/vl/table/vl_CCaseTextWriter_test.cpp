// The case text writer: the lines it writes for cases, headers and selections, the
// quoting of values that would split, the export file and the suggested file name.
#include "vl_CCaseTextWriter.h"

#include "qel_CFileSpec.h"
#include "qel_CIndexSet.h"
#include "qel_CMemorySink.h"
#include "qel_CWriteStream.h"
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
        const int32_t i = collection.GetCaseCount();
        collection.InsertCases(i, 1, 0);
        collection.SetValue(i, height, vl_RealCell(h, units.m));
        collection.SetValue(i, name, vl_StringCell(n));
    }

    template <class F>
    static std::string Written(F write)
    {
        qel_CAllocMemorySink sink(1 << 16);
        qel_CWriteStream stream(sink, false);
        write(stream);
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
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteCase(s, collection, 0); }), "1.5 m\tAnn\r");
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\r1.5 m\tAnn\r");
    vl_CCaseTextWriter upload(vl_CCaseTextWriter::kUploadKind);
    upload.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { upload.WriteAll(collection, s); }), "height\tname\r\n1.5 m\tAnn\r\n");
}

TEST_F(VlCaseTextWriter, WritesHeaderAloneWithoutCasesAndALineEndWithoutAttributes)
{
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\r");
    vl_CCollection bare;
    vl_CCaseTextWriter none(vl_CCaseTextWriter::kExportKind);
    none.CollectAttributes(bare);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { none.WriteAll(bare, s); }), "\r");
}

TEST_F(VlCaseTextWriter, WritesSelectedCasesInCaseOrder)
{
    AddCase(1.5, "Ann");
    AddCase(1.7, "Bob");
    AddCase(1.9, "Cy");
    qel_CIndexSet selection;
    selection.Add(2);
    selection.Add(0);
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteSelection(collection, selection, s); }),
              "1.5 m\tAnn\r1.9 m\tCy\r");
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteSelection(collection, qel_CIndexSet(), s); }), "");
}

TEST_F(VlCaseTextWriter, LeavesOutAttributesFlaggedSo)
{
    vl_CAttributeReference hidden;
    collection.AddAttribute(hidden, "hidden", 0x02);
    AddCase(2, "Di");
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kCopyKind);
    writer.CollectAttributes(collection);
    EXPECT_EQ(Written([&](qel_CWriteStream& s) { writer.WriteAll(collection, s); }), "height\tname\r2 m\tDi\r");
}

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
    for (const auto& [value, field] : rows) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vl_CCaseTextWriter::QuoteField(value), field);
    }
}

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
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarlo_export_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "Heights.txt";
    std::ofstream(path) << "an older, longer text that must go entirely";
    vl_CCaseTextWriter writer(vl_CCaseTextWriter::kExportKind);
    writer.ExportToFile(collection, qel_CFileSpec(path));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "height\tname\r1.5 m\tAnn\r");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left beside it";
    std::filesystem::remove_all(folder);
}

} // namespace
