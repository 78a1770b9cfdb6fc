// The document's collections: finding them by name and by source, per document, the
// lookup service that formulas reach other collections through, and its key index checked
// against a plain scan.
#include "vl_CCollectionLookup.h"

#include "qel_UServices.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"
#include "vl_ULookupFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

// Two collections of one document have names that differ only in case, and a third in another
// document repeats the first name. A search must therefore respect the document, ignore case and
// settle ties.
class VlCollectionLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        first.SetName("Sample");
        second.SetName("sample");
        other.SetName("Sample");
        // The order of adding decides ties: first is found before second.
        lookup.Add(first);
        lookup.Add(second);
        lookup.Add(other);
    }

    // The value is never read; only the address serves to tell one document from the other.
    int document = 0;
    int otherDocument = 0;
    // Declared before the collections, so it is destroyed after them and still exists when each
    // one leaves it.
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
    // A null document finds nothing even though the name matches, and "Samples" shows that a
    // longer name is not taken for its beginning.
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
        // Starts as null, so a failed search that wrote to node would show up below.
        const vl_CCaseDataNode* node = nullptr;
        EXPECT_EQ(lookup.FindCollection(row.document, row.asked, node), row.expected != nullptr);
        EXPECT_EQ(node, row.expected);
    }
    // Once first is gone, the same question falls to second, whose name differs in case.
    lookup.Remove(first);
    EXPECT_EQ(lookup.FindCollectionByName(&document, "Sample"), &second);
}

TEST_F(VlCollectionLookup, ServesTheOutputNodeAndFindsBySource)
{
    vl_CCaseDataFilter filter;
    filter.SetUpstream(&second);
    // second is already in the lookup from SetUp. Adding it again with a filter gives it that
    // filter as its output node.
    lookup.Add(second, &filter);
    EXPECT_EQ(lookup.GetOutputNode(second), &filter);
    const vl_CCaseDataNode* node = nullptr;
    // first has the same name apart from case and would answer before second, so it must leave
    // before the search by name can reach the filter.
    lookup.Remove(first);
    ASSERT_TRUE(lookup.FindCollection(&document, "sample", node));
    EXPECT_EQ(node, &filter);

    // The search by source returns the collection itself, whereas the search by name above
    // returned the filter as its output node.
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
    // Remove is not called, so the lookup has to drop the entry by itself when the collection is
    // destroyed. The later search must not meet a dangling pointer, and the other entries must
    // stay.
    temporary.reset();
    EXPECT_EQ(lookup.FindCollectionByName(&document, "temp"), nullptr);
    EXPECT_EQ(lookup.FindCollectionByName(&document, "Sample"), &first);
}

TEST_F(VlCollectionLookup, RegistrationInstallsTheProgramsLookupAsTheService)
{
    // Clears the service first, so that what is found afterwards was put there by the
    // registration. The earlier service is put back at the end, since it is shared with the other
    // tests of the program.
    vl_MLookupCollections* before = vl_MLookupCollections::Install(nullptr);
    vl_RegisterCollectionLayer();
    EXPECT_EQ(&vl_MLookupCollections::Get(), &vl_CCollectionLookup::GetProgramLookup());
    vl_MLookupCollections::Install(before);
}

} // namespace

namespace {

using Value = std::variant<double, std::string>;

vl_CDataElement Element(const Value& v)
{
    vl_CDataElement e;
    // Numbers are set without a unit, since a key with a unit is not answered from the index.
    if (const double* x = std::get_if<double>(&v))
        e.SetRealNoUnit(*x);
    else
        e.SetString(std::get<std::string>(v));
    return e;
}

// The answer of a plain scan: the returned value of the first case whose key equals.
std::string Scanned(const vl_CCollection& c, const vl_CDataElement& key)
{
    vl_CAttributeReference k, v;
    c.FindAttribute("k", k, false);
    c.FindAttribute("v", v, false);
    // Stops at the first match, so with repeated keys the lowest case answers: 3.0 is the key of
    // cases 0 and 2, and the result is "100".
    for (int32_t j = 0; j < c.GetCaseCount(); ++j) {
        vl_CDataElement value;
        c.GetValue(j, k, value, 0);
        if (value.IsEqual(key, true)) {
            c.GetValue(j, v, value, 0);
            qel_CString text;
            value.GetText(text);
            return text.c_str();
        }
    }
    return "(empty)";
}

std::string Looked(const vl_CCollection& c, const vl_CDataElement& key)
{
    const vl_SStackElement result = vl_ULookupFunctions::FindValueByKey(&c, "v", "k", key);
    // Uses the same "(empty)" mark as Scanned, so two searches that find nothing compare as equal.
    if (result.mValue.IsEmpty())
        return "(empty)";
    qel_CString text;
    result.mValue.GetText(text);
    return text.c_str();
}

// Checks the index by comparison: each query is answered through the lookup function and by the
// plain scan, and both must give the same text.
class VlCollectionKeyIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        source.SetName("S");
        // Keys: repeats (the first case answers), both zeros, letter case, a missing value
        // and texts beside numbers.
        const std::vector<Value> keys = {3.0, 1.0, 3.0, -0.0, std::string("a"), std::string("A"), NAN, 0.0,
                                         std::string("a"), 2.5};
        source.InsertCases(0, static_cast<int32_t>(keys.size()), 0);
        source.AddAttribute(k, "k", 0);
        source.AddAttribute(v, "v", 0);
        for (int32_t i = 0; i < source.GetCaseCount(); ++i) {
            source.SetValue(i, k, Element(keys[static_cast<size_t>(i)]));
            // The returned value tells which case answered: "104" is case 4.
            source.SetNumber(i, v, 100 + i);
        }
        lookup.Add(source);
    }
    void ExpectSameAsScan(const char* stage)
    {
        SCOPED_TRACE(stage);
        // The number 7 and the text "b" are not among the keys, and the text "3" stands beside the
        // number 3.0 to check that both ways treat the pair alike.
        const std::vector<Value> queries = {3.0, 1.0, 0.0, -0.0, 2.5, 7.0, std::string("a"), std::string("A"),
                                            std::string("b"), std::string("3")};
        for (const Value& query : queries) {
            const vl_CDataElement key = Element(query);
            qel_CString text;
            key.GetText(text);
            SCOPED_TRACE(text.c_str());
            EXPECT_EQ(Looked(source, key), Scanned(source, key));
        }
    }

    int document = 0;
    vl_CCollectionLookup lookup;
    // Makes this lookup the one the lookup functions reach. Declared after it, so the installation
    // ends before the lookup is destroyed.
    qel_StInstalled<vl_MLookupCollections> installed{&lookup};
    vl_CCollection source{&document};
    vl_CAttributeReference k, v;
};

