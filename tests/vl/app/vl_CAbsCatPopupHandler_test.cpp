#include "vl_CAbsCatPopupHandler.h"

#include "qel_CMenu.h"
#include "qel_CMenuBar.h"
#include "qel_CSystemEvent.h"
#include "qel_CUndoHistory.h"
#include "qel_HistoryOwner.h"
#include "qel_PinnedLocale.h"
#include "qel_UAlerts.h"
#include "qel_UClassRegistry.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UAttributeProperties.h"
#include "vl_UCategorizationMenu.h"
#include "vl_UCategorizationNames.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vl_UCategorizationNames;

// The inspector's table as a list of rows, each an attribute and whether it is selected.
class CFakeTable : public vl_MAttributeTableModel {
public:
    vl_CCaseDataNode* GetCollectionNode() const override { return node; }
    bool GetCurrentAttribute(vl_CAttributeReference& attribute) const override
    {
        if (current < 0)
            return false;
        attribute = rows[static_cast<size_t>(current)];
        return true;
    }
    int32_t CountRows() const override { return static_cast<int32_t>(rows.size()); }
    bool IsRowSelected(int32_t row) const override { return selected[static_cast<size_t>(row)]; }
    bool GetRowAttribute(int32_t row, vl_CAttributeReference& attribute) const override
    {
        attribute = rows[static_cast<size_t>(row)];
        return true;
    }

    vl_CCaseDataNode* node = nullptr;
    std::vector<vl_CAttributeReference> rows;
    std::vector<bool> selected;
    int32_t current = -1;
};

// Answers the define dialog with a scripted name and definition (none: Cancel), noting
// what it was offered.
class CFakeDialog : public vl_MCategorySetDialog {
public:
    bool Run(qel_CHostWindow* /*owner*/, qel_CString& name, qel_CString& definition) override
    {
        offered.push_back(name);
        if (!answer)
            return false;
        name = answer->first;
        definition = answer->second;
        return true;
    }
    std::optional<std::pair<std::string, std::string>> answer;
    std::vector<std::string> offered;

private:
    qel_StInstalled<vl_MCategorySetDialog> mInstalled{this};
};

// Records every alert's text; questions get the scripted answer.
class CAlerts : public qel_MAlertPresenter {
public:
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return request.kind != qel_EAlertKind::kCaution || agree;
    }
    std::vector<std::string> texts;
    bool agree = true;

private:
    qel_StInstalled<qel_MAlertPresenter> mInstalled{this};
};

// A collection with the attributes Size (values M, L, M; the set Shirt), Colour (no set)
// and Age (the set Years); Size is current, Size and Colour selected.
class VlCAbsCatPopupHandler : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel_RegisterCoreClasses();
        vl_RegisterEngineClasses();
        vl_UAttributeProperties::RegisterPropertyTypes();
        collection.AddAttribute(size, "Size", 0);
        collection.AddAttribute(colour, "Colour", 0);
        collection.AddAttribute(age, "Age", 0);
        collection.InsertCases(0, 3, 0);
        const char* sizes[] = {"M", "L", "M"};
        for (int32_t i = 0; i < 3; ++i) {
            vl_CDataElement value;
            value.SetString(sizes[i]);
            collection.SetValue(i, size, value);
        }
        vl_CCategorizationList& list = collection.GetCategorizations();
        list.NewCategorization("Shirt")->SetCategoriesFromText("S, M, L", ',');
        list.NewCategorization("Years")->SetCategoriesFromText("young, old", ',');
        collection.AssignCategorization(size, vl_CCategoryReference(&list, 0));
        collection.AssignCategorization(age, vl_CCategoryReference(&list, 1));
        table.node = &collection;
        table.rows = {size, colour, age};
        table.selected = {true, true, false};
        table.current = 0;
    }
    bool Obey(int32_t command) { return handler.ObeyCommand(qel_CMenuEvent(command, 0, 0, nullptr)); }
    static bool Enabled(const qel_CMenuBar& bar, int32_t command)
    {
        int32_t index = 0;
        const qel_CMenu* menu = bar.FindCommand(command, index);
        return menu != nullptr && menu->IsItemEnabled(index);
    }
    std::string SetOf(const vl_CAttributeReference& attribute) const
    {
        vl_CCategoryReference set;
        collection.GetAttributeCategorization(attribute, set);
        return set.GetCategorization() != nullptr ? std::string(set.GetCategorization()->GetName()) : "";
    }
    std::vector<std::string> Sets() const
    {
        std::vector<std::string> names;
        for (const auto& [id, set] : collection.GetCategorizations().GetEntries())
            names.push_back(set->GetName());
        return names;
    }

    qel_CPinnedLocale locale;
    vl_CStringListsScope lists{{581, 1090}, {21531, 21532, 21533, 21534, 21535}};
    CAlerts alerts;
    CFakeDialog dialog;
    vl_CCollection collection;
    vl_CAttributeReference size;
    vl_CAttributeReference colour;
    vl_CAttributeReference age;
    CFakeTable table;
    CHistoryOwner document;
    vl_CCategoryPopupHandler handler{document, table, nullptr};
};

} // namespace

