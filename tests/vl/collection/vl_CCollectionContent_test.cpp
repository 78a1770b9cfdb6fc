// The collection component and its content: the streamed layers (with the inspector
// summary), reading documents whose origin is missing, unknown or cut short, and the names
// pasted collections take.
#include "vl_CCollectionContent.h"
#include "vl_CDataSourceFormat.h"

#include "bdl_CComponentArchiver.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_Exceptions.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "vl_CCaseDataFilter.h"
#include "vl_CCollInspectorState.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionOrigin.h"
#include "vl_UAppClasses.h"
#include "vl_UCollectionRegistration.h"
#include "vl_UEngineRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

qel_Bytes Concat(std::initializer_list<qel_Bytes> parts)
{
    qel_Bytes all;
    for (const qel_Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The component record as the component archiver writes it for a document.
qel_Bytes RecordBytes(const bdl_CComponent& component)
{
    const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    bdl_CComponentArchiver::Get().Write(stream, spec, component);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(bdl_CComponentArchiver::Get().GetSize(spec, component), static_cast<int32_t>(bytes.size()));
    return bytes;
}

std::unique_ptr<bdl_CComponent> ReadRecord(const qel_Bytes& bytes, bdl_CComponentContainer* container)
{
    const bdl_CStorageSpec spec(1, bdl_CStorageSpec::kDocumentKind, container);
    qel_CInterchangeDataSink sink(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(sink, true);
    return bdl_CComponentArchiver::Get().Read(stream, spec);
}

vl_CCollectionComponent& AsCollection(const std::unique_ptr<bdl_CComponent>& component)
{
    return dynamic_cast<vl_CCollectionComponent&>(*component);
}

class VlCollectionContent : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterEngineClasses();
        bdl_RegisterContainerClasses();
        vl_RegisterAppClasses();
        vl_RegisterCollectionLayer();
    }

    // A collection component of the document with attributes x and y over three cases.
    std::unique_ptr<vl_CCollectionComponent> MakeTwoByThree()
    {
        auto component = std::make_unique<vl_CCollectionComponent>(&document);
        component->Initialize();
        component->SetName("Data");
        vl_CCollection& collection = component->GetCollectionContent()->GetCollection();
        vl_CAttributeReference x, y;
        collection.AddAttribute(x, "x", 0);
        collection.AddAttribute(y, "y", 0);
        collection.InsertCases(0, 3, 0);
        for (int32_t i = 0; i < 3; ++i)
            collection.SetNumbers(i, x, i + 1, y, 10 * (i + 1));
        return component;
    }
    static std::vector<double> Column(const vl_CCollection& collection, const char* name)
    {
        vl_CAttributeReference ref;
        if (!collection.FindAttribute(name, ref, false))
            return {};
        std::vector<double> values;
        for (int32_t i = 0; i < collection.GetCaseCount(); ++i)
            values.push_back(collection.GetNumber(i, ref));
        return values;
    }

    bdl_MDocument document{bdl_CComponentContainer::AllocateOwnerID()};
};

} // namespace

// The record of a collection of two attributes and three cases: the component's layers
// ('DCol' empty), then the content with its 'VlCn' layer (no source, the collection
// inspector state) and its 'ClCn' layer: collection, filter, the default origin through the
// origin archiver and the inspector summary. The collection and the filter stream as their
// own objects do.
TEST_F(VlCollectionContent, WritesTheGoldenRecordOfACollection)
{
    const auto component = MakeTwoByThree();
    vl_CCollectionContent& content = *component->GetCollectionContent();
    const qel_Bytes collection = qel_WrittenBytes(content.GetCollection());
    const qel_Bytes filter = qel_WrittenBytes(content.GetFilter());
    const int32_t clcnLength = static_cast<int32_t>(collection.size() + filter.size()) + 21 + 98;
    ASSERT_LT(clcnLength, 0xFFFF);
    char length[8];
    std::snprintf(length, sizeof length, "%04X", clcnLength);

    const qel_Bytes expected = Concat({
        qel_HexBytes("'DCol'"                                   // archiver: class id
                     "0000 0003 'QCmp' 0001 'DCmp' 0005 'DCol' 0000" // component header
                     "00"                                       // 'QCmp': empty string
                     "04 'Data'"                                // 'DCmp': the name
                     "01"),                                     // a content follows
        qel_HexBytes("0000 0003 'QCnt' 0000 'VlCn' 005F 'ClCn' " + std::string(length) +
                     // 'VlCn': no first source
                     "0000 0001 'CmRf' 0008 00000000 00000000"
                     // an inspector state follows: 'InSt' then 'CoIn'
                     "01 0000 0002 'InSt' 002D 'CoIn' 000D"
                     "00000000"                                  // panel index 0
                     "7FF8000000000000 7FF8000000000000"         // window bounds undefined
                     "7FF8000000000000 7FF8000000000000"
                     "00 FFFFFFFF FFFFFFFF"                      // closed, no panel, no data
                     "00 3FE5555555555555 FFFFFFFF"              // details hidden, 2/3, no case
                     "0000"),                                    // no further sources
        collection,
        filter,
        qel_HexBytes("'DCOr' 0000 0002 'ClOr' 0001 'DCOr' 0000 01"), // default origin, replaces
        qel_HexBytes("0000 0002 'AbIM' 0024 'INMd' 002E"
                     "00000000 7FF8000000000000 7FF8000000000000 7FF8000000000000 7FF8000000000000"
                     "00000000 7FF8000000000000 7FF8000000000000 7FF8000000000000 7FF8000000000000"
                     "00 00 3FE5555555555555"),                  // hidden, flag 0, 2/3
    });
    EXPECT_EQ(RecordBytes(*component), expected);
}

