// The text-file origin: its stored layer (the path, written back unchanged when it names no
// place here), importing again from the file, and the box's import that installs it as one
// undo step.
#include "vl_CTextFileImportOrigin.h"

#include "vl_OriginTestSupport.h"
#include "vl_SimulationTestSupport.h"

#include "qel_CUndoHistory.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UAlerts.h"
#include "vl_CCaseCommands.h"
#include "vl_CInspectorState.h"
#include "vl_MCollectionImports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Notes each import asked for and answers as told; a successful one adds a case.
class CRecordingImports : public vl_MCollectionImports {
public:
    bool ImportText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override
    {
        return Record(collection, owner, "add " + std::string(text));
    }
    bool ReplaceCasesWithText(vl_CCollection& collection, qel_MCommandOwner* owner, std::string_view text) override
    {
        return Record(collection, owner, "replace " + std::string(text));
    }
    bool ImportTextFile(vl_CCollection& collection, qel_MCommandOwner* owner, const qel_CString& path) override
    {
        return Record(collection, owner, "file " + std::string(path));
    }

    std::vector<std::string> calls;
    bool answer = true;

private:
    bool Record(vl_CCollection& collection, qel_MCommandOwner* owner, const std::string& call)
    {
        calls.push_back(call);
        if (!answer)
            return false;
        // Undoable as the real import is: a command on the owner's history.
        (new vl_CNewCaseCommand(owner, collection, 1, collection.GetCaseCount()))->Do(true);
        return true;
    }

    qel_StInstalled<vl_MCollectionImports> mInstalled{this};
};

class VlTextFileImportOrigin : public vl_CSimulationTest {
protected:
    void SetUp() override
    {
        vl_CSimulationTest::SetUp();
        texts.emplace(std::initializer_list<int16_t>{518, 581},
                      std::initializer_list<int32_t>{vl_CTextFileImportOrigin::kCannotFindFileText,
                                                     vl_CTextFileImportOrigin::kCannotImportFileText});
        folder = std::filesystem::temp_directory_path() / ("quarlo_text_origin_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        folder = std::filesystem::canonical(folder);
        file = (folder / "heights.txt").string();
        std::ofstream(file) << "x\n1\n";
    }
    void TearDown() override
    {
        document.GetUndoHistory().Clear();
        std::filesystem::remove_all(folder);
    }

    std::optional<vl_CStringListsScope> texts;
    CAlertTexts alerts;
    CRecordingImports imports;
    std::filesystem::path folder;
    std::string file;
};

} // namespace

