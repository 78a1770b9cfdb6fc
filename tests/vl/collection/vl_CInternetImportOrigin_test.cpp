// The web import origin: its stored layer, importing again from the remembered address,
// and the import of a dropped address that installs it as one undo step.
#include "vl_CInternetImportOrigin.h"

#include "vl_OriginTestSupport.h"
#include "vl_SimulationTestSupport.h"

#include "qel_CUndoHistory.h"
#include "qel_ExpectThrow.h"
#include "qel_ObjectTestSupport.h"
#include "qel_UAlerts.h"
#include "vl_CInspectorState.h"
#include "vl_MWebImports.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Notes each import asked for and answers as told; a successful one adds a case.
class CRecordingWebImports : public vl_MWebImports {
public:
    bool ImportFromAddress(vl_CCollection& collection, qel_MCommandOwner* /*owner*/, const std::string& address,
                           bool replaceExisting) override
    {
        calls.push_back((replaceExisting ? "replace " : "add ") + address);
        if (!answer)
            return false;
        collection.InsertCases(collection.GetCaseCount(), 1, 0);
        return true;
    }

    std::vector<std::string> calls;
    bool answer = true;

private:
    qel_StInstalled<vl_MWebImports> mInstalled{this};
};

class VlInternetImportOrigin : public vl_CSimulationTest {
protected:
    void SetUp() override
    {
        vl_CSimulationTest::SetUp();
        texts.emplace(std::initializer_list<int16_t>{518, 581},
                      std::initializer_list<int32_t>{vl_CInternetImportOrigin::kNotWellFormedText,
                                                     vl_CInternetImportOrigin::kCannotImportText});
    }
    void TearDown() override { document.GetUndoHistory().Clear(); }

    std::optional<vl_CStringListsScope> texts;
    CAlertTexts alerts;
    CRecordingWebImports imports;
};

const char* const kAddress = "http://example.org/cases.txt";

} // namespace

// The origin through the origin archiver: its class id, then the layers 'ClOr' (replace
// flag) and 'InOr' (the address's text; empty for one that is not well formed). Reading
// gives the address back whole, in every way a reader may get the bytes.
TEST_F(VlInternetImportOrigin, WritesTheGoldenRecord)
{
    struct Row {
        const char* name;
        std::string typed;
        bool replaces;
        qel_Bytes bytes;
    };
    const std::vector<Row> rows = {
        {"an address", kAddress, true,
         qel_HexBytes("'InOr' 0000 0002 'ClOr' 0001 'InOr' 001D 01 1C 'http://example.org/cases.txt'")},
        {"cases added, not replaced", "http://example.org/a", false,
         qel_HexBytes("'InOr' 0000 0002 'ClOr' 0001 'InOr' 0015 00 14 'http://example.org/a'")},
        {"not well formed", "ab://x", true, qel_HexBytes("'InOr' 0000 0002 'ClOr' 0001 'InOr' 0001 01 00")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vl_CInternetImportOrigin origin(nullptr, vl_CURL(row.typed));
        origin.SetReplaceExistingCases(row.replaces);
        ExpectOriginRecord(
            origin, row.bytes,
            [] { return std::make_unique<vl_CInternetImportOrigin>(nullptr, vl_CURL("http://old.example/x")); },
            [&](const vl_CInternetImportOrigin& back) {
                EXPECT_EQ(back.GetURL().GetURLString(), origin.GetURL().GetURLString());
                EXPECT_EQ(back.GetURL().IsValid(), origin.GetURL().IsValid());
                EXPECT_EQ(back.GetReplaceExistingCases(), row.replaces);
            });
    }
}

// The archiver makes the origin from its class id alone.
TEST_F(VlInternetImportOrigin, IsMadeByTheOriginArchiver)
{
    vl_CInternetImportOrigin origin(nullptr, vl_CURL(kAddress));
    qel_CDequeSink sink;
    qel_CWriteStream out(sink, true);
    vl_CCollectionOriginArchiver::Instance().WriteObject(out, origin);
    const qel_Bytes bytes(sink.GetBytes().begin(), sink.GetBytes().end());
    qel_CInterchangeDataSink in(bytes.data(), static_cast<int32_t>(bytes.size()));
    qel_CReadStream stream(in, true);
    const std::unique_ptr<vl_CCollectionOrigin> back = vl_CCollectionOriginArchiver::Instance().ReadObject(stream);
    auto* web = dynamic_cast<vl_CInternetImportOrigin*>(back.get());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->GetURL().GetURLString(), kAddress);
}

