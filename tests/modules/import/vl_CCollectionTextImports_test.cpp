// The collection box's imports of dropped text through the registered text importers: text
// with cases becomes one undoable import, text without data changes nothing, and files are
// read whole within their size limit.
#include "vl_CCollectionTextImports.h"

#include "qel_CFile.h"
#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_HistoryOwner.h"
#include "qel_UClassRegistry.h"
#include "vl_CCollection.h"
#include "vl_MCollectionImports.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class VlCollectionTextImports : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
    }
    // The attribute names and every cell as the case table shows it.
    static std::vector<std::string> Names(const vl_CCollection& box)
    {
        std::vector<std::string> names;
        std::unique_ptr<vl_CAttributeIterator> it = box.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); !it->IsDone(); it->Next(ref)) {
            qel_CString name;
            box.GetAttributeName(ref, name);
            names.push_back(name);
        }
        return names;
    }
    static std::vector<std::vector<std::string>> Cells(const vl_CCollection& box)
    {
        std::vector<std::vector<std::string>> rows(static_cast<size_t>(box.GetCaseCount()));
        for (const std::string& name : Names(box)) {
            const std::vector<std::string> column = vl_ColumnTexts(box, name.c_str());
            for (size_t i = 0; i < rows.size() && i < column.size(); ++i)
                rows[i].push_back(column[i]);
        }
        return rows;
    }
    std::vector<double> Column(const char* name) const
    {
        vl_CAttributeReference ref;
        std::vector<double> values;
        if (!collection.FindAttribute(name, ref, false))
            return values;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            values.push_back(collection.GetNumber(i, ref));
        return values;
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("quarlo-text-imports-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + name);
        std::ofstream(file, std::ios::binary) << bytes;
        files.push_back(file);
        return file.string();
    }
    void TearDown() override
    {
        for (const auto& file : files)
            std::filesystem::remove(file);
    }

    CHistoryOwner owner;
    vl_CCollection collection;
    vl_CCollectionTextImports imports;
    std::vector<std::filesystem::path> files;
};

} // namespace

