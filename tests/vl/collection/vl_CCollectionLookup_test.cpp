// The document's collections: finding them by name and by source, per document, and the
// lookup service that formulas reach other collections through.
#include "vl_CCollectionLookup.h"

#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class VlCollectionLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        first.SetName("Sample");
        second.SetName("sample");
        other.SetName("Sample");
        lookup.Add(first);
        lookup.Add(second);
        lookup.Add(other);
    }

    int document = 0;
    int otherDocument = 0;
    vl_CCollectionLookup lookup;
    vl_CCollection first{&document};
    vl_CCollection second{&document};
    vl_CCollection other{&otherDocument};
};

TEST_F(VlCollectionLookup, FindsTheFirstOfTheDocumentIgnoringCase)
{
    // Rows: document, name asked, the collection found (null: none).
    struct Row {
        const char* name;
        const void* document;
        const char* asked;
        const vl_CCollection* expected;
    };
    const Row rows[] = {
        {"exact", &document, "Sample", &first},
        {"other case", &document, "sample", &first},
        {"upper case", &document, "SAMPLE", &first},
        {"other document", &otherDocument, "sample", &other},
        {"no such name", &document, "Samples", nullptr},
        {"empty name", &document, "", nullptr},
        {"no document", nullptr, "Sample", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(lookup.FindCollectionByName(row.document, row.asked), row.expected);
        const vl_CCaseDataNode* node = nullptr;
        EXPECT_EQ(lookup.FindCollection(row.document, row.asked, node), row.expected != nullptr);
        EXPECT_EQ(node, row.expected);
    }
    lookup.Remove(first);
    EXPECT_EQ(lookup.FindCollectionByName(&document, "Sample"), &second);
}

TEST_F(VlCollectionLookup, ServesTheOutputNodeAndFindsBySource)
{
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&second);
    lookup.Add(second, &filter);
    EXPECT_EQ(lookup.GetOutputNode(second), &filter);
    const vl_CCaseDataNode* node = nullptr;
    lookup.Remove(first);
    ASSERT_TRUE(lookup.FindCollection(&document, "sample", node));
    EXPECT_EQ(node, &filter);

    EXPECT_EQ(lookup.FindCollectionBySource(&document, &second), &second);
    EXPECT_EQ(lookup.FindCollectionBySource(&document, &other), nullptr) << "another document's collection";
    EXPECT_EQ(lookup.FindCollectionBySource(&otherDocument, &other), &other);
    EXPECT_EQ(lookup.FindCollectionBySource(&document, nullptr), nullptr);
}

TEST_F(VlCollectionLookup, ADestroyedCollectionLeaves)
{
    auto temporary = std::make_unique<vl_CCollection>(&document);
    temporary->SetName("Temp");
    lookup.Add(*temporary);
    ASSERT_EQ(lookup.FindCollectionByName(&document, "temp"), temporary.get());
    temporary.reset();
    EXPECT_EQ(lookup.FindCollectionByName(&document, "temp"), nullptr);
    EXPECT_EQ(lookup.FindCollectionByName(&document, "Sample"), &first);
}

TEST_F(VlCollectionLookup, InstallsTheProgramsLookupAsTheService)
{
    vl_MLookupCollections* before = vl_MLookupCollections::Install(nullptr);
    vl_UCollectionLookup::InstallProgramLookup();
    EXPECT_EQ(&vl_MLookupCollections::Get(), &vl_CCollectionLookup::GetProgramLookup());
    vl_MLookupCollections::Install(before);
}

} // namespace
