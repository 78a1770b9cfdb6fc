// Reverting a collection from the document's file: a file that reads restores the
// component, marks the document changed and clears the undo history; a file that cannot
// be opened or read, or a component without a record, says why and changes nothing; a
// declined confirmation does nothing.
#include "vl_CRevertComponentCommand.h"

#include "ViewTestSupport.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_Exceptions.h"
#include "qel_HistoryOwner.h"
#include "qel_UAlerts.h"
#include "qel_UClassRegistry.h"
#include "vl_CEmptyPageContent.h"
#include "qel_CResourceFile.h"
#include "vl_ProgramTexts.h"
#include "vl_UDocumentFile.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The component side: restores when the fresh content was read, or refuses as a content
// without the component's record would.
class CFakeTarget : public vl_MRevertTarget {
public:
    void RestoreFrom(vl_MDocumentContent& /*fresh*/) override
    {
        if (!hasRecord)
            throw qel_XFormatError("no record for component 7");
        ++restored;
    }
    bool hasRecord = true;
    int restored = 0;
};

// Counts how often the document is marked changed.
class COwner : public CHistoryOwner {
public:
    void MarkChanged() override
    {
        ++marks;
        CHistoryOwner::MarkChanged();
    }
    int marks = 0;
};

// The program's own texts of the revert, as its resources hold them.
class CRevertTexts {
public:
    CRevertTexts() : mPrevious(qel_CResourceFile::Install(&mFile)) {}
    ~CRevertTexts() { qel_CResourceFile::Install(mPrevious); }

private:
    std::vector<qel_SStringListTable> mLists{{577, vl_TestSupport::ProgramStringList(577)},
                                             {1408, vl_TestSupport::ProgramStringList(1408)}};
    std::vector<std::string> mBodies{std::string(vl_TestSupport::ProgramText(7173).value_or(""))};
    std::vector<qel_STextResourceTable> mTexts{{7173, mBodies[0]}};
    qel_CResourceFile mFile{mLists, mTexts};
    const qel_CResourceFile* mPrevious;
};

// A command that the history keeps, so that clearing the history shows.
class CKeptCommand : public qel_CCommand {
public:
    explicit CKeptCommand(qel_MCommandOwner* owner) : qel_CCommand(owner, kUndoSingleAction, true, true) {}
    void DoIt() override {}
};

// Answers questions as the user would, and records every alert text.
class CAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { alerts.push_back(text.c_str()); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        alerts.push_back(request.text.c_str());
        return request.kind != qel_EAlertKind::kCaution || agree;
    }
    bool agree = true;
    std::vector<std::string> alerts;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

const char* const kConfirm = "Reverting the collection will restore the selected\ncollection to its most recently saved "
                             "state.\nThis action is not undoable.\nDo you want to revert the collection?";

class VlRevertComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_CEmptyPageContent page;
        qel_CDequeSink sink;
        vl_UDocumentFile::WriteDocumentFile(sink, page, nullptr);
        file.resize(static_cast<size_t>(sink.GetLength()));
        sink.SetPosition(0);
        sink.Read(file.data(), static_cast<int32_t>(file.size()));
        ASSERT_TRUE((new CKeptCommand(&document))->Do(true));
        document.marks = 0;
    }
    vl_CRevertComponentCommand::FileOpener Opener(std::vector<uint8_t> bytes)
    {
        return [this, bytes]() -> std::unique_ptr<qel_CSink> {
            opened = bytes;
            return std::make_unique<qel_CMemorySink>(opened.data(), static_cast<int32_t>(opened.size()),
                                                     static_cast<int32_t>(opened.size()));
        };
    }
    static std::unique_ptr<vl_MDocumentContent> Fresh() { return std::make_unique<vl_CEmptyPageContent>(); }
    bool Revert(vl_CRevertComponentCommand::FileOpener opener)
    {
        return vl_URevertComponent::ConfirmAndRevert(&document, std::move(opener), Fresh, target);
    }

    CRevertTexts texts;
    CAlerts alerts;
    COwner document;
    CFakeTarget target;
    std::vector<uint8_t> file;
    std::vector<uint8_t> opened;
};

TEST_F(VlRevertComponent, RestoresAndCannotBeUndone)
{
    ASSERT_TRUE(Revert(Opener(file)));
    EXPECT_EQ(target.restored, 1);
    EXPECT_EQ(alerts.alerts, (std::vector<std::string>{kConfirm}));
    EXPECT_EQ(document.marks, 1);
    EXPECT_FALSE(document.history.CanUndo()) << "the history no longer applies";
}

TEST_F(VlRevertComponent, DecliningChangesNothing)
{
    alerts.agree = false;
    EXPECT_FALSE(Revert(Opener(file)));
    EXPECT_EQ(target.restored, 0);
    EXPECT_TRUE(opened.empty()) << "the file is not even opened";
    EXPECT_TRUE(document.history.CanUndo());
}

TEST_F(VlRevertComponent, FailuresSayWhyAndChangeNothing)
{
    // Rows: what goes wrong, and the reason the alert gives after its first line.
    struct Row {
        const char* name;
        bool cannotOpen;
        size_t keep;
        bool hasRecord;
        const char* reason;
    };
    const Row rows[] = {
        {"the file cannot be opened", true, 0, true, "No such file"},
        {"the file is cut inside its header", false, 20, true,
         "This file is not a valid document.\nTry opening a different file."},
        {"the component has no record", false, 0, false, "no record for component 7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.alerts.clear();
        target.hasRecord = row.hasRecord;
        std::vector<uint8_t> bytes = file;
        if (row.keep != 0)
            bytes.resize(row.keep);
        vl_CRevertComponentCommand::FileOpener opener = Opener(bytes);
        if (row.cannotOpen)
            opener = []() -> std::unique_ptr<qel_CSink> { throw qel_XPlatformError(-43, "No such file"); };
        EXPECT_FALSE(Revert(opener));
        EXPECT_EQ(target.restored, 0);
        ASSERT_EQ(alerts.alerts.size(), 2u);
        EXPECT_EQ(alerts.alerts[1],
                  std::string("The collection could not be reverted to its saved state.\n") + row.reason);
        EXPECT_EQ(document.marks, 0);
        EXPECT_TRUE(document.history.CanUndo()) << "the history stays";
    }
}

} // namespace
