/*
 * Tests the registry that maps a statistical test's class code to a creator of the view for it.
 * CreateTestSpecificView looks up the creator, has it make the view inside a given super view and
 * returns the view already built, or null if there is none.
 */
#include "vl_CTestSpecificViewCreator.h"

#include "qel_CView.h"

#include <gtest/gtest.h>

namespace {

// A view that counts its builds; made for a test class by the creator template.
class CAnovaView : public qel_CSuperView {
public:
    // The view id comes from the creator's own constructor, the other arguments from the call that
    // asks for a view.
    CAnovaView(qel_CSuperView* super, const qel_CRect& frame, qel_FourCC viewId, vl_CStatTest* inTest)
        : qel_CSuperView(super, frame, viewId), test(inTest)
    {
    }
    void CreateSubviews() override { ++builds; }
    vl_CStatTest* test;
    int builds = 0;
};

class CNoViewCreator : public vl_CTestSpecificViewCreator {
public:
    qel_CSuperView* Create(qel_CSuperView*, const qel_CRect&, vl_CStatTest*) const override { return nullptr; }
};

TEST(VlTestSpecificViews, CreatesAndBuildsTheViewOfARegisteredTestClass)
{
    vl_CTestSpecificViewRegistry registry;
    registry.Register(qel_FourChar("Anov"), std::make_unique<vl_LIDTestSpecificViewCreator<CAnovaView>>(qel_FourChar("STav")));
    // If this one replaced the first, the lookup of 'Anov' below would give null.
    registry.Register(qel_FourChar("Anov"), std::make_unique<CNoViewCreator>()); // the first stays
    registry.Register(qel_FourChar("None"), std::make_unique<CNoViewCreator>());

    qel_CSuperView super(nullptr, qel_CRect(0, 0, 200, 100), qel_FourChar("stat"));
    auto* test = reinterpret_cast<vl_CStatTest*>(&super); // only passed through
    qel_CSuperView* view = CreateTestSpecificView(registry, qel_FourChar("Anov"), &super, qel_CRect(0, 0, 100, 50), test);
    auto* anova = dynamic_cast<CAnovaView*>(view);
    ASSERT_NE(anova, nullptr);
    EXPECT_EQ(anova->GetViewID(), qel_FourChar("STav"));
    EXPECT_EQ(anova->test, test);
    EXPECT_EQ(anova->builds, 1);
    EXPECT_EQ(anova->GetSuperView(), &super);

    // Null has two causes here: 'None' has a creator that makes no view, while 'Chi2' has no
    // creator at all.
    EXPECT_EQ(CreateTestSpecificView(registry, qel_FourChar("None"), &super, qel_CRect(), test), nullptr);
    EXPECT_EQ(CreateTestSpecificView(registry, qel_FourChar("Chi2"), &super, qel_CRect(), test), nullptr);
    EXPECT_EQ(FindTestSpecificViewCreator(registry, qel_FourChar("Chi2")), nullptr);
    // Deletes the view made above, so anova must not be used after this.
    super.DeleteAllSubviews();
}

} // namespace
