/*
 * Checks how the coordinator keeps groups of linked axes: the bytes it writes, the errors on cut
 * input, how links join and part, and what a read or an undo does to them. The test documents get
 * their coordinator through MakeContentRoot and then MakeCoordinator, and Links() reaches its
 * records. Axis() builds references, AxisBytes() their stored form, and Groups() a plain copy to
 * compare. Reading has two steps: Read takes the groups as stored, then Reconnect fits them to a
 * document.
 */
#include "vl_CComponentCoordinator.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CDequeSink.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "vl_AppTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The document's content root with the program's coordinator.
class CContentRoot : public bdl_CDocumentContent {
public:
    using bdl_CDocumentContent::bdl_CDocumentContent;

protected:
    std::unique_ptr<bdl_CComponentCoordinator> MakeCoordinator() override
    {
        return std::make_unique<vl_CComponentCoordinator>();
    }
};

class CDocument : public bdl_MDocument {
public:
    // The body runs when this class's virtuals are in place, so ResetContentRoot can reach the
    // MakeContentRoot below; a call from the base constructor could not.
    CDocument() : bdl_MDocument(bdl_CComponentContainer::AllocateOwnerID()) { ResetContentRoot(); }
    // The cast is unchecked and holds because CContentRoot makes a vl_CComponentCoordinator.
    vl_CAxisLinkRecords& Links() { return static_cast<vl_CComponentCoordinator*>(GetCoordinator())->GetAxisCoordination(); }

protected:
    std::unique_ptr<bdl_CDocumentContent> MakeContentRoot(uint32_t ownerId) override
    {
        return std::make_unique<CContentRoot>(ownerId);
    }
};

// Placeholder components (the class is unknown) stand in for graphs.
void AddComponents(CDocument& document, int count)
{
    // The tests count on ids given from 1 upwards in the order of adding: a count of 3 gives
    // components 1, 2 and 3.
    for (int i = 0; i < count; ++i)
        document.AddNewComponent(bdl_CComponentArchiver::Get().Create(
            qel_FourChar("Zzzg"), bdl_CStorageSpec(0, 0, &document)));
}

bdl_CAxisReference Axis(uint32_t owner, uint32_t component, int32_t axis)
{
    return bdl_CAxisReference(bdl_CComponentReference(owner, component), 0, axis);
}

// 'AxEx' of (owner, component, 0, axis).
vl_CBytes AxisBytes(uint32_t owner, uint32_t component, int32_t axis)
{
    const vl_CBytes reference = vl_CBytes().Object("CmRf", vl_CBytes().U32(owner).U32(component));
    return vl_CBytes().Object("AxEx", vl_CBytes().Add(reference).U32(0).U32(static_cast<uint32_t>(axis)));
}

std::vector<std::vector<bdl_CAxisReference>> Groups(const vl_CAxisLinkRecords& links)
{
    // Copies the groups, so a result kept by a test stays as it was when the records change.
    std::vector<std::vector<bdl_CAxisReference>> groups;
    for (const vl_CAxisLinkGroup& group : links.GetGroups())
        groups.push_back(group.GetAxes());
    return groups;
}

class VlComponentCoordinator : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_InstallProgramResources();
        bdl_RegisterContainerClasses();
    }
};

} // namespace

// The coordinator as a layered object: 'bdCC' empty, 'vlCC' holding 'axcr' with one
// group ('AxSn') of two axis references.
TEST_F(VlComponentCoordinator, WritesItsLinksAsGoldenBytes)
{
    vl_CComponentCoordinator coordinator;
    // No document stands behind owner 5: Link takes references without needing their components to
    // exist.
    coordinator.GetAxisCoordination().Link(Axis(5, 1, 0), Axis(5, 2, 1));
    const vl_CBytes group = vl_CBytes().Object(
        "AxSn", vl_CBytes().U32(2).Add(AxisBytes(5, 1, 0)).Add(AxisBytes(5, 2, 1)));
    const vl_CBytes axes = vl_CBytes().Object("axcr", vl_CBytes().U32(1).Add(group));
    // The header is a zero word, the number of layers, then a tag and a 16-bit length for each
    // layer. The length of 'vlCC' counts just its contents, the 'axcr' object.
    const vl_CBytes expected = vl_CBytes().U16(0).U16(2).Tag("bdCC").U16(0).Tag("vlCC").U16(
        static_cast<uint16_t>(axes.Size())).Add(axes);
    const std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { coordinator.Write(s); });
    EXPECT_EQ(bytes, expected.Get());
    EXPECT_EQ(coordinator.GetStreamedSize(), static_cast<int32_t>(bytes.size()));

    std::vector<uint8_t> copy = bytes;
    qel_CMemorySink sink(copy.data(), static_cast<int32_t>(copy.size()), static_cast<int32_t>(copy.size()));
    qel_CReadStream in(sink, true);
    vl_CComponentCoordinator read;
    read.Read(in);
    EXPECT_EQ(Groups(read.GetAxisCoordination()), Groups(coordinator.GetAxisCoordination()));

    // Without links: the empty axis coordination every new document writes.
    const vl_CBytes empty = vl_CBytes().Object("axcr", vl_CBytes().U32(0));
    EXPECT_EQ(vl_WrittenBytes([](qel_CWriteStream& s) { vl_CComponentCoordinator().Write(s); }),
              vl_CBytes().U16(0).U16(2).Tag("bdCC").U16(0).Tag("vlCC").U16(static_cast<uint16_t>(empty.Size()))
                  .Add(empty).Get());
}

