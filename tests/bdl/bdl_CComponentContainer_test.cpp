#include "bdl_CComponentContainer.h"

#include "BdlTestSupport.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_CUnrecognizedComponent.h"

#include "qel_CUndoHistory.h"
#include "qel_Exceptions.h"
#include "qel_StKeepCutLayers.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t kQCmp = qel_FourChar("QCmp");
constexpr uint32_t kQCnt = qel_FourChar("QCnt");
constexpr uint32_t kTcmp = qel_FourChar("tcmp");
constexpr uint32_t kTcnt = qel_FourChar("tcnt");

// A test component's object: 'QCmp' (an empty string, one zero byte) and the empty 'tcmp'.
Bytes ComponentObject()
{
    return CBytes().Header({{kQCmp, 1}, {kTcmp, 0}}).U8(0).Get();
}

// A test content's object: the empty 'QCnt' and 'tcnt' with the value.
Bytes ContentObject(int32_t value)
{
    return CBytes().Header({{kQCnt, 0}, {kTcnt, 4}}).U32(static_cast<uint32_t>(value)).Get();
}

// The content root of a document without fonts: 'bdDC' holding the empty coordinator
// object and a font table with no font.
Bytes ContentRoot()
{
    return CBytes()
        .Header({{qel_FourChar("bdDC"), 21}})
        .Header({{qel_FourChar("bdCC"), 0}})
        .Header({{qel_FourChar("FnTb"), 1}})
        .U8(0)  // no font
        .Get();
}

// One components-block record: id, class id, the component, the content flag, the content.
CBytes& Record(CBytes& bytes, uint32_t id, int32_t value)
{
    return bytes.U32(id).U32(kTcmp).Raw(ComponentObject()).U8(1).Raw(ContentObject(value));
}

class BdlComponentContainer : public ::testing::Test {
protected:
    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
    const bdl_CStorageSpec writeSpec{1, bdl_CStorageSpec::kDocumentKind};

    BdlComponentContainer() { document.ResetContentRoot(); }

    CTestComponent* Add(int32_t value)
    {
        auto component = std::make_unique<CTestComponent>(&document);
        component->Initialize();
        component->Content()->value = value;
        return static_cast<CTestComponent*>(document.AddNewComponent(std::move(component)));
    }

    Bytes Save(bdl_MDocument& doc)
    {
        return WriteBytes([&](qel_CWriteStream& s) { doc.WriteDocumentContent(s, writeSpec); });
    }

    // Reads the bytes into a fresh document; reports what the read threw.
    std::unique_ptr<bdl_MDocument> Open(const Bytes& bytes)
    {
        auto doc = std::make_unique<bdl_MDocument>(bdl_CComponentContainer::AllocateOwnerID());
        doc->ResetContentRoot();
        CByteReader reader(bytes);
        const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind, doc.get());
        doc->ReadDocumentContent(reader.Stream(), storageSpec);
        EXPECT_EQ(reader.Left(), 0);
        return doc;
    }
};

