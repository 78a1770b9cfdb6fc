// The import origins' panel: found by each origin's class, the source it shows, its
// replace box and Import Again button with the collection's lock, and its layout.
#include "vl_CImportPanelView.h"

#include "../app/vl_MemoryPorts.h"
#include "qel_CButtonView.h"
#include "qel_CCommand.h"
#include "qel_CEditView.h"
#include "qel_CPushButtonView.h"
#include "qel_CTextButtonView.h"
#include "qel_CUndoHistory.h"
#include "qel_IconTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "qel_UServices.h"
#include "vl_CCollection.h"
#include "vl_CInternetImportOrigin.h"
#include "vl_COriginViewCreator.h"
#include "vl_CTextFileImportOrigin.h"
#include "vl_MCollectionImports.h"
#include "vl_MWebImports.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The panel's super view, which gives its command owner as the inspector's frame does.
class COwningView : public qel_CSuperView, public qel_MCommandOwner {
public:
    COwningView() : qel_CSuperView(nullptr, qel_CRect(0, 0, 400, 400), 0) {}
    qel_MCommandOwner* GetCommandOwner() const override { return const_cast<COwningView*>(this); }
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

// Notes the imports asked for, by owner; they import nothing.
struct CRecordingImports : vl_MCollectionImports, vl_MWebImports {
    bool ImportText(vl_CCollection&, qel_MCommandOwner* owner, std::string_view text) override
    {
        calls.push_back(Owned(owner) + "add " + std::string(text));
        return true;
    }
    bool ReplaceCasesWithText(vl_CCollection&, qel_MCommandOwner* owner, std::string_view text) override
    {
        calls.push_back(Owned(owner) + "replace " + std::string(text));
        return true;
    }
    bool ImportTextFile(vl_CCollection&, qel_MCommandOwner*, const qel_CString& path) override
    {
        calls.push_back("file " + std::string(path));
        return true;
    }
    bool ImportFromAddress(vl_CCollection&, qel_MCommandOwner* owner, const std::string& address,
                           bool replaceExisting) override
    {
        calls.push_back(Owned(owner) + (replaceExisting ? "replace " : "add ") + address);
        return true;
    }
    std::string Owned(qel_MCommandOwner* owner) const { return owner == expectedOwner ? "" : "(other owner) "; }

    qel_MCommandOwner* expectedOwner = nullptr;
    std::vector<std::string> calls;
    qel_StInstalled<vl_MCollectionImports> installedFiles{this};
    qel_StInstalled<vl_MWebImports> installedWeb{this};
};

class VlImportPanelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        imports.expectedOwner = &root;
        path = (std::filesystem::temp_directory_path() / ("quarlo_panel_" + std::to_string(::getpid()) + ".txt"))
                   .string();
        std::ofstream(path) << "h\n5\n";
    }
    void TearDown() override { std::filesystem::remove(path); }

    vl_CImportPanelView& MakePanel(vl_CCollectionOrigin& origin)
    {
        vl_COriginPanelView* panel = vl_UOriginPanels::CreatePanelView(origin, &root, qel_CRect(0, 0, 270, 245));
        auto* import = dynamic_cast<vl_CImportPanelView*>(panel);
        EXPECT_NE(import, nullptr);
        return *import;
    }
    static void Click(qel_CButtonView& button, qel_FourCC id)
    {
        qel_CButtonNotification click(id, 0);
        button.Broadcast(click);
    }
    static std::string Shown(const vl_CImportPanelView& panel)
    {
        return panel.GetSourceView()->GetText();
    }

    vl_CStringListsScope texts{{518, 580}};
    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    CPlainEngine engine;
    COwningView root;
    CRecordingImports imports;
    vl_CCollection collection;
    std::string path;
};

} // namespace

