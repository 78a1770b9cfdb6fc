#include "vl_CAttributeList.h"

#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "vl_AttributeTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace {

class VlAttributeList : public ::testing::Test {
protected:
    void SetUp() override { vl_CTestAttribute::Register(); }

    vl_CTestOwner owner;
    vl_CAttributeList& list = owner.list;
};

TEST_F(VlAttributeList, PinnedRunsStayAtFrontAndEnd)
{
    list.Append(vl_MakeTestAttribute("A"));
    list.Append(vl_MakeTestAttribute("B", vl_CAttribute::kPinnedEnd));
    list.Append(vl_MakeTestAttribute("C"));
    EXPECT_EQ(vl_ListNames(list), "A C B");
    list.Append(vl_MakeTestAttribute("D", vl_CAttribute::kPinnedEnd));
    EXPECT_EQ(vl_ListNames(list), "A C B D");
    list.InsertFront(vl_MakeTestAttribute("E", vl_CAttribute::kPinnedFront));
    list.InsertFront(vl_MakeTestAttribute("F"));
    EXPECT_EQ(vl_ListNames(list), "E F A C B D");
    list.InsertAfter(owner.Ref("A"), vl_MakeTestAttribute("G", vl_CAttribute::kPinnedEnd));
    EXPECT_EQ(vl_ListNames(list), "E F A C G B D");
    list.InsertAfter(owner.Ref("A"), vl_MakeTestAttribute("H"));
    EXPECT_EQ(vl_ListNames(list), "E F A H C G B D");
    // InsertBefore places exactly, whatever the flags.
    list.InsertBefore(owner.Ref("E"), vl_MakeTestAttribute("I"));
    EXPECT_EQ(vl_ListNames(list), "I E F A H C G B D");
    // Every adopted attribute gets the list's owner.
    for (auto it = list.Begin(); it != list.End(); ++it)
        EXPECT_EQ((*it)->GetOwner(), &owner);
}

TEST_F(VlAttributeList, RulesWhenEveryAttributeIsPinnedOrTheReferenceIsMissing)
{
    // All pinned to the end: an ordinary attribute goes to the front.
    list.Append(vl_MakeTestAttribute("B", vl_CAttribute::kPinnedEnd));
    list.Append(vl_MakeTestAttribute("A"));
    EXPECT_EQ(vl_ListNames(list), "A B");
    // A reference that is not in the list: the front rule.
    const vl_CAttributeReference missing;
    list.InsertAfter(missing, vl_MakeTestAttribute("C"));
    EXPECT_EQ(vl_ListNames(list), "C A B");
    // A 0x08 attribute after a missing reference joins the end run when ordinary
    // attributes lead the list.
    list.InsertAfter(missing, vl_MakeTestAttribute("D", vl_CAttribute::kPinnedEnd));
    EXPECT_EQ(vl_ListNames(list), "C A D B");
    vl_CAttributeList pinned(nullptr);
    pinned.Append(vl_MakeTestAttribute("P", vl_CAttribute::kPinnedFront));
    pinned.InsertFront(vl_MakeTestAttribute("Q"));
    EXPECT_EQ(vl_ListNames(pinned), "P Q");
    pinned.InsertBefore(missing, vl_MakeTestAttribute("R"));
    EXPECT_EQ(vl_ListNames(pinned), "P Q R");
}

TEST_F(VlAttributeList, MoveAttributeSplicesAndReportsTheFollower)
{
    for (const char* name : {"A", "B", "C"})
        list.Append(vl_MakeTestAttribute(name));
    list.Append(vl_MakeTestAttribute("Z", vl_CAttribute::kPinnedEnd));
    vl_CAttributeReference follower;
    EXPECT_FALSE(list.MoveAttribute(owner.Ref("A"), owner.Ref("B"), &follower));
    EXPECT_EQ(follower.GetAttribute(), owner.Ref("B").GetAttribute());
    EXPECT_FALSE(list.MoveAttribute(owner.Ref("A"), owner.Ref("A"), nullptr));
    EXPECT_EQ(vl_ListNames(list), "A B C Z");

    EXPECT_TRUE(list.MoveAttribute(owner.Ref("C"), owner.Ref("A"), &follower));
    EXPECT_EQ(vl_ListNames(list), "C A B Z");
    EXPECT_EQ(follower.GetAttribute(), owner.Ref("Z").GetAttribute());
    // An unbound target puts it last, after the pinned run: moves do not pin.
    EXPECT_TRUE(list.MoveAttribute(owner.Ref("A"), vl_CAttributeReference(), &follower));
    EXPECT_EQ(vl_ListNames(list), "C B Z A");
    EXPECT_FALSE(list.MoveAttribute(owner.Ref("A"), vl_CAttributeReference(), &follower));
    EXPECT_TRUE(follower.IsNull());
}

