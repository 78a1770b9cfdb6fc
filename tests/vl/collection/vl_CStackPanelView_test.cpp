// The origin panels: finding a panel by its origin's class, and the stack panel's fields,
// button, lock and layout.
#include "vl_CStackPanelView.h"

#include "../app/vl_MemoryPorts.h"
#include "qel_CButtonView.h"
#include "qel_CEditFieldView.h"
#include "qel_CEditView.h"
#include "qel_CPushButtonView.h"
#include "qel_CStaticTextView.h"
#include "qel_CStdFonts.h"
#include "qel_IconTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_COriginViewCreator.h"
#include "vl_CStackAttributesOrigin.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A panel that says which creator made it.
class CTaggedPanel : public vl_COriginPanelView {
public:
    CTaggedPanel(qel_CSuperView* superView, const qel_CRect& bounds, vl_CCollectionOrigin& origin, int tag_)
        : vl_COriginPanelView(superView, bounds, nullptr, &origin), tag(tag_)
    {
    }
    int tag;
};

class CTaggedCreator : public vl_COriginViewCreator {
public:
    explicit CTaggedCreator(int tag) : mTag(tag) {}
    vl_COriginPanelView* Create(qel_CSuperView* superView, const qel_CRect& bounds,
                                vl_CCollectionOrigin& origin) const override
    {
        return new CTaggedPanel(superView, bounds, origin, mTag);
    }

private:
    int mTag;
};

// An origin of a class of its own.
class CTestOrigin : public vl_CCollectionOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("TsPn");
    CTestOrigin() : vl_CCollectionOrigin(nullptr) {}
    qel_FourCC GetClassID() const override { return kClassID; }
};

class VlStackPanelView : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        vl_RegisterCollectionLayer();
        icons.source.known[qel_CPushButtonView::kNormalFaceIcon] = 0xC0C0C0;
        icons.source.known[qel_CPushButtonView::kPressedFaceIcon] = 0x808080;
        for (const char* name : {"A", "B"}) {
            vl_CAttributeReference ref;
            source.AddAttribute(ref, name, 0);
        }
        source.InsertCases(0, 2, 0);
        vl_CAttributeReference a;
        source.FindAttribute("A", a, false);
        source.SetNumber(0, a, 1);
        origin = std::make_unique<vl_CStackAttributesOrigin>(&stacked, &source);
        origin->Regenerate(0, 0, true);
    }

    vl_CStackPanelView& MakePanel(const qel_CRect& bounds = qel_CRect(0, 0, 270, 245))
    {
        vl_COriginPanelView* panel = vl_UOriginPanels::CreatePanelView(*origin, &root, bounds);
        auto* stack = dynamic_cast<vl_CStackPanelView*>(panel);
        EXPECT_NE(stack, nullptr);
        return *stack;
    }
    static void Click(vl_CStackPanelView& panel)
    {
        qel_CButtonNotification click(vl_CStackPanelView::kStackButtonID, 0);
        panel.GetStackButton()->Broadcast(click);
    }
    static void Accept(qel_CEditFieldView& field, const char* text)
    {
        field.SetText(text);
        qel_CNotification accepted(kNotifyEditAccepted);
        field.Broadcast(accepted);
    }
    std::vector<std::string> StackedNames() const
    {
        std::vector<std::string> names;
        const auto attributes = stacked.NewAttributeIterator();
        vl_CAttributeReference ref;
        for (attributes->First(ref); !attributes->IsDone(); attributes->Next(ref))
            if (!ref.IsEligibleAttribute())
                names.emplace_back(ref.GetAttribute()->GetName());
        return names;
    }

    vl_CStringListsScope texts{{519, 580, 1026}};
    // The buttons' faces and the texts are drawn offscreen.
    vl_CMemoryPortFactory ports;
    CInstalledIconSource icons;
    // The fields edit through plain text.
    CPlainEngine engine;
    vl_CCollection source;
    vl_CCollection stacked;
    std::unique_ptr<vl_CStackAttributesOrigin> origin;
    qel_CSuperView root{nullptr, qel_CRect(0, 0, 400, 400), 0};
};

} // namespace

// The stack origin's class id finds the stack panel; an id without a creator finds none.
TEST_F(VlStackPanelView, FindsThePanelByTheOriginsClass)
{
    vl_CStackPanelView& panel = MakePanel();
    EXPECT_EQ(panel.GetOrigin(), origin.get());
    EXPECT_EQ(panel.GetSuperView(), &root);
    CTestOrigin unknown;
    EXPECT_EQ(vl_UOriginPanels::CreatePanelView(unknown, &root, qel_CRect(0, 0, 100, 100)), nullptr);
    EXPECT_EQ(root.CountSubviews(), 1u);
}

// A second creator under an id replaces the first; an empty holder takes the entry away.
TEST_F(VlStackPanelView, ASecondCreatorReplacesTheFirst)
{
    vl_COriginViewCreatorRegistry& registry = GetOriginViewCreatorRegistry();
    CTestOrigin test;
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        std::unique_ptr<vl_COriginViewCreator> creator = std::make_unique<CTaggedCreator>(tag);
        RegisterOriginViewCreator(registry, CTestOrigin::kClassID, creator);
        EXPECT_EQ(creator, nullptr) << "the registry takes the creator";
        auto* panel = dynamic_cast<CTaggedPanel*>(vl_UOriginPanels::CreatePanelView(test, &root, qel_CRect()));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->tag, tag);
        delete panel;
    }
    std::unique_ptr<vl_COriginViewCreator> none;
    RegisterOriginViewCreator(registry, CTestOrigin::kClassID, none);
    EXPECT_EQ(registry.count(CTestOrigin::kClassID), 0u);
}

