// Use As Caption: the caption formula text built from the selected attributes, and the case
// table's item, which captions the shown collection's cases in one undoable step.
#include "vl_CUseAsCaptionHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CUndoHistory.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CaseTableViewTestSupport.h"
#include "vl_TestClipboard.h"
#include "vl_UCollectionRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Names one, two and three attributes: the lookup name of one, concat with blanks between
// several; an internal name wins over the display name.
TEST(VlUseAsCaptionHandler, BuildsTheCaptionFormulaText)
{
    vl_CHomoCaseArray cases;
    std::vector<vl_CAttributeReference> refs(3);
    cases.AddAttribute(refs[0], "height", 0);
    cases.AddAttribute(refs[1], "weight", 0);
    cases.AddAttribute(refs[2], "name", 0);
    struct SRow {
        const char* name;
        std::vector<vl_CAttributeReference> attributes;
        const char* text;
    };
    const SRow rows[] = {
        {"none", {}, ""},
        {"one", {refs[0]}, "height"},
        {"two", {refs[0], refs[1]}, "concat(height,\" \",weight)"},
        {"three in list order", {refs[2], refs[0], refs[1]}, "concat(name,\" \",height,\" \",weight)"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(vl_CUseAsCaptionHandler::BuildCaptionFormulaText(row.attributes), qel_CString(row.text));
    }
}

// A case table showing a collection component's collection a, b, c with 3 cases.
class VlCTUseAsCaption : public CTableViewFixture {
protected:
    void SetUp() override
    {
        CTableViewFixture::SetUp();
        vl_RegisterCollectionLayer();
        auto made = std::make_unique<vl_CCollectionComponent>(&document);
        made->Initialize();
        source = static_cast<vl_CCollectionComponent*>(document.AddNewComponent(std::move(made)));
        vl_CCollection& cases = source->GetCollectionContent()->GetCollection();
        Fill(cases, {"a", "b", "c"}, 3);
        vl_CTableComponent& table = AddTable();
        table.SetSourceDirect(Ref(*source));
        const bdl_CFrameCreator* creator = GetFrameCreator(table.GetFrameClassID());
        std::unique_ptr<bdl_CComponentFrame> frameMade =
            creator->CreateFrame(&table, window.get(), qel_CRect(0, 0, 300, 245));
        frame = dynamic_cast<vl_CTableFrame*>(frameMade.get());
        window->AdoptFrameView(std::unique_ptr<qel_CFrameView>(frameMade.release()));
        model = &table.GetTableContent().GetModel();
        auto menu = std::make_unique<qel_CMenu>(2816, qel_CString("Table"));
        menu->AppendItem("Use As &Caption", vl_CUseAsCaptionHandler::kCommand);
        menus = menu.get();
        bar.AppendMenu(std::move(menu));
    }
    void TearDown() override
    {
        window.reset();
        CTableViewFixture::TearDown();
    }
    bool Enabled()
    {
        DeliverUpdateMenus(frame, &bar, true);
        int32_t index = -1;
        return menus->FindCommand(vl_CUseAsCaptionHandler::kCommand, index) && menus->IsItemEnabled(index);
    }
    bool Choose()
    {
        return DeliverCommand(frame, qel_CMenuEvent(vl_CUseAsCaptionHandler::kCommand, 2816, 0, window.get()));
    }
    void Select(std::initializer_list<int32_t> columns)
    {
        Shared().ClearSelection();
        for (const int32_t column : columns)
            Shared().SetAttributeSelected(column, true);
    }
    std::vector<std::string> Captions() const
    {
        vl_CCollectionAppearances& appearances = source->GetCollectionContent()->GetAppearances();
        std::vector<std::string> captions;
        for (int32_t i = 0; i < 3; ++i)
            captions.push_back(appearances.GetCaptionText(i).c_str());
        return captions;
    }

    vl_CCollectionComponent* source = nullptr;
    qel_CMenuBar bar;
    CTestClipboard clipboard;
    qel_CMenu* menus = nullptr;
};

// Columns a and c selected (c left of nothing, a first): the captions join a and c with a
// blank; undo gives the captions back as they were, redo again; one column alone gives its
// values. Cases of a hold 10, 11, 12; of c 30, 31, 32.
TEST_F(VlCTUseAsCaption, CaptionsTheCasesWithTheSelectedColumnsUndoably)
{
    Select({});
    EXPECT_FALSE(Enabled());
    const std::vector<std::string> before = Captions();

    Select({2, 0});
    ASSERT_TRUE(Enabled());
    ASSERT_TRUE(Choose());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"10 30", "11 31", "12 32"}));
    EXPECT_EQ(DocumentUndoText(), "&Undo Formula Change");

    document.GetUndoHistory().Undo();
    EXPECT_EQ(Captions(), before);
    document.GetUndoHistory().Redo();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"10 30", "11 31", "12 32"}));

    Select({1});
    ASSERT_TRUE(Choose());
    EXPECT_EQ(Captions(), (std::vector<std::string>{"20", "21", "22"}));
    document.GetUndoHistory().Undo();
    EXPECT_EQ(Captions(), (std::vector<std::string>{"10 30", "11 31", "12 32"}));
}

// A table whose source is not a collection box (no appearances to caption) offers nothing.
TEST_F(VlCTUseAsCaption, IsDisabledForASourceWithoutAppearances)
{
    Show({"x"}, 2);
    Shared().SetAttributeSelected(0, true);
    EXPECT_FALSE(Enabled());
}

} // namespace