// The object cut at every length throws and leaves the address as it was: the stream's
// underflow (which carries no text) within the first two bytes, the format error of the
// layered object after them.
TEST_F(VlInternetImportOrigin, RejectsTheRecordCutAtEveryLength)
{
    const qel_Bytes bytes = qel_WrittenBytes(vl_CInternetImportOrigin(nullptr, vl_CURL(kAddress)));
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE("cut at " + std::to_string(n));
        const qel_Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        vl_CInternetImportOrigin back(nullptr, vl_CURL("http://old.example/x"));
        if (n < 2)
            EXPECT_THROW(qel_ReadObject(back, cut), qel_XUnderflowError);
        else
            QEL_EXPECT_THROW_MSG_CONTAINS(qel_ReadObject(back, cut), qel_XFormatError, "qel_MStreamable: ");
        EXPECT_EQ(back.GetURL().GetURLString(), "http://old.example/x");
    }
}

// An 'InOr' layer shorter than the address it holds stops at the layer's end.
TEST_F(VlInternetImportOrigin, RejectsAnAddressRunningPastItsLayer)
{
    const qel_Bytes object = qel_HexBytes("0000 0002 'ClOr' 0001 'InOr' 0005 01 1C 'http'");
    vl_CInternetImportOrigin back(nullptr, vl_CURL("http://old.example/x"));
    QEL_EXPECT_THROW_MSG(qel_ReadObject(back, object), qel_XFormatError,
                         "qel_CString: string length: 28 bytes claimed at byte 18, but only 4 bytes remain");
    EXPECT_EQ(back.GetURL().GetURLString(), "http://old.example/x");
}

// A collection whose origin names an address keeps it when the document is stored and read
// back: the content writes the origin through the archiver.
TEST_F(VlInternetImportOrigin, StaysWithTheCollectionThroughTheContent)
{
    vl_CCollectionComponent& component = AddCollection("Web", {1, 2});
    vl_CCollectionContent& content = *component.GetCollectionContent();
    content.SetOrigin(std::make_unique<vl_CInternetImportOrigin>(nullptr, vl_CURL(kAddress)));
    const qel_Bytes bytes = qel_WrittenBytes(content);

    vl_CCollectionComponent& other = AddCollection("Other");
    vl_CCollectionContent& back = *other.GetCollectionContent();
    qel_ReadObject(back, bytes);
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&back.GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetURL().GetURLString(), kAddress);
    EXPECT_EQ(origin->GetCollection(), &back.GetCollection());
    qel_CString title;
    origin->GetRegenerateCommandText(title);
    EXPECT_EQ(Text(title), "Import Again");
}

