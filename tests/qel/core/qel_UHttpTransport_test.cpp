/*
 * Checks the layer between an HTTP request object and the transport that carries it out. A request
 * is turned into a plain transfer record, the record is checked for anything that must not go on
 * the wire, and only then is it handed to the installed transport, which returns the running
 * exchange. Helpers split a header block into fields and build the errors that transports share.
 * The tests use a fake transport that records what reaches it, so no network is needed, and they
 * compare error messages word for word.
 */
#include "qel_ExpectThrow.h"
#include "qel_UHttpTransport.h"

#include "qel_CHttpRequest.h"
#include "qel_HttpTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

qel_SHttpTransfer GoodTransfer()
{
    // A transfer that passes the check, so that a test can spoil one field and know that the
    // resulting error comes from it. The content is 3 bytes long, matching Content-length and the
    // count in the GET row's message below.
    qel_SHttpTransfer transfer;
    transfer.scheme = "http";
    transfer.host = "srv:8080";
    transfer.method = "POST";
    transfer.path = "/cgi/run?x=1";
    transfer.headerBlock = "Host: srv:8080\r\nContent-length: 3\r\nContent-type: application/x-www-form-urlencoded\r\n";
    transfer.content = "a=b";
    transfer.userAgent = "Quarlo";
    return transfer;
}

} // namespace

// The transfer of the POST example: the builder's pieces with the body's terminator taken
// off, so that the content is exactly what Content-length counts; a GET has no content.
TEST(QelHttpTransport, MakesTheTransferOfARequest)
{
    // The scheme is given in capitals to show that the transfer carries it in lower case.
    qel_CHttpRequest post(qel_SHttpURL::FromText("HTTP://srv/cgi/run?x=1"), qel_CHttpRequest::kPostMethod);
    post.AddParameter("user", "a b");
    post.AddParameter("note", "1+1=2");
    const qel_SHttpTransfer transfer = qel_UHttpTransport::MakeTransfer(post, "Agent/2");
    EXPECT_EQ(transfer.scheme, "http");
    EXPECT_EQ(transfer.host, "srv");
    EXPECT_EQ(transfer.method, "POST");
    EXPECT_EQ(transfer.path, "/cgi/run?x=1");
    // The length counts the encoded body: "user=a+b" is 8 bytes, "&" is 1 and "note=1%2B1%3D2" is
    // 14, which makes 23. A space becomes "+", so a real plus sign has to be escaped as %2B.
    EXPECT_EQ(transfer.headerBlock,
              "Host: srv\r\nContent-length: 23\r\nContent-type: application/x-www-form-urlencoded\r\n");
    EXPECT_EQ(transfer.content, "user=a+b&note=1%2B1%3D2");
    EXPECT_EQ(transfer.userAgent, "Agent/2");
    EXPECT_EQ(transfer.sizeCap, 256 * 1024 * 1024);
    EXPECT_TRUE(transfer.followRedirects);
    // What the builder makes must also pass the check that Start applies, or ordinary requests
    // would be refused.
    EXPECT_NO_THROW(qel_UHttpTransport::CheckTransfer(transfer));

    // With method 0, no path and no agent argument, the defaults show: GET, "/" and the standard
    // agent name. The header block shrinks to the Host line because there is no body to describe.
    const qel_SHttpTransfer get =
        qel_UHttpTransport::MakeTransfer(qel_CHttpRequest(qel_SHttpURL::FromText("https://h"), 0));
    EXPECT_EQ(get.scheme, "https");
    EXPECT_EQ(get.method, "GET");
    EXPECT_EQ(get.path, "/");
    EXPECT_EQ(get.headerBlock, "Host: h\r\n");
    EXPECT_EQ(get.content, "");
    EXPECT_EQ(get.userAgent, "Quarlo");

    try {
        // The address lacks a scheme. Parsing, building the request and making the transfer all
        // happen inside the try, so the test fixes the exception's type and text but not which
        // step throws it.
        qel_UHttpTransport::MakeTransfer(qel_CHttpRequest(qel_SHttpURL::FromText("srv/x"), 0));
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& e) {
        EXPECT_STREQ(e.what(), "The address \"srv/x\" is not a valid web address.");
    }
}

