/*
 * Tests how an attribute owner adds, finds, renames and removes attributes through references, and
 * how it merges their properties. Each test starts with a fresh owner from the fixture and fills
 * it through the owner's calls or by appending ready-made attributes to its list. Results are
 * checked through the references, and also through the list's order where placement matters.
 */
#include "vl_MAttributeOwner.h"

#include "qel_CProperty.h"
#include "vl_AttributeTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VlAttributeOwner : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }

    vl_CTestOwner owner;
};

TEST_F(VlAttributeOwner, EmptyOwnerIsEmpty)
{
    EXPECT_TRUE(owner.IsEmpty());
    EXPECT_TRUE(owner.IsAvailable());
    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "x", 0);
    EXPECT_FALSE(owner.IsEmpty());
}

TEST_F(VlAttributeOwner, ValidateReferenceFollowsRenamesAndRebindsByName)
{
    vl_CAttributeReference height;
    owner.AddAttribute(height, "Height", 0);
    owner.RenameAttribute(height, "Size");
    EXPECT_TRUE(owner.ValidateReference(height));
    EXPECT_EQ(height.GetName(), "Size");

    // A removed attribute: re-bound to another attribute of the same name, top level only.
    owner.list.Append(vl_MakeComposite("parts", {"Width"}));
    vl_CAttributeReference width;
    owner.AddAttribute(width, "width", 0);
    // Copied before the removal, so the name "width" is still there to search with whatever
    // RemoveAttribute does to its argument.
    const vl_CAttributeReference stale = width;
    owner.RemoveAttribute(width);
    vl_CAttributeReference ref = stale;
    EXPECT_FALSE(owner.OwnsAttribute(ref));
    EXPECT_FALSE(owner.ValidateReference(ref));
    // Starts again from the copy, so the failed validation cannot influence the next search.
    ref = stale;
    // With true the search enters the composite. It matches "width" to "Width" regardless of case,
    // and the reference takes over the found spelling.
    EXPECT_TRUE(owner.BindByName(ref, true));
    EXPECT_EQ(ref.GetName(), "Width");
    EXPECT_TRUE(owner.OwnsAttribute(ref));

    vl_CAttributeReference size = owner.Ref("Size");
    // Unbinding leaves the name in place, and ValidateReference uses it to find the same attribute
    // again.
    size.Unbind();
    owner.AddAttribute(ref, "other", 0);
    EXPECT_TRUE(owner.ValidateReference(size));
    EXPECT_EQ(size.GetAttribute(), height.GetAttribute());

    qel_CString name;
    owner.GetAttributeName(height, name);
    EXPECT_EQ(name, "Size");
}

TEST_F(VlAttributeOwner, AddAttributeLikeTakesNameAndFlags)
{
    vl_CAttributeReference pinned;
    owner.AddAttribute(pinned, "z", vl_CAttribute::kPinnedEnd);
    vl_CAttributeReference a;
    owner.AddAttribute(a, "a", 0);
    vl_CAttributeReference like;
    owner.AddAttributeLike(pinned, like);
    EXPECT_EQ(vl_ListNames(owner.list), "a z z");
    // Both names are "z", so the name list cannot show which one is new. The pointer does: the
    // copy went last, behind the pinned original.
    EXPECT_EQ(like.GetAttribute(), std::prev(owner.list.End()).operator*());
    owner.InsertAttributeLike(a, a, like);
    EXPECT_EQ(vl_ListNames(owner.list), "a a z z");
    // The new "a" was put in front of the old one, which again only the pointer can tell.
    EXPECT_EQ(like.GetAttribute(), *owner.list.Begin());
}

TEST_F(VlAttributeOwner, AnyFormulaEntersSubAttributesOnlyWhenDeep)
{
    owner.list.Append(vl_MakeTestAttribute("a"));
    auto composite = vl_MakeComposite("c", {"c1"});
    // Set while the test still owns the composite, before it is moved into the list.
    static_cast<vl_CTestAttribute*>(*composite->GetSubAttributes()->Begin())->hasFormula = true;
    owner.list.Append(std::move(composite));
    EXPECT_FALSE(owner.AnyFormula(owner.list, false));
    EXPECT_TRUE(owner.AnyFormula(owner.list, true));
    // Now a top-level attribute has a formula, so the shallow search finds one too.
    static_cast<vl_CTestAttribute*>(owner.Ref("a").GetAttribute())->hasFormula = true;
    EXPECT_TRUE(owner.AnyFormula(owner.list, false));
}

TEST_F(VlAttributeOwner, AddPropertiesKeepsExistingOnesAndRemoveByKey)
{
    const qel_FourCC prec = qel_FourChar("Prec");
    const qel_FourCC wide = qel_FourChar("Wide");
    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "x", 0);
    owner.GetAttributeProperties(ref).SetPropertyValue<qel_CInt1Property>(prec, 3);
    qel_CSimplePropertyList more;
    more.SetPropertyValue<qel_CInt1Property>(prec, 8);
    more.SetPropertyValue<qel_CInt1Property>(wide, 40);
    owner.AddAttributeProperties(ref, more);
    EXPECT_EQ(owner.GetAttributeProperties(ref).GetPropertyValue<qel_CInt1Property>(prec), 3);
    EXPECT_EQ(owner.GetAttributeProperties(ref).GetPropertyValue<qel_CInt1Property>(wide), 40);
    // Removal goes by key alone: the first property is removed although its value is 3 here and 8
    // in the list passed in.
    owner.RemoveAttributeProperties(ref, more);
    EXPECT_EQ(owner.GetAttributeProperties(ref).GetCount(), 0);
}

} // namespace
