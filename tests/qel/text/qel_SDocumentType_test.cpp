/*
 * Checks a registry of document types: the file filter built from its extensions, the lookup by a
 * pair of codes, and the version test that decides whether a document can be read. Each test
 * starts with a registry of its own, filled with the standard types.
 */
#include "qel_SDocumentType.h"

#include <gtest/gtest.h>

namespace {

class QelDocumentTypes : public ::testing::Test {
protected:
    void SetUp() override { RegisterStandardDocumentTypes(registry); }
    qel_CDocumentTypeRegistry registry;
    const qel_CVersion own{1, 0, 0, 5, 1, 5, 0};
};

TEST_F(QelDocumentTypes, FilterListsTheRegisteredExtensionsOnce)
{
    qel_CString text;
    AppendDocumentTypeFilter(registry, text);
    EXPECT_EQ(text, "*.qro;*.zb;*.zbl");
    // An extension already in the text is not added a second time; only the missing ones follow
    // it.
    qel_CString existing = "*.qro";
    AppendDocumentTypeFilter(registry, existing);
    EXPECT_EQ(existing, "*.qro;*.zb;*.zbl");
    // A type without an extension adds nothing.
    RegisterDocumentType(registry, qel_SDocumentType(qel_FourChar("Xxxx"), qel_FourChar("Yyyy"), own));
    qel_CString again;
    AppendDocumentTypeFilter(registry, again);
    EXPECT_EQ(again, "*.qro;*.zb;*.zbl");
}

TEST_F(QelDocumentTypes, ExtensionListContains)
{
    EXPECT_TRUE(ExtensionListContains("*.qro;*.zb", ".zb"));
    EXPECT_TRUE(ExtensionListContains("*.zb;*.qro", ".zb"));
    // Whole entries are compared, so ".zb" is not found in "*.zbl" although that entry begins with
    // it.
    EXPECT_FALSE(ExtensionListContains("*.zbl", ".zb"));
    EXPECT_TRUE(ExtensionListContains("", ""));
    EXPECT_FALSE(ExtensionListContains("", ".qro"));
}

TEST_F(QelDocumentTypes, FindsTheFirstRecordOfAKey)
{
    // The version is left empty because the lookup goes by the two codes. Both must match in one
    // record, so the pair below finds nothing.
    const qel_SDocumentType* zebu = FindDocumentType(registry, qel_SDocumentType(qel_FourChar("Zebu"), qel_FourChar("Zdoc"), {}));
    ASSERT_NE(zebu, nullptr);
    EXPECT_EQ(zebu->extension, ".zb");
    EXPECT_EQ(FindDocumentType(registry, qel_SDocumentType(qel_FourChar("Qrlo"), qel_FourChar("Zdoc"), {})), nullptr);
}

TEST_F(QelDocumentTypes, AcceptsFormatsNotOlderThanTheRegisteredOne)
{
    const auto header = [](const qel_CVersion& version) {
        return qel_SDocumentType(qel_FourChar("Qrlo"), qel_FourChar("VDoc"), version);
    };
    EXPECT_TRUE(IsReadableDocumentType(registry, header(own)));
    // The last field is not part of the comparison; a code there changes nothing.
    EXPECT_TRUE(IsReadableDocumentType(registry, header({1, 0, 0, 5, 1, 5, qel_FourChar("MVT ")})));
    EXPECT_TRUE(IsReadableDocumentType(registry, header({2, 4, 0, 15, 3, 1, 0})));
    // Each of the six numbers lowered alone.
    const qel_CVersion lowered[] = {{0, 0, 0, 5, 1, 5, 0}, {1, 0, 0, 4, 1, 5, 0}, {1, 0, 0, 5, 0, 5, 0},
                                    {1, 0, 0, 5, 1, 4, 0}};
    for (const qel_CVersion& version : lowered) {
        std::string text;
        version.FormatVersion(0, text);
        SCOPED_TRACE(text);
        EXPECT_FALSE(IsReadableDocumentType(registry, header(version)));
    }
    const qel_CVersion ownWithMinor(1, 1, 0, 0, 0, 0, 0);
    // Numbers are compared from left to right and the first difference decides. The second number,
    // 1 against 0, makes this version newer, so its zeros further on do not count against it.
    EXPECT_TRUE(IsReadableDocumentType(registry, header(ownWithMinor)));
    EXPECT_FALSE(IsReadableDocumentType(registry, qel_SDocumentType(qel_FourChar("Qrlo"), qel_FourChar("TEXT"), own)));
}

} // namespace
