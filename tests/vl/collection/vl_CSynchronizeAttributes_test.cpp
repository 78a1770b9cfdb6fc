// Keeping a holder's attributes in step with a source: order of copied attributes,
// definitions of common ones, composites, and the removal of stale attributes.
#include "vl_CSynchronizeAttributes.h"

#include "vl_CAttribute.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CCompositeAttribute.h"
#include "vl_CFormula.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CollectionFormulaTestSupport.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Lists the top-level names in list order. A composite counts as one name and its parts are left
// out, so a test that cares about the parts calls this again on the composite's own list.
Names NamesOf(const vl_CAttributeList& list)
{
    Names names;
    for (auto it = list.Begin(); it != list.End(); ++it)
        names.emplace_back((*it)->GetName().c_str());
    return names;
}

// Adds the names one by one in the order given, which is the order the tests later expect to read
// back. The references are dropped; a test that needs one looks the attribute up again.
void AddNamed(vl_CCaseDataHolder& holder, const Names& names, uint32_t flags = 0)
{
    for (const std::string& name : names) {
        vl_CAttributeReference ref;
        holder.AddAttribute(ref, name.c_str(), flags);
    }
}

class VlSynchronizeAttributes : public ::testing::Test {
protected:
    // Runs before each test, so the registration is repeated within one process and has to bear
    // that.
    void SetUp() override { vl_RegisterEngineClasses(); }
};

