// A formula of a formula list shown as a line of text in a window in memory: its text or
// "<new formula>", its size, the colour it is drawn in, and how a click, a double click
// and a context click pick the formula of the list.
#include "vl_CExpressionView.h"

#include "ViewTestSupport.h"
#include "qel_CFrameView.h"
#include "qel_CMenu.h"
#include "qel_CStdFonts.h"
#include "qel_CSystemEvent.h"
#include "qel_UDeferredCalls.h"
#include "quarlo_Resources.h"
#include "vl_CExpressionBaseView.h"
#include "vl_CFormula.h"
#include "vl_CNamespace.h"
#include "vl_MFormulaList.h"
#include "vl_MFormulaListOwner.h"
#include "vl_GraphFrameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One list (index 0) of typed formulas, announcing changes as a list owner does.
class CFormulas : public vl_MFormulaListOwner, public vl_MFormulaList, public qel_MNotifier {
public:
    explicit CFormulas(const std::vector<const char*>& texts)
    {
        for (const char* text : texts) {
            formulas.push_back(std::make_unique<vl_CFormula>());
            formulas.back()->TypeText(text);
        }
    }
    vl_MFormulaList* GetFormulaList(int32_t index) override { return index == 0 ? this : nullptr; }
    int32_t IndexOfFormulaList(const vl_MFormulaList* list) override { return list == this ? 0 : -1; }
    int16_t GetFormulaCount() const override { return static_cast<int16_t>(formulas.size()); }
    vl_CFormula* GetFormulaAt(int32_t index) const override
    {
        return index >= 0 && index < GetFormulaCount() ? formulas[static_cast<size_t>(index)].get() : nullptr;
    }
    void SetFormula(int16_t index, const vl_CFormula& source, bool) override
    {
        formulas[static_cast<size_t>(index)]->SetText(std::string(source.GetText()));
        Notify(qel_FourChar("FLfc"));
    }

    // Types the formula anew and tells the views.
    void Retype(int16_t index, const char* text)
    {
        formulas[static_cast<size_t>(index)] = std::make_unique<vl_CFormula>();
        formulas[static_cast<size_t>(index)]->TypeText(text);
        Notify(qel_FourChar("FLfc"));
    }

    std::vector<std::unique_ptr<vl_CFormula>> formulas;
};

// Takes the commands that reach the window's target.
class CCommandTarget : public CPaintView {
public:
    explicit CCommandTarget(qel_CSuperView* superView)
        : CPaintView(superView, qel_CRect(0, 0, 4, 4), 0, qel_CColor::From8Bit(255, 255, 255))
    {
        canBeTarget = true;
    }
    bool ObeyCommand(const qel_CMenuEvent& event) override
    {
        commands.push_back(event.GetCommand());
        return true;
    }
    std::vector<int32_t> commands;
};

class VlExpressionView : public ::testing::Test {
protected:
    VlExpressionView()
    {
        quarlo_RegisterResources();
        RunDeferredCallbacks();
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(0, 0, 200, 60)));
        target = new CCommandTarget(window.GetFrameView());
        target->BecomeTarget(false);
    }
    ~VlExpressionView() override { RunDeferredCallbacks(); }

    vl_CExpressionView* MakeView(int32_t listIndex, int16_t formulaIndex)
    {
        return new vl_CExpressionView(window.GetFrameView(), qel_CRect(10, 20, 190, 44), formulas, listIndex,
                                      formulaIndex);
    }
    qel_CMouseEvent Click(int32_t count, bool context = false)
    {
        return qel_CMouseEvent(kEventMouseDown, MouseRecord(50, 30, 0, context ? kControlKey : 0), &window, count);
    }
    // Whether a pixel of the view's frame has the colour.
    bool Shows(const vl_CExpressionView& view, const qel_CColor& colour)
    {
        view.GetFrameView()->Invalidate();
        window.UpdateNow();
        const qel_CRect frame = view.GetFrameInCanvas();
        for (int y = static_cast<int>(frame.top); y < static_cast<int>(frame.bottom); ++y)
            for (int x = static_cast<int>(frame.left); x < static_cast<int>(frame.right); ++x)
                if (window.Port().GetPixel(x, y) == colour)
                    return true;
        return false;
    }

    vl_CMemoryPortFactory ports;
    qel_StInstalled<qel_MPortFactory> installedPorts{&ports};
    CFormulas formulas{{"x + 1", ""}};
    CTestWindow window{200, 60};
    CCommandTarget* target = nullptr;
};

} // namespace