// What no transport may send, one fault per row.
TEST(QelHttpTransport, RefusesWhatMustNotBeSent)
{
    struct Row {
        const char* name;
        void (*change)(qel_SHttpTransfer&);
        const char* message;
    };
    const Row rows[] = {
        {"ftp", [](qel_SHttpTransfer& t) { t.scheme = "ftp"; },
         "Only http and https addresses can be opened, not \"ftp\" ones."},
        {"empty host", [](qel_SHttpTransfer& t) { t.host = ""; }, "The address has no host."},
        {"account in the host", [](qel_SHttpTransfer& t) { t.host = "me:pw@srv"; },
         "The address names an account before its host; accounts are not sent in addresses."},
        {"query in the host", [](qel_SHttpTransfer& t) { t.host = "srv?x"; },
         "The host of the address, \"srv?x\", holds a character that no host name has."},
        {"space in the host", [](qel_SHttpTransfer& t) { t.host = "s v"; },
         "The host of the address, \"s v\", holds a character that no host name has."},
        {"path without slash", [](qel_SHttpTransfer& t) { t.path = "cgi"; },
         "The path of the address does not begin with \"/\"."},
        {"unknown method", [](qel_SHttpTransfer& t) { t.method = "PUT"; },
         "The method \"PUT\" is neither GET nor POST."},
        {"GET with content", [](qel_SHttpTransfer& t) { t.method = "GET"; },
         "A GET request carries no body, but this one has 3 bytes."},
        {"negative cap", [](qel_SHttpTransfer& t) { t.sizeCap = -1; }, "The download limit is negative."},
        {"CR in the host", [](qel_SHttpTransfer& t) { t.host = "srv\r"; },
         "The host of the address holds a CR, LF or NUL byte at offset 3, so the request is not sent."},
        {"LF in the path", [](qel_SHttpTransfer& t) { t.path = "/a\nb"; },
         "The path of the address holds a CR, LF or NUL byte at offset 2, so the request is not sent."},
        {"NUL in the method", [](qel_SHttpTransfer& t) { t.method = std::string("GET\0", 4); },
         "The method holds a CR, LF or NUL byte at offset 3, so the request is not sent."},
        {"CR LF in the user agent", [](qel_SHttpTransfer& t) { t.userAgent = "Q\r\nCookie: x"; },
         "The user agent holds a CR, LF or NUL byte at offset 1, so the request is not sent."},
        {"lone LF in a header field", [](qel_SHttpTransfer& t) { t.headerBlock = "Host: srv\r\nX-A: 1\nX-B: 2\r\n"; },
         "Line 2 of the header block holds a CR, LF or NUL byte at offset 6, so the request is not sent."},
        {"CR in the scheme", [](qel_SHttpTransfer& t) { t.scheme = "http\r"; },
         "The scheme of the address holds a CR, LF or NUL byte at offset 4, so the request is not sent."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row spoils a fresh transfer, so one row's fault cannot hide or cause another's.
        qel_SHttpTransfer transfer = GoodTransfer();
        row.change(transfer);
        try {
            qel_UHttpTransport::CheckTransfer(transfer);
            // This records a failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no exception";
        } catch (const qel_XFormatError& e) {
            EXPECT_STREQ(e.what(), row.message);
        }
    }
    // Schemes are compared without regard to case, so a transfer filled in by hand may use
    // capitals.
    qel_SHttpTransfer upper = GoodTransfer();
    upper.scheme = "HTTPS";
    EXPECT_NO_THROW(qel_UHttpTransport::CheckTransfer(upper));
}

// A refused transfer never reaches the transport; without a transport nothing starts.
TEST(QelHttpTransport, StartsOnlyCheckedTransfersOnTheInstalledTransport)
{
    // This has to come before the fake below is constructed, because constructing it installs it.
    // The transfer itself is good, so the error can only be about the absent transport.
    try {
        qel_UHttpTransport::Start(GoodTransfer());
        ADD_FAILURE() << "no exception";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), qel_UHttpTransport::kNoTransportError);
        EXPECT_STREQ(e.what(), "No web transport is available.");
    }

    CFakeHttpTransport transport;
    qel_SHttpTransfer bad = GoodTransfer();
    bad.userAgent = "Q\nX: y";
    QEL_EXPECT_THROW_MSG(qel_UHttpTransport::Start(bad), qel_XFormatError, "The user agent holds a CR, LF or NUL byte at offset 1, so the request is not sent.");
    // The fake records each transfer it is given; an empty record proves that the check ran before
    // the hand-over.
    EXPECT_TRUE(transport.transfers.empty());

    const auto exchange = qel_UHttpTransport::Start(GoodTransfer());
    // The caller gets the very exchange the transport created, not a wrapper around it.
    EXPECT_EQ(exchange.get(), transport.last);
    // ASSERT stops the test here if nothing was recorded, since the next line reads element 0.
    ASSERT_EQ(transport.transfers.size(), 1u);
    EXPECT_EQ(transport.transfers[0].content, "a=b");
}

