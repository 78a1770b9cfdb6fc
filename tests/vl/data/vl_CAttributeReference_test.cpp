/*
 * Checks how a reference to an attribute caches that attribute's name, and how the cache affects
 * comparing, unbinding, writing and reading. The owner supplies the attribute list: adding an
 * attribute binds a reference to it, and renaming through the attribute leaves cached names
 * behind. The last test passes a reference through a notification and its copy.
 */
#include "vl_CAttributeReference.h"

#include "vl_AttributeTestSupport.h"
#include "vl_CThingNotification.h"

#include <gtest/gtest.h>

namespace {

class VlAttributeReference : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }

    // gtest builds a new fixture for each test, so attributes named "x" in different tests never
    // meet.
    vl_CTestOwner owner;
};

TEST_F(VlAttributeReference, NameGoesStaleUntilRefreshedOrWritten)
{
    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "Height", 0);
    EXPECT_EQ(ref.GetName(), "Height");
    vl_CAttribute* attribute = ref.GetAttribute();
    attribute->SetName("Size");
    EXPECT_EQ(ref.GetName(), "Height");
    EXPECT_EQ(ref.GetAttribute(), attribute);

    // The stored name is always the current one, and writing brings the cache up to date.
    EXPECT_EQ(qel_WrittenBytes(ref), qel_HexBytes("0000 0001 'AtRf' 0005 04 'Size'"));
    EXPECT_EQ(ref.GetName(), "Size");

    attribute->SetName("Weight");
    // Refreshing is the second way to update the cache, here without a write in between.
    ref.RefreshName();
    EXPECT_EQ(ref.GetName(), "Weight");
}

TEST_F(VlAttributeReference, ReadBackIsUnboundWithItsName)
{
    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "x", 0);
    // The 'AtRf' layer has five bytes, the length 04 and four characters. It carries a name and no
    // place, so the earlier binding to "x" must be dropped.
    qel_ReadObject(ref, qel_HexBytes("0000 0001 'AtRf' 0005 04 'Size'"));
    EXPECT_FALSE(ref.IsBound());
    EXPECT_FALSE(ref.IsNull());
    EXPECT_EQ(ref.GetName(), "Size");
    EXPECT_EQ(ref.GetAttribute(), nullptr);
    EXPECT_EQ(ref.GetOwnerList(), nullptr);
}

TEST_F(VlAttributeReference, EqualityAndStates)
{
    vl_CAttributeReference x;
    owner.AddAttribute(x, "x", vl_CAttribute::kBuiltInFlags);
    vl_CAttributeReference bigX;
    owner.AddAttribute(bigX, "X", 0);
    // Copied before the rename, so it stays bound to the same attribute with "x" in its cache.
    vl_CAttributeReference stale = x;
    x.GetAttribute()->SetName("renamed");
    // Bound references compare by place, whatever their cached names.
    EXPECT_EQ(stale, owner.Ref("renamed"));
    EXPECT_TRUE(stale.IsOwnedBy(&owner.list));
    EXPECT_TRUE(stale.IsEligibleAttribute());
    EXPECT_FALSE(bigX.IsEligibleAttribute());

    vl_CAttributeReference unboundX = stale;
    unboundX.Unbind();
    unboundX.RefreshName(); // nothing bound: the name stays
    EXPECT_EQ(unboundX.GetName(), "x");
    EXPECT_FALSE(unboundX.IsEligibleAttribute());
    vl_CAttributeReference unboundBigX = bigX;
    unboundBigX.Unbind();
    // Unbound references compare their names byte for byte.
    EXPECT_FALSE(unboundX == unboundBigX);
    // With one of them unbound, the cached names decide, even against a bound reference.
    EXPECT_TRUE(unboundX == stale);
    // Equality is not transitive here: stale equals both sides, yet "x" and "renamed" differ once
    // an unbound reference takes part.
    EXPECT_FALSE(unboundX == owner.Ref("renamed"));
    EXPECT_FALSE(unboundX.IsNull());
    unboundX.Clear();
    EXPECT_TRUE(unboundX.IsNull());
    EXPECT_EQ(unboundX, vl_CAttributeReference());
}

TEST_F(VlAttributeReference, ThingNotificationCarriesCodeAndReference)
{
    const vl_CThingNotification plain(qel_FourChar("Talc"));
    EXPECT_EQ(plain.GetCode(), qel_FourChar("Talc"));
    EXPECT_TRUE(plain.GetAttribute().IsNull());
    EXPECT_EQ(plain.GetSender(), nullptr);

    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "x", 0);
    vl_CThingNotification named(qel_FourChar("Tanc"), ref);
    qel_MNotifier sender;
    named.SetSender(&sender);
    const vl_CThingNotification copy(named);
    EXPECT_EQ(copy.GetCode(), qel_FourChar("Tanc"));
    EXPECT_EQ(copy.GetAttribute(), ref);
    EXPECT_EQ(copy.GetAttribute().GetName(), "x");
    // Copying keeps the code and the reference but not the sender, which has to be set again on
    // the copy.
    EXPECT_EQ(copy.GetSender(), nullptr);
}

} // namespace