// The origin through the origin archiver: its class id, then the layers 'ClOr' (replace
// flag) and 'TFOr' (the path). A path that names no place here, as another system's
// does, or one whose folder has gone, is written back as it was read; reading gives the
// path back whole in every way a reader may get the bytes.
TEST_F(VlTextFileImportOrigin, WritesTheGoldenRecord)
{
    struct Row {
        const char* name;
        std::string path;
        bool replaces;
        qel_Bytes bytes;
    };
    const std::vector<Row> rows = {
        {"a path of another system", "C:\\Data\\h.txt", true,
         qel_HexBytes("'TFOr' 0000 0002 'ClOr' 0001 'TFOr' 000E 01 0D 'C:\\Data\\h.txt'")},
        {"a folder that has gone, cases added", "/no/such/folder/h.txt", false,
         qel_HexBytes("'TFOr' 0000 0002 'ClOr' 0001 'TFOr' 0016 00 15 '/no/such/folder/h.txt'")},
        {"no path", "", true, qel_HexBytes("'TFOr' 0000 0002 'ClOr' 0001 'TFOr' 0001 01 00")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CTextFileImportOrigin origin(nullptr, qel_CString(row.path));
        origin.SetReplaceExistingCases(row.replaces);
        ExpectOriginRecord(
            origin, row.bytes,
            [] { return std::make_unique<vl_CTextFileImportOrigin>(nullptr, qel_CString("/old/path.txt")); },
            [&](const vl_CTextFileImportOrigin& back) {
                EXPECT_EQ(std::string(back.GetSourcePath()), row.path);
                EXPECT_EQ(back.GetReplaceExistingCases(), row.replaces);
            });
    }

    // A file in a folder that exists is written by its location: the path as the file
    // system names it.
    vl_CTextFileImportOrigin here(nullptr, qel_CString((folder / "." / "heights.txt").string()));
    qel_CString written;
    {
        const qel_Bytes bytes = qel_WrittenBytes(here);
        vl_CTextFileImportOrigin back(nullptr, qel_CString());
        qel_ReadObject(back, bytes);
        written = back.GetSourcePath();
    }
    EXPECT_EQ(std::string(written), file);
}

// The archiver makes the origin from its class id; a collection's content keeps it when
// the document is stored and read back, with its panel's title.
TEST_F(VlTextFileImportOrigin, StaysWithTheCollectionThroughTheContent)
{
    vl_CCollectionComponent& component = AddCollection("Heights", {1, 2});
    vl_CCollectionContent& content = *component.GetCollectionContent();
    content.SetOrigin(std::make_unique<vl_CTextFileImportOrigin>(nullptr, qel_CString(file)));
    const qel_Bytes bytes = qel_WrittenBytes(content);

    vl_CCollectionComponent& other = AddCollection("Other");
    vl_CCollectionContent& back = *other.GetCollectionContent();
    qel_ReadObject(back, bytes);
    auto* origin = dynamic_cast<vl_CTextFileImportOrigin*>(&back.GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(std::string(origin->GetSourcePath()), file);
    EXPECT_EQ(origin->GetCollection(), &back.GetCollection());
    EXPECT_EQ(origin->GetPanelCount(), 1);
    qel_CString title;
    origin->GetPanelTitle(0, title);
    EXPECT_EQ(Text(title), "Import File");
}

// The object cut at every length throws and leaves the path as it was.
TEST_F(VlTextFileImportOrigin, RejectsTheRecordCutAtEveryLength)
{
    const qel_Bytes bytes = qel_WrittenBytes(vl_CTextFileImportOrigin(nullptr, qel_CString("C:\\h.txt")));
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        vl_CTextFileImportOrigin back(nullptr, qel_CString("/old/path.txt"));
        if (n < 2)
            EXPECT_THROW(qel_ReadObject(back, cut), qel_XUnderflowError);
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(back, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_EQ(std::string(back.GetSourcePath()), "/old/path.txt");
    }
}

// Importing again reads the file and hands its text to the imports, replacing the cases
// or adding to them as the origin's option says. Without an owner, or for a read-only
// collection, nothing is read; a file that is gone is said with its path, one too long to
// be held with what it holds and what can be imported.
TEST_F(VlTextFileImportOrigin, ImportsAgainFromTheFile)
{
    const std::string gone = (folder / "gone.txt").string();
    const std::string large = (folder / "large.txt").string();
    std::filesystem::resize_file((std::ofstream(large) << "x", large), 0);
    const int32_t most = vl_UCollectionImports::MaxImportableBytes();
    std::filesystem::resize_file(large, static_cast<uintmax_t>(most) + 1);
    struct Row {
        const char* name;
        std::string path;
        bool replaces;
        bool withOwner;
        uint32_t lockFlags;
        bool imported;
        std::vector<std::string> calls;
        std::vector<std::string> alerts;
    };
    const std::vector<Row> rows = {
        {"replacing", file, true, true, 0, true, {"replace x\n1\n"}, {}},
        {"adding", file, false, true, 0, true, {"add x\n1\n"}, {}},
        {"read-only", file, true, true, vl_CCollection::kLockValuesFlag, false, {}, {}},
        {"no owner", file, true, false, 0, false, {}, {}},
        {"a file that is gone", gone, true, true, 0, false, {}, {"Cannot find file " + gone}},
        {"a folder", folder.string(), true, true, 0, false, {}, {"Cannot find file " + folder.string()}},
        {"too long to import", large, true, true, 0, false, {},
         {"The file " + large + " holds " + std::to_string(static_cast<int64_t>(most) + 1) + " bytes; at most " +
          std::to_string(most) + " can be imported."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        imports.calls.clear();
        alerts.texts.clear();
        vl_CCollectionComponent& component = AddCollection("Heights", {1, 2});
        vl_CCollectionContent& content = *component.GetCollectionContent();
        content.SetOrigin(std::make_unique<vl_CTextFileImportOrigin>(nullptr, qel_CString(row.path)));
        auto& origin = static_cast<vl_CTextFileImportOrigin&>(content.GetOrigin());
        origin.SetReplaceExistingCases(row.replaces);
        content.GetCollection().SetLockFlags(row.lockFlags);
        EXPECT_EQ(origin.Reimport(row.withOwner ? &component : nullptr), row.imported);
        EXPECT_EQ(imports.calls, row.calls);
        EXPECT_EQ(alerts.texts, row.alerts);
        EXPECT_EQ(content.GetCollection().GetCaseCount(), row.imported ? 3 : 2);
        if (row.imported) {
            ASSERT_TRUE(document.GetUndoHistory().CanUndo());
            document.GetUndoHistory().Undo();
            EXPECT_EQ(content.GetCollection().GetCaseCount(), 2);
        }
        document.GetUndoHistory().Clear();
    }
}

// The box's import of a file: on success the cases and the new origin come as one undo
// step, and the inspector shows the origin's panel; undo gives the default origin back.
// A file without cases, or a read-only collection, changes neither origin nor history.
TEST_F(VlTextFileImportOrigin, RemembersTheFileOfABoxImportInOneStep)
{
    vl_CCollectionComponent& component = AddCollection("Heights", {1, 2});
    vl_CCollectionContent& content = *component.GetCollectionContent();
    ASSERT_TRUE(vl_CTextFileImportOrigin::ImportIntoCollection(component, qel_CString(file)));
    EXPECT_EQ(imports.calls, std::vector<std::string>{"file " + file});
    auto* origin = dynamic_cast<vl_CTextFileImportOrigin*>(&content.GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(std::string(origin->GetSourcePath()), file);
    EXPECT_EQ(content.GetInspectorState()->GetCurrentPanel(), qel_FourChar("OrPn"));
    EXPECT_EQ(content.GetCollection().GetCaseCount(), 3);
    ASSERT_TRUE(document.GetUndoHistory().CanUndo());
    document.GetUndoHistory().Undo();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_EQ(content.GetCollection().GetCaseCount(), 2);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
    document.GetUndoHistory().Redo();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CTextFileImportOrigin::kClassID);
    EXPECT_EQ(content.GetCollection().GetCaseCount(), 3);

    document.GetUndoHistory().Clear();
    imports.answer = false;
    vl_CCollectionComponent& empty = AddCollection("Empty");
    EXPECT_FALSE(vl_CTextFileImportOrigin::ImportIntoCollection(empty, qel_CString(file)));
    EXPECT_EQ(empty.GetCollectionContent()->GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());

    imports.answer = true;
    imports.calls.clear();
    empty.GetCollectionContent()->GetCollection().SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(vl_CTextFileImportOrigin::ImportIntoCollection(empty, qel_CString(file)));
    EXPECT_TRUE(imports.calls.empty());
    EXPECT_EQ(empty.GetCollectionContent()->GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
}