// Header fields: name before ": ", value after it; lines without either are skipped, and
// the last line may lack its CR LF.
TEST(QelHttpTransport, ParsesHeaderBlocks)
{
    using CFields = std::vector<std::pair<qel_CString, qel_CString>>;
    EXPECT_EQ(qel_UHttpTransport::ParseHeaderBlock("Host: srv\r\nContent-length: 21\r\n"),
              (CFields{{"Host", "srv"}, {"Content-length", "21"}}));
    // In order: no name, no value, no colon, an empty line, then two fields that count. "A: b: c"
    // is split at its first ": ", so the rest, "b: c", stays whole as the value.
    EXPECT_EQ(qel_UHttpTransport::ParseHeaderBlock(": v\r\nEmpty: \r\nNoColon\r\n\r\nA: b: c\r\nLast: x"),
              (CFields{{"A", "b: c"}, {"Last", "x"}}));
    EXPECT_EQ(qel_UHttpTransport::ParseHeaderBlock(""), CFields{});
    try {
        qel_UHttpTransport::ParseHeaderBlock(std::string("A: 1\r\nB: \0\r\n", 11));
        ADD_FAILURE() << "no exception";
    } catch (const qel_XFormatError& e) {
        EXPECT_STREQ(e.what(), "Line 2 of the header block holds a CR, LF or NUL byte at offset 3, so the request is not sent.");
    }
}

// The failures every transport reports the same way.
TEST(QelHttpTransport, MakesTheSharedFailures)
{
    const qel_XTransformedErrorReport withReason = qel_UHttpTransport::MakeStatusError(404, "Not Found");
    EXPECT_STREQ(withReason.what(), "The http server returned the error: 404 Not Found.");
    EXPECT_STREQ(withReason.GetSourceText(), "404 Not Found");
    // With an empty reason the code stands alone, with no space left before the full stop.
    const qel_XTransformedErrorReport bare = qel_UHttpTransport::MakeStatusError(500, "");
    EXPECT_STREQ(bare.what(), "The http server returned the error: 500.");
    EXPECT_STREQ(bare.GetSourceText(), "500");

    // The default cap is a whole number of megabytes, 268435456 / 1048576 = 256, and is shown as
    // such. 1000 is not, so it is given in bytes, and 0 is given in bytes as well rather than as 0
    // MB.
    EXPECT_STREQ(qel_UHttpTransport::MakeSizeCapError("srv", qel_SHttpTransfer::kDefaultSizeCap).what(),
                 "The reply from srv is larger than the download limit of 256 MB.");
    EXPECT_STREQ(qel_UHttpTransport::MakeSizeCapError("srv:81", 1000).what(),
                 "The reply from srv:81 is larger than the download limit of 1000 bytes.");
    EXPECT_STREQ(qel_UHttpTransport::MakeSizeCapError("srv", 0).what(),
                 "The reply from srv is larger than the download limit of 0 bytes.");
}
