#include "qel_ExpectThrow.h"
#include "qel_qt_CHttpTransport.h"

#include "qel_CDequeSink.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CStringSink.h"
#include "qel_qt_HttpTestServer.h"
#include "qel_qt_HttpsTestServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using CServer = CHttpTestServer;
using CParameters = std::vector<std::pair<std::string, std::string>>;

// How long a test lets a transfer run before it counts as hung: a guard, never a wait.
constexpr int kGuardMs = 10000;

// A body that goes on far longer than any reply is read, given 64 KB a call (in chunks
// when chunked), ending after 1 GB so that a transport that reads it all still ends.
struct SEndlessBody {
    static constexpr int64_t kLength = int64_t{1} << 30;
    static constexpr size_t kPiece = 64 * 1024;

    bool chunked = false;
    std::shared_ptr<int64_t> given = std::make_shared<int64_t>(0);

    std::string operator()() const
    {
        if (*given >= kLength)
            return chunked && *given == kLength ? (*given += 1, std::string("0\r\n\r\n")) : std::string();
        *given += static_cast<int64_t>(kPiece);
        std::string piece(kPiece, 'e');
        if (!chunked)
            return piece;
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", kPiece);
        return size + piece + "\r\n";
    }
};
// What a server may have sent before a client that drops the reply at its head closed the
// connection: what the loopback socket buffers and Qt's network thread take in until the
// main thread comes round to the head and then to the reply's deletion. On a quiet machine
// that is 0.1-1.4 MB; on a loaded one the main thread can wait its turn while the network
// thread reads on (21 and 34 MB were seen with sixteen test programs on fifteen cores), so
// the bound is a quarter of the 1 GB body: far below what reading it all would send.
constexpr int64_t kMostSentBeforeClose = int64_t{256} << 20;

std::string Contents(const qel_CDequeSink& sink)
{
    const auto bytes = sink.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

qel_CHttpRequest MakeRequest(const std::string& url, int32_t method, const CParameters& parameters = {})
{
    qel_CHttpRequest request(qel_SHttpURL::FromText(url), method);
    for (const auto& [name, value] : parameters)
        request.AddParameter(name, value);
    return request;
}

// The message of the exception behind the pointer, which must be of type X.
template <class X>
std::string MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const X& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("another exception: ") + e.what();
    }
}

// The transports run on an event loop, so the tests run under an application object that
// lives as long as the process; each test has a transport of its own.
class QelQtHttpTransport : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "platform_qt_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    // Steps the task and lets the transfer run between steps until the task ends or the
    // guard runs out; stops after a step that wrote at least stopAt bytes when stopAt is
    // given.
    static void Run(qel_CHttpDownloadTask& task, int64_t stopAt = -1)
    {
        QElapsedTimer guard;
        guard.start();
        while (task.IsRunning()) {
            task.Step();
            if (stopAt >= 0 && task.GetReceivedCount() >= stopAt)
                return;
            if (guard.elapsed() > kGuardMs) {
                ADD_FAILURE() << "the transfer did not end";
                return;
            }
            task.WaitForChange(50);
        }
    }

    // Lets an exchange run until it is no longer running, within the guard.
    static void Run(qel_MHttpExchange& exchange)
    {
        QElapsedTimer guard;
        guard.start();
        while (exchange.GetState() == qel_MHttpExchange::EState::kRunning && guard.elapsed() <= kGuardMs)
            exchange.WaitForChange(50);
        EXPECT_NE(exchange.GetState(), qel_MHttpExchange::EState::kRunning);
    }

    qel_qt_CHttpTransport transport;
    qel_CDequeSink sink;
};

} // namespace

