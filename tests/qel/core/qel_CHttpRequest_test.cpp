#include "qel_CHttpRequest.h"

#include "qel_Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using CParameters = std::vector<std::pair<std::string, std::string>>;

qel_CHttpRequest MakeRequest(const char* url, int32_t method, const CParameters& parameters)
{
    qel_CHttpRequest request(qel_SHttpURL::FromText(url), method);
    for (const auto& [name, value] : parameters)
        request.AddParameter(name, value);
    return request;
}

struct SPieces {
    qel_CString host, method, requestLine, headerBlock, body;
};

SPieces Build(const qel_CHttpRequest& request)
{
    SPieces pieces;
    request.BuildRequest(&pieces.host, &pieces.method, &pieces.requestLine, &pieces.headerBlock, &pieces.body);
    return pieces;
}

const char* const kFormHeaders = "Content-type: application/x-www-form-urlencoded\r\n";

} // namespace

// The pieces of whole requests: a new GET, the methods that build a GET (0, 2, -1),
// parameters with GET (left out), POST with none, one, repeated and encoded parameters,
// empty names and values, a port in the host, an invalid address. A plus sign in form data
// is escaped: the server would read a bare one as a space.
TEST(QelHttpRequest, BuildsTheRequestPieces)
{
    struct Row {
        const char* name;
        const char* url;
        int32_t method;
        CParameters parameters;
        const char* host;
        const char* methodText;
        const char* requestLine;
        std::string headerBlock;
        std::string body;
    };
    const Row rows[] = {
        {"new request, host only", "http://h", 0, {}, "h", "GET", "GET / HTTP/1.0\r\n", "Host: h\r\n", "\r\n\r\n"},
        {"method 2 is GET", "http://h/p", 2, {}, "h", "GET", "GET /p HTTP/1.0\r\n", "Host: h\r\n", "\r\n\r\n"},
        {"method -1 is GET", "http://h/p", -1, {}, "h", "GET", "GET /p HTTP/1.0\r\n", "Host: h\r\n", "\r\n\r\n"},
        {"GET leaves its parameters out", "http://h/q?a=1", 0, {{"user", "x"}, {"pw", "y"}}, "h", "GET",
         "GET /q?a=1 HTTP/1.0\r\n", "Host: h\r\n", "\r\n\r\n"},
        {"POST example", "http://srv/cgi/run?x=1", 1, {{"user", "a b"}, {"note", "1+1=2"}}, "srv", "POST",
         "POST /cgi/run?x=1 HTTP/1.0\r\n",
         std::string("Host: srv\r\nContent-length: 23\r\n") + kFormHeaders, "user=a+b&note=1%2B1%3D2\r\n\r\n"},
        {"POST without parameters", "http://srv/", 1, {}, "srv", "POST", "POST / HTTP/1.0\r\n",
         std::string("Host: srv\r\nContent-length: 0\r\n") + kFormHeaders, "\r\n\r\n"},
        {"repeated keys keep their order", "http://srv/", 1, {{"a", "1"}, {"a", "2"}, {"b", "3"}}, "srv", "POST",
         "POST / HTTP/1.0\r\n", std::string("Host: srv\r\nContent-length: 11\r\n") + kFormHeaders,
         "a=1&a=2&b=3\r\n\r\n"},
        {"bytes above 0x7F one by one", "http://srv/", 1, {{"k", "\xE9"}, {"caf\xC3\xA9", "x"}}, "srv", "POST",
         "POST / HTTP/1.0\r\n", std::string("Host: srv\r\nContent-length: 17\r\n") + kFormHeaders,
         "k=%E9&caf%C3%A9=x\r\n\r\n"},
        {"slash and at sign pass, = & ? % escaped", "http://srv/", 1, {{"v", "a/b@c=d&e?f%"}}, "srv", "POST",
         "POST / HTTP/1.0\r\n", std::string("Host: srv\r\nContent-length: 22\r\n") + kFormHeaders,
         "v=a/b@c%3Dd%26e%3Ff%25\r\n\r\n"},
        {"empty name and empty value", "http://srv/", 1, {{"", "v"}, {"n", ""}}, "srv", "POST", "POST / HTTP/1.0\r\n",
         std::string("Host: srv\r\nContent-length: 5\r\n") + kFormHeaders, "=v&n=\r\n\r\n"},
        {"port stays in the host", "https://srv:8443/a/b", 1, {{"x", "1"}}, "srv:8443", "POST",
         "POST /a/b HTTP/1.0\r\n", std::string("Host: srv:8443\r\nContent-length: 3\r\n") + kFormHeaders,
         "x=1\r\n\r\n"},
        {"invalid address", "srv/no/scheme", 1, {}, "", "POST", "POST / HTTP/1.0\r\n",
         std::string("Host: \r\nContent-length: 0\r\n") + kFormHeaders, "\r\n\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SPieces pieces = Build(MakeRequest(row.url, row.method, row.parameters));
        EXPECT_EQ(pieces.host, row.host);
        EXPECT_EQ(pieces.method, row.methodText);
        EXPECT_EQ(pieces.requestLine, row.requestLine);
        EXPECT_EQ(pieces.headerBlock, row.headerBlock);
        EXPECT_EQ(pieces.body, row.body);
    }
}

// Each output asked for is replaced, and the others are left as they were.
TEST(QelHttpRequest, WritesOnlyTheOutputsAskedFor)
{
    const qel_CHttpRequest request = MakeRequest("http://srv/x", qel_CHttpRequest::kPostMethod, {{"a", "b"}});
    qel_CString host = "old host";
    qel_CString method = "old method";
    qel_CString line = "old line";
    qel_CString block = "old block";
    qel_CString body = "old body";
    request.BuildRequest(nullptr, nullptr, nullptr, nullptr, &body);
    EXPECT_EQ(body, "a=b\r\n\r\n");
    EXPECT_EQ(host, "old host");
    EXPECT_EQ(method, "old method");
    EXPECT_EQ(line, "old line");
    EXPECT_EQ(block, "old block");

    request.BuildRequest(&host, &method, &line, &block, nullptr);
    EXPECT_EQ(host, "srv");
    EXPECT_EQ(method, "POST");
    EXPECT_EQ(line, "POST /x HTTP/1.0\r\n");
    EXPECT_EQ(block, std::string("Host: srv\r\nContent-length: 3\r\n") + kFormHeaders);
    EXPECT_EQ(body, "a=b\r\n\r\n");
}

// A copy holds the address, the method, the parameters and the flags, and goes its own
// way afterwards; so does an assigned request.
TEST(QelHttpRequest, CopiesAreIndependent)
{
    qel_CHttpRequest original = MakeRequest("http://srv/a?b=c", qel_CHttpRequest::kPostMethod, {{"k", "1"}});
    original.AddFlags(1);
    original.AddFlags(4);
    EXPECT_EQ(original.GetFlags(), 5u);

    const qel_CHttpRequest copy(original);
    qel_CHttpRequest assigned;
    const qel_CHttpRequest& assignedView = assigned;
    assigned = original;
    original.AddParameter("k", "2");
    original.AddFlags(8);

    for (const qel_CHttpRequest* request : {&copy, &assignedView}) {
        EXPECT_EQ(request->GetFlags(), 5u);
        qel_SHttpURL url;
        request->GetURL(url);
        EXPECT_EQ(url.text, "http://srv/a?b=c");
        EXPECT_TRUE(url.valid);
        qel_CString path;
        request->GetPath(path);
        EXPECT_EQ(path, "/a?b=c");
        EXPECT_EQ(Build(*request).body, "k=1\r\n\r\n");
    }
    EXPECT_EQ(Build(original).body, "k=1&k=2\r\n\r\n");
    EXPECT_EQ(original.GetFlags(), 13u);

    const qel_CHttpRequest fresh;
    EXPECT_EQ(fresh.GetFlags(), 0u);
    qel_CString path;
    fresh.GetPath(path);
    EXPECT_EQ(path, "/");
    EXPECT_EQ(Build(fresh).requestLine, "GET / HTTP/1.0\r\n");
}

// A CR, LF or NUL in what goes on the wire would end a header line early or cut a value
// short (the encoder stops at a zero byte): the build is refused, naming the piece and the
// offset but never the value, and no output changes. Parameters of a GET are not sent and
// not looked at.
TEST(QelHttpRequest, RefusesLineBreaksAndZeroBytes)
{
    auto withURL = [](const char* host, const char* resource) {
        qel_SHttpURL url;
        url.text = "http://x";
        url.scheme = "http";
        url.host = host;
        url.resource = resource;
        url.valid = true;
        return url;
    };
    struct Row {
        const char* name;
        qel_SHttpURL url;
        int32_t method;
        CParameters parameters;
        const char* message;
    };
    using namespace std::string_literals;
    const Row rows[] = {
        {"CR in the host", withURL("srv\rX", "srv\rX/"), 0, {},
         "The host of the address holds a CR, LF or NUL byte at offset 3, so the request is not sent."},
        {"LF in the path", withURL("srv", "srv/a\nHost: evil"), 0, {},
         "The path of the address holds a CR, LF or NUL byte at offset 2, so the request is not sent."},
        {"NUL in a value", withURL("srv", "srv/"), 1, {{"user", "me"}, {"passwd", "se\0cret"s}},
         "The value of form field \"passwd\" holds a CR, LF or NUL byte at offset 2, so the request is not sent."},
        {"CR in a name", withURL("srv", "srv/"), 1, {{"a", "1"}, {"b\r", "2"}},
         "The name of form field 2 holds a CR, LF or NUL byte at offset 1, so the request is not sent."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qel_CHttpRequest request(row.url, row.method);
        for (const auto& [name, value] : row.parameters)
            request.AddParameter(name, value);
        qel_CString body = "untouched";
        qel_CString block = "untouched";
        try {
            request.BuildRequest(nullptr, nullptr, nullptr, &block, &body);
            ADD_FAILURE() << "no exception";
        } catch (const qel_XFormatError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
        EXPECT_EQ(body, "untouched");
        EXPECT_EQ(block, "untouched");
    }

    // Line breaks in a value travel encoded: they cannot end the body or start a header.
    qel_CHttpRequest lines(qel_SHttpURL::FromText("http://srv/"), qel_CHttpRequest::kPostMethod);
    lines.AddParameter("note", "two\r\nlines\n");
    EXPECT_EQ(Build(lines).body, "note=two%0D%0Alines%0A\r\n\r\n");

    qel_CHttpRequest get(qel_SHttpURL::FromText("http://srv/"), qel_CHttpRequest::kGetMethod);
    get.AddParameter("k", std::string("a\0b", 3));
    EXPECT_EQ(Build(get).body, "\r\n\r\n");
}

// Splitting addresses: the scheme in lower case, the host up to the first slash (a port
// and a missing path included), the resource; what is not an address keeps only its text.
TEST(QelHttpRequest, SplitsAddresses)
{
    struct Row {
        const char* name;
        const char* text;
        bool valid;
        const char* scheme;
        const char* host;
        const char* resource;
        const char* path;
    };
    const Row rows[] = {
        {"path and query", "http://srv/cgi/run?x=1", true, "http", "srv", "srv/cgi/run?x=1", "/cgi/run?x=1"},
        {"no path", "http://srv", true, "http", "srv", "srv", "/"},
        {"query without path", "http://srv?x", true, "http", "srv?x", "srv?x", "/"},
        {"port", "HTTPS://Srv:8443/", true, "https", "Srv:8443", "Srv:8443/", "/"},
        {"scheme with digits and signs", "x-a+b.1://h/p", true, "x-a+b.1", "h", "h/p", "/p"},
        {"no scheme", "srv/path", false, "", "", "", "/"},
        {"empty scheme", "://srv/path", false, "", "", "", "/"},
        {"scheme starts with a digit", "1http://srv/", false, "", "", "", "/"},
        {"empty host", "http:///path", false, "", "", "", "/"},
        {"space", "http://srv/a b", false, "", "", "", "/"},
        {"byte above 0x7E", "http://srv/\xE9", false, "", "", "", "/"},
        {"empty", "", false, "", "", "", "/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qel_SHttpURL url = qel_SHttpURL::FromText(row.text);
        EXPECT_EQ(url.text, row.text);
        EXPECT_EQ(url.valid, row.valid);
        EXPECT_EQ(url.scheme, row.scheme);
        EXPECT_EQ(url.host, row.host);
        EXPECT_EQ(url.resource, row.resource);
        qel_CString path;
        qel_CHttpRequest(url, 0).GetPath(path);
        EXPECT_EQ(path, row.path);
    }
}