TEST_F(VlSynchronizeAttributes, CopiesMissingAttributesAtTheSourcesPlaces)
{
    // Rows: the source's names, the destination's names before, after.
    struct Row {
        const char* name;
        Names source, destination, expected;
    };
    // The expected orders follow from one rule: the source is walked in order, and a missing
    // attribute goes right after the last one visited, or to the end if none was. With source a,
    // p, q, b and destination a, b, p lands after a and q after p, giving a, p, q, b. With source
    // n, a and destination a, nothing precedes n, so the result is a, n.
    const Row rows[] = {
        {"into an empty holder", {"a", "b", "c"}, {}, {"a", "b", "c"}},
        {"between two common ones", {"a", "b", "c"}, {"a", "c"}, {"a", "b", "c"}},
        {"before the first common one", {"n", "a"}, {"a"}, {"a", "n"}},
        {"after the last common one", {"a", "b", "z"}, {"a", "b"}, {"a", "b", "z"}},
        {"two in a row", {"a", "p", "q", "b"}, {"a", "b"}, {"a", "p", "q", "b"}},
        {"destination's own stay", {"a", "b"}, {"own", "a"}, {"own", "a", "b"}},
        {"common ones keep their places", {"b", "a"}, {"a", "b"}, {"a", "b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh holders for each row, so no attribute of an earlier row can count as a common one.
        vl_CHomoCaseArray source, destination;
        AddNamed(source, row.source);
        AddNamed(destination, row.destination);
        vl_USynchronizeAttributes::SynchronizeAttributes(source, destination, vl_CAttribute::kCopyNoFormula);
        EXPECT_EQ(NamesOf(*destination.GetAttributeList()), row.expected);
    }
}

TEST_F(VlSynchronizeAttributes, CommonAttributesTakeTheSourcesDefinition)
{
    vl_CHomoCaseArray source, destination;
    vl_CAttributeReference a, mine;
    source.AddAttribute(a, "a", 0);
    // The display name stays "a" while the internal name differs, so the test can tell which of
    // the two was carried over.
    a.GetAttribute()->SetInternalName("alpha");
    destination.AddAttribute(mine, "A", 0);

    // This pass runs alone and first, while the name is still "A"; after the full synchronization
    // below the name would be "a" either way. "a" and "A" count as the same attribute, so there is
    // nothing to add.
    vl_CCopyUniqueAttributes unique(source, destination, 0);
    vl_CRecursiveAttrIterator(*source.GetConstAttributeList(), destination.GetAttributeList()).Apply(unique);
    EXPECT_EQ(std::string(mine.GetAttribute()->GetName().c_str()), "A") << "copying the unique ones changes none";

    // The existing attribute is changed in place: the reference taken before the call shows the
    // new names, and the count of 1 shows that no second attribute was added by either pass.
    vl_USynchronizeAttributes::SynchronizeAttributes(source, destination, 0);
    EXPECT_EQ(std::string(mine.GetAttribute()->GetName().c_str()), "a");
    EXPECT_EQ(std::string(mine.GetAttribute()->GetLookupName().c_str()), "alpha");
    EXPECT_EQ(destination.GetAttributeList()->GetCount(), 1);
}

TEST_F(VlSynchronizeAttributes, RecreatesCompositesWithTheirParts)
{
    vl_CHomoCaseArray source, destination;
    AddNamed(source, {"a"});
    // The composite is filled while still held here, since the variable gives it up when it is
    // moved into the source's list.
    auto composite = source.NewCompositeAttribute();
    composite->SetName("group");
    for (const char* part : {"p1", "p2"}) {
        auto inner = source.NewCaseAttribute();
        inner->SetName(part);
        composite->GetSubAttributes()->Append(std::move(inner));
    }
    source.GetAttributeList()->Append(std::move(composite));

    vl_USynchronizeAttributes::SynchronizeAttributes(source, destination, 0);
    ASSERT_EQ(NamesOf(*destination.GetAttributeList()), (Names{"a", "group"}));
    vl_CAttributeReference group;
    ASSERT_TRUE(destination.GetAttributeList()->FindByDisplayName("group", group));
    // This pointer is used again after the second synchronization, so it also relies on the
    // composite being kept and extended, not replaced by a new one.
    const vl_CAttributeList* parts = group.GetAttribute()->GetSubAttributes();
    ASSERT_NE(parts, nullptr) << "a composite source gives a composite copy";
    EXPECT_EQ(NamesOf(*parts), (Names{"p1", "p2"}));

    // A part added to the source later joins the existing composite.
    vl_CAttributeReference sourceGroup;
    ASSERT_TRUE(source.GetAttributeList()->FindByDisplayName("group", sourceGroup));
    auto inner = source.NewCaseAttribute();
    inner->SetName("p0");
    // The source's parts now run p0, p1, p2, so the new part is the first one visited.
    sourceGroup.GetAttribute()->GetSubAttributes()->InsertFront(std::move(inner));
    vl_USynchronizeAttributes::SynchronizeAttributes(source, destination, 0);
    EXPECT_EQ(NamesOf(*parts), (Names{"p1", "p2", "p0"}))
        << "no part was visited before p0, so it is appended";
    EXPECT_EQ(NamesOf(*destination.GetAttributeList()), (Names{"a", "group"}));
}

// Works on whole collections. Against the source's a and b, the destination has two extras: "old",
// an ordinary attribute, and "builtin", which differs from it by its flags.
class VlStaleAttributes : public VlSynchronizeAttributes {
protected:
    void SetUp() override
    {
        // The base set-up must be called here, because overriding it would otherwise skip the
        // engine registration.
        VlSynchronizeAttributes::SetUp();
        vl_CollectionTest::RegisterFunctions();
        AddNamed(source.GetCases(), {"a", "b"});
        AddNamed(destination.GetCases(), {"a", "old", "b"});
        vl_CAttributeReference own;
        destination.AddAttribute(own, "builtin", vl_CAttribute::kBuiltInFlags);
    }
    Names DestinationNames() { return NamesOf(*destination.GetCases().GetAttributeList()); }

    vl_CCollection source, destination;
};

TEST_F(VlStaleAttributes, RemovesWhatTheSourceLacksButTheProgramsOwn)
{
    // Both extras are missing from the source, but only "old" goes; the built-in flags keep the
    // other.
    vl_USynchronizeAttributes::RemoveStaleAttributes(source.GetCases(), destination.GetCases(), destination, 0);
    EXPECT_EQ(DestinationNames(), (Names{"a", "b", "builtin"}));
}

TEST_F(VlStaleAttributes, KeepsFormulaAttributesWhenAsked)
{
    vl_CollectionTest::SetAttributeFormula(destination, "old", "1+2");
    vl_USynchronizeAttributes::RemoveStaleAttributes(source.GetCases(), destination.GetCases(), destination,
                                                     vl_USynchronizeAttributes::kKeepFormulaAttributes);
    EXPECT_EQ(DestinationNames(), (Names{"a", "old", "b", "builtin"}));
    // The same call without the option removes "old" although it still has its formula, so it was
    // the option that kept it above.
    vl_USynchronizeAttributes::RemoveStaleAttributes(source.GetCases(), destination.GetCases(), destination, 0);
    EXPECT_EQ(DestinationNames(), (Names{"a", "b", "builtin"}));
}

TEST_F(VlStaleAttributes, RenamedSourceAttributeReplacesItsOldNamesake)
{
    vl_CAttributeReference b;
    ASSERT_TRUE(source.FindAttribute("b", b, false));
    // The reference stays with the attribute through the rename, which lets the test rename it
    // back below.
    source.RenameAttribute(b, "bee");
    // The source now reads a, bee. So bee is added after a, while old and b, which no longer have
    // a namesake there, are removed; builtin stays last.
    vl_USynchronizeAttributes::SynchronizeCollectionAttributes(source.GetCases(), destination.GetCases(), 0,
                                                               &destination, 0);
    EXPECT_EQ(DestinationNames(), (Names{"a", "bee", "builtin"}));

    // Without a collection nothing is removed; b goes after a, the last one visited.
    source.RenameAttribute(b, "b");
    vl_USynchronizeAttributes::SynchronizeCollectionAttributes(source.GetCases(), destination.GetCases(), 0,
                                                               nullptr, 0);
    EXPECT_EQ(DestinationNames(), (Names{"a", "b", "bee", "builtin"}));
}

} // namespace