// A document's collection comes back with its attributes, cases, filter, origin settings
// and inspector state, with the case the Cases panel showed.
TEST_F(VlCollectionContent, RoundTripsFilterOriginAndInspectorState)
{
    const auto component = MakeTwoByThree();
    vl_CCollectionContent& content = *component->GetCollectionContent();
    content.GetFilter().SetFilterOn(true);
    content.GetOrigin().SetReplaceExistingCases(false);
    auto& state = dynamic_cast<vl_CCollInspectorState&>(*content.GetInspectorState());
    state.SetCurrentPanelIndex(1);
    state.SetWindowBounds(qel_CRect(10, 20, 310, 420));
    state.SetInspectorOpen(true);
    state.SetCasesFlag(3);
    state.SetCasesFraction(0.25);
    state.SetCurrentCase(2);

    const auto read = ReadRecord(RecordBytes(*component), &document);
    ASSERT_NE(read, nullptr);
    vl_CCollectionComponent& copy = AsCollection(read);
    vl_CCollectionContent& back = *copy.GetCollectionContent();
    EXPECT_EQ(copy.GetName(), "Data");
    EXPECT_EQ(Column(back.GetCollection(), "x"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(Column(back.GetCollection(), "y"), (std::vector<double>{10, 20, 30}));
    EXPECT_TRUE(back.GetFilter().IsFilterOn());
    EXPECT_EQ(back.GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_FALSE(back.GetOrigin().GetReplaceExistingCases());
    EXPECT_EQ(back.GetOrigin().GetCollection(), &back.GetCollection());
    EXPECT_EQ(back.GetOutputNode(), &back.GetFilter());
    auto& backState = dynamic_cast<vl_CCollInspectorState&>(*back.GetInspectorState());
    EXPECT_EQ(backState.GetCurrentPanelIndex(), 1);
    EXPECT_TRUE(backState.GetWindowBounds().Equals(qel_CRect(10, 20, 310, 420)));
    EXPECT_TRUE(backState.IsInspectorOpen());
    EXPECT_EQ(backState.GetCasesFlag(), 3);
    EXPECT_EQ(backState.GetCasesFraction(), 0.25);
    EXPECT_EQ(backState.GetCurrentCase(), 2);
}

// An origin of a class this build does not know is skipped by its layer lengths: the
// collection keeps its cases and gets a default origin, and the summary after it is read.
TEST_F(VlCollectionContent, ReplacesAnUnknownOriginByADefaultOne)
{
    const auto component = MakeTwoByThree();
    component->GetCollectionContent()->GetInspectorState()->SetCurrentPanelIndex(1);
    qel_Bytes bytes = RecordBytes(*component);
    const qel_Bytes origin = qel_HexBytes("'DCOr' 0000 0002 'ClOr' 0001 'DCOr' 0000 01");
    const auto at = std::search(bytes.begin(), bytes.end(), origin.begin(), origin.end());
    ASSERT_NE(at, bytes.end());
    const qel_Bytes unknown = qel_HexBytes("'Zzzz' 0000 0002 'ClOr' 0001 'Zzzz' 0000 00");
    std::copy(unknown.begin(), unknown.end(), at);

    const auto read = ReadRecord(bytes, &document);
    vl_CCollectionContent& back = *AsCollection(read).GetCollectionContent();
    EXPECT_EQ(back.GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_TRUE(back.GetOrigin().GetReplaceExistingCases());
    EXPECT_EQ(Column(back.GetCollection(), "x"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(back.GetInspectorState()->GetCurrentPanelIndex(), 1);
}

// A record cut at any length never crashes and never leaves the content without an
// attached origin: the read either ends with the stream's underflow or, where the cut falls
// inside the content's own layers, keeps what was read.
TEST_F(VlCollectionContent, SurvivesARecordCutAtEveryLength)
{
    const auto component = MakeTwoByThree();
    const qel_Bytes bytes = RecordBytes(*component);
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        std::unique_ptr<bdl_CComponent> read;
        try {
            read = ReadRecord(cut, &document);
        } catch (const qel_XUnderflowError&) {
            continue;
        } catch (const qel_XFormatError&) {
            continue;
        }
        ASSERT_NE(read, nullptr);
        vl_CCollectionContent& back = *AsCollection(read).GetCollectionContent();
        EXPECT_EQ(back.GetOrigin().GetCollection(), &back.GetCollection());
    }
}

// The summary's layers cut short: what 'AbIM' holds stays, and the fields 'INMd' lacks
// take their defaults (shown and flag 0, fraction 2/3).
TEST_F(VlCollectionContent, ReadsShortInspectorSummaryLayers)
{
    CGhostCollInspectorState written;
    written.panelIndex = 2;
    written.frame = qel_CRect(1, 2, 3, 4);
    written.shown = true;
    written.casesFlag = 5;
    written.casesFraction = 0.5;
    const qel_Bytes abim = qel_HexBytes("00000002 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000");
    const qel_Bytes inmdFull = Concat({qel_HexBytes("00000007 4014000000000000 4018000000000000 401C000000000000 4020000000000000"),
                                       qel_HexBytes("01 05 3FE0000000000000")});
    EXPECT_EQ(qel_WrittenBytes(written),
              Concat({qel_HexBytes("0000 0002 'AbIM' 0024 'INMd' 002E"), abim,
                      qel_HexBytes("00000002 3FF0000000000000 4000000000000000 4008000000000000 4010000000000000"
                                   "01 05 3FE0000000000000")}));

    // Rows: how much of 'INMd' the stream holds (its header names that length), and what
    // the summary reads. The 'INMd' copy of the panel index and frame is 7 and (5,6,7,8).
    struct Row {
        const char* name;
        uint16_t inmdLength;
        int32_t panel;
        double left;
        bool shown;
        uint8_t flag;
        double fraction;
    };
    const Row rows[] = {
        {"no INMd bytes", 0, 2, 1, false, 0, 2.0 / 3.0},
        {"panel index only", 4, 7, 1, false, 0, 2.0 / 3.0},
        {"index and frame", 36, 7, 5, false, 0, 2.0 / 3.0},
        {"up to the shown flag", 37, 7, 5, true, 0, 2.0 / 3.0},
        {"up to the cases flag", 38, 7, 5, true, 5, 2.0 / 3.0},
        {"whole", 46, 7, 5, true, 5, 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        char header[64];
        std::snprintf(header, sizeof header, "0000 0002 'AbIM' 0024 'INMd' %04X", row.inmdLength);
        const qel_Bytes bytes = Concat({qel_HexBytes(header), abim,
                                        qel_Bytes(inmdFull.begin(), inmdFull.begin() + row.inmdLength)});
        CGhostCollInspectorState summary;
        summary.casesFlag = 9;
        qel_ReadObject(summary, bytes);
        EXPECT_EQ(summary.panelIndex, row.panel);
        EXPECT_EQ(summary.frame.left, row.left);
        EXPECT_EQ(summary.shown, row.shown);
        EXPECT_EQ(summary.casesFlag, row.flag);
        EXPECT_EQ(summary.casesFraction, row.fraction);
    }
}

// Only document storage carries the content; any other kind writes and reads nothing of
// it.
TEST_F(VlCollectionContent, StoresItsBodyOnlyForDocuments)
{
    const auto component = MakeTwoByThree();
    const vl_CCollectionContent& content = *component->GetCollectionContent();
    for (const qel_FourCC kind : {qel_FourChar("TEXT"), qel_FourChar("Qtxt")}) {
        SCOPED_TRACE(qel_FourCharText(kind));
        const bdl_CStorageSpec spec(4, kind);
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, true);
        content.WriteForStorage(stream, spec);
        EXPECT_EQ(sink.GetBytes().size(), 0U);
        EXPECT_EQ(content.GetSizeForStorage(spec), 0);
    }
}

// Data-source storage ('DCrf') writes the reference to the collection: its component's
// reference and the name of its filter node, through which the node is found again while
// it lives.
TEST_F(VlCollectionContent, StoresADataSourceReferenceToItsFilter)
{
    // Made as documents make their components: with its content, then added.
    auto made = std::make_unique<vl_CCollectionComponent>(&document);
    made->Initialize();
    auto* component = static_cast<vl_CCollectionComponent*>(document.AddNewComponent(std::move(made)));
    vl_CCollectionContent& content = *component->GetCollectionContent();
    const bdl_CStorageSpec spec(4, vl_CDataSourceFormat::kFormat);
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    content.WriteForStorage(stream, spec);
    const qel_Bytes written(sink.GetBytes().begin(), sink.GetBytes().end());
    EXPECT_EQ(content.GetSizeForStorage(spec), static_cast<int32_t>(written.size()));
    const uint32_t name = vl_CDataSourceFormat::NameOfNode(&content.GetFilter());
    char ids[32];
    const bdl_CComponentReference expected(component);
    ASSERT_FALSE(expected.IsEmpty());
    std::snprintf(ids, sizeof ids, "%08X %08X %08X", expected.GetOwnerID(), expected.GetComponentID(), name);
    EXPECT_EQ(written, qel_HexBytes(std::string("0000 0001 'CmRf' 0008 ") + ids)); // reference, then the node's name
    EXPECT_NE(name, 0U);

    bdl_CComponentReference reference;
    uint32_t readName = 0;
    vl_CDataSourceFormat back = vl_CDataSourceFormat::ForReading(reference, readName);
    qel_CInterchangeDataSink source(written.data(), static_cast<int32_t>(written.size()));
    qel_CReadStream in(source, true);
    back.Read(in);
    EXPECT_EQ(source.GetPosition(), static_cast<int32_t>(written.size()));
    EXPECT_EQ(reference, expected);
    EXPECT_EQ(vl_CDataSourceFormat::FindNode(readName), &content.GetFilter());
    EXPECT_EQ(vl_CDataSourceFormat::FindNode(readName + 1000), nullptr) << "a name nobody has";
    QEL_EXPECT_THROW_MSG(back.Write(stream), qel_XFormatError,
                         "vl_CDataSourceFormat: a data-source reference made for reading cannot be written");
}

// A name stays with its node until the node goes; then nothing answers to it.
TEST_F(VlCollectionContent, ForgetsTheNamesOfDestroyedNodes)
{
    uint32_t name = 0;
    {
        const auto component = MakeTwoByThree();
        name = vl_CDataSourceFormat::NameOfNode(&component->GetCollectionContent()->GetFilter());
        EXPECT_EQ(vl_CDataSourceFormat::NameOfNode(&component->GetCollectionContent()->GetFilter()), name);
    }
    EXPECT_EQ(vl_CDataSourceFormat::FindNode(name), nullptr);
    EXPECT_EQ(vl_CDataSourceFormat::NameOfNode(nullptr), 0U);
}

// A collection pasted beside one of its name takes "_2", then "_3"; a name that ends in a
// number counts on from it, keeping its width.
TEST_F(VlCollectionContent, PastedCollectionsTakeUnusedNames)
{
    if (!bdl_CContainerInterface::HasContainerInterface())
        bdl_CContainerInterface::SetGlobal(std::make_unique<bdl_CDefContainerInterface>());
    struct Row {
        const char* name;
        std::vector<std::string> expected; // the names of three pasted copies
    };
    const Row rows[] = {
        {"Data", {"Data_2", "Data_3", "Data_4"}},
        {"Run09", {"Run10", "Run11", "Run12"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        bdl_MDocument page(bdl_CComponentContainer::AllocateOwnerID());
        auto first = std::make_unique<vl_CCollectionComponent>(&page);
        first->Initialize();
        first->SetName(row.name);
        const qel_Bytes bytes = RecordBytes(*first);
        page.AddNewComponent(std::move(first));
        for (const std::string& expected : row.expected) {
            auto pasted = ReadRecord(bytes, &page);
            bdl_CComponent* added = page.AddNewComponent(std::move(pasted));
            added->ReconnectContent();
            auto& collection = dynamic_cast<vl_CCollectionComponent&>(*added);
            EXPECT_EQ(collection.GetName(), expected);
            qel_CString collectionName;
            collection.GetCollectionContent()->GetCollection().GetName(collectionName);
            EXPECT_EQ(collectionName, expected);
        }
    }
}
