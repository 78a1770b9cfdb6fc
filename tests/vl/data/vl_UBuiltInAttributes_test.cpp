#include "vl_UBuiltInAttributes.h"

#include "qel_CResourceFile.h"
#include "qel_ExpectThrow.h"
#include "vl_AttributeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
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