// Tab-separated text with a row of names becomes attributes and cases in one undo step.
TEST_F(VlCollectionTextImports, ImportsTextAsOneUndoableStep)
{
    ASSERT_TRUE(imports.ImportText(collection, &owner, "x\ty\r1\t10\r2\t20\r3\t30\r"));
    EXPECT_EQ(Column("x"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Column("y"), (std::vector<double>{10, 20, 30}));
    qel_CString undo, redo;
    owner.history.GetUndoRedoTexts(undo, redo);
    EXPECT_EQ(undo, "&Undo Import");
    owner.history.Undo();
    EXPECT_EQ(collection.GetCaseCount(), 0);
}

// Adding puts the new cases after the old ones; replacing leaves only the new ones, and
// undo gives the old cases back.
TEST_F(VlCollectionTextImports, AddsOrReplacesTheCases)
{
    ASSERT_TRUE(imports.ImportText(collection, &owner, "x\r1\r2\r"));
    ASSERT_TRUE(imports.ImportText(collection, &owner, "x\r3\r"));
    EXPECT_EQ(Column("x"), (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(imports.ReplaceCasesWithText(collection, &owner, "x\r7\r8\r"));
    EXPECT_EQ(Column("x"), (std::vector<double>{7, 8}));
    owner.history.Undo();
    EXPECT_EQ(Column("x"), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(imports.ReplaceCasesWithText(collection, &owner, "\r\r"));
    EXPECT_EQ(Column("x"), (std::vector<double>{1, 2, 3}));
}

// Text without data imports nothing and leaves no undo step.
TEST_F(VlCollectionTextImports, TextWithoutDataChangesNothing)
{
    for (const char* text : {"", "\r\r"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(imports.ImportText(collection, &owner, text));
        EXPECT_EQ(collection.GetCaseCount(), 0);
        EXPECT_FALSE(owner.history.CanUndo());
    }
}

// A file is imported as its text; one past the size limit or one that is not there is
// refused with the error that says why.
TEST_F(VlCollectionTextImports, ReadsFilesWithinTheirLimit)
{
    const std::string path = WriteFile("cases.txt", "x\r4\r5\r");
    ASSERT_TRUE(imports.ImportTextFile(collection, &owner, path));
    EXPECT_EQ(Column("x"), (std::vector<double>{4, 5}));

    EXPECT_EQ(vl_UCollectionImports::ReadFileBytes(path, 6), "x\r4\r5\r") << "exactly at the limit";
    QEL_EXPECT_THROW_MSG(vl_UCollectionImports::ReadFileBytes(path, 5), qel_XFormatError,
                         "The file " + path + " holds 6 bytes; at most 5 can be imported.");
    EXPECT_THROW(imports.ImportTextFile(collection, &owner, path + ".missing"), qel_XPlatformError);
    EXPECT_EQ(collection.GetCaseCount(), 2);
}

// One size rule for every road, told from the file's size before anything is read: a file
// longer than can be held is refused with what it holds and what can be imported, and one
// past the 64 MiB that the box's roads once took (while a drop on the page took any) is
// read (the one refused is a sparse file, of no bytes on the disk).
TEST_F(VlCollectionTextImports, RefusesFromItsSizeOnlyWhatCannotBeHeld)
{
    const int32_t most = vl_UCollectionImports::MaxImportableBytes();
    EXPECT_GT(most, 64 << 20);
    EXPECT_LE(most, qel_CBaseFile::kNoLimit);
    const std::string beyond = WriteFile("beyond.txt", "");
    std::filesystem::resize_file(beyond, static_cast<std::uintmax_t>(most) + 1);
    const std::string refusal = "The file " + beyond + " holds " + std::to_string(static_cast<int64_t>(most) + 1) +
                                " bytes; at most " + std::to_string(most) + " can be imported.";
    QEL_EXPECT_THROW_MSG(imports.ImportTextFile(collection, &owner, beyond), qel_XFormatError, refusal);
    QEL_EXPECT_THROW_MSG(vl_UCollectionImports::ReadFileBytes(beyond), qel_XFormatError, refusal);
    EXPECT_FALSE(owner.history.CanUndo());

    const std::string large = WriteFile("large.txt", "word\n" + std::string((64 << 20) + 16, 'a') + "\nb\n");
    ASSERT_TRUE(imports.ImportTextFile(collection, &owner, large));
    EXPECT_EQ(vl_ColumnTexts(collection, "word").back(), "b");
}

// A file of several megabytes, which is read in stretches, imports as its text: every
// line's numbers in order, the last line too.
TEST_F(VlCollectionTextImports, ReadsALargeFileWhole)
{
    const int32_t rows = 600000;
    std::string text = "i,x\n";
    std::vector<double> is;
    std::vector<double> xs;
    for (int32_t i = 0; i < rows; ++i) {
        text += std::to_string(i) + "," + std::to_string(i % 997) + "\n";
        is.push_back(i);
        xs.push_back(i % 997);
    }
    ASSERT_GT(text.size(), size_t{6} << 20);
    ASSERT_TRUE(imports.ImportTextFile(collection, &owner, WriteFile("large.csv", text)));
    EXPECT_EQ(collection.GetCaseCount(), rows);
    EXPECT_TRUE(Column("i") == is);
    EXPECT_TRUE(Column("x") == xs);
}

// A file dropped on a box that still has its default name names the collection after the
// file, and undo gives the old name back; a name the user gave stays.
TEST_F(VlCollectionTextImports, NamesADefaultNamedCollectionAfterTheFile)
{
    struct Row {
        const char* before;
        std::string after;
    };
    const std::string path = WriteFile("heights.csv", "height\n1.5\n1.25\n");
    const std::string fileName = std::filesystem::path(path).stem().string();
    const Row rows[] = {{"Collection 2", fileName}, {"Plants", "Plants"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.before);
        vl_CCollection box;
        box.SetName(row.before);
        ASSERT_TRUE(imports.ImportTextFile(box, &owner, path));
        qel_CString name;
        box.GetName(name);
        EXPECT_EQ(std::string(name), row.after);
        owner.history.Undo();
        box.GetName(name);
        EXPECT_EQ(std::string(name), row.before);
        // The commands go before the collection they name.
        owner.history.Clear();
    }
}

// Files of the shapes that other programs write, read as they are meant, alike as a text
// dropped or pasted on a box and as a file imported: every record, the names of a header
// whatever its quoting, doubled quotes made one, blank lines ignored, repeated names kept
// apart without taking a later one's name, padded and column-aligned fields whole, longer
// lines kept, a single quoted record, and blanks and line breaks that quotes keep. Each
// row has its text, the names and the cells.
TEST_F(VlCollectionTextImports, ReadsTheShapesOfFilesFromOtherPrograms)
{
    struct SRow {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        std::vector<std::vector<std::string>> cells;
    };
    const std::vector<std::string> abc = {"a", "b", "c"};
    const std::vector<std::vector<std::string>> broken = {{"1", "2", "3"}, {"x\ry", "5", "6"}, {"7", "8", "9"}};
    const std::vector<SRow> rows = {
        {"a quoted first field holding a line break", "a,b,c\n1,2,3\n\"x\ny\",5,6\n7,8,9\n", abc, broken},
        {"the same with CR LF", "a,b,c\r\n1,2,3\r\n\"x\r\ny\",5,6\r\n7,8,9\r\n", abc, broken},
        {"a header of quoted names", "\"name\",\"height\",\"weight\"\n\"Ann\",160,55\n\"Bob\",170,65\n",
         {"name", "height", "weight"},
         {{"Ann", "160", "55"}, {"Bob", "170", "65"}}},
        {"every field quoted", "\"a\",\"b\"\n\"1\",\"2\"\n\"3\",\"4\"\n", {"a", "b"}, {{"1", "2"}, {"3", "4"}}},
        {"doubled quotes without a quoted comma", "a,b,c\n1,\"ha \"\"ha\"\" ha\",3\n", abc,
         {{"1", "ha \"ha\" ha", "3"}}},
        {"blank lines after the rows", "x,y\n1,2\n3,4\n\n\n\n\n\n\n\n", {"x", "y"}, {{"1", "2"}, {"3", "4"}}},
        {"blank lines between two blocks of rows",
         "a,b,c\n1,2,3\n4,5,6\n" + std::string(33, '\n') + "7,8,9\n10,11,12\n", abc,
         {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"10", "11", "12"}}},
        {"a repeated name", "x1,x1,x2\n1,2,3\n", {"x1", "x1_2", "x2"}, {{"1", "2", "3"}}},
        {"a repeat before the name its digits count up to",
         "state,smoking75,smoking80,smoking75,smoking76\nAL,1,2,3,4\n",
         {"state", "smoking75", "smoking80", "smoking75_2", "smoking76"},
         {{"AL", "1", "2", "3", "4"}}},
        {"comma-separated fields padded with blanks",
         "CITY                ,TYPE     ,    POP\n"
         "ATLANTIC HIGHLANDS  ,  BORO   ,  4385\n"
         "ASBURY PARK         ,  CITY   , 15722\n"
         "AVON BY THE SEA     ,  BORO   ,  1901\n"
         "BELMAR              ,  BORO   ,  5794\n",
         {"CITY", "TYPE", "POP"},
         {{"ATLANTIC HIGHLANDS", "BORO", "4385"},
          {"ASBURY PARK", "CITY", "15722"},
          {"AVON BY THE SEA", "BORO", "1901"},
          {"BELMAR", "BORO", "5794"}}},
        {"left-aligned names over right-aligned numbers",
         "ITERATION    THETA1       THETA2       OBJ\n"
         "            0  4.47712E-02  9.64153E+00 -5.35648E+00\n"
         "            5  2.75433E-01  9.04935E+00  9.59926E-01\n"
         "           10  9.14233E+00 -9.88582E+00  4.81007E+00\n"
         "           15  6.18280E+00  3.73566E-01  7.40020E+00\n",
         {"ITERATION", "THETA1", "THETA2", "OBJ"},
         {{"0", "0.0447712", "9.64153", "-5.35648"},
          {"5", "0.275433", "9.04935", "0.959926"},
          {"10", "9.14233", "-9.88582", "4.81007"},
          {"15", "6.1828", "0.373566", "7.4002"}}},
        {"aligned lines of 6, 9 and 12 fields",
         "v1  v2  v3  v4  v5  v6  v7  v8  v9  v10 v11 v12\n"
         "437 787 425 893 121 45\n"
         "619 629 779 46  386 735\n"
         "600 338 564 902 944 285 517 241 36\n"
         "317 7   78  110 614 548\n"
         "32  971 202 994 417 298 625 269 159 706 43  888\n"
         "347 321 368 981 141 918\n"
         "882 386 385 471 890 532 395 659 887\n",
         {"v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10", "v11", "v12"},
         {{"437", "787", "425", "893", "121", "45", "", "", "", "", "", ""},
          {"619", "629", "779", "46", "386", "735", "", "", "", "", "", ""},
          {"600", "338", "564", "902", "944", "285", "517", "241", "36", "", "", ""},
          {"317", "7", "78", "110", "614", "548", "", "", "", "", "", ""},
          {"32", "971", "202", "994", "417", "298", "625", "269", "159", "706", "43", "888"},
          {"347", "321", "368", "981", "141", "918", "", "", "", "", "", ""},
          {"882", "386", "385", "471", "890", "532", "395", "659", "887", "", "", ""}}},
        {"a header and one quoted record of JSON", "json\n\"{\"\"path\"\": \"\"C:\\\\dir\"\", \"\"n\"\": 2}\"\n",
         {"json"},
         {{"{\"path\": \"C:\\\\dir\", \"n\": 2}"}}},
        {"blanks and a line break that quotes keep, a dot in a name",
         "\"KZ.GPGLB\",sex,note\n\"F \",1,\"x\n\"\n\" M\",2,y\n",
         {"KZGPGLB", "sex", "note"},
         {{"F ", "1", "x\r"}, {" M", "2", "y"}}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        for (const bool file : {false, true}) {
            SCOPED_TRACE(file ? "imported from a file" : "dropped or pasted as text");
            vl_CCollection box;
            ASSERT_TRUE(file ? imports.ImportTextFile(box, &owner, WriteFile("shape.csv", row.text))
                             : imports.ImportText(box, &owner, row.text));
            EXPECT_EQ(Names(box), row.names);
            EXPECT_EQ(Cells(box), row.cells);
            owner.history.Clear();
        }
    }
}
