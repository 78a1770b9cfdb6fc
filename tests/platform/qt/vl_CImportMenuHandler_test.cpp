// The import modules in the running program: a module found in the user's module folder is
// an item of the File menu after Import From URL; choosing it in one of two documents makes
// a collection there whose origin has loaded the module, one undo step of that document,
// and opens its inspector; a module whose description has gone since is said.
#include "CQuarloAppFixture.h"

#include "bdl_COverlapFrameContainer.h"
#include "qel_CUndoHistory.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CCollectionFrame.h"
#include "vl_CStdImportOrigin.h"
#include "vl_ImportModulesTestSupport.h"
#include "vl_ModulePanelTestSupport.h"
#include "vl_UInspectorWindows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The origin a concrete module gives its collections; it sends nothing.
class CTestModuleOrigin : public vl_CStdImportOrigin {
public:
    using vl_CStdImportOrigin::vl_CStdImportOrigin;
    // Matches the creator signature the archiver takes; the context is ignored, so the origin
    // starts from a null argument and is filled in later by the import.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* /*context*/)
    {
        return std::make_unique<CTestModuleOrigin>(nullptr);
    }
    // The same four characters must stand in three places: here, in the import-origin id of
    // kModule and in the Register call of SetUp.
    qel_FourCC GetClassID() const override { return qel_FourChar("TsMo"); }
    bool SubmitRequest(qel_MCommandOwner* /*owner*/) override { return false; }
};

// The tests read several of these values back: the menu text with its three dots, the file's
// origin id through the class it creates, and the title People.
const char* const kModule = R"(<menu-item id="people" text="People Survey..."/><import-origin id="TsMo" type="1"/>
<server-section><request>GET /cases</request></server-section>
<interface-section><download-text>Get Cases</download-text></interface-section>
<origin-panel><title>People</title>
<panel id="who"><title>Who</title><control-list>
<control id="adults"><view control-type="radio-button"/><title>Adults</title></control>
<control id="kids"><view control-type="radio-button"/><title>Children</title></control>
</control-list></panel></origin-panel>)";

