#include "vl_qt_CWebImports.h"

#include "CQuarloAppFixture.h"
#include "qel_CUndoHistory.h"
#include "qel_qt_HttpTestServer.h"
#include "vl_CCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A web address dropped on a collection box, as the running program imports it: from a
// server on 127.0.0.1, into a collection, as one undo step of the document.
using VlQtWebImportsTest = CQuarloAppFixture;

// Rows: the page asked for, whether cases arrive, the alert. Covers a text of cases, an
// error status, an empty reply, and a server that is not there.
TEST_F(VlQtWebImportsTest, ImportsTheCasesAtAnAddressOrSaysWhyNot)
{
    CHttpTestServer server([](const CHttpTestServer::SRequest& request) {
        if (request.requestLine.find("/cases.txt") != std::string::npos)
            return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", "size\tname\n3\ta\n4\tb\n5\tc\n")};
        if (request.requestLine.find("/empty.txt") != std::string::npos)
            return CHttpTestServer::SReply{CHttpTestServer::Reply(200, "OK", "")};
        return CHttpTestServer::SReply{CHttpTestServer::Reply(404, "Not Found", "")};
    });
    struct Row {
        const char* name;
        std::string address;
        bool imported;
        std::vector<std::string> alerts;
    };
    const std::vector<Row> rows = {
        {"cases", server.Url("/cases.txt"), true, {}},
        {"an error status", server.Url("/missing.txt"), false, {"Cannot import from " + server.Url("/missing.txt")}},
        {"an empty reply", server.Url("/empty.txt"), false, {"Cannot import from " + server.Url("/empty.txt")}},
        {"no server", "http://127.0.0.1:1/x.txt", false, {"Cannot import from http://127.0.0.1:1/x.txt"}},
    };
    vl_CDocument& document = mApp->GetDocuments()[0]->GetDocument();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mAlerts.texts.clear();
        vl_CCollection collection;
        EXPECT_EQ(vl_MWebImports::Get().ImportFromAddress(collection, &document, row.address, false), row.imported);
        EXPECT_EQ(mAlerts.texts, row.alerts);
        EXPECT_EQ(collection.GetCaseCount(), row.imported ? 3 : 0);
        EXPECT_EQ(document.GetUndoHistory().CanUndo(), row.imported);
        if (row.imported) {
            document.GetUndoHistory().Undo();
            EXPECT_EQ(collection.GetCaseCount(), 0);
        }
        document.GetUndoHistory().Clear();
    }
}

} // namespace