// The text of each kind of place a view can name, and the size it asks for: the text's
// width + 6 by its height + 4.
TEST_F(VlExpressionView, ShowsTheFormulaOrANewFormula)
{
    struct SRow {
        const char* name;
        int32_t list;
        int16_t formula;
        const char* text; // null: the formula's own text
    };
    const SRow rows[] = {
        {"a formula", 0, 0, nullptr},
        {"an empty formula", 0, 1, "<new formula>"},
        {"past the last formula", 0, 2, "<new formula>"},
        {"no formula", 0, vl_CExpressionView::kNoFormula, "<new formula>"},
        {"no such list", 3, 0, "<new formula>"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CExpressionView* view = MakeView(row.list, row.formula);
        const qel_CString expected = row.text != nullptr ? qel_CString(row.text) : formulas.formulas[0]->GetShownText();
        EXPECT_EQ(view->GetFormulaText(), expected);
        const qel_CPoint text = vl_CExpressionBaseView::MeasureText(expected);
        EXPECT_EQ(view->GetPreferredSize().x, text.x + 6);
        EXPECT_EQ(view->GetPreferredSize().y, text.y + 4);
        window.GetFrameView()->RemoveSubview(view);
        delete view;
    }
}

// A changed formula ('FLfc') sizes the view again.
TEST_F(VlExpressionView, FollowsAChangedFormula)
{
    vl_CExpressionView* view = MakeView(0, 0);
    const double before = view->GetPreferredSize().x;
    formulas.Retype(0, "x + 1 + 2 + 3 + 4");
    EXPECT_EQ(view->GetFormulaText(), formulas.formulas[0]->GetShownText());
    EXPECT_GT(view->GetPreferredSize().x, before);
}

// The pen is the view's colour, or black for a view that asks for it after the flag was
// cleared for the drawing (the memory port draws no text, so a swatch in the pen shows
// it).
TEST_F(VlExpressionView, DrawsInItsColourOrBlack)
{
    class CSwatchView : public vl_CExpressionView {
    public:
        CSwatchView(qel_CSuperView* super, vl_MFormulaListOwner& owner, bool black)
            : vl_CExpressionView(super, qel_CRect(10, 20, 190, 44), owner, 0, 0), mBlack(black)
        {
        }
        void PrepareToDraw() override
        {
            vl_CExpressionView::PrepareToDraw();
            SetDrawInBlack(mBlack);
        }
        double DrawSwatch(qel_CGraphicsContext& context, double x) override
        {
            return vl_CExpressionBaseView::DrawLineSwatch(context, x, 10, GetPenColor());
        }

    private:
        bool mBlack;
    };
    const qel_CColor teal = qel_CColor::From8Bit(0, 128, 128);
    const qel_CColor black = qel_CColor::From8Bit(0, 0, 0);
    auto* view = new CSwatchView(window.GetFrameView(), formulas, false);
    view->SetPenColor(teal);
    view->SetDrawInBlack(true);
    EXPECT_TRUE(Shows(*view, teal)) << "the flag is cleared before each drawing";
    EXPECT_FALSE(Shows(*view, black));
    window.GetFrameView()->RemoveSubview(view);
    delete view;

    view = new CSwatchView(window.GetFrameView(), formulas, true);
    view->SetPenColor(teal);
    EXPECT_TRUE(Shows(*view, black));
    EXPECT_FALSE(Shows(*view, teal));
}

// A click selects the view's formula in the list, -2 included; a double click selects
// it for editing (-2 becomes -1, a new formula) and asks for the formula editor once the
// click is over; a context click selects as a double click does and offers menu 2304.
TEST_F(VlExpressionView, ClicksPickTheFormulaOfTheList)
{
    struct SRow {
        const char* name;
        int16_t formula;
        int32_t clicks;
        int32_t selected;
        std::vector<int32_t> commands;
    };
    const SRow rows[] = {
        {"click", 0, 1, 0, {}},
        {"click on no formula", vl_CExpressionView::kNoFormula, 1, vl_MFormulaList::kNotEditable, {}},
        {"double click", 1, 2, 1, {vl_CExpressionView::kEditFormulaCommand}},
        {"double click on no formula", vl_CExpressionView::kNoFormula, 2, vl_MFormulaList::kNoneSelected,
         {vl_CExpressionView::kEditFormulaCommand}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        formulas.SetIndex(5);
        target->commands.clear();
        vl_CExpressionView* view = MakeView(0, row.formula);
        EXPECT_TRUE(view->HandleMouseDown(Click(row.clicks)));
        EXPECT_EQ(formulas.GetSelectedIndex(), row.selected);
        EXPECT_TRUE(target->commands.empty()) << "not inside the click";
        RunDeferredCallbacks();
        EXPECT_EQ(target->commands, row.commands);
    }

    formulas.SetIndex(5);
    vl_CExpressionView* view = MakeView(0, vl_CExpressionView::kNoFormula);
    const std::unique_ptr<qel_CPopupMenu> menu = view->CreateContextMenu(Click(1, true));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(formulas.GetSelectedIndex(), vl_MFormulaList::kNoneSelected);
    ASSERT_GT(menu->CountItems(), 0);
    EXPECT_EQ(menu->GetItemCommand(0), vl_CExpressionView::kEditFormulaCommand);
}