// What reaches the server, byte for byte where the request decides it: the request line
// (Qt speaks HTTP/1.1), Host, the user agent, the form's type and the body, whose
// Content-Length is its true length (the builder's terminator is not sent). A GET sends no
// body and no form fields, even with parameters.
TEST_F(QelQtHttpTransport, SendsTheBuiltRequest)
{
    CServer server([](const CServer::SRequest&) { return CServer::SReply{CServer::Reply(200, "OK", "done")}; });
    struct Row {
        const char* name;
        std::string path;
        int32_t method;
        CParameters parameters;
        std::string requestLine;
        std::string body;
    };
    const Row rows[] = {
        {"the POST example", "/cgi/run?x=1", qel_CHttpRequest::kPostMethod, {{"user", "a b"}, {"note", "1+1=2"}},
         "POST /cgi/run?x=1 HTTP/1.1", "user=a+b&note=1%2B1%3D2"},
        {"repeated keys and a byte above 0x7F", "/f", qel_CHttpRequest::kPostMethod, {{"a", "\xE9"}, {"a", "2"}},
         "POST /f HTTP/1.1", "a=%E9&a=2"},
        {"POST without parameters", "/p", qel_CHttpRequest::kPostMethod, {}, "POST /p HTTP/1.1", ""},
        {"the GET example", "", qel_CHttpRequest::kGetMethod, {}, "GET / HTTP/1.1", ""},
        {"GET with parameters", "/d%20e.txt?q=a+b%2Bc%26", qel_CHttpRequest::kGetMethod, {{"k", "v"}},
         "GET /d%20e.txt?q=a+b%2Bc%26 HTTP/1.1", ""},
        {"an unknown method is a GET", "/u", 7, {{"k", "v"}}, "GET /u HTTP/1.1", ""},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url(row.path), row.method, row.parameters), destination,
                                   "QuarloTest/1.0");
        EXPECT_EQ(task.WaitResult(), qel_CTask::kFinished);
        EXPECT_EQ(Contents(destination), "done");
        EXPECT_EQ(task.GetHttpStatus(), 200);
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), i + 1);
        const CServer::SRequest& got = requests[i];
        EXPECT_EQ(got.requestLine, row.requestLine);
        EXPECT_EQ(got.Fields("Host"), std::vector<std::string>{server.GetHost()});
        EXPECT_EQ(got.Fields("User-Agent"), std::vector<std::string>{"QuarloTest/1.0"});
        EXPECT_EQ(got.body, row.body);
        if (row.method == qel_CHttpRequest::kPostMethod) {
            EXPECT_EQ(got.Fields("Content-Length"), std::vector<std::string>{std::to_string(row.body.size())});
            EXPECT_EQ(got.Fields("Content-Type"), std::vector<std::string>{"application/x-www-form-urlencoded"});
        } else {
            EXPECT_TRUE(got.Fields("Content-Length").empty());
            EXPECT_TRUE(got.Fields("Content-Type").empty());
        }
    }
}