TEST_F(BdlComponentContainer, WritesTheContentRootAndComponentsAsGoldenBytes)
{
    Add(7);
    Add(9);
    CBytes expected;
    expected.Raw(ContentRoot()).U32(2).U32(2);  // max id, count
    Record(expected, 1, 7);
    Record(expected, 2, 9);
    const Bytes saved = Save(document);
    EXPECT_EQ(Hex(saved), Hex(expected.Get()));

    const auto reopened = Open(saved);
    ASSERT_EQ(reopened->CountComponents(), 2);
    const auto* first = dynamic_cast<CTestComponent*>(reopened->FindComponent(1));
    const auto* second = dynamic_cast<CTestComponent*>(reopened->FindComponent(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Content()->value, 7);
    EXPECT_EQ(second->Content()->value, 9);
    EXPECT_EQ(first->Content()->attaches, 1);
    // The content knows its component under the new document's owner id.
    EXPECT_EQ(first->GetContent()->GetComponentReference(), bdl_CComponentReference(reopened->GetOwnerID(), 1));
    EXPECT_EQ(Hex(Save(*reopened)), Hex(saved));
    EXPECT_TRUE(reopened->HasStreamPosition(first));
}

TEST_F(BdlComponentContainer, ComponentReferenceIsEightBytesOfIds)
{
    const bdl_CComponentReference reference(7, 3);
    EXPECT_EQ(Hex(WriteBytes([&](qel_CWriteStream& s) { reference.Write(s); })),
              Hex(CBytes().Header({{qel_FourChar("CmRf"), 8}}).U32(7).U32(3).Get()));
    EXPECT_EQ(reference.GetStreamedSize(), 18);
    // A component without owner has the empty reference.
    CTestComponent loose(nullptr);
    EXPECT_TRUE(bdl_CComponentReference(&loose).IsEmpty());
    EXPECT_TRUE(bdl_CComponentReference(nullptr).IsEmpty());
    EXPECT_EQ(bdl_CComponentReference().Resolve(), nullptr);
}

TEST_F(BdlComponentContainer, ComponentWithoutContentWritesOnlyTheFalseFlag)
{
    CTestComponent bare(&document, false);
    bare.Initialize();
    EXPECT_EQ(bare.GetContent(), nullptr);
    const Bytes bytes = WriteBytes([&](qel_CWriteStream& s) { bare.WriteWithContent(s, writeSpec); });
    EXPECT_EQ(Hex(bytes), Hex(CBytes().Raw(ComponentObject()).U8(0).Get()));
    EXPECT_EQ(bare.GetSizeWithContent(writeSpec), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(bare.GetStreamedSize() + 1, static_cast<int32_t>(bytes.size()));
}

TEST_F(BdlComponentContainer, ContentFlagWithoutContentObjectIsAFormatError)
{
    // A class that makes no content reads a record that says a content follows.
    CTestComponent bare(&document, false);
    bare.Initialize();
    CByteReader reader(CBytes().Raw(ComponentObject()).U8(1).Raw(ContentObject(3)).Get());
    try {
        bare.ReadWithContent(reader.Stream(), writeSpec);
        FAIL() << "no error";
    } catch (const qel_XFormatError& error) {
        EXPECT_STREQ(error.what(), "bdl_CComponent: the stored component has a content, but 'tcmp' makes none");
    }
}

TEST_F(BdlComponentContainer, IdsComeFromTheMaxIdAndAreNeverReused)
{
    CTestComponent* a = Add(1);
    CTestComponent* b = Add(2);
    EXPECT_EQ(a->GetID(), 1u);
    EXPECT_EQ(b->GetID(), 2u);
    EXPECT_EQ(a->Content()->joins, 1);
    std::unique_ptr<bdl_CComponent> removed = document.RemoveComponent(b);
    ASSERT_EQ(removed.get(), b);
    EXPECT_EQ(b->Content()->leaves, 1);
    EXPECT_EQ(document.FindComponent(2), nullptr);
    EXPECT_FALSE(document.HasComponent(2));
    EXPECT_FALSE(document.HasComponent(0));
    EXPECT_EQ(Add(3)->GetID(), 3u);
    EXPECT_EQ(document.CountComponents(), 2);
    EXPECT_EQ(document.GetNextComponent(b), nullptr);
    // Removing again, or a component of no container, gives nothing back.
    EXPECT_EQ(document.RemoveComponent(b), nullptr);

    // An empty document writes its max id all the same, and reading keeps it.
    document.DeleteAllComponents();
    const Bytes saved = Save(document);
    EXPECT_EQ(Hex(saved), Hex(CBytes().Raw(ContentRoot()).U32(3).U32(0).Get()));
    const auto reopened = Open(saved);
    EXPECT_EQ(reopened->GetMaxID(), 3u);
    EXPECT_EQ(reopened->CountComponents(), 0);
}

TEST_F(BdlComponentContainer, StoredIdsOfZeroOrAboveTheMaxIdAreRenumbered)
{
    // Cases: a stored id of 0, and one above the stored max id (5).
    CBytes bytes;
    bytes.Raw(ContentRoot()).U32(5).U32(3);
    Record(bytes, 4, 40);
    Record(bytes, 0, 0);
    Record(bytes, 9, 90);
    const auto doc = Open(bytes.Get());
    EXPECT_EQ(doc->CountComponents(), 3);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(4))->Content()->value, 40);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(6))->Content()->value, 0);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(7))->Content()->value, 90);
    EXPECT_EQ(doc->GetMaxID(), 7u);
    EXPECT_EQ(doc->GetReadMaxID(), 5u);
}