TEST_F(VlCollectionKeyIndex, AnswersAsAScanThroughChanges)
{
    ExpectSameAsScan("built");
    int32_t index = -1;
    // Asks the index directly. Without this, the comparisons would also pass if every query were
    // left to the scan.
    EXPECT_EQ(lookup.FindFirstCaseByKey(source, k, Element(3.0), index), vl_MLookupCollections::EKeySearch::kFound);
    EXPECT_EQ(index, 0);

    // Case 0 no longer has the key 3.0, so case 2 must answer now, with 102.
    source.SetNumber(0, k, 9);
    ExpectSameAsScan("a key changed");
    // The new case 0 has the key 2.5 and the value 1, so it must answer before the older case with
    // 109, and every other case has moved up by one.
    source.InsertCases(0, 1, 0);
    source.SetNumber(0, k, 2.5);
    source.SetNumber(0, v, 1);
    ExpectSameAsScan("a case inserted in front");
    // Takes away the inserted case and the old cases 0 and 1. Now 2.5 gives 109 again, 1.0 finds
    // nothing, and 3.0 is at case 0 with 102.
    source.RemoveCases(0, 3);
    ExpectSameAsScan("cases removed");
    // Sorting changes no key but can change which of two equal keys comes first, such as "a" with
    // 104 and 108.
    source.SortCases(v, false);
    ExpectSameAsScan("sorted");
}

TEST_F(VlCollectionKeyIndex, LeavesOtherKeysAndNodesToTheScan)
{
    int32_t index = -1;
    vl_CDataElement unitKey;
    // The number 3.0 is among the keys, so it is the unit alone that keeps this key out of the
    // index.
    unitKey.SetReal(3.0);
    unitKey.SetUnit(1);
    EXPECT_EQ(lookup.FindFirstCaseByKey(source, k, unitKey, index), vl_MLookupCollections::EKeySearch::kNotIndexed);
    vl_CCollection stranger{&document};
    EXPECT_EQ(lookup.FindFirstCaseByKey(stranger, k, Element(3.0), index),
              vl_MLookupCollections::EKeySearch::kNotIndexed)
        << "a node the lookup does not keep is not watched";
    // kNotFound is a final answer from the index, whereas kNotIndexed leaves the question open for
    // the scan.
    EXPECT_EQ(lookup.FindFirstCaseByKey(source, k, Element(7.0), index), vl_MLookupCollections::EKeySearch::kNotFound);
}

} // namespace

namespace {

TEST_F(VlCollectionLookup, RenamingChangesWhatANameFinds)
{
    const vl_CCaseDataNode* node = nullptr;
    ASSERT_TRUE(lookup.FindCollection(&document, "Sample", node));
    EXPECT_EQ(node, &first);
    // The old name has already been searched for once, so an answer remembered from before the
    // rename would show up as wrong here.
    first.SetName("Renamed");
    ASSERT_TRUE(lookup.FindCollection(&document, "Sample", node));
    EXPECT_EQ(node, &second);
    ASSERT_TRUE(lookup.FindCollection(&document, "renamed", node));
    EXPECT_EQ(node, &first);
    // No collection of this document is called "Sample" any more; the one in the other document
    // still is, and must not be found.
    lookup.Remove(second);
    EXPECT_FALSE(lookup.FindCollection(&document, "Sample", node));
}

} // namespace
