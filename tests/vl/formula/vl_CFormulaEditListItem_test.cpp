#include "vl_CFormulaEditListItem.h"

#include "vl_CFunctionRegistry.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CGraphicsPort.h"
#include "qel_CResourceFile.h"
#include "qel_CTreeView.h"
#include "qel_StandardColors.h"
#include "qel_UKeys.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// A function entry whose help text is given.
class CHelpedFunction : public vl_CFunctionRegistrationInfo {
public:
    explicit CHelpedFunction(const char* help) : mHelp(help) {}
    void GetName(qel_CString& name) const override { name = "mean"; }
    void GetDisplayName(qel_CString& name) const override { name = "mean"; }
    void GetCategoryName(qel_CString& name) const override { name.clear(); }
    void GetGroupName(qel_CString& name) const override { name.clear(); }
    void GetHelpText(qel_CString& text) const override { text = mHelp; }

private:
    qel_CString mHelp;
};

// Offscreen surfaces in memory while it lives (the tree list measures its rows in one).
class CMemoryPortFactory : public qel_MPortFactory {
public:
    CMemoryPortFactory() : mPrevious(qel_MPortFactory::Install(this)) {}
    ~CMemoryPortFactory() override { qel_MPortFactory::Install(mPrevious); }
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CMemoryPort>(width, height);
    }

private:
    qel_MPortFactory* mPrevious;
};

constexpr std::array<qel_SStringListTable, 0> kNoLists = {};
constexpr std::array<qel_STextResourceTable, 1> kTexts = {{{7301, "Functions that summarise a column."}}};

} // namespace

// The description of a browser entry: the function's help text when it has a function
// (even an empty one, and whatever its resource), else its text resource; an entry with
// neither, or with a resource that does not exist, has none.
TEST(VlFormulaEditListItem, DescribesByFunctionElseByTextResource)
{
    const qel_CResourceFile file(kNoLists, kTexts);
    const qel_CResourceFile* previous = qel_CResourceFile::Install(&file);
    const CHelpedFunction mean("mean(expression) averages the values.");
    const CHelpedFunction silent("");
    struct SRow {
        const char* name;
        int16_t resource;
        const vl_CFunctionRegistrationInfo* function;
        const char* text;
    };
    const SRow rows[] = {
        {"function", 0, &mean, "mean(expression) averages the values."},
        {"function and resource", 7301, &mean, "mean(expression) averages the values."},
        {"function without help", 7301, &silent, ""},
        {"text resource", 7301, nullptr, "Functions that summarise a column."},
        {"missing text resource", 7302, nullptr, ""},
        {"category without description", 0, nullptr, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CFormulaEditListItem item(row.resource, row.function);
        qel_CString text("left over");
        item.GetItemText(text);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(item.GetResourceID(), row.resource);
        EXPECT_EQ(item.GetFunction(), row.function);
    }
    qel_CResourceFile::Install(previous);
}

// Names go under the parent item in sorted order, whatever order they come in; the browser
// finds each entry's description through the item it adopted.
TEST(VlFormulaEditListItem, NamesFillTheBrowserSortedUnderTheirParent)
{
    const CMemoryPortFactory ports;
    CTestWindow window(200, 200);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 200, 200)));
    auto* tree = new qel_CTreeView(window.GetFrameView(), qel_CRect(0, 0, 200, 200), qel_CTextStyle("Arial", 0, 11),
                                   qel_FourChar("nmls"));
    const int32_t functions = tree->InsertItem("Functions", 0, false);
    const int32_t globals = tree->InsertItem("Global Values", 0, false);
    const vl_CExtractNameFunc extract(*tree, globals);
    for (const char* name : {"speed", "Angle", "rate", "cost"})
        extract(name);
    std::vector<std::string> names;
    for (int32_t item = 1; item <= tree->GetList().CountItems(); ++item) {
        if (tree->GetParentItem(item) == globals)
            names.push_back(tree->GetList().GetItemText(item));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Angle", "cost", "rate", "speed"}));
    EXPECT_EQ(tree->GetParentItem(functions), 0);

    const CHelpedFunction mean("Averages.");
    std::unique_ptr<qel_NTreeView::MUserObject> object = std::make_unique<vl_CFormulaEditListItem>(0, &mean);
    tree->AdoptUserObject(functions, object);
    auto* item = dynamic_cast<vl_CFormulaEditListItem*>(tree->GetUserObject(functions));
    ASSERT_NE(item, nullptr);
    qel_CString text;
    item->GetItemText(text);
    EXPECT_EQ(text, "Averages.");
}

namespace {

class CTestKeyboard : public qel_MKeyboardState {
public:
    uint32_t GetCurrentKeyModifiers() const override { return bits; }
    uint32_t bits = 0;

private:
    qel_StInstalled<qel_MKeyboardState> mInstalled{this};
};

} // namespace

// The keypad redraws once each time the option key goes down or up, never on the idle
// passes between; it starts from the state the key had when the watcher was made.
TEST(VlFormulaEditListItem, OptionKeyWatcherRedrawsTheKeypadOncePerChange)
{
    CTestKeyboard keyboard;
    keyboard.bits = kOptionKeyBit;
    CTestWindow window(100, 100);
    window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 100, 100)));
    auto* pane = new CPaintView(window.GetFrameView(), qel_CRect(10, 10, 90, 90), qel_FourChar("keys"), WhiteColor);
    window.UpdateNow();
    vl_CFormulaOptionKeyWatcher watcher(*pane);
    EXPECT_TRUE(watcher.WasOptionKeyDown());
    EXPECT_EQ(watcher.GetInterval(), 0.0);
    struct SStep {
        uint32_t bits;
        int draws;
    };
    // Held, held, released, released, other keys only, pressed with shift, held.
    const SStep steps[] = {{kOptionKeyBit, 0}, {kOptionKeyBit, 0}, {0, 1}, {0, 0},
                           {kShiftKeyBit | kCommandKeyBit, 0}, {kOptionKeyBit | kShiftKeyBit, 1}, {kOptionKeyBit, 0}};
    int pass = 0;
    for (const SStep& step : steps) {
        SCOPED_TRACE(pass++);
        keyboard.bits = step.bits;
        const int before = pane->draws;
        watcher.Step();
        window.UpdateNow();
        EXPECT_EQ(pane->draws - before, step.draws);
        EXPECT_EQ(watcher.WasOptionKeyDown(), (step.bits & kOptionKeyBit) != 0);
    }
}
