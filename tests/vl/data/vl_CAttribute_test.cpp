/*
 * Checks what an attribute keeps when it is written, read, copied or cloned, and what its flags
 * and names answer. The byte string kHeightObject serves both directions: it is the expected
 * output of a write and the input of a read. Targets usually start with values that differ from
 * the expected ones, so a field that was left alone shows up.
 */
#include "vl_CAttribute.h"

#include "qel_CProperty.h"
#include "vl_AttributeTestSupport.h"

#include <gtest/gtest.h>

namespace {

class VlAttribute : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }
};

// The object of a test attribute named "height" with flags 0x33 and no properties.
const char* const kHeightObject =
    "0000 0002"            // reserved, two layers
    "'Attr' 001F 'TsAt' 0000"
    "06 'height'"          // lookup name
    "00000033"             // flags
    "0000 0002 'PrLs' 0000 'SPrL' 0004 00000000"; // the empty property list

TEST_F(VlAttribute, WritesLookupNameAndReadsItBackAsDisplayName)
{
    // The named constant has to come out as 0x33, the flags stored in the expected bytes.
    vl_CTestAttribute attribute("Height", vl_CAttribute::kPlotAttributeFlags);
    // The two names differ only in the case of the first letter, which is enough for the bytes to
    // show that the internal name is the one written.
    attribute.SetInternalName("height");
    EXPECT_EQ(qel_WrittenBytes(attribute), qel_HexBytes(kHeightObject));

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        // Name, internal name, flags and properties all start with values the stream does not
        // hold, so the checks below prove that each was replaced.
        vl_CTestAttribute read("stale", 0x04);
        read.SetInternalName("stale");
        read.GetProperties().SetPropertyValue<qel_CInt1Property>(qel_FourChar("Keep"), 9);
        qel_ReadObject(read, qel_HexBytes(kHeightObject), variant);
        EXPECT_EQ(read.GetName(), "height");
        // The stream has room for one name. It becomes the display name, the internal name ends up
        // empty, and the lookup name then falls back to the display name.
        EXPECT_EQ(read.GetInternalName(), "");
        EXPECT_EQ(read.GetLookupName(), "height");
        EXPECT_EQ(read.GetFlags(), 0x33u);
        EXPECT_EQ(read.GetProperties().GetCount(), 0);
    }
}