TEST_F(VlAttributeList, FindsByNameAtTopLevelAndBreadthFirst)
{
    list.Append(vl_MakeTestAttribute("Height"));
    list.Append(vl_MakeComposite("Outer", {"inner", "Size"}));
    list.Append(vl_MakeComposite("Second", {"deep"}));
    auto* outer = owner.Ref("Outer").GetAttribute();
    outer->GetSubAttributes()->Append(vl_MakeComposite("Nested", {"deep"}));

    vl_CAttributeReference ref;
    EXPECT_TRUE(list.FindByDisplayName("height", ref));
    EXPECT_EQ(ref.GetName(), "Height");
    EXPECT_TRUE(ref.IsOwnedBy(&list));

    vl_CAttributeReference untouched = ref;
    EXPECT_FALSE(list.FindByDisplayName("size", untouched));
    EXPECT_EQ(untouched, ref);

    // "deep" lies at depth 1 under Second and at depth 2 under Outer/Nested: breadth first
    // finds the shallower one, and the reference names the sub-list that holds it.
    ASSERT_TRUE(list.FindByDisplayNameDeep("DEEP", ref));
    const vl_CAttributeList* second = owner.Ref("Second").GetAttribute()->GetSubAttributes();
    EXPECT_TRUE(ref.IsOwnedBy(second));
    EXPECT_TRUE(list.ContainsReference(ref));
    EXPECT_FALSE(list.Contains(ref.GetAttribute()));

    vl_CAttributeReference byPointer;
    EXPECT_TRUE(list.FindAttributeDeep(ref.GetAttribute(), byPointer));
    EXPECT_EQ(byPointer, ref);
    vl_CTestAttribute stranger("x");
    EXPECT_FALSE(list.FindAttributeDeep(&stranger, byPointer));
    EXPECT_FALSE(list.ContainsReference(vl_CAttributeReference(&list, &stranger)));
}

