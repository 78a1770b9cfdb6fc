// qel_UHttpTransport: the platform's web transport, which sends the pieces of a built
// request and receives the reply, and the rules every transport shares.
#pragma once

#include "qel_CString.h"
#include "qel_Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class qel_CHttpRequest;

// One transfer: the pieces of a built request (qel_CHttpRequest::BuildRequest) and how
// the reply is to be received. qel_UHttpTransport::MakeTransfer fills one from a request.
struct qel_SHttpTransfer {
    static constexpr int64_t kDefaultSizeCap = int64_t{256} * 1024 * 1024;
    static constexpr int32_t kDefaultIdleTimeoutMs = 60000;
    // The most a whole transfer may take, redirects included, however steadily data comes:
    // a server that sends a byte now and then never lets the idle timeout end it.
    static constexpr int32_t kDefaultDeadlineMs = 30 * 60 * 1000;
    static constexpr int32_t kMaxRedirects = 5;

    // "http" or "https".
    qel_CString scheme;
    // The host the request goes to, a port included ("srv:8080"). A form body, which may
    // carry an account and its password, is only ever sent to this host.
    qel_CString host;
    // "GET" or "POST".
    qel_CString method;
    // The path and query of the request line, from its "/".
    qel_CString path;
    // "Name: value\r\n" lines as the builder writes them. The transport writes Host and
    // Content-Length itself, from the host and the content, whatever the block says.
    qel_CString headerBlock;
    // The body as it is sent: the builder's body without its terminator. Empty for GET.
    qel_CString content;
    qel_CString userAgent;
    // The largest body accepted; a longer reply fails the transfer with
    // qel_UHttpTransport::MakeSizeCapError before more is kept.
    int64_t sizeCap = kDefaultSizeCap;
    // How long the transfer may go without receiving anything before it fails.
    int32_t idleTimeoutMs = kDefaultIdleTimeoutMs;
    // How long the whole transfer may take before it fails with
    // qel_UHttpTransport::MakeDeadlineError; 0 or less for no deadline.
    int32_t deadlineMs = kDefaultDeadlineMs;
    // Whether redirects are followed (up to kMaxRedirects, to http and https addresses, never
    // from https to plain http); when not, a redirect reply completes the exchange with its
    // status and target.
    bool followRedirects = true;
};

// One request in flight and its reply, made by a transport. The reply is accepted when its
// final status (after the redirects followed) is 2xx, or 3xx when redirects are not
// followed; any other status fails the exchange with qel_UHttpTransport::MakeStatusError.
// The status is judged as soon as it and the header fields arrive: an error reply fails
// and a redirect is followed or refused then, and their bodies are never received. Only
// the accepted reply's body is received, never more of it than the size cap. Owned by whoever started it; destroying it
// stops a transfer that still runs. It must not outlive its transport. Main thread only.
class qel_MHttpExchange {
public:
    enum class EState {
        kRunning,
        // The whole body has been received (some of it may still wait to be taken).
        kComplete,
        kFailed,
        // Abort stopped it.
        kAborted,
    };

    virtual ~qel_MHttpExchange() = default;

    virtual EState GetState() const = 0;
    // Moves up to capacity received body bytes, in order, into buffer and answers how many;
    // 0 when none wait. Bytes received before a failure or an abort are dropped, so that no
    // part of a failed reply passes for the whole.
    virtual size_t TakeData(char* buffer, size_t capacity) = 0;
    // The bytes TakeData would give now.
    virtual size_t CountWaiting() const = 0;
    // Body bytes of the accepted reply received so far, taken or not.
    virtual int64_t GetReceivedCount() const = 0;
    // The accepted reply's announced body length; -1 while it is not known or when the
    // reply announces none.
    virtual int64_t GetExpectedLength() const = 0;
    // The status of the accepted reply; 0 until it is known.
    virtual int32_t GetStatus() const = 0;
    // The target of a redirect reply that was not followed, as the server wrote it; empty
    // for every other reply.
    virtual qel_CString GetRedirectTarget() const = 0;
    // Why the exchange failed; null unless it did.
    virtual std::exception_ptr GetError() const = 0;
    // Lets the transfer run until something changes (data arrives, the reply ends or fails)
    // or timeoutMs has passed; returns at once when it no longer runs. May run a nested
    // event loop.
    virtual void WaitForChange(int32_t timeoutMs) = 0;
    // Stops a running transfer (state kAborted) and drops what waits; nothing otherwise.
    virtual void Abort() = 0;
};