TEST_F(VlComponentCoordinator, ShortLayersThrowTheFormatErrors)
{
    vl_CComponentCoordinator coordinator;
    coordinator.GetAxisCoordination().Link(Axis(5, 1, 0), Axis(5, 2, 1));
    const std::vector<uint8_t> whole = vl_WrittenBytes([&](qel_CWriteStream& s) { coordinator.Write(s); });
    // Tries each proper prefix, from no bytes to all but the last; the full length is left out
    // because it reads without an error.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + static_cast<long>(length));
        qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
        qel_CReadStream in(sink, true);
        vl_CComponentCoordinator read;
        EXPECT_THROW(read.Read(in), qel_XIOError);
    }

    // A count of groups no layer could hold.
    vl_CBytes huge = vl_CBytes().Object("axcr", vl_CBytes().U32(0x10000000));
    // Read without the coordinator's layers, so the position in the message counts from the start
    // of the 'axcr' object.
    qel_CMemorySink sink(huge.Get().data(), static_cast<int32_t>(huge.Size()), static_cast<int32_t>(huge.Size()));
    qel_CReadStream in(sink, true);
    vl_CAxisLinkRecords links;
    try {
        links.Read(in);
        // Reached when Read returns normally; without it a missing error would pass the test.
        ADD_FAILURE() << "no error";
    } catch (const qel_XFormatError& error) {
        // 0x10000000 is 268435456. The buffer ends with the 4-byte count at byte 14, so no bytes
        // remain for the groups and the count itself is refused.
        EXPECT_STREQ(error.what(), "axis link groups: 268435456 items of 4 bytes claimed at byte 14, but only 0 bytes remain");
    }
}

// Links a-b, c-d, then each case of joining: a new axis to a group, two groups merged,
// an axis with itself, two axes already together.
TEST_F(VlComponentCoordinator, LinkingJoinsGroupsAndUnlinkingDropsSingles)
{
    const auto a = Axis(1, 1, 0), b = Axis(1, 2, 0), c = Axis(1, 3, 0), d = Axis(1, 4, 0), e = Axis(1, 5, 0);
    vl_CAxisLinkRecords links;
    links.Link(a, b);
    links.Link(c, d);
    // Linking an axis with itself makes no new group and leaves the one it is in unchanged.
    links.Link(a, a);
    // e has no group, so it goes to the end of c's group, although it is the first argument: {c,
    // d} becomes {c, d, e}.
    links.Link(e, c);
    EXPECT_EQ(Groups(links), (std::vector<std::vector<bdl_CAxisReference>>{{a, b}, {c, d, e}}));
    // b and d are in different groups, so the second group's axes are appended to the first and
    // one group remains.
    links.Link(b, d);
    links.Link(a, e);
    EXPECT_EQ(Groups(links), (std::vector<std::vector<bdl_CAxisReference>>{{a, b, c, d, e}}));
    EXPECT_EQ(links.FindGroupOf(c), &links.GetGroups()[0]);

    vl_CAxisLinkRecords pair;
    pair.Link(a, b);
    // Taking a out leaves b alone; a group of one links nothing and is dropped, so b has no group
    // either.
    pair.Unlink(a);
    EXPECT_TRUE(pair.GetGroups().empty());
    EXPECT_EQ(pair.FindGroupOf(b), nullptr);
}