// Each import origin's class id finds its panel, which shows where the cases came from: a
// file's path, or a web address with its escapes decoded (the text as it stands when it is
// not well formed).
TEST_F(VlImportPanelView, ShowsTheSourceOfEachOrigin)
{
    vl_CTextFileImportOrigin file(&collection, qel_CString(path));
    vl_CImportPanelView& filePanel = MakePanel(file);
    EXPECT_NE(dynamic_cast<vl_CTextImportPanelView*>(&filePanel), nullptr);
    EXPECT_EQ(Shown(filePanel), path);

    struct SRow {
        const char* name;
        std::string address;
        std::string shown;
        bool usable;
    };
    const std::vector<SRow> rows = {
        {"an address", "http://example.org/cases.txt", "http://example.org/cases.txt", true},
        {"escapes decoded", "http://example.org/my%20cases%7e.txt", "http://example.org/my cases~.txt", true},
        {"not well formed", "ab://x y", "ab://x y", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CInternetImportOrigin web(&collection, vl_CURL(row.address));
        vl_CImportPanelView& panel = MakePanel(web);
        EXPECT_NE(dynamic_cast<vl_CInternetImportPanelView*>(&panel), nullptr);
        qel_CString text;
        EXPECT_EQ(panel.GetSourceText(text), row.usable);
        EXPECT_EQ(std::string(text), row.shown);
        EXPECT_EQ(Shown(panel), row.shown);
        root.RemoveSubview(&panel);
        delete &panel;
    }
}

// From top to bottom inside the bounds inset by 4: the source across the panel, the box,
// and the button at the right; all follow a new width.
TEST_F(VlImportPanelView, LaysOutSourceBoxAndButton)
{
    vl_CTextFileImportOrigin origin(&collection, qel_CString(path));
    vl_CImportPanelView& panel = MakePanel(origin);
    for (const double width : {270.0, 400.0}) {
        SCOPED_TRACE(width);
        panel.SetSize(qel_CPoint(width, 245));
        EXPECT_TRUE(panel.GetSourceView()->GetFrameInSuper().Equals(qel_CRect(4, 4, width - 4, 38)));
        const qel_CPoint box = panel.GetReplaceBox()->GetPreferredSize();
        EXPECT_TRUE(panel.GetReplaceBox()->GetFrameInSuper().Equals(qel_CRect(4, 42, 4 + box.x, 42 + box.y)));
        const qel_CPoint button = panel.GetImportButton()->GetPreferredSize();
        EXPECT_TRUE(panel.GetImportButton()->GetFrameInSuper().Equals(
            qel_CRect(width - 4 - button.x, 70, width - 4, 70 + button.y)));
        qel_CString title = panel.GetImportButton()->GetTitle();
        EXPECT_EQ(std::string(title), "Import Again");
        EXPECT_EQ(std::string(panel.GetReplaceBox()->GetTitle()), "Replace existing cases");
    }
}

// The box shows and sets the origin's option; the button imports again with the panel's
// command owner, replacing or adding as the option says, for both origins.
TEST_F(VlImportPanelView, ImportsAgainAsTheBoxSays)
{
    vl_CTextFileImportOrigin file(&collection, qel_CString(path));
    file.SetReplaceExistingCases(false);
    vl_CImportPanelView& filePanel = MakePanel(file);
    EXPECT_FALSE(filePanel.GetReplaceBox()->GetValue());
    Click(*filePanel.GetImportButton(), vl_CImportPanelView::kImportButtonID);
    filePanel.GetReplaceBox()->SetValue(true);
    Click(*filePanel.GetReplaceBox(), vl_CImportPanelView::kReplaceBoxID);
    EXPECT_TRUE(file.GetReplaceExistingCases());
    Click(*filePanel.GetImportButton(), vl_CImportPanelView::kImportButtonID);

    vl_CInternetImportOrigin web(&collection, vl_CURL("http://example.org/a.txt"));
    vl_CImportPanelView& webPanel = MakePanel(web);
    EXPECT_TRUE(webPanel.GetReplaceBox()->GetValue());
    Click(*webPanel.GetImportButton(), vl_CImportPanelView::kImportButtonID);
    EXPECT_EQ(imports.calls, (std::vector<std::string>{"add h\n5\n", "replace h\n5\n", "replace http://example.org/a.txt"}));
}

// Locking the collection's values disables Import Again at once, and a click then does
// nothing; unlocking enables it again. Without its origin the panel is locked for good.
TEST_F(VlImportPanelView, FollowsTheCollectionsLock)
{
    auto origin = std::make_unique<vl_CTextFileImportOrigin>(&collection, qel_CString(path));
    vl_CImportPanelView& panel = MakePanel(*origin);
    EXPECT_TRUE(panel.GetImportButton()->IsButtonEnabled());
    collection.SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(panel.GetImportButton()->IsButtonEnabled());
    Click(*panel.GetImportButton(), vl_CImportPanelView::kImportButtonID);
    EXPECT_TRUE(imports.calls.empty());
    collection.SetLockFlags(0);
    EXPECT_TRUE(panel.GetImportButton()->IsButtonEnabled());
    origin.reset();
    EXPECT_FALSE(panel.GetImportButton()->IsButtonEnabled());
    Click(*panel.GetImportButton(), vl_CImportPanelView::kImportButtonID);
    EXPECT_TRUE(imports.calls.empty());
}