TEST_F(BdlComponentContainer, AMaxIdAtTheTopOfTheRangeGivesFreeIdsNeverZero)
{
    // A file that stores the largest id there is: its components needing ids take the
    // lowest free ones instead of wrapping to 0 and onto the ids already held.
    CBytes bytes;
    bytes.Raw(ContentRoot()).U32(UINT32_MAX).U32(3);
    Record(bytes, 0, 10);
    Record(bytes, 2, 20);
    Record(bytes, 0, 30);
    const auto doc = Open(bytes.Get());
    ASSERT_EQ(doc->CountComponents(), 3);
    EXPECT_FALSE(doc->HasComponent(0));
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(1))->Content()->value, 10);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(2))->Content()->value, 20);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(3))->Content()->value, 30);
    EXPECT_EQ(doc->GetMaxID(), UINT32_MAX);

    // A new component after them takes the next free id and replaces none; one removed
    // keeps its id reserved, since undo may bring it back.
    auto added = std::make_unique<CTestComponent>(doc.get());
    added->Initialize();
    EXPECT_EQ(doc->AddNewComponent(std::move(added))->GetID(), 4u);
    std::unique_ptr<bdl_CComponent> removed = doc->RemoveComponent(doc->FindComponent(2));
    ASSERT_NE(removed, nullptr);
    auto next = std::make_unique<CTestComponent>(doc.get());
    next->Initialize();
    EXPECT_EQ(doc->AddNewComponent(std::move(next))->GetID(), 5u);
    EXPECT_EQ(doc->CountComponents(), 4);

    // What it writes reads back as the same document.
    const Bytes saved = Save(*doc);
    EXPECT_EQ(Hex(Save(*Open(saved))), Hex(saved));
}