// After a read the references name the reading document; those whose component is gone,
// repeated ones and groups left with one axis are dropped.
TEST_F(VlComponentCoordinator, ReconnectsAfterTheComponentsWereRead)
{
    CDocument written;
    AddComponents(written, 3);
    const uint32_t w = written.GetOwnerID();
    vl_CAxisLinkRecords& links = written.Links();
    // Axes 0 and 1 of one component are different axes, so these calls make three separate pairs
    // and not one merged group.
    links.Link(Axis(w, 1, 0), Axis(w, 2, 0));
    links.Link(Axis(w, 1, 1), Axis(w, 3, 0));
    links.Link(Axis(w, 2, 1), Axis(w, 3, 1));
    // The graph of component 3 is deleted; its links stay in the records until a read.
    written.RemoveComponent(written.FindComponent(3));
    const bdl_CStorageSpec writeSpec(1, bdl_CStorageSpec::kDocumentKind);
    std::vector<uint8_t> bytes = vl_WrittenBytes([&](qel_CWriteStream& s) { written.WriteDocumentContent(s, writeSpec); });

    CDocument read;
    const uint32_t r = read.GetOwnerID();
    qel_CMemorySink sink(bytes.data(), static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()));
    qel_CReadStream in(sink, true);
    // The two pairs with component 3 shrink to one axis each and go; the pair of components 1 and
    // 2 stays, now under owner r.
    read.ReadDocumentContent(in, bdl_CStorageSpec(1, bdl_CStorageSpec::kDocumentKind, &read));
    EXPECT_EQ(Groups(read.Links()), (std::vector<std::vector<bdl_CAxisReference>>{{Axis(r, 1, 0), Axis(r, 2, 0)}}));
}

TEST_F(VlComponentCoordinator, ReconnectDropsRepeatedAxes)
{
    CDocument document;
    AddComponents(document, 3);
    const uint32_t o = document.GetOwnerID();
    // As a file may hold them: one axis twice in a group, and one axis in two groups.
    const vl_CBytes first = vl_CBytes().Object(
        "AxSn", vl_CBytes().U32(3).Add(AxisBytes(9, 1, 0)).Add(AxisBytes(9, 1, 0)).Add(AxisBytes(9, 2, 0)));
    const vl_CBytes second =
        vl_CBytes().Object("AxSn", vl_CBytes().U32(2).Add(AxisBytes(9, 2, 0)).Add(AxisBytes(9, 3, 0)));
    vl_CBytes records = vl_CBytes().Object("axcr", vl_CBytes().U32(2).Add(first).Add(second));
    qel_CMemorySink sink(records.Get().data(), static_cast<int32_t>(records.Size()), static_cast<int32_t>(records.Size()));
    qel_CReadStream in(sink, true);
    vl_CAxisLinkRecords& links = document.Links();
    links.Read(in);
    // Read keeps repeats as they are stored; dropping them is left to Reconnect.
    ASSERT_EQ(links.GetGroups().size(), 2u);
    // By component, {1, 1, 2} becomes {1, 2}. Component 2's axis is then taken, so {2, 3} is left
    // with 3 alone and is dropped. Owner 9 gives way to o.
    links.Reconnect(o);
    EXPECT_EQ(Groups(links), (std::vector<std::vector<bdl_CAxisReference>>{{Axis(o, 1, 0), Axis(o, 2, 0)}}));
}

// The snapshot command: links made after it are taken back by undo and return by redo.
TEST_F(VlComponentCoordinator, CommandRestoresTheLinksOnUndo)
{
    CDocument document;
    AddComponents(document, 3);
    const uint32_t o = document.GetOwnerID();
    auto* coordinator = static_cast<vl_CComponentCoordinator*>(document.GetCoordinator());
    vl_CAxisLinkRecords& links = coordinator->GetAxisCoordination();
    links.Link(Axis(o, 1, 0), Axis(o, 2, 0));
    const auto before = Groups(links);

    // The command has to run before the change it is to undo, since undo returns to the links as
    // they are here.
    coordinator->RunAxisCoordinationCommand(&document, o);
    links.Link(Axis(o, 3, 0), Axis(o, 2, 0));
    const auto after = Groups(links);
    ASSERT_NE(after, before);

    qel_CUndoHistory& history = document.GetUndoHistory();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(Groups(links), before);
    // The link was made after the command had run, so the state that redo restores cannot come
    // from the snapshot taken at the start.
    history.Redo();
    EXPECT_EQ(Groups(links), after);
}
