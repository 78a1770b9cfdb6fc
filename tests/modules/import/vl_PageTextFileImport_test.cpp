// A text file dropped on the page becomes a new collection; a text file dropped on that
// collection's box adds cases to it. Undo gives back the document's very bytes, redo the
// imported ones, round after round.
#include "qel_CPushButtonView.h"
#include "qel_CUndoHistory.h"
#include "qel_ExpectThrow.h"
#include "qel_Exceptions.h"
#include "../../vl/app/vl_MemoryPorts.h"
#include "../../vl/app/vl_PageTestSupport.h"
#include "qel_IconTestSupport.h"
#include "vl_CCollection.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionTextImports.h"
#include "vl_CPasteTextOnPageHandler.h"
#include "vl_MCollectionImports.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_UTextImporterRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class VlPageTextFileImport : public vl_CPageTest {
protected:
    VlPageTextFileImport()
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        vl_RegisterTextImporters();
        // The title bar's buttons and the default case icon of the collection box.
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        icons.source.known[381] = 0xFFD700;
    }
    ~VlPageTextFileImport() override
    {
        for (const std::filesystem::path& file : files)
            std::filesystem::remove(file);
    }
    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() /
            ("quarlo-page-import-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "-" + name);
        std::ofstream(file, std::ios::binary) << bytes;
        files.push_back(file);
        return file.string();
    }
    vl_CCollection* OnlyCollection() const
    {
        vl_CCollection* found = nullptr;
        for (bdl_CComponent* c = mDocument.GetFirstComponent(); c != nullptr; c = mDocument.GetNextComponent(c))
            if (auto* component = dynamic_cast<vl_CCollectionComponent*>(c))
                found = &component->GetCollectionContent()->GetCollection();
        return found;
    }
    // Undo gives back `before`, redo `after`, twice over.
    void ExpectUndoAndRedo(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
    {
        for (int round = 0; round < 2; ++round) {
            mDocument.GetUndoHistory().Undo();
            EXPECT_EQ(DocumentBytes(), before) << "undo " << round;
            mDocument.GetUndoHistory().Redo();
            EXPECT_EQ(DocumentBytes(), after) << "redo " << round;
        }
    }

    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    std::vector<std::filesystem::path> files;
};

} // namespace

TEST_F(VlPageTextFileImport, UndoAndRedoGiveTheSameDocumentEachTime)
{
    const std::vector<uint8_t> empty = DocumentBytes();
    const std::string survey = WriteFile("survey.txt", "height\tname\n1.5\tAnn\n1.75\tBo\n1.6\tCy\n");
    ASSERT_TRUE(vl_UPageTextImport::ImportTextFile(&mDocument, &mDocument, &Page(), survey, qel_CPoint(0, 0)));
    vl_CCollection* collection = OnlyCollection();
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->GetCaseCount(), 3);
    const std::vector<uint8_t> imported = DocumentBytes();
    // The undone collection leaves no component, and every undo leaves the same bytes.
    mDocument.GetUndoHistory().Undo();
    EXPECT_EQ(OnlyCollection(), nullptr);
    EXPECT_EQ(DocumentBytes().size(), empty.size());
    const std::vector<uint8_t> undone = DocumentBytes();
    mDocument.GetUndoHistory().Redo();
    ASSERT_EQ(OnlyCollection(), collection);
    EXPECT_EQ(DocumentBytes(), imported);
    ExpectUndoAndRedo(undone, imported);

    // More of the same attributes, then cases of other attributes, dropped on the box.
    vl_CCollectionTextImports imports;
    const std::vector<std::pair<std::string, std::string>> drops = {
        {"more.txt", "height\tname\n1.8\tDi\n"},
        {"other.txt", "weight\n70\n80\n"},
    };
    std::vector<uint8_t> before = imported;
    for (const auto& [name, text] : drops) {
        SCOPED_TRACE(name);
        const int32_t count = collection->GetCaseCount();
        ASSERT_TRUE(imports.ImportTextFile(*collection, &mDocument, WriteFile(name, text)));
        EXPECT_GT(collection->GetCaseCount(), count);
        const std::vector<uint8_t> after = DocumentBytes();
        ExpectUndoAndRedo(before, after);
        before = after;
    }
    EXPECT_EQ(collection->GetCaseCount(), 6);
}

// A dropped file's box computes its captions when it draws them; the saved document does
// not depend on whether it has: it holds the computed captions either way.
TEST_F(VlPageTextFileImport, SavedDocumentHoldsTheCaptionsWhetherDrawnOrNot)
{
    const std::string survey = WriteFile("captions.csv", "id,name\n7,\"Ann\"\n8,\"Bo\"\n9,\"Cy\"\n");
    ASSERT_TRUE(vl_UPageTextImport::ImportTextFile(&mDocument, &mDocument, &Page(), survey, qel_CPoint(0, 0)));
    vl_CCollection* collection = OnlyCollection();
    ASSERT_NE(collection, nullptr);
    const std::vector<uint8_t> saved = DocumentBytes();
    vl_CCollectionAppearances* appearances = vl_CCollectionAppearances::Of(*collection);
    ASSERT_NE(appearances, nullptr);
    for (int32_t i = 0; i < collection->GetCaseCount(); ++i)
        EXPECT_EQ(appearances->GetCaptionText(i), qel_CString(std::to_string(7 + i))) << i;
    EXPECT_EQ(DocumentBytes(), saved);
}

// A file dropped on the page is held to the rule of every road: one too long to be held (a
// sparse file) is refused from its size, the report saying what it holds and what can be
// imported, and the page is left as it was.
TEST_F(VlPageTextFileImport, ADroppedFileTooLongToHoldIsRefusedFromItsSize)
{
    const std::string path = WriteFile("beyond.txt", "");
    const int32_t most = vl_UCollectionImports::MaxImportableBytes();
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(most) + 1);
    QEL_EXPECT_THROW_MSG(vl_UPageTextImport::ImportTextFile(&mDocument, &mDocument, &Page(), path, qel_CPoint(0, 0)),
                         qel_XErrorReport,
                         "The file " + path + " holds " + std::to_string(static_cast<int64_t>(most) + 1) +
                             " bytes; at most " + std::to_string(most) + " can be imported.");
    EXPECT_EQ(Page().GetFirstFrame(), nullptr);
    EXPECT_FALSE(mDocument.GetUndoHistory().CanUndo());
}