TEST_F(BdlComponentContainer, BadComponentBlocksAreRefusedWithTheirMessages)
{
    // Each row: a components block after the content root, and the error it gives.
    struct SRow {
        const char* name;
        Bytes block;
        const char* message;
        bool report;  // qel_XErrorReport (a partial read) rather than qel_XFormatError
    };
    CBytes duplicate;
    duplicate.U32(3).U32(2);
    Record(duplicate, 2, 1);
    Record(duplicate, 2, 2);
    CBytes cut;
    cut.U32(3).U32(2);
    Record(cut, 1, 1);
    cut.U32(2).U32(kTcmp).U8(0);
    const SRow rows[] = {
        {"an id stored twice", duplicate.Get(),
         "Part of the specified file could not be read.\n1 of 2 objects were at least partially restored.", true},
        {"a record cut short", cut.Get(),
         "Part of the specified file could not be read.\n1 of 2 objects were at least partially restored.", true},
        {"a negative count", CBytes().U32(0).U32(0xFFFFFFFF).Get(), "components: negative count -1 at byte 39",
         false},
        {"a count past the end", CBytes().U32(0).U32(1000).Get(),
         "components: 1000 items of 13 bytes claimed at byte 39, but only 0 bytes remain", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Bytes bytes = CBytes().Raw(ContentRoot()).Raw(row.block).Get();
        try {
            Open(bytes);
            ADD_FAILURE() << "no error";
        } catch (const qel_XErrorReport& error) {
            EXPECT_TRUE(row.report);
            EXPECT_STREQ(error.what(), row.message);
        } catch (const qel_XFormatError& error) {
            EXPECT_FALSE(row.report);
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

// A file that ends inside a component's content, whose last layer then claims more bytes
// than remain, read as a document is read (cut layers kept): the component is kept with
// what it read (its value, two bytes short, keeps the default), the ones before it whole,
// and the partial read counts them.
TEST_F(BdlComponentContainer, AComponentCutInsideItsLayerIsKeptAndCounted)
{
    struct SRow {
        const char* name;
        int32_t records;  // whole records before the cut one
        int32_t count;    // components the block counts
        const char* message;
    };
    const SRow rows[] = {
        {"the first of two", 0, 2, "Part of the specified file could not be read.\n1 of 2 objects were at least partially restored."},
        {"the second of two", 1, 2, "Part of the specified file could not be read.\n2 of 2 objects were at least partially restored."},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        CBytes block;
        block.U32(3).U32(static_cast<uint32_t>(row.count));
        for (int32_t i = 0; i < row.records; ++i)
            Record(block, static_cast<uint32_t>(i + 1), 10 * (i + 1));
        Record(block, static_cast<uint32_t>(row.records + 1), 77);
        Bytes bytes = CBytes().Raw(ContentRoot()).Raw(block.Get()).Get();
        bytes.resize(bytes.size() - 2);
        auto doc = std::make_unique<bdl_MDocument>(bdl_CComponentContainer::AllocateOwnerID());
        doc->ResetContentRoot();
        CByteReader reader(bytes);
        // As a document's reader reads.
        const qel_StKeepCutLayers keepCut;
        try {
            doc->ReadDocumentContent(reader.Stream(), bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, doc.get()));
            ADD_FAILURE() << "read as whole";
        } catch (const qel_XErrorReport& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
        ASSERT_EQ(doc->CountComponents(), row.records + 1);
        for (int32_t i = 0; i < row.records; ++i)
            EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(static_cast<uint32_t>(i + 1)))->Content()->value,
                      10 * (i + 1));
        auto* cut = static_cast<CTestComponent*>(doc->FindComponent(static_cast<uint32_t>(row.records + 1)));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->Content()->value, 0);
    }
}

TEST_F(BdlComponentContainer, UnknownClassOpensAsPlaceholderAndSavesItsBytes)
{
    // A document holding a component of the unknown class 'zzzz' (id 1) whose object has
    // a layer of its own, and whose content has one too, then a test component (id 2).
    const Bytes foreignObject =
        CBytes().Header({{kQCmp, 1}, {qel_FourChar("zzzz"), 3}}).U8(0).U8(0xAA).U8(0xBB).U8(0xCC).Get();
    const Bytes foreignContent =
        CBytes().Header({{kQCnt, 0}, {qel_FourChar("zzCn"), 2}}).U8(0x12).U8(0x34).Get();
    CBytes original;
    original.Raw(ContentRoot()).U32(2).U32(2);
    original.U32(1).Code("zzzz").Raw(foreignObject).U8(1).Raw(foreignContent);
    Record(original, 2, 22);

    const auto doc = Open(original.Get());
    ASSERT_EQ(doc->CountComponents(), 2);
    auto* placeholder = dynamic_cast<bdl_CUnrecognizedComponent*>(doc->FindComponent(1));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetFrameClassID(), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(2))->Content()->value, 22);
    qel_CString name;
    placeholder->GetDisplayName(name, 2);
    EXPECT_EQ(name, "Object");

    // Saved: the same bytes, the class id now the fallback's.
    CBytes expected;
    expected.Raw(ContentRoot()).U32(2).U32(2);
    expected.U32(1).U32(0xFFFFFFFF).Raw(foreignObject).U8(1).Raw(foreignContent);
    Record(expected, 2, 22);
    const Bytes saved = Save(*doc);
    EXPECT_EQ(Hex(saved), Hex(expected.Get()));
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
    EXPECT_EQ(bdl_CComponentArchiver::Get().GetSize(storageSpec, *placeholder),
              static_cast<int32_t>(4 + foreignObject.size() + 1 + foreignContent.size()));
    // And again: a placeholder read from our own file writes the same.
    EXPECT_EQ(Hex(Save(*Open(saved))), Hex(saved));
}

TEST_F(BdlComponentContainer, PlaceholderWithoutStoredContentWritesNone)
{
    CBytes original;
    original.Raw(ContentRoot()).U32(1).U32(1);
    original.U32(1).Code("zzzz").Raw(ComponentObject()).U8(0);
    const auto doc = Open(original.Get());
    CBytes expected;
    expected.Raw(ContentRoot()).U32(1).U32(1);
    expected.U32(1).U32(0xFFFFFFFF).Raw(ComponentObject()).U8(0);
    EXPECT_EQ(Hex(Save(*doc)), Hex(expected.Get()));
}