// None is offered for an attribute with a set only; Generate always; nothing for an
// attribute that is not an ordinary one, or without a current attribute.
TEST_F(VlCAbsCatPopupHandler, EnablesNoneOnlyForAnAttributeWithASet)
{
    struct Row {
        const char* name;
        int32_t current;
        bool notStandard;
        bool none;
        bool generate;
    };
    const std::vector<Row> rows = {
        {"an attribute with a set", 0, false, true, true},
        {"an attribute without one", 1, false, false, true},
        {"a special attribute", 0, true, false, false},
        {"no current attribute", -1, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        table.current = row.current;
        if (row.notStandard)
            size.GetAttribute()->SetFlags(size.GetAttribute()->GetFlags() | vl_CAttribute::kNotStandard);
        qel_CMenuBar bar;
        auto popup = std::make_unique<qel_CMenu>(int16_t{200}, qel_CString("Set"));
        vl_UCategorizationMenu::BuildCategorizationMenu(collection, *popup);
        bar.AppendMenu(std::move(popup));
        bar.DisableAllItems();
        EXPECT_TRUE(handler.UpdateMenus(&bar, true));
        EXPECT_EQ(Enabled(bar, kNoSetCommand), row.none);
        EXPECT_EQ(Enabled(bar, kGenerateSetCommand), row.generate);
        EXPECT_FALSE(Enabled(bar, kDefineSetCommand));
        size.GetAttribute()->SetFlags(size.GetAttribute()->GetFlags() & ~vl_CAttribute::kNotStandard);
    }
}

// Choosing a set gives it to every selected attribute that does not have it, as one step;
// None takes the sets away; a choice that changes nothing leaves no step.
TEST_F(VlCAbsCatPopupHandler, AssignsTheChosenSetToTheSelectedAttributesAsOneStep)
{
    ASSERT_EQ(handler.GetItemCount(), 6);
    // Years is the second set: item 5.
    ASSERT_TRUE(Obey(kFirstSetCommand + 1));
    EXPECT_EQ(SetOf(size), "Years");
    EXPECT_EQ(SetOf(colour), "Years");
    EXPECT_EQ(SetOf(age), "Years");
    document.history.Undo();
    EXPECT_EQ(SetOf(size), "Shirt");
    EXPECT_EQ(SetOf(colour), "");
    EXPECT_FALSE(document.history.CanUndo());

    ASSERT_TRUE(Obey(kNoSetCommand));
    EXPECT_EQ(SetOf(size), "");
    EXPECT_EQ(SetOf(colour), "");
    EXPECT_EQ(SetOf(age), "Years") << "not selected";
    document.history.Undo();
    EXPECT_EQ(SetOf(size), "Shirt");

    // Only Colour selected, which has no set: None changes nothing and records nothing.
    table.selected = {false, true, false};
    ASSERT_TRUE(Obey(kNoSetCommand));
    EXPECT_FALSE(document.history.CanUndo());
    // The separator's command and commands past the last set do nothing.
    ASSERT_TRUE(Obey(kNoSetCommand + 3));
    EXPECT_FALSE(document.history.CanUndo());
    EXPECT_FALSE(Obey(kFirstSetCommand + 2));
    EXPECT_TRUE(alerts.texts.empty());
}

// Generate From Values makes a set of the current attribute's values and assigns it.
TEST_F(VlCAbsCatPopupHandler, GeneratesASetFromTheCurrentAttribute)
{
    ASSERT_TRUE(Obey(kGenerateSetCommand));
    EXPECT_EQ(SetOf(size), "Size_Set");
    EXPECT_EQ(Sets(), (std::vector<std::string>{"Shirt", "Years", "Size_Set"}));
    document.history.Undo();
    EXPECT_EQ(SetOf(size), "Shirt");
    EXPECT_EQ(Sets(), (std::vector<std::string>{"Shirt", "Years"}));
}

// Defining: the dialog offers the first free name; each answer's outcome. Rows: the
// dialog's answer (none: Cancel), whether a replace question is agreed to, the alerts,
// the sets afterwards, Size's set and its categories, whether a step was recorded.
TEST_F(VlCAbsCatPopupHandler, DefinesANewSetThroughTheDialog)
{
    collection.GetCategorizations().NewCategorization("Size_Set");
    struct Row {
        const char* name;
        std::optional<std::pair<std::string, std::string>> answer;
        bool agree;
        std::vector<std::string> alerts;
        std::vector<std::string> sets;
        std::string sizeSet;
        std::string categories;
        bool recorded;
    };
    const std::vector<std::string> before{"Shirt", "Years", "Size_Set"};
    const std::string bothNeeded = "You must have both a name and a definition for the new category set.";
    const std::vector<Row> rows = {
        {"cancelled", std::nullopt, true, {}, before, "Shirt", "S, M, L", false},
        {"a new set", std::pair<std::string, std::string>{"Fit", "tight, loose"}, true, {},
         {"Shirt", "Years", "Size_Set", "Fit"}, "Fit", "tight, loose", true},
        {"no definition", std::pair<std::string, std::string>{"Fit", ""}, true, {bothNeeded}, before, "Shirt",
         "S, M, L", false},
        {"no name", std::pair<std::string, std::string>{"", "a, b"}, true, {bothNeeded}, before, "Shirt", "S, M, L",
         false},
        {"a name that cannot be made valid", std::pair<std::string, std::string>{"123", "a, b"}, true,
         {"Category set names begin with a letter and contain only letters, digits, or underscores (_)."}, before,
         "Shirt", "S, M, L", false},
        {"a name cleaned", std::pair<std::string, std::string>{"Fit me", "a, b"}, true,
         {"Category set names begin with a letter and contain only letters, digits, or underscores (_).\n"
          "Invalid characters have been removed."},
         {"Shirt", "Years", "Size_Set", "Fitme"}, "Fitme", "a, b", true},
        {"replacing agreed", std::pair<std::string, std::string>{"years", "baby, child"}, true,
         {"Do you want to replace the existing definition of years?."}, before, "Years", "baby, child", true},
        {"replacing refused", std::pair<std::string, std::string>{"Years", "baby, child"}, false,
         {"Do you want to replace the existing definition of Years?."}, before, "Shirt", "S, M, L", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        alerts.texts.clear();
        alerts.agree = row.agree;
        dialog.offered.clear();
        dialog.answer = row.answer;
        ASSERT_TRUE(Obey(kDefineSetCommand));
        EXPECT_EQ(dialog.offered, (std::vector<std::string>{"Size_Set1"}));
        EXPECT_EQ(alerts.texts, row.alerts);
        EXPECT_EQ(Sets(), row.sets);
        EXPECT_EQ(SetOf(size), row.sizeSet);
        vl_CCategoryReference set;
        collection.GetAttributeCategorization(size, set);
        ASSERT_NE(set.GetCategorization(), nullptr);
        qel_CString categories;
        set.GetCategorization()->GetCategoriesText(categories, ',');
        EXPECT_EQ(std::string(categories), row.categories);
        EXPECT_EQ(document.history.CanUndo(), row.recorded);
        if (row.recorded) {
            // One step takes it all back.
            document.history.Undo();
            EXPECT_FALSE(document.history.CanUndo());
            EXPECT_EQ(Sets(), before);
            EXPECT_EQ(SetOf(size), "Shirt");
            document.history.Clear();
        }
    }
}