// A CR, LF or NUL in the address, a header field or a form value is refused before any
// connection is opened.
TEST_F(QelQtHttpTransport, RefusesLineBreaksBeforeSending)
{
    CServer server([](const CServer::SRequest&) { return CServer::SReply{CServer::Reply(200, "OK", "")}; });
    qel_SHttpURL url = qel_SHttpURL::FromText(server.Url("/a"));
    url.resource += "\r\nX-Injected: 1";
    QEL_EXPECT_THROW_MSG(qel_CHttpDownloadTask(qel_CHttpRequest(url, qel_CHttpRequest::kGetMethod), sink), qel_XFormatError, "The path of the address holds a CR, LF or NUL byte at offset 2, so the request is not sent.");

    qel_CHttpRequest form = MakeRequest(server.Url("/f"), qel_CHttpRequest::kPostMethod, {{"passwd", std::string("x\0y", 3)}});
    QEL_EXPECT_THROW_MSG(qel_CHttpDownloadTask(form, sink), qel_XFormatError, "The value of form field \"passwd\" holds a CR, LF or NUL byte at offset 1, so the request is not sent.");
    QEL_EXPECT_THROW_MSG(qel_CHttpDownloadTask(MakeRequest(server.Url("/"), 0), sink, "Q\nX: 1"), qel_XFormatError, "The user agent holds a CR, LF or NUL byte at offset 1, so the request is not sent.");

    qel_SHttpTransfer transfer = qel_UHttpTransport::MakeTransfer(MakeRequest(server.Url("/"), 0));
    transfer.headerBlock += "X-A: 1\rX-B: 2\r\n";
    try {
        qel_UHttpTransport::Start(transfer);
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& e) {
        EXPECT_STREQ(e.what(), "Line 2 of the header block holds a CR, LF or NUL byte at offset 6, so the request is not sent.");
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(server.CountConnections(), 0);
    EXPECT_EQ(sink.GetLength(), 0);
}

// Redirects are followed: 302 and 303 continue as a GET without the form, 307 and 308
// repeat the POST with it to the same host; the reply at the end is the one received.
TEST_F(QelQtHttpTransport, FollowsRedirects)
{
    struct Row {
        const char* name;
        int32_t method;
        int status;
        std::string secondLine;
        std::string secondBody;
    };
    const Row rows[] = {
        {"302 after GET", qel_CHttpRequest::kGetMethod, 302, "GET /new HTTP/1.1", ""},
        {"301 after POST", qel_CHttpRequest::kPostMethod, 301, "GET /new HTTP/1.1", ""},
        {"302 after POST", qel_CHttpRequest::kPostMethod, 302, "GET /new HTTP/1.1", ""},
        {"303 after POST", qel_CHttpRequest::kPostMethod, 303, "GET /new HTTP/1.1", ""},
        {"307 after POST", qel_CHttpRequest::kPostMethod, 307, "POST /new HTTP/1.1", "k=v"},
        {"308 after POST", qel_CHttpRequest::kPostMethod, 308, "POST /new HTTP/1.1", "k=v"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int status = row.status;
        CServer server([status](const CServer::SRequest& request) {
            if (request.requestLine.find(" /old ") != std::string::npos)
                return CServer::SReply{CServer::Reply(status, "Moved", "old body", "Location: /new\r\n")};
            return CServer::SReply{CServer::Reply(200, "OK", "moved here")};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/old"), row.method, {{"k", "v"}}), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
        EXPECT_EQ(Contents(destination), "moved here");
        EXPECT_EQ(task.GetHttpStatus(), 200);
        const auto requests = server.GetRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].requestLine, row.secondLine);
        EXPECT_EQ(requests[1].body, row.secondBody);
        EXPECT_EQ(requests[1].Fields("Host"), std::vector<std::string>{server.GetHost()});
    }
}

// A form, which may hold an account, never follows a redirect to another host: a 307
// there fails the download before anything reaches that host, while a 302 reaches it as a
// GET without the form.
TEST_F(QelQtHttpTransport, SendsAFormOnlyToItsOwnHost)
{
    CServer other([](const CServer::SRequest&) { return CServer::SReply{CServer::Reply(200, "OK", "other")}; });
    for (const int status : {307, 302}) {
        SCOPED_TRACE(status);
        const std::string target = other.Url("/take");
        CServer server([status, target](const CServer::SRequest&) {
            return CServer::SReply{CServer::Reply(status, "Moved", "", "Location: " + target + "\r\n")};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(
            MakeRequest(server.Url("/login"), qel_CHttpRequest::kPostMethod, {{"user", "me"}, {"passwd", "secret"}}),
            destination);
        Run(task);
        if (status == 307) {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
            EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                      "The server at " + server.GetHost() + " redirected a form to " + other.GetHost() +
                          "; a form is only sent to the host it was written for.");
            EXPECT_EQ(other.CountConnections(), 0);
        } else {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
            EXPECT_EQ(Contents(destination), "other");
            const auto requests = other.GetRequests();
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].requestLine, "GET /take HTTP/1.1");
            EXPECT_EQ(requests[0].body, "");
        }
    }
}

// Five redirects are followed and a sixth is not; a redirect to an address that is not
// http or https is refused.
TEST_F(QelQtHttpTransport, KeepsRedirectsWithinTheirLimits)
{
    // /r<n> redirects to /r<n+1> up to /r<last>, which answers.
    auto chain = [](int last) {
        return [last](const CServer::SRequest& request) {
            const size_t at = request.requestLine.find(" /r");
            const int n = std::stoi(request.requestLine.substr(at + 3));
            if (n < last)
                return CServer::SReply{CServer::Reply(302, "Found", "", "Location: /r" + std::to_string(n + 1) + "\r\n")};
            return CServer::SReply{CServer::Reply(200, "OK", "end of chain")};
        };
    };
    {
        SCOPED_TRACE("five redirects");
        CServer server(chain(5));
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/r0"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
        EXPECT_EQ(Contents(destination), "end of chain");
        EXPECT_EQ(server.GetRequests().size(), 6u);
    }
    {
        SCOPED_TRACE("six redirects");
        CServer server(chain(6));
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/r0"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                  "The server at " + server.GetHost() + " redirected the request more than 5 times.");
        EXPECT_EQ(server.GetRequests().size(), 6u);
        EXPECT_EQ(sink.GetLength(), 0);
    }
    {
        SCOPED_TRACE("to ftp");
        CServer server([](const CServer::SRequest&) {
            return CServer::SReply{CServer::Reply(302, "Found", "", "Location: ftp://files.example/x\r\n")};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                  "The server at " + server.GetHost() +
                      " redirected the request to \"ftp://files.example/x\", which is not an http or https address.");
    }
}

// Without following, a redirect is the reply: its status and target reach the caller.
TEST_F(QelQtHttpTransport, HandsOverARedirectWhenAskedNotToFollow)
{
    CServer server([](const CServer::SRequest&) {
        return CServer::SReply{CServer::Reply(302, "Found", "see there", "Location: /repaired?id=7\r\n")};
    });
    qel_SHttpTransfer transfer = qel_UHttpTransport::MakeTransfer(MakeRequest(server.Url("/survey"), 0));
    transfer.followRedirects = false;
    const auto exchange = qel_UHttpTransport::Start(transfer);
    Run(*exchange);
    EXPECT_EQ(exchange->GetState(), qel_MHttpExchange::EState::kComplete);
    EXPECT_EQ(exchange->GetStatus(), 302);
    EXPECT_EQ(exchange->GetRedirectTarget(), "/repaired?id=7");
    std::string body(32, '\0');
    body.resize(exchange->TakeData(body.data(), body.size()));
    EXPECT_EQ(body, "see there");
    EXPECT_EQ(server.GetRequests().size(), 1u);
}

// Any 2xx is accepted; any other final status fails with the server's status and reason.
TEST_F(QelQtHttpTransport, AcceptsOnly2xxReplies)
{
    struct Row {
        int status;
        const char* reason;
        bool accepted;
        std::string message;
    };
    const Row rows[] = {
        {201, "Created", true, ""},
        {204, "No Content", true, ""},
        {404, "Not Found", false, "The http server returned the error: 404 Not Found."},
        {500, "", false, "The http server returned the error: 500."},
        {304, "Not Modified", false, "The http server returned the error: 304 Not Modified."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status);
        const int status = row.status;
        const std::string reason = row.reason;
        CServer server([status, reason](const CServer::SRequest&) {
            return CServer::SReply{CServer::Reply(status, reason, status == 204 || status == 304 ? "" : "text")};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetHttpStatus(), row.status);
        if (row.accepted) {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
        } else {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
            EXPECT_EQ(MessageOf<qel_XTransformedErrorReport>(task.GetError()), row.message);
            EXPECT_EQ(destination.GetLength(), 0);
        }
    }
}

// A download reports its progress against the announced length, and can be cancelled in
// the middle: it stops at once, keeps what it had, and closes the connection.
TEST_F(QelQtHttpTransport, ShowsProgressAndCancels)
{
    const std::string part(1000, 'p');
    CServer server([&part](const CServer::SRequest&) {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n";
        return CServer::SReply{head + part, true};
    });
    qel_CHttpDownloadTask task(MakeRequest(server.Url("/big"), 0), sink);
    struct CProgress : qel_MReceiver {
        void ReceiveNotification(qel_CNotification&) override { ++count; }
        int count = 0;
    } progress;
    progress.ListenTo(&task, qel_CHttpDownloadTask::kNotifyProgress);
    Run(task, static_cast<int64_t>(part.size()));
    ASSERT_EQ(task.GetReceivedCount(), static_cast<int64_t>(part.size()));
    EXPECT_EQ(task.GetExpectedCount(), 100000);
    EXPECT_GE(progress.count, 1);
    EXPECT_TRUE(task.IsRunning());

    EXPECT_TRUE(task.Cancel());
    EXPECT_EQ(task.GetStatus(), qel_CTask::kCancelled);
    EXPECT_TRUE(server.WaitForClientClose(kGuardMs));
    EXPECT_EQ(Contents(sink), part);
    EXPECT_EQ(task.GetError(), nullptr);
}

// A reply over the cap is refused with a clear error: at its head when it announces its
// length, while it streams when it does not; a reply of exactly the cap is accepted.
TEST_F(QelQtHttpTransport, RefusesRepliesOverTheCap)
{
    struct Row {
        const char* name;
        size_t length;
        bool announced;
        bool accepted;
    };
    const Row rows[] = {
        {"announced over the cap", 5000, true, false},
        {"streamed over the cap", 5000, false, false},
        {"exactly the cap", 1000, true, true},
        {"exactly the cap, streamed", 1000, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string body(row.length, 'b');
        const bool announced = row.announced;
        CServer server([&body, announced](const CServer::SRequest&) {
            return CServer::SReply{CServer::Reply(200, "OK", body, "", announced)};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/huge"), 0), destination);
        task.SetSizeCap(1000);
        Run(task);
        if (row.accepted) {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
            EXPECT_EQ(Contents(destination), body);
        } else {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
            EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                      "The reply from " + server.GetHost() + " is larger than the download limit of 1000 bytes.");
            EXPECT_LE(destination.GetLength(), 1000);
            if (row.announced) {
                EXPECT_EQ(destination.GetLength(), 0);
            }
        }
    }
}

// A server that cannot be reached, one that closes the connection before the whole body
// came, and one that goes quiet fail the download with the platform's error; a part of a
// body never passes for the whole.
TEST_F(QelQtHttpTransport, FailsWhenTheServerCannotBeReachedOrGoesQuiet)
{
    // A port that was free a moment ago and has nobody listening on it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    ::close(probe);
    {
        qel_CHttpDownloadTask task(MakeRequest("http://" + host + "/", 0), sink);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XPlatformError>(task.GetError()), "Unable to reach " + host + ": Connection refused.");
    }
    {
        CServer server([](const CServer::SRequest&) {
            return CServer::SReply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789"};
        });
        qel_CDequeSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/cut"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XPlatformError>(task.GetError()),
                  "The transfer from " + server.GetHost() + " broke off after 10 bytes: Connection closed.");
    }
    {
        CServer server([](const CServer::SRequest&) {
            return CServer::SReply{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", true};
        });
        qel_SHttpTransfer transfer = qel_UHttpTransport::MakeTransfer(MakeRequest(server.Url("/slow"), 0));
        transfer.idleTimeoutMs = 200;
        const auto exchange = qel_UHttpTransport::Start(transfer);
        Run(*exchange);
        EXPECT_EQ(exchange->GetState(), qel_MHttpExchange::EState::kFailed);
        EXPECT_EQ(MessageOf<qel_XPlatformError>(exchange->GetError()),
                  "The server at " + server.GetHost() + " sent nothing for 200 ms.");
    }
}

// An error or a redirect is judged at its head, the moment its status and fields come: its
// body, which here would go on for 64 MB, is never read. The error fails at once, the
// redirect is followed at once, the connection closes long before the server could send
// the body, and nothing of it is kept.
TEST_F(QelQtHttpTransport, JudgesErrorsAndRedirectsAtTheirHead)
{
    struct Row {
        const char* name;
        std::string head;
        int32_t method;
        bool chunked;
        std::string message;
    };
    const Row rows[] = {
        {"500 after GET, the body ends with the connection", "HTTP/1.1 500 Internal Server Error\r\n\r\n",
         qel_CHttpRequest::kGetMethod, false, "The http server returned the error: 500 Internal Server Error."},
        {"404 after POST, the body announced", "HTTP/1.1 404 Not Found\r\nContent-Length: 1073741824\r\n\r\n",
         qel_CHttpRequest::kPostMethod, false, "The http server returned the error: 404 Not Found."},
        {"503, the body chunked", "HTTP/1.1 503 Busy\r\nTransfer-Encoding: chunked\r\n\r\n",
         qel_CHttpRequest::kGetMethod, true, "The http server returned the error: 503 Busy."},
        {"302 after GET", "HTTP/1.1 302 Found\r\nLocation: /next\r\n\r\n", qel_CHttpRequest::kGetMethod, false, ""},
        {"307 after POST, the body chunked",
         "HTTP/1.1 307 Temporary Redirect\r\nLocation: /next\r\nTransfer-Encoding: chunked\r\n\r\n",
         qel_CHttpRequest::kPostMethod, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Row* current = &row;
        CServer server([current](const CServer::SRequest& request) {
            if (request.requestLine.find(" /next ") != std::string::npos)
                return CServer::SReply{CServer::Reply(200, "OK", "here")};
            CServer::SReply reply{current->head};
            reply.stream = SEndlessBody{current->chunked};
            return reply;
        });
        qel_CStringSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/start"), row.method, {{"k", "v"}}), destination);
        Run(task);
        if (row.message.empty()) {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
            EXPECT_EQ(destination.GetText(), "here");
            EXPECT_EQ(server.GetRequests().size(), 2u);
        } else {
            EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
            EXPECT_EQ(MessageOf<qel_XTransformedErrorReport>(task.GetError()), row.message);
            EXPECT_EQ(destination.GetLength(), 0);
            // The reply is stopped as soon as Qt has finished with its head, on the event loop.
            QElapsedTimer guard;
            guard.start();
            bool closed = false;
            while (!closed && guard.elapsed() <= kGuardMs) {
                QCoreApplication::processEvents();
                closed = server.WaitForClientClose(10);
            }
            EXPECT_TRUE(closed);
        }
        EXPECT_LT(server.CountSentBytes(), kMostSentBeforeClose) << "the body was read";
    }
}

// A server that sends a byte now and then is never quiet for the idle timeout; the
// transfer's deadline ends it, with its message, whether the deadline is the transfer's
// own, the task's or the default one.
TEST_F(QelQtHttpTransport, EndsATransferAtItsDeadline)
{
    const auto dripping = [](const CServer::SRequest&) {
        CServer::SReply reply{"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"};
        auto left = std::make_shared<int>(100000);
        reply.stream = [left] { return --*left >= 0 ? std::string("d") : std::string(); };
        reply.pauseMs = 10;
        return reply;
    };
    {
        SCOPED_TRACE("the transfer's deadline");
        CServer server(dripping);
        qel_SHttpTransfer transfer = qel_UHttpTransport::MakeTransfer(MakeRequest(server.Url("/drip"), 0));
        transfer.idleTimeoutMs = 5000;
        transfer.deadlineMs = 300;
        const auto exchange = qel_UHttpTransport::Start(transfer);
        Run(*exchange);
        EXPECT_EQ(exchange->GetState(), qel_MHttpExchange::EState::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(exchange->GetError()),
                  "The transfer from " + server.GetHost() + " did not finish within 300 ms.");
        EXPECT_GT(exchange->GetReceivedCount(), 0) << "the data came, slowly";
    }
    {
        SCOPED_TRACE("the task's deadline");
        CServer server(dripping);
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/drip"), 0), sink);
        task.SetDeadline(2000);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                  "The transfer from " + server.GetHost() + " did not finish within 2 seconds.");
    }
    {
        SCOPED_TRACE("the default deadline");
        CServer server(dripping);
        const int32_t before = qel_UHttpTransport::SetDefaultDeadline(250);
        qel_CStringSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/drip"), 0), destination);
        qel_UHttpTransport::SetDefaultDeadline(before);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                  "The transfer from " + server.GetHost() + " did not finish within 250 ms.");
    }
    EXPECT_EQ(qel_SHttpTransfer::kDefaultDeadlineMs, 30 * 60 * 1000);
    EXPECT_EQ(qel_UHttpTransport::GetDefaultDeadline(), qel_SHttpTransfer::kDefaultDeadlineMs);
}

// A redirect from https never leads to plain http, where the form and the reply travel
// unencrypted: not for a form kept by 307 and 308 on the same host and port (which would
// arrive there in clear text), and not for a GET either. An https redirect is followed.
TEST_F(QelQtHttpTransport, NeverStepsDownFromHttpsToHttp)
{
    StTrustTestCertificate trust;
    CServer plain([](const CServer::SRequest&) { return CServer::SReply{CServer::Reply(200, "OK", "plain")}; });
    struct Row {
        const char* name;
        int status;
        int32_t method;
        bool samePort;
    };
    const Row rows[] = {
        {"307 after POST to the same host and port", 307, qel_CHttpRequest::kPostMethod, true},
        {"308 after POST to the same host and port", 308, qel_CHttpRequest::kPostMethod, true},
        {"302 after GET", 302, qel_CHttpRequest::kGetMethod, false},
        {"301 after GET to the same host and port", 301, qel_CHttpRequest::kGetMethod, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string target;
        CHttpsTestServer secure([&target, &row](const CServer::SRequest& request) {
            if (request.requestLine.find(" /safe ") != std::string::npos)
                return CServer::SReply{CServer::Reply(200, "OK", "encrypted")};
            return CServer::SReply{CServer::Reply(row.status, "Moved", "", "Location: " + target + "\r\n")};
        });
        target = row.samePort ? "http://" + secure.GetHost() + "/take" : plain.Url("/take");
        qel_CStringSink destination;
        qel_CHttpDownloadTask task(
            MakeRequest(secure.Url("/login"), row.method, {{"user", "me"}, {"passwd", "secret"}}), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFailed);
        EXPECT_EQ(MessageOf<qel_XErrorReport>(task.GetError()),
                  "The server at " + secure.GetHost() + " redirected the request from https to \"" + target +
                      "\", which is not encrypted; the redirect is not followed.");
        EXPECT_EQ(secure.GetRequests().size(), 1u);
        EXPECT_EQ(secure.CountFailedHandshakes(), 0) << "nothing came to the https port in clear text";
        EXPECT_EQ(plain.CountConnections(), 0);
    }
    {
        SCOPED_TRACE("from https to https");
        CHttpsTestServer secure([](const CServer::SRequest& request) {
            if (request.requestLine.find(" /safe ") != std::string::npos)
                return CServer::SReply{CServer::Reply(200, "OK", "encrypted")};
            return CServer::SReply{CServer::Reply(307, "Moved", "", "Location: /safe\r\n")};
        });
        qel_CStringSink destination;
        qel_CHttpDownloadTask task(MakeRequest(secure.Url("/login"), qel_CHttpRequest::kPostMethod, {{"k", "v"}}),
                                   destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
        EXPECT_EQ(destination.GetText(), "encrypted");
        ASSERT_EQ(secure.GetRequests().size(), 2u);
        EXPECT_EQ(secure.GetRequests()[1].body, "k=v");
    }
}

// A large body that announces its length goes into room taken once for it, and the
// exchange holds only a small part of it at any time: the memory a download takes is
// about the body's own size.
TEST_F(QelQtHttpTransport, KeepsALargeBodyWithinItsOwnSize)
{
    constexpr size_t kLength = 8 << 20;
    constexpr size_t kMostHeld = 2 << 20;
    const std::string body(kLength, 'b');
    CServer server([&body](const CServer::SRequest&) { return CServer::SReply{CServer::Reply(200, "OK", body)}; });
    {
        SCOPED_TRACE("the exchange");
        const auto exchange = qel_UHttpTransport::Start(qel_UHttpTransport::MakeTransfer(MakeRequest(server.Url("/"), 0)));
        std::string received;
        size_t mostHeld = 0;
        QElapsedTimer guard;
        guard.start();
        while (guard.elapsed() <= kGuardMs) {
            exchange->WaitForChange(50);
            // Data arrives only while the exchange waits: what it holds now is the most.
            mostHeld = std::max(mostHeld, exchange->CountWaiting());
            std::string piece(exchange->CountWaiting(), '\0');
            piece.resize(exchange->TakeData(piece.data(), piece.size()));
            received += piece;
            if (exchange->GetState() != qel_MHttpExchange::EState::kRunning && exchange->CountWaiting() == 0)
                break;
        }
        EXPECT_EQ(exchange->GetState(), qel_MHttpExchange::EState::kComplete);
        EXPECT_EQ(received.size(), kLength);
        EXPECT_LE(mostHeld, kMostHeld);
    }
    {
        SCOPED_TRACE("the task and its sink");
        qel_CStringSink destination;
        qel_CHttpDownloadTask task(MakeRequest(server.Url("/"), 0), destination);
        Run(task);
        EXPECT_EQ(task.GetStatus(), qel_CTask::kFinished) << task.GetErrorText();
        EXPECT_EQ(destination.GetText().size(), kLength);
        EXPECT_EQ(destination.GetText().capacity(), kLength) << "the room was taken once, for the announced length";
        const std::string text = destination.TakeText();
        EXPECT_EQ(text.size(), kLength);
        EXPECT_EQ(destination.GetLength(), 0);
    }
}