// Which references a list holds, through its sub-lists too: attributes given to a
// composite before and after it joined the list are found; one of another owner's list,
// also of the same name, is not.
TEST_F(VlAttributeList, ContainsOnlyReferencesOfItsOwnTree)
{
    std::unique_ptr<vl_CStdCompositeAttribute> composite = vl_MakeComposite("Group", {"before"});
    list.Append(std::move(composite));
    vl_CAttributeList* sub = owner.Ref("Group").GetAttribute()->GetSubAttributes();
    sub->Append(vl_MakeTestAttribute("after"));
    vl_CTestOwner other;
    other.list.Append(vl_MakeTestAttribute("before"));
    other.list.Append(vl_MakeComposite("Group", {"before"}));
    const struct {
        const char* name;
        const vl_CAttributeList& holder;
        const char* attribute;
        bool held;
    } rows[] = {
        {"top level", list, "Group", true},
        {"in the composite before it joined", *sub, "before", true},
        {"in the composite after it joined", *sub, "after", true},
        {"another owner's, same name", other.list, "before", false},
        {"in another owner's composite", *other.Ref("Group").GetAttribute()->GetSubAttributes(), "before", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CAttributeReference ref;
        ASSERT_TRUE(row.holder.FindByDisplayName(row.attribute, ref));
        EXPECT_EQ(list.ContainsReference(ref), row.held);
    }
}

// References kept while their attribute went away (removed, its composite removed, the
// list read anew) are held by no list, their own or another owner's, and nothing follows
// their pointers to find that out (AddressSanitizer watches the freed attributes).
TEST_F(VlAttributeList, AReferenceToAnAttributeThatIsGoneIsInNoList)
{
    vl_CTestOwner other;
    other.list.Append(vl_MakeTestAttribute("x"));
    other.list.Append(vl_MakeComposite("Other group", {"part"}));
    const struct {
        const char* name;
        std::function<vl_CAttributeReference()> make; // a reference, then what made it stale
    } rows[] = {
        {"removed from the list",
         [&] {
             list.Append(vl_MakeTestAttribute("gone"));
             const vl_CAttributeReference ref = owner.Ref("gone");
             list.RemoveAndDelete(ref);
             return ref;
         }},
        {"in a composite that was removed",
         [&] {
             list.Append(vl_MakeComposite("Group", {"inside"}));
             vl_CAttributeReference ref;
             EXPECT_TRUE(list.FindByDisplayNameDeep("inside", ref));
             list.RemoveAndDelete(owner.Ref("Group"));
             return ref;
         }},
        {"the list emptied, as a read empties it",
         [&] {
             list.Append(vl_MakeTestAttribute("read over"));
             list.Append(vl_MakeComposite("Kept group", {"kept"}));
             const vl_CAttributeReference ref = owner.Ref("read over");
             list.DeleteAll();
             list.Append(vl_MakeComposite("Kept group", {"kept"}));
             return ref;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const vl_CAttributeReference stale = row.make();
        EXPECT_FALSE(list.ContainsReference(stale));
        EXPECT_FALSE(other.list.ContainsReference(stale));
        vl_CAttributeReference validated = stale;
        EXPECT_FALSE(other.ValidateReference(validated));
        list.DeleteAll();
    }
}

// An attribute made in one slot of storage, which the next one made takes again, as the
// allocator of an optimised build gives a freed attribute's address to the next one (the
// sanitizers' allocator never does, so this stands in for it).
class CSlotAttribute final : public vl_CAttributeImp {
public:
    explicit CSlotAttribute(const std::string& name) : vl_CAttributeImp(nullptr, 0) { SetName(name); }
    const CClassNode& GetClassNode() const override { return vl_CTestAttribute::ClassNode(); }
    qel_FourCC GetArchiveID() const override { return vl_CTestAttribute::kClassID; }
    std::unique_ptr<vl_CAttribute> Clone() const override { return std::make_unique<vl_CTestAttribute>(GetName()); }
    static void* operator new(size_t size)
    {
        EXPECT_LE(size, sizeof(slot));
        return slot;
    }
    static void operator delete(void* /*freed*/) {}

private:
    alignas(std::max_align_t) static inline unsigned char slot[1024];
};

// A reference kept while its attribute was deleted does not bind to the attribute made
// later at the same address: the list holds no such reference, the owner does not
// validate it to the newcomer (it binds by name, to none here), and it equals no reference
// to the newcomer.
TEST_F(VlAttributeList, AReferenceIsNotTakenByAnAttributeAtTheAddressOfItsOwn)
{
    list.Append(std::make_unique<CSlotAttribute>("xErrorBarLength"));
    const vl_CAttributeReference stale = owner.Ref("xErrorBarLength");
    list.RemoveAndDelete(stale);
    list.Append(std::make_unique<CSlotAttribute>("y"));
    const vl_CAttributeReference newcomer = owner.Ref("y");
    ASSERT_EQ(newcomer.GetAttribute(), stale.GetAttribute()) << "the slot was not taken again";
    EXPECT_FALSE(list.ContainsReference(stale));
    EXPECT_TRUE(list.ContainsReference(newcomer));
    EXPECT_FALSE(stale == newcomer);
    vl_CAttributeReference validated = stale;
    EXPECT_FALSE(owner.ValidateReference(validated));
    list.DeleteAll();
}

TEST_F(VlAttributeList, RecursiveSearchForStandardAttributes)
{
    // An ordinary "x" at the top, a built-in "x" inside an ordinary composite, and another
    // inside a standard composite: only the last one is found for standard only.
    list.Append(vl_MakeTestAttribute("x"));
    auto plain = vl_MakeComposite("plain", {});
    plain->GetSubAttributes()->Append(vl_MakeTestAttribute("x", vl_CAttribute::kBuiltInFlags));
    list.Append(std::move(plain));
    auto standard = vl_MakeComposite("standard", {}, vl_CAttribute::kBuiltInFlags);
    standard->GetSubAttributes()->Append(vl_MakeTestAttribute("x", vl_CAttribute::kBuiltInFlags));
    vl_CAttribute* wanted = standard->GetSubAttributes()->Begin().operator*();
    list.Append(std::move(standard));

    vl_CAttributeReference found;
    vl_CAttributeIterator all(&list);
    ASSERT_TRUE(vl_UAttributeSearch::FindAttributeRecursive(all, "x", found, false));
    EXPECT_EQ(found.GetAttribute(), owner.Ref("x").GetAttribute());
    vl_CAttributeIterator standardOnly(&list);
    ASSERT_TRUE(vl_UAttributeSearch::FindAttributeRecursive(standardOnly, "x", found, true));
    EXPECT_EQ(found.GetAttribute(), wanted);
    // Lookup names compare byte for byte.
    vl_CAttributeIterator again(&list);
    EXPECT_FALSE(vl_UAttributeSearch::FindAttributeRecursive(again, "X", found, false));
    EXPECT_TRUE(found.IsNull());
    EXPECT_EQ(vl_UAttributeSearch::CountEligible(list), 1);
}

TEST_F(VlAttributeList, IteratorAndRecursiveWalkWithParallelList)
{
    list.Append(vl_MakeTestAttribute("a"));
    list.Append(vl_MakeComposite("c", {"c1", "c2"}));
    vl_CAttributeList parallel(nullptr);
    parallel.Append(vl_MakeComposite("C", {"C2"}));

    vl_CAttributeIterator iterator(&list);
    vl_CAttributeReference ref;
    std::string seen;
    for (iterator.First(ref); !iterator.IsDone(); iterator.Next(ref))
        seen += ref.GetName() + " ";
    EXPECT_EQ(seen, "a c ");
    EXPECT_FALSE(ref.IsBound());
    EXPECT_FALSE(iterator.GetCurrent(ref));

    class CRecorder : public vl_CRecursiveAttrIterator::CFunctor {
    public:
        void Visit(const vl_CAttributeList& /*list*/, const vl_CAttributeReference& ref,
                   const vl_CAttributeList* /*parallelList*/, const vl_CAttributeReference& parallelRef) override
        {
            visits += ref.GetName() + "=" + (parallelRef.IsBound() ? parallelRef.GetName() : "-") + " ";
        }
        std::string visits;
    } recorder;
    vl_CRecursiveAttrIterator(list, &parallel).Apply(recorder);
    EXPECT_EQ(recorder.visits, "a=- c=C c1=- c2=C2 ");
}

TEST_F(VlAttributeList, CopyClonesTheTreeWithoutOwner)
{
    list.Append(vl_MakeTestAttribute("a"));
    list.Append(vl_MakeComposite("c", {"c1", "c2"}));
    vl_CAttributeList copy(list);
    EXPECT_EQ(vl_ListNames(copy), "a c");
    vl_CAttribute* composite = std::next(copy.Begin()).operator*();
    EXPECT_NE(composite, owner.Ref("c").GetAttribute());
    EXPECT_EQ(vl_ListNames(*composite->GetSubAttributes()), "c1 c2");
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ((*composite->GetSubAttributes()->Begin())->GetOwner(), nullptr);
    vl_CTestOwner other;
    copy.SetOwner(&other);
    EXPECT_EQ((*composite->GetSubAttributes()->Begin())->GetOwner(), &other);
}

TEST_F(VlAttributeList, RemoveHandsOverAndRemoveAndDeleteDeletes)
{
    list.Append(vl_MakeTestAttribute("a"));
    list.Append(vl_MakeTestAttribute("b"));
    const vl_CAttributeReference a = owner.Ref("a");
    std::unique_ptr<vl_CAttribute> removed = list.Remove(a);
    EXPECT_EQ(removed.get(), a.GetAttribute());
    EXPECT_EQ(list.Remove(a), nullptr);
    list.RemoveAndDelete(owner.Ref("b"));
    EXPECT_EQ(list.GetCount(), 0);
}

// The bytes of a list of test attributes with the given names and no properties.
std::string ListLayerEntry(const std::string& name)
{
    char length[8];
    std::snprintf(length, sizeof length, "%02X", static_cast<unsigned>(name.size()));
    char attrLength[8];
    std::snprintf(attrLength, sizeof attrLength, "%04X", static_cast<unsigned>(1 + name.size() + 4 + 20));
    return std::string("'TsAt' 0000 0002 'Attr' ") + attrLength + " 'TsAt' 0000 " + length + " '" + name +
           "' 00000000 0000 0002 'PrLs' 0000 'SPrL' 0004 00000000 ";
}

TEST_F(VlAttributeList, StreamsThroughTheArchiver)
{
    list.Append(vl_MakeTestAttribute("x"));
    list.Append(vl_MakeComposite("c", {"y"}));
    const qel_Bytes bytes = qel_WrittenBytes(list);
    const qel_Bytes top = qel_HexBytes("0000 0001 'AtLs'");
    ASSERT_GT(bytes.size(), 10u);
    EXPECT_TRUE(std::equal(top.begin(), top.end(), bytes.begin()));
    // count 2, then the first entry in full
    const qel_Bytes start = qel_HexBytes("00000002" + ListLayerEntry("x"));
    EXPECT_TRUE(std::equal(start.begin(), start.end(), bytes.begin() + 10));

    for (EReadVariant variant : kAllReadVariants) {
        SCOPED_TRACE(qel_ReadVariantName(variant));
        vl_CTestOwner reader;
        reader.list.Append(vl_MakeTestAttribute("old"));
        qel_ReadObject(reader.list, bytes, variant);
        EXPECT_EQ(vl_ListNames(reader.list), "x c");
        const vl_CAttribute* composite = reader.Ref("c").GetAttribute();
        ASSERT_NE(composite->GetSubAttributes(), nullptr);
        EXPECT_EQ(vl_ListNames(*composite->GetSubAttributes()), "y");
        EXPECT_EQ(composite->GetOwner(), &reader);
        EXPECT_EQ((*composite->GetSubAttributes()->Begin())->GetOwner(), &reader);
    }
}

TEST_F(VlAttributeList, SkipsEntriesOfUnknownClasses)
{
    std::string unknown = ListLayerEntry("u");
    unknown.replace(0, 6, "'Nope'");
    const std::string layer = "00000003" + ListLayerEntry("a") + unknown + ListLayerEntry("b");
    const qel_Bytes body = qel_HexBytes(layer);
    char header[64];
    std::snprintf(header, sizeof header, "0000 0001 'AtLs' %04X ", static_cast<unsigned>(body.size()));
    vl_CAttributeList read(nullptr);
    qel_ReadObject(read, qel_HexBytes(header + layer));
    EXPECT_EQ(vl_ListNames(read), "a b");
}

TEST_F(VlAttributeList, ShortOrOversizedCountIsAFormatError)
{
    // Each row: a layer whose count promises more than it holds.
    struct Row {
        const char* name;
        std::string layer;
    } rows[] = {
        {"count 3, two entries", "00000003" + ListLayerEntry("a") + ListLayerEntry("b")},
        {"count far beyond the bytes", "7FFFFFFF"},
        {"count of one, no entry", "00000001"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_Bytes body = qel_HexBytes(row.layer);
        char header[64];
        std::snprintf(header, sizeof header, "0000 0001 'AtLs' %04X ", static_cast<unsigned>(body.size()));
        vl_CAttributeList read(nullptr);
        QEL_EXPECT_THROW_MSG(qel_ReadObject(read, qel_HexBytes(header + row.layer)), qel_XFormatError,
                             "Error reading attribute list!");
        EXPECT_LE(read.GetCount(), 2);
    }
}

// A list refused after some entries keeps those with the names a whole read gives them:
// legal and unique. A caller that goes on with them writes them, and that must read back
// the same; an illegal name once stayed as it was and came back repaired, so the second
// writing differed from the first.
TEST_F(VlAttributeList, RefusedListKeepsTheNamesAWholeReadGives)
{
    // count 4, three entries
    const std::string layer = "00000004" + ListLayerEntry("my height") + ListLayerEntry("x") + ListLayerEntry("X");
    const qel_Bytes body = qel_HexBytes(layer);
    char header[64];
    std::snprintf(header, sizeof header, "0000 0001 'AtLs' %04X ", static_cast<unsigned>(body.size()));
    vl_CAttributeList read(nullptr);
    try {
        qel_ReadObject(read, qel_HexBytes(header + layer));
        ADD_FAILURE() << "no error";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "Error reading attribute list!");
    }
    EXPECT_EQ(vl_ListNames(read), "my_height x X_2");
    const qel_Bytes written = qel_WrittenBytes(read);
    vl_CAttributeList again(nullptr);
    qel_ReadObject(again, written);
    EXPECT_EQ(qel_WrittenBytes(again), written);
}

} // namespace