// The platform's HTTP client. The platform layer installs one at start-up (on Linux one
// built on Qt Network); tests install fakes or a real one talking to a local server.
// Main thread only.
class qel_MHttpTransport {
public:
    virtual ~qel_MHttpTransport() = default;
    // Starts sending a transfer that qel_UHttpTransport::CheckTransfer accepted. Throws
    // for a transfer it cannot start; failures after the start are the exchange's.
    virtual std::unique_ptr<qel_MHttpExchange> Start(const qel_SHttpTransfer& transfer) = 0;
};

namespace qel_UHttpTransport {

// The code of qel_XPlatformError when no transport is installed (ENODEV).
inline constexpr int32_t kNoTransportError = 19;
// The text resource of a reply's error status; <1> is its status and reason.
inline constexpr int32_t kStatusErrorText = 2054;
// The user agent the program's requests name.
inline constexpr std::string_view kDefaultUserAgent = "Quarlo";

// Installs a transport (borrowed; null for none) and returns the one installed before.
qel_MHttpTransport* Install(qel_MHttpTransport* transport);

// Checks the transfer (CheckTransfer) and starts it on the installed transport. Throws
// qel_XPlatformError kNoTransportError, "No web transport is available.", when none is
// installed; nothing has been sent when it throws.
std::unique_ptr<qel_MHttpExchange> Start(const qel_SHttpTransfer& transfer);

// The deadline MakeTransfer gives a transfer; kDefaultDeadlineMs unless set. Installs
// another (tests of a slow server make it short) and returns the one before.
int32_t GetDefaultDeadline();
int32_t SetDefaultDeadline(int32_t deadlineMs);

// The transfer for a request: its pieces (BuildRequest, whose qel_XFormatError passes on),
// the scheme of its address, the body without its terminator, the user agent and the
// default options (the deadline GetDefaultDeadline), checked with CheckTransfer. Throws qel_XFormatError when the address is
// not valid or the transfer is refused.
qel_SHttpTransfer MakeTransfer(const qel_CHttpRequest& request, std::string_view userAgent = kDefaultUserAgent);

// Refuses, with qel_XFormatError, what no transport may send: a scheme other than http
// and https (in any case), an empty host, one naming an account ("user@host": accounts
// travel in form bodies, to the configured host only) or one holding a space, a byte
// outside 0x21 to 0x7E, "/", "?", "#" or a backslash, a path that does not begin with
// "/", a method other than GET and POST, a GET with content, a negative size cap, and a
// CR, LF or NUL byte in the host, path, method, user agent or any header field (which
// would let a text cut the request or add header lines of its own).
void CheckTransfer(const qel_SHttpTransfer& transfer);

// The fields of a header block: one for each line ending in CR LF (the last line may lack
// it), the name before the first ": " and the value after it. Lines with an empty name or
// value are skipped. A line that holds a lone CR, LF or a NUL byte is refused with
// qel_XFormatError ("Line <n> of the header block holds ...", lines counted from 1).
std::vector<std::pair<qel_CString, qel_CString>> ParseHeaderBlock(std::string_view block);

// The failure of a reply with an error status: the source text is the status in decimal,
// then a space and the reason phrase when there is one ("404 Not Found"); the message is
// text resource kStatusErrorText ("The http server returned the error: <1>.") with <1>
// replaced by the source text.
qel_XTransformedErrorReport MakeStatusError(int32_t status, std::string_view reason);

// The failure of a reply longer than the cap: "The reply from <host> is larger than the
// download limit of <limit>.", the limit in MB when it is a whole number of them (256 MB),
// otherwise in bytes.
qel_XErrorReport MakeSizeCapError(std::string_view host, int64_t sizeCap);

// The failure of a transfer that ran past its deadline: "The transfer from <host> did not
// finish within <time>.", the time in minutes, seconds or milliseconds, whichever is whole.
qel_XErrorReport MakeDeadlineError(std::string_view host, int32_t deadlineMs);

// "<n> minutes", "<n> seconds" or "<n> ms": the largest unit the time is a whole number of
// ("1 minute", "1 second" for one).
std::string DescribeDuration(int64_t milliseconds);

} // namespace qel_UHttpTransport