TEST_F(BdlComponentContainer, UnregisteredClassIsWrittenAsPlaceholderNotLeftOut)
{
    // A component whose class nobody registered is counted and written, so the record
    // after it still reads.
    auto stray = std::make_unique<CUnregisteredComponent>(&document);
    stray->Initialize();
    stray->Content()->value = 5;
    document.AddNewComponent(std::move(stray));
    Add(6);
    const Bytes saved = Save(document);
    const auto doc = Open(saved);
    ASSERT_EQ(doc->CountComponents(), 2);
    EXPECT_NE(dynamic_cast<bdl_CUnrecognizedComponent*>(doc->FindComponent(1)), nullptr);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(2))->Content()->value, 6);
}

TEST_F(BdlComponentContainer, ArchiverKeepsTheFirstCreatorOfAnId)
{
    struct SOther {
        static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec)
        {
            return std::make_unique<CUnregisteredComponent>(storageSpec.GetContainer());
        }
    };
    bdl_CComponentArchiver::Get().Register(kTcmp, &SOther::Create);
    const bdl_CStorageSpec storageSpec(0, 0, &document);
    const auto made = bdl_CComponentArchiver::Get().Create(kTcmp, storageSpec);
    EXPECT_EQ(made->GetArchiveID(), kTcmp);
    EXPECT_NE(made->GetContent(), nullptr);
    EXPECT_EQ(made->GetOwner(), &document);
    // An id nobody registered gives the placeholder.
    EXPECT_NE(dynamic_cast<bdl_CUnrecognizedComponent*>(bdl_CComponentArchiver::Get().Create(qel_FourChar("none"), storageSpec).get()),
              nullptr);
}

TEST_F(BdlComponentContainer, IdentityAndNamesFollowTheirRules)
{
    CTestComponent* c = Add(1);
    // A component that has an id keeps it, but its content's reference is refreshed.
    c->SetIdentity(&document, 5);
    EXPECT_EQ(c->GetID(), 1u);
    EXPECT_EQ(c->GetContent()->GetComponentReference(), bdl_CComponentReference(document.GetOwnerID(), 1));
    // Forms above 2 count as form 0.
    const struct {
        int32_t form;
        const char* text;
    } rows[] = {{0, "Object"}, {2, "Object"}, {7, "Object"}, {-1, "Object"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form);
        qel_CString name;
        c->GetDisplayName(name, row.form);
        EXPECT_EQ(name, row.text);
    }
    // Commands on a component land in its document's history and mark it changed.
    document.ClearChanged();
    EXPECT_EQ(&c->GetUndoHistory(), &document.GetUndoHistory());
    c->MarkChanged();
    EXPECT_TRUE(document.IsChanged());
    EXPECT_TRUE(c->IsChanged());
}

TEST_F(BdlComponentContainer, OwnerIdsAreTokensOfTheIdTable)
{
    // The document is found by its token while it lives, and only then.
    const uint32_t id = document.GetOwnerID();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(bdl_CComponentContainer::FindByOwnerID(id), &document);
    uint32_t gone = 0;
    {
        bdl_MDocument other(bdl_CComponentContainer::AllocateOwnerID());
        gone = other.GetOwnerID();
        EXPECT_NE(gone, id);
        EXPECT_EQ(bdl_CComponentContainer::FindByOwnerID(gone), &other);
    }
    EXPECT_EQ(bdl_CComponentContainer::FindByOwnerID(gone), nullptr);
    CTestComponent* c = Add(4);
    EXPECT_EQ(bdl_CComponentReference(id, c->GetID()).Resolve(), c);
    EXPECT_EQ(bdl_CComponentReference(gone, c->GetID()).Resolve(), nullptr);
}

TEST_F(BdlComponentContainer, RevertReadsTheComponentAgainFromItsRecord)
{
    CTestComponent* c = Add(11);
    const Bytes saved = Save(document);
    c->Content()->value = 99;
    CByteReader reader(saved);
    const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind, &document);
    document.RevertComponent(reader.Stream(), storageSpec, c);
    EXPECT_EQ(c->Content()->value, 11);
}

