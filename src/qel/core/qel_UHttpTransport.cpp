/*
 * Turns a built request into a checked transfer, hands it to the one installed transport, and
 * builds the errors that a failed reply is reported with. MakeTransfer takes the pieces out of the
 * request and runs CheckTransfer on them; Start runs it once more, since a transfer is a plain
 * struct that can be filled or changed by hand, and then delegates to the transport. CheckTransfer
 * in turn runs ParseHeaderBlock for its refusals alone and drops the fields. The installed
 * transport and the default deadline are shared by the whole process without a lock.
 */
#include "qel_UHttpTransport.h"

#include "qel_CHttpRequest.h"
#include "qel_CTextResource.h"
#include "qel_UParamTokens.h"

#include <string>

namespace {

int32_t gDefaultDeadlineMs = qel_SHttpTransfer::kDefaultDeadlineMs;

// Answers a reference to the pointer, so that Install can assign through the call. It starts as
// null, which Start reports as having no transport.
qel_MHttpTransport*& Installed()
{
    static qel_MHttpTransport* transport = nullptr;
    return transport;
}

// Folds only ASCII letters and asks no locale, so "HTTPS" equals "https" whatever the user's
// settings; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

// Deletes nothing: the caller still owns both transports and can put the earlier one back by
// passing the answer to a second call.
qel_MHttpTransport* qel_UHttpTransport::Install(qel_MHttpTransport* transport)
{
    qel_MHttpTransport* const previous = Installed();
    Installed() = transport;
    return previous;
}

std::unique_ptr<qel_MHttpExchange> qel_UHttpTransport::Start(const qel_SHttpTransfer& transfer)
{
    // The check comes before the look at the transport, so a refused transfer gives its
    // qel_XFormatError even when nothing is installed.
    CheckTransfer(transfer);
    if (Installed() == nullptr)
        throw qel_XPlatformError(kNoTransportError, "No web transport is available.");
    return Installed()->Start(transfer);
}

int32_t qel_UHttpTransport::GetDefaultDeadline()
{
    return gDefaultDeadlineMs;
}

// Reaches only transfers that MakeTransfer builds afterwards, because each takes a copy of the
// value. A qel_SHttpTransfer filled by hand starts from kDefaultDeadlineMs instead.
int32_t qel_UHttpTransport::SetDefaultDeadline(int32_t deadlineMs)
{
    const int32_t previous = gDefaultDeadlineMs;
    gDefaultDeadlineMs = deadlineMs;
    return previous;
}

qel_SHttpTransfer qel_UHttpTransport::MakeTransfer(const qel_CHttpRequest& request, std::string_view userAgent)
{
    qel_SHttpURL url;
    request.GetURL(url);
    // Tested before the request is built, so that the error can quote the address as text.
    if (!url.valid)
        throw qel_XFormatError("The address \"" + url.text + "\" is not a valid web address.");
    qel_SHttpTransfer transfer;
    transfer.scheme = url.scheme;
    qel_CString body;
    request.BuildRequest(&transfer.host, &transfer.method, nullptr, &transfer.headerBlock, &body);
    request.GetPath(transfer.path);
    // The terminator is the builder's end mark, not content: Content-length leaves it out,
    // and sending it would put four bytes on the wire that the server does not expect.
    const std::string_view terminator = qel_CHttpRequest::kBodyTerminator;
    // The length is compared first because the subtraction would wrap around for a body shorter
    // than the terminator. A body that does not end in it is sent whole.
    if (body.size() >= terminator.size() && body.compare(body.size() - terminator.size(), terminator.size(), terminator) == 0)
        body.resize(body.size() - terminator.size());
    transfer.content = std::move(body);
    transfer.userAgent = qel_CString(userAgent);
    // The size cap, the idle timeout and the redirect option keep the defaults of the struct.
    transfer.deadlineMs = gDefaultDeadlineMs;
    CheckTransfer(transfer);
    return transfer;
}

// Walks the block from one CR LF to the next. "A: 1\r\nB: \r\n" gives the single field A with
// value 1, as the second line has nothing after its ": ".
std::vector<std::pair<qel_CString, qel_CString>> qel_UHttpTransport::ParseHeaderBlock(std::string_view block)
{
    std::vector<std::pair<qel_CString, qel_CString>> fields;
    size_t start = 0;
    int32_t lineNumber = 0;
    while (start < block.size()) {
        ++lineNumber;
        size_t end = block.find("\r\n", start);
        // Worked out before end is replaced below: a last line without CR LF must move start to
        // the end of the block, or the loop would not finish.
        const size_t next = end == std::string_view::npos ? block.size() : end + 2;
        if (end == std::string_view::npos)
            end = block.size();
        const std::string_view line = block.substr(start, end - start);
        start = next;
        // Runs before the test that skips lines, so a line that yields no field is still refused
        // for a stray control byte.
        qel_CHttpRequest::CheckFieldText(line, "Line " + std::to_string(lineNumber) + " of the header block");
        const size_t colon = line.find(": ");
        // The first ": " divides the line, so "X: a: b" has the value "a: b". Skipped lines still
        // count in lineNumber.
        if (colon == std::string_view::npos || colon == 0 || colon + 2 == line.size())
            continue;
        fields.emplace_back(qel_CString(line.substr(0, colon)), qel_CString(line.substr(colon + 2)));
    }
    return fields;
}

// The text checks come first because later messages quote the scheme, host and method; by then
// these hold no line break that could split the message.
void qel_UHttpTransport::CheckTransfer(const qel_SHttpTransfer& transfer)
{
    qel_CHttpRequest::CheckFieldText(transfer.scheme, "The scheme of the address");
    qel_CHttpRequest::CheckFieldText(transfer.host, "The host of the address");
    qel_CHttpRequest::CheckFieldText(transfer.path, "The path of the address");
    qel_CHttpRequest::CheckFieldText(transfer.method, "The method");
    qel_CHttpRequest::CheckFieldText(transfer.userAgent, "The user agent");
    if (!EqualsNoCase(transfer.scheme, "http") && !EqualsNoCase(transfer.scheme, "https"))
        throw qel_XFormatError("Only http and https addresses can be opened, not \"" + transfer.scheme + "\" ones.");
    if (transfer.host.empty())
        throw qel_XFormatError("The address has no host.");
    // Needs its own test, since "@" lies inside the byte range that the loop below accepts.
    if (transfer.host.find('@') != qel_CString::npos)
        throw qel_XFormatError("The address names an account before its host; accounts are not sent in addresses.");
    for (const char c : transfer.host) {
        // Unsigned, so that the range test reads the same whether or not char is signed on the
        // platform.
        const auto byte = static_cast<unsigned char>(c);
        // What would end the host for the transport, which then would send the request
        // somewhere other than the host written in it.
        if (byte <= 0x20 || byte >= 0x7F || c == '/' || c == '?' || c == '#' || c == '\\')
            throw qel_XFormatError("The host of the address, \"" + transfer.host + "\", holds a character that no host name has.");
    }
    if (transfer.path.empty() || transfer.path.front() != '/')
        throw qel_XFormatError("The path of the address does not begin with \"/\".");
    // Compared exactly, unlike the scheme: "get" is refused.
    if (transfer.method != "GET" && transfer.method != "POST")
        throw qel_XFormatError("The method \"" + transfer.method + "\" is neither GET nor POST.");
    if (transfer.method == "GET" && !transfer.content.empty())
        throw qel_XFormatError("A GET request carries no body, but this one has " +
                               std::to_string(transfer.content.size()) + " bytes.");
    if (transfer.sizeCap < 0)
        throw qel_XFormatError("The download limit is negative.");
    (void)ParseHeaderBlock(transfer.headerBlock);
}

qel_XTransformedErrorReport qel_UHttpTransport::MakeStatusError(int32_t status, std::string_view reason)
{
    std::string source = std::to_string(status);
    if (!reason.empty())
        source += " " + std::string(reason);
    qel_CString message = qel_CTextResource(kStatusErrorText).GetText();
    // The substitute has the same <1> mark as the resource text, so the replacement below serves
    // both.
    if (message.empty())
        message = "The http server returned the error: <1>.";
    ReplaceParamToken(message, 1, qel_CString(source));
    return qel_XTransformedErrorReport(message, source);
}

qel_XErrorReport qel_UHttpTransport::MakeSizeCapError(std::string_view host, int64_t sizeCap)
{
    constexpr int64_t kMegabyte = 1024 * 1024;
    // 268435456 gives "256 MB" and 1500000 gives "1500000 bytes". A cap of 0 is also told in
    // bytes, although it divides evenly.
    const std::string limit = sizeCap > 0 && sizeCap % kMegabyte == 0 ? std::to_string(sizeCap / kMegabyte) + " MB"
                                                                       : std::to_string(sizeCap) + " bytes";
    return qel_XErrorReport("The reply from " + std::string(host) + " is larger than the download limit of " + limit + ".");
}

std::string qel_UHttpTransport::DescribeDuration(int64_t milliseconds)
{
    const auto unit = [](int64_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    // Minutes go before seconds because a whole number of minutes is also a whole number of
    // seconds. 120000 gives "2 minutes", 90000 "90 seconds" and 1500 "1500 ms"; zero and negative
    // times stay in ms.
    if (milliseconds > 0 && milliseconds % 60000 == 0)
        return unit(milliseconds / 60000, "minute", "minutes");
    if (milliseconds > 0 && milliseconds % 1000 == 0)
        return unit(milliseconds / 1000, "second", "seconds");
    return std::to_string(milliseconds) + " ms";
}

qel_XErrorReport qel_UHttpTransport::MakeDeadlineError(std::string_view host, int32_t deadlineMs)
{
    return qel_XErrorReport("The transfer from " + std::string(host) + " did not finish within " +
                            DescribeDuration(deadlineMs) + ".");
}