TEST_F(VlAttribute, WritesDisplayNameWithoutInternalNameAndKeepsProperties)
{
    vl_CTestAttribute attribute("x");
    attribute.GetProperties().SetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec"), 4);
    vl_CTestAttribute read;
    // With no internal name set, the lookup name written is the display name "x".
    qel_ReadObject(read, qel_WrittenBytes(attribute));
    EXPECT_EQ(read.GetName(), "x");
    EXPECT_EQ(read.GetProperties().GetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec")), 4);
}

TEST_F(VlAttribute, LayerCutShortLeavesTheRestCleared)
{
    // The 'Attr' layer holds only the name: flags and properties keep the values the read
    // starts from.
    vl_CTestAttribute read("old", 0x08);
    read.GetProperties().SetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec"), 4);
    // Length 0002 covers the count byte 01 and the letter 'n', so the layer ends before the flags.
    // They read as 0 rather than the old 0x08 because the object is cleared before the layer is
    // read.
    qel_ReadObject(read, qel_HexBytes("0000 0001 'Attr' 0002 01 'n'"));
    EXPECT_EQ(read.GetName(), "n");
    EXPECT_EQ(read.GetFlags(), 0u);
    EXPECT_EQ(read.GetProperties().GetCount(), 0);
}

TEST_F(VlAttribute, CopyFromFollowsItsOptions)
{
    // Set on both sides with different values, to show which one wins.
    const qel_FourCC shared = qel_FourChar("Shrd");
    // Set on the target only, to show whether its property list was replaced or added to.
    const qel_FourCC ownOnly = qel_FourChar("Mine");
    // Each row: options, then what the target must hold afterwards.
    struct Row {
        const char* name;
        uint32_t options;
        const char* expectedName;
        const char* expectedInternal;
        // Flags are replaced, not merged: the target's 0x04 is gone in every row. Dropping the
        // standard bits turns 0x33 into 0x20, so bits 0x13 are cleared.
        uint32_t expectedFlags;
        bool keepsOwnProperty;
    } rows[] = {
        {"plain copy", 0, "Source", "src", 0x33, false},
        {"names stay", vl_CAttribute::kCopyKeepNames, "Target", "tgt", 0x33, false},
        {"standard bits dropped", vl_CAttribute::kCopyDropStandard, "Source", "src", 0x20, false},
        {"properties added over", vl_CAttribute::kCopyKeepProperties, "Source", "src", 0x33, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both attributes are built anew for each row, since the copy changes the target.
        vl_CTestAttribute source("Source", 0x33);
        source.SetInternalName("src");
        source.GetProperties().SetPropertyValue<qel_CInt1Property>(shared, 10);
        vl_CTestAttribute target("Target", 0x04);
        target.SetInternalName("tgt");
        target.GetProperties().SetPropertyValue<qel_CInt1Property>(shared, 20);
        target.GetProperties().SetPropertyValue<qel_CInt1Property>(ownOnly, 30);

        target.CopyFrom(source, row.options);
        EXPECT_EQ(target.GetName(), row.expectedName);
        EXPECT_EQ(target.GetInternalName(), row.expectedInternal);
        EXPECT_EQ(target.GetFlags(), row.expectedFlags);
        // The source's 10 replaces the target's 20 in every row, even when the target keeps its
        // other properties.
        EXPECT_EQ(target.GetProperties().GetPropertyValue<qel_CInt1Property>(shared), 10);
        EXPECT_EQ(target.GetProperties().HasProperty(ownOnly), row.keepsOwnProperty);
    }
}

TEST_F(VlAttribute, CopyHasNoOwnerAndItsOwnProperties)
{
    vl_CTestOwner owner;
    vl_CAttributeReference ref;
    owner.AddAttribute(ref, "Height", 0x03);
    ref.GetAttribute()->GetProperties().SetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec"), 2);

    const std::unique_ptr<vl_CAttribute> copy = ref.GetAttribute()->Clone();
    // The clone belongs to no list, although the attribute it was made from has an owner.
    EXPECT_EQ(copy->GetOwner(), nullptr);
    EXPECT_EQ(copy->GetName(), "Height");
    EXPECT_EQ(copy->GetFlags(), 0x03u);
    // Changed after cloning: a property list shared between the two would make the clone read 7
    // instead of 2.
    ref.GetAttribute()->GetProperties().SetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec"), 7);
    EXPECT_EQ(copy->GetProperties().GetPropertyValue<qel_CInt1Property>(qel_FourChar("Prec")), 2);
}

TEST_F(VlAttribute, FlagTestsAndNames)
{
    struct Row {
        uint32_t flags;
        // In these rows 0x10 alone blocks editing and 0x20 beside it allows it again: 0x13 is
        // blocked, 0x33 is not.
        bool canEdit;
        // In these rows either of the two low bits makes an attribute standard, but not together
        // with 0x10: 0x03 is standard, 0x13 and 0x33 are not.
        bool standard;
    } rows[] = {
        {0x00, true, false}, {0x10, false, false}, {0x30, true, false}, {0x01, true, true},
        {0x02, true, true},  {0x03, true, true},   {0x33, true, false}, {0x13, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        vl_CTestAttribute attribute("a", row.flags);
        EXPECT_EQ(attribute.CanEditFormula(), row.canEdit);
        EXPECT_EQ(attribute.IsStandard(), row.standard);
    }
    vl_CTestAttribute attribute("Height");
    // Names match without regard to case but must match in full, so the prefix "Heigh" fails.
    EXPECT_TRUE(attribute.HasName("height"));
    EXPECT_FALSE(attribute.HasName("Heigh"));
    EXPECT_TRUE(attribute.HasSameName(vl_CTestAttribute("HEIGHT")));
}

} // namespace