class VlImportModulesOnPage : public CQuarloAppFixture {
protected:
    // The order matters: ModuleFile() dereferences mFolders, so the folders come before the write,
    // and both come before the base SetUp so that the module is already on disk when that runs.
    void SetUp() override
    {
        vl_CCollectionOriginArchiver::Instance().Register(qel_FourChar("TsMo"), &CTestModuleOrigin::Create);
        mFolders.emplace("quarlo-modules", false);
        vl_CModuleFoldersScope::Write(ModuleFile(), kModule);
        CQuarloAppFixture::SetUp();
    }
    // Inspector windows go first, while the fixture's program is still up. The folders go last,
    // after the base TearDown; from then on ModuleFile() must not be called, as mFolders is empty.
    void TearDown() override
    {
        vl_UInspectorWindows::CloseAllInspectorWindows();
        CQuarloAppFixture::TearDown();
        mFolders.reset();
    }
    std::filesystem::path ModuleFile() const { return mFolders->UserModules() / "people.xml"; }
    // The File menu's items as the user opens it.
    QList<QAction*> OpenFileMenu()
    {
        QMenu* menu = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
        // Emitting the signal runs the slots connected to it without popping the menu up, so the
        // list returned below is the one a user would see.
        emit menu->aboutToShow();
        return menu->actions();
    }
    // Opens the menu afresh and needs the exact text, dots included. A failed check here ends only
    // this helper, not the calling test, which therefore checks the outcome itself.
    void Choose(const QString& text)
    {
        for (QAction* action : OpenFileMenu()) {
            if (action->text() == text) {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                // Work put off by the command is run before the caller looks at the document. The
                // loop is then left at once, so no action is touched after the trigger.
                RunDeferredCallbacks();
                QApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no File menu item " << text.toStdString();
    }
    static vl_CContainerContent& ContentOf(CVelmoraDoc& document) { return vl_UModulePanelTests::ContentOf(document); }
    static vl_CCollectionFrame* FirstBox(CVelmoraDoc& document) { return vl_UModulePanelTests::FirstBox(document); }

    std::optional<vl_CModuleFoldersScope> mFolders;
};

} // namespace

TEST_F(VlImportModulesOnPage, ChoosingAModuleMakesACollectionWithItsOrigin)
{
    CVelmoraDoc& first = *mApp->GetDocuments()[0];
    // Made last, this document is the one the import is expected to land in; the first must stay
    // empty.
    CVelmoraDoc& second = *mApp->NewDocument();
    std::vector<std::string> texts;
    for (QAction* action : OpenFileMenu())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    const auto url = std::find(texts.begin(), texts.end(), "Import From URL...");
    ASSERT_NE(url, texts.end());
    // Guards the reads up to url + 3: the item itself, the separator and two modules make four
    // entries.
    ASSERT_GE(texts.end() - url, 4);
    EXPECT_EQ(*(url + 1), "-");
    // The modules in identifier order: the program's census module, then the user's.
    EXPECT_EQ(*(url + 2), "Census Microdata...");
    EXPECT_EQ(*(url + 3), "People Survey...");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "People Survey..."), 1) << "after a second opening too";

    Choose(QStringLiteral("People Survey..."));
    vl_CCollectionFrame* box = FirstBox(second);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(FirstBox(first), nullptr);
    // The cast succeeds only if the origin came from the creator registered for TsMo.
    auto* origin = dynamic_cast<CTestModuleOrigin*>(&box->GetCollectionContent()->GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(std::string(origin->GetConfigurationFile()), "people.xml");
    // The origin must point back to the very collection whose content holds it.
    EXPECT_EQ(origin->GetCollection(), &box->GetCollectionContent()->GetCollection());
    qel_CString title;
    origin->GetPanelTitle(0, title);
    EXPECT_EQ(std::string(title), "People");
    ASSERT_EQ(origin->GetInterface().GetOutlineRoots().size(), 1u);
    EXPECT_NE(vl_UInspectorWindows::FindInspectorWindow(box->GetComponent()), nullptr) << "its inspector opens";
    EXPECT_TRUE(mAlerts.texts.empty());

    qel_CUndoHistory& history = second.GetDocument().GetUndoHistory();
    ASSERT_TRUE(history.CanUndo());
    qel_CString undoText;
    qel_CString redoText;
    history.GetUndoRedoTexts(undoText, redoText);
    EXPECT_EQ(std::string(undoText), "&Undo Import");
    // The inspector shows the component that Undo is about to take away, so it is closed first.
    vl_UInspectorWindows::CloseAllInspectorWindows();
    history.Undo();
    EXPECT_EQ(FirstBox(second), nullptr);
    EXPECT_FALSE(first.GetDocument().GetUndoHistory().CanUndo()) << "the other document took no step";
    history.Redo();
    // Looked up again, since the pointer from before Undo may no longer be valid.
    box = FirstBox(second);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<CTestModuleOrigin*>(&box->GetCollectionContent()->GetOrigin()), nullptr);
}

TEST_F(VlImportModulesOnPage, SaysWhenTheModulesDescriptionHasGone)
{
    CVelmoraDoc& document = *mApp->GetDocuments()[0];
    // The module is found while its file still exists. Choose opens the menu again after the
    // removal, and the item must still be there to be triggered.
    OpenFileMenu();
    std::filesystem::remove(ModuleFile());
    Choose(QStringLiteral("People Survey..."));
    EXPECT_EQ(FirstBox(document), nullptr);
    EXPECT_FALSE(document.GetDocument().GetUndoHistory().CanUndo());
    // Comparing the whole list also proves that exactly one alert came up.
    EXPECT_EQ(mAlerts.texts,
              (std::vector<std::string>{"The file " + ModuleFile().string() + " must be in the Quarlo folder to get census data."}));
}
