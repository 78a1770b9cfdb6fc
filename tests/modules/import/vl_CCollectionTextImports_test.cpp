// The collection box's imports of dropped text through the registered text importers: text
// with cases becomes one undoable import, text without data changes nothing, and files are
// read whole within their size limit.
#include "vl_CCollectionTextImports.h"

#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "qel_HistoryOwner.h"
#include "qel_UClassRegistry.h"
#include "vl_CCollection.h"
#include "vl_CaseDataTestSupport.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class VlCollectionTextImports : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_RegisterTextImporters();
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
            ("quarlo-text-imports-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + name);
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