// The fields start with the origin's names; accepted typing stores them without stacking,
// "Stack Again" stacks with them.
TEST_F(VlStackPanelView, TypingStoresTheNamesAndTheButtonStacksAgain)
{
    vl_CStackPanelView& panel = MakePanel();
    EXPECT_EQ(panel.GetGroupField()->GetText(), "Group");
    EXPECT_EQ(panel.GetValueField()->GetText(), "Value");
    EXPECT_EQ(panel.GetStackButton()->GetTitle(), "Stack Again");

    Accept(*panel.GetGroupField(), "Kind");
    EXPECT_EQ(origin->GetGroupName(), "Kind");
    EXPECT_EQ(StackedNames(), (std::vector<std::string>{"Group", "Value"})) << "no stacking yet";

    panel.GetValueField()->SetText("Amount");
    Click(panel);
    EXPECT_EQ(origin->GetValueName(), "Amount");
    const std::vector<std::string> names = StackedNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[2], "Kind");
    EXPECT_EQ(names[3], "Amount");

    // Both fields cleared: the stacking keeps the collection's current first two names.
    panel.GetGroupField()->SetText("");
    panel.GetValueField()->SetText("");
    Click(panel);
    EXPECT_EQ(origin->GetGroupName(), "");
    EXPECT_EQ(StackedNames(), names);
}

// Locking the collection disables "Stack Again" at once and makes clicks and typing change
// nothing; unlocking enables it again.
TEST_F(VlStackPanelView, FollowsTheCollectionsLock)
{
    vl_CStackPanelView& panel = MakePanel();
    EXPECT_TRUE(panel.GetStackButton()->IsButtonEnabled());
    stacked.SetLockFlags(vl_CCaseDataNode::kLockValues);
    EXPECT_FALSE(panel.GetStackButton()->IsButtonEnabled());
    EXPECT_TRUE(panel.IsLocked());

    Accept(*panel.GetGroupField(), "Kind");
    Click(panel);
    EXPECT_EQ(origin->GetGroupName(), "Group");

    stacked.SetLockFlags(0);
    EXPECT_TRUE(panel.GetStackButton()->IsButtonEnabled());
}

// A panel whose origin is gone is locked and ignores its controls.
TEST_F(VlStackPanelView, IsLockedOnceItsOriginIsGone)
{
    vl_CStackPanelView& panel = MakePanel();
    const int32_t cases = stacked.GetCaseCount();
    origin.reset();
    EXPECT_EQ(panel.GetOrigin(), nullptr);
    EXPECT_TRUE(panel.IsLocked());
    EXPECT_FALSE(panel.GetStackButton()->IsButtonEnabled());
    Accept(*panel.GetGroupField(), "Kind");
    Click(panel);
    EXPECT_EQ(stacked.GetCaseCount(), cases);
}

// Inside the bounds inset by 5, with h the default font's size + 1: the labels h high, the
// fields 1.5 h high one below their labels, 5 between the groups, the button at the
// right, and the introduction from 5 below the button to the bottom.
TEST_F(VlStackPanelView, LaysOutTopToBottomInsideTheInset)
{
    vl_CStackPanelView& panel = MakePanel(qel_CRect(0, 0, 270, 245));
    const double h = GetDefaultTextFont().GetSize() + 1;
    const qel_CPoint button = panel.GetStackButton()->GetPreferredSize();
    struct Row {
        qel_FourCC id;
        qel_CRect expected;
    };
    const double valueTop = 10 + h + 1 + 1.5 * h + 5;
    const double buttonTop = valueTop + h + 1 + 1.5 * h + 5;
    const Row rows[] = {
        {vl_CStackPanelView::kGroupLabelID, qel_CRect(5, 10, 265, 10 + h)},
        {vl_CStackPanelView::kGroupFieldID, qel_CRect(5, 11 + h, 265, 11 + 2.5 * h)},
        {vl_CStackPanelView::kValueLabelID, qel_CRect(5, valueTop, 265, valueTop + h)},
        {vl_CStackPanelView::kValueFieldID, qel_CRect(5, valueTop + h + 1, 265, valueTop + 2.5 * h + 1)},
        {vl_CStackPanelView::kStackButtonID, qel_CRect(265 - button.x, buttonTop, 265, buttonTop + button.y)},
        {vl_CStackPanelView::kIntroductionID, qel_CRect(5, buttonTop + button.y + 5, 265, 240)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(qel_FourCharText(row.id));
        qel_CView* view = panel.FindSubviewByID(row.id);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->GetFrameInSuper().Equals(row.expected));
    }

    panel.SetSize(qel_CPoint(300, 260));
    EXPECT_TRUE(panel.FindSubviewByID(vl_CStackPanelView::kGroupFieldID)
                    ->GetFrameInSuper()
                    .Equals(qel_CRect(5, 11 + h, 295, 11 + 2.5 * h)));
}
