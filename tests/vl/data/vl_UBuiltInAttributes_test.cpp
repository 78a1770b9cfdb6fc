#include "vl_UBuiltInAttributes.h"

#include "qel_CResourceFile.h"
#include "qel_ExpectThrow.h"
#include "vl_AttributeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>

namespace {

// String list 519 as the program ships it.
class VlBuiltInAttributes : public ::testing::Test {
protected:
    void SetUp() override { mPrevious = qel_CResourceFile::Install(&mFile); }
    void TearDown() override { qel_CResourceFile::Install(mPrevious); }

    static constexpr std::array<std::string_view, 11> kNames = {
        "Comment", "_Display", "_Origin", "_Image", "_Caption", "x", "y", "image", "width", "height", "caption"};
    const std::array<qel_SStringListTable, 1> mLists = {{{519, kNames}}};
    qel_CResourceFile mFile{mLists, {}};
    const qel_CResourceFile* mPrevious = nullptr;
};

} // namespace

TEST_F(VlBuiltInAttributes, InternalNamesAreNotDisplayNames)
{
    using namespace vl_UBuiltInAttributes;
    EXPECT_EQ(BuiltInIndexOf("Display"), kDisplay);
    EXPECT_EQ(BuiltInIndexOf("_Display"), -1);
    EXPECT_EQ(BuiltInIndexOf("_Caption"), kCaption);
    EXPECT_EQ(BuiltInIndexOf("comment"), -1);
    EXPECT_EQ(GetBuiltInInternalName(kCaptionText), "caption");
    EXPECT_EQ(GetBuiltInInternalName(11), "");
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        EXPECT_EQ(BuiltInIndexOf(GetBuiltInInternalName(kind)), kind);
}

TEST_F(VlBuiltInAttributes, SetNamesAndFindOnlyStandardAttributes)
{
    using namespace vl_UBuiltInAttributes;
    vl_CTestOwner owner;
    // A user's attribute that happens to carry the internal name comes first.
    owner.list.Append(vl_MakeTestAttribute("Picture"));
    auto display = vl_MakeComposite("", {}, vl_CAttribute::kBuiltInFlags);
    SetBuiltInNames(kDisplay, *display);
    auto picture = vl_MakeTestAttribute("", vl_CAttribute::kBuiltInFlags);
    SetBuiltInNames(kPicture, *picture);
    EXPECT_EQ(picture->GetName(), "_Image");
    EXPECT_EQ(picture->GetLookupName(), "Picture");
    display->GetSubAttributes()->Append(std::move(picture));
    owner.list.Append(std::move(display));

    vl_CAttributeReference found;
    ASSERT_TRUE(FindBuiltInAttribute(owner.list, kPicture, found));
    EXPECT_EQ(found.GetName(), "_Image");
    ASSERT_TRUE(FindBuiltInAttribute(owner.list, kDisplay, found));
    EXPECT_EQ(found.GetName(), "_Display");
    EXPECT_FALSE(FindBuiltInAttribute(owner.list, kComment, found));

    auto plain = vl_MakeTestAttribute("a");
    QEL_EXPECT_THROW_MSG(SetBuiltInNames(-1, *plain), std::out_of_range,
                         "vl_UBuiltInAttributes: no built-in attribute kind -1");
}

// Names as an older document or another language stored them: the internal names are
// found and take the shipped display names, inside composites too; a display name, a name
// differing in case and attributes that are not standard keep what they had.
TEST_F(VlBuiltInAttributes, AssignsTheNamesOfStandardAttributesAfterReading)
{
    using namespace vl_UBuiltInAttributes;
    vl_CTestOwner owner;
    // Each attribute is appended to the tree; the raw pointers stay valid inside it.
    const auto add = [](vl_CAttributeList& list, std::unique_ptr<vl_CAttribute> attribute) {
        const vl_CAttribute* kept = attribute.get();
        list.Append(std::move(attribute));
        return kept;
    };
    auto displayOwned = vl_MakeComposite("Display", {}, vl_CAttribute::kBuiltInFlags);
    vl_CAttributeList& subs = *displayOwned->GetSubAttributes();
    const vl_CAttribute* picture = add(subs, vl_MakeTestAttribute("Picture", vl_CAttribute::kBuiltInFlags));
    const vl_CAttribute* width = add(subs, vl_MakeTestAttribute("Width", vl_CAttribute::kBuiltInFlags));
    const vl_CAttribute* display = add(owner.list, std::move(displayOwned));
    const vl_CAttribute* caption = add(owner.list, vl_MakeTestAttribute("caption", vl_CAttribute::kBuiltInFlags));
    const vl_CAttribute* comment = add(owner.list, vl_MakeTestAttribute("Comment"));
    const vl_CAttribute* origin = add(owner.list, vl_MakeTestAttribute("_Origin", vl_CAttribute::kBuiltInFlags));

    AssignBuiltInNames(owner.list);

    struct SRow {
        const char* name;
        const vl_CAttribute* attribute;
        const char* displayName;
        const char* lookupName;
    };
    const SRow rows[] = {
        {"old display", display, "_Display", "Display"},
        {"picture inside it", picture, "_Image", "Picture"},
        {"Width is not width", width, "Width", "Width"},
        {"caption text", caption, "caption", "caption"},
        {"a user's Comment", comment, "Comment", "Comment"},
        {"a display name", origin, "_Origin", "_Origin"},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.attribute->GetName(), row.displayName);
        EXPECT_EQ(row.attribute->GetLookupName(), row.lookupName);
    }
    vl_CAttributeReference found;
    ASSERT_TRUE(FindBuiltInAttribute(owner.list, kDisplay, found));
    EXPECT_EQ(found.GetName(), "_Display");
}