// Importing again asks the web imports for the remembered address, replacing the cases or
// adding to them as the origin's option says. Without an owner, or for a read-only
// collection, nothing is downloaded; an address that is not well formed is said and not
// asked for.
TEST_F(VlInternetImportOrigin, ImportsAgainFromTheRememberedAddress)
{
    struct Row {
        const char* name;
        std::string address;
        bool replaces;
        bool withOwner;
        uint32_t lockFlags;
        bool imported;
        std::vector<std::string> calls;
        std::vector<std::string> alerts;
    };
    const std::vector<Row> rows = {
        {"replacing", kAddress, true, true, 0, true, {std::string("replace ") + kAddress}, {}},
        {"adding", kAddress, false, true, 0, true, {std::string("add ") + kAddress}, {}},
        {"only graph edits locked", kAddress, true, true, 1, true, {std::string("replace ") + kAddress}, {}},
        {"read-only", kAddress, true, true, vl_CCollection::kLockValuesFlag, false, {}, {}},
        {"no owner", kAddress, true, false, 0, false, {}, {}},
        {"not well formed", "ab://x", true, true, 0, false, {}, {"The specified URL is not well-formed."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        imports.calls.clear();
        alerts.texts.clear();
        vl_CCollectionComponent& component = AddCollection("Web", {1, 2});
        vl_CCollectionContent& content = *component.GetCollectionContent();
        content.SetOrigin(std::make_unique<vl_CInternetImportOrigin>(nullptr, vl_CURL(row.address)));
        auto& origin = static_cast<vl_CInternetImportOrigin&>(content.GetOrigin());
        origin.SetReplaceExistingCases(row.replaces);
        content.GetCollection().SetLockFlags(row.lockFlags);
        EXPECT_EQ(origin.Reimport(row.withOwner ? &component : nullptr), row.imported);
        EXPECT_EQ(imports.calls, row.calls);
        EXPECT_EQ(alerts.texts, row.alerts);
        EXPECT_EQ(content.GetCollection().GetCaseCount(), row.imported ? 3 : 2);
    }
}

// A dropped address: on success the cases and the new origin come as one undo step, and
// the inspector shows the origin's panel; undo gives the default origin back. A failed
// import, or one into a read-only collection, changes neither origin nor history, and an
// address that is not well formed is said before anything is asked for.
TEST_F(VlInternetImportOrigin, RemembersTheAddressOfADroppedImportInOneStep)
{
    vl_CCollectionComponent& component = AddCollection("Web", {1, 2});
    vl_CCollectionContent& content = *component.GetCollectionContent();
    ASSERT_TRUE(vl_CInternetImportOrigin::ImportIntoCollection(component, vl_CURL(kAddress)));
    EXPECT_EQ(imports.calls, std::vector<std::string>{std::string("add ") + kAddress});
    auto* origin = dynamic_cast<vl_CInternetImportOrigin*>(&content.GetOrigin());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->GetURL().GetURLString(), kAddress);
    EXPECT_EQ(content.GetInspectorState()->GetCurrentPanel(), qel_FourChar("OrPn"));
    ASSERT_TRUE(document.GetUndoHistory().CanUndo());
    document.GetUndoHistory().Undo();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());
    document.GetUndoHistory().Redo();
    EXPECT_EQ(content.GetOrigin().GetClassID(), vl_CInternetImportOrigin::kClassID);

    document.GetUndoHistory().Clear();
    imports.calls.clear();
    imports.answer = false;
    vl_CCollectionComponent& failing = AddCollection("Failing");
    EXPECT_FALSE(vl_CInternetImportOrigin::ImportIntoCollection(failing, vl_CURL(kAddress)));
    EXPECT_EQ(failing.GetCollectionContent()->GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());

    imports.answer = true;
    imports.calls.clear();
    failing.GetCollectionContent()->GetCollection().SetLockFlags(vl_CCollection::kLockValuesFlag);
    EXPECT_FALSE(vl_CInternetImportOrigin::ImportIntoCollection(failing, vl_CURL(kAddress)));
    EXPECT_TRUE(imports.calls.empty());
    failing.GetCollectionContent()->GetCollection().SetLockFlags(0);
    EXPECT_EQ(failing.GetCollectionContent()->GetOrigin().GetClassID(), vl_CDefaultCollectionOrigin::kClassID);
    EXPECT_FALSE(document.GetUndoHistory().CanUndo());

    imports.calls.clear();
    EXPECT_FALSE(vl_CInternetImportOrigin::ImportIntoCollection(failing, vl_CURL("ab://x")));
    EXPECT_TRUE(imports.calls.empty());
    EXPECT_EQ(alerts.texts, std::vector<std::string>{"The specified URL is not well-formed."});
}