TEST_F(BdlComponentContainer, RevertTakesTheStateOfTheSavedCounterpart)
{
    CTestComponent* first = Add(11);
    CTestComponent* second = Add(12);
    const auto saved = Open(Save(document));
    first->Content()->value = 99;
    second->Content()->value = 98;
    document.ClearChanged();
    document.RevertComponentFrom(*saved, first);
    EXPECT_EQ(first->Content()->value, 11);
    EXPECT_EQ(second->Content()->value, 98) << "only the reverted component goes back";
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(first->GetContent()->GetComponentReference(), bdl_CComponentReference(document.GetOwnerID(), 1))
        << "the content still belongs to this document";
}

TEST_F(BdlComponentContainer, RevertWithoutASavedCounterpartChangesNothing)
{
    // Rows: a component added after the save, and one whose saved id holds a placeholder.
    CTestComponent* kept = Add(11);
    const auto saved = Open(Save(document));
    CTestComponent* added = Add(5);
    saved->RemoveComponent(saved->FindComponent(kept->GetID()));
    saved->AddComponent(std::make_unique<bdl_CUnrecognizedComponent>(saved.get()), kept->GetID(), 0);
    struct Row {
        const char* name;
        CTestComponent* component;
    };
    for (const Row& row : {Row{"added after the save", added}, Row{"a placeholder in the file", kept}}) {
        SCOPED_TRACE(row.name);
        const int32_t before = row.component->Content()->value;
        document.ClearChanged();
        try {
            document.RevertComponentFrom(*saved, row.component);
            ADD_FAILURE() << "no error";
        } catch (const qel_XFormatError& error) {
            EXPECT_EQ(std::string(error.what()), "The saved file holds no record of this object (id " +
                                                     std::to_string(row.component->GetID()) + ").");
        }
        EXPECT_EQ(row.component->Content()->value, before);
        EXPECT_FALSE(document.IsChanged());
    }
}

}  // namespace

namespace {

// 'dcln': a test component that declines a stored record whose content value is negative,
// as a class does whose record holds a part of a kind it lacks.
class CDecliningComponent : public CTestComponent {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("dcln");
    using CTestComponent::CTestComponent;
    static std::unique_ptr<bdl_CComponent> Create(const bdl_CStorageSpec& storageSpec)
    {
        auto component = std::make_unique<CDecliningComponent>(storageSpec.GetContainer());
        component->Initialize();
        return component;
    }
    qel_FourCC GetArchiveID() const override { return kClassID; }
    bool DeclinesStoredRecord() const override { return Content()->value < 0; }
};

} // namespace

TEST_F(BdlComponentContainer, DeclinedRecordOpensAsPlaceholderWithItsBytes)
{
    bdl_CComponentArchiver::Get().RegisterMayDecline(CDecliningComponent::kClassID, &CDecliningComponent::Create,
                                                     &bdl_CUnrecognizedComponent::Create);
    // Components 1 and 2 of the declining class, the second with a value it refuses,
    // then a test component (id 3).
    const auto declining = [](CBytes& bytes, uint32_t id, int32_t value) -> CBytes& {
        return bytes.U32(id).Code("dcln").Raw(ComponentObject()).U8(1).Raw(ContentObject(value));
    };
    CBytes original;
    original.Raw(ContentRoot()).U32(3).U32(3);
    declining(original, 1, 7);
    declining(original, 2, -1);
    Record(original, 3, 22);

    const auto doc = Open(original.Get());
    ASSERT_EQ(doc->CountComponents(), 3);
    auto* kept = dynamic_cast<CDecliningComponent*>(doc->FindComponent(1));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Content()->value, 7);
    EXPECT_NE(dynamic_cast<bdl_CUnrecognizedComponent*>(doc->FindComponent(2)), nullptr);
    EXPECT_EQ(static_cast<CTestComponent*>(doc->FindComponent(3))->Content()->value, 22);

    // Saved: the declined record's object and content as they were read, under the
    // placeholder's class id.
    CBytes expected;
    expected.Raw(ContentRoot()).U32(3).U32(3);
    declining(expected, 1, 7);
    expected.U32(2).U32(0xFFFFFFFF).Raw(ComponentObject()).U8(1).Raw(ContentObject(-1));
    Record(expected, 3, 22);
    EXPECT_EQ(Hex(Save(*doc)), Hex(expected.Get()));
}
