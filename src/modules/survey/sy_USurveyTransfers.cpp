/*
 * Carries requests to the survey service and decides which addresses may receive the user's
 * account. Send goes through the installed transfer service, or a plain one when none is
 * installed, and turns redirect replies into errors. It runs none of the account checks, so
 * CheckAccountAddress has to come before a request that carries the user name and password. The
 * installed service and the loopback permission are globals shared by all callers.
 */
#include "sy_USurveyTransfers.h"

#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CStringSink.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "sy_CSurveySettings.h"
#include "vl_CURL.h"

#include <algorithm>

#include <exception>

namespace {

sy_MSurveyTransfers* gInstalled = nullptr;
bool gAllowPlainLoopback = false;

// The transfer without a dialog: it runs to its end and cannot be cancelled.
class CPlainTransfers : public sy_MSurveyTransfers {
public:
    bool Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply, int32_t& status) override
    {
        qel_CStringSink sink;
        qel_CHttpDownloadTask task(request, sink);
        task.SetSizeCap(maxBytes);
        // A redirect comes back as its 3xx status for Send to report, so the request is not
        // repeated to an address that the account checks never saw.
        task.SetFollowRedirects(false);
        const int32_t result = task.WaitResult();
        // Cancelling returns before reply and status are written; a failure is rethrown here as
        // the task's own exception.
        if (result == qel_CTask::kCancelled)
            return false;
        if (result == qel_CTask::kFailed)
            std::rethrow_exception(task.GetError());
        reply = sink.TakeText();
        status = task.GetHttpStatus();
        return true;
    }
};

bool IsLoopbackHost(const std::string& host)
{
    // The port is cut at the last colon, so "localhost:8080" gives "localhost". The whole name
    // must then match: "localhost.test" is not loopback.
    const std::string name = host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
    return name == "127.0.0.1" || name == "localhost";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Scheme and host in lower case, the scheme's own port left out: "https://svc.test:443"
// and "https://SVC.test" are one service.
std::string Origin(const vl_CURL& address)
{
    const std::string scheme = Lower(address.GetScheme());
    std::string host = Lower(address.GetHost());
    const std::string ownPort = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
    if (!ownPort.empty() && host.size() > ownPort.size() &&
        host.compare(host.size() - ownPort.size(), ownPort.size(), ownPort) == 0)
        host.resize(host.size() - ownPort.size());
    return scheme + "://" + host;
}

std::vector<vl_CURL> ConfiguredAddresses(const sy_CSurveySettings& settings)
{
    std::vector<vl_CURL> addresses;
    // The upload address comes first, so it is the one CheckAccountAddress names when both are
    // usable. Empty, invalid or hostless entries are skipped.
    for (const std::string& text : {settings.uploadURL, settings.viewURL}) {
        const vl_CURL address(text);
        if (!text.empty() && address.IsValid() && !address.GetHost().empty())
            addresses.push_back(address);
    }
    return addresses;
}

} // namespace

sy_MSurveyTransfers& sy_MSurveyTransfers::Get()
{
    static CPlainTransfers plain;
    return gInstalled != nullptr ? *gInstalled : plain;
}

sy_MSurveyTransfers* sy_MSurveyTransfers::Install(sy_MSurveyTransfers* service)
{
    sy_MSurveyTransfers* previous = gInstalled;
    gInstalled = service;
    return previous;
}

namespace sy_USurveyTransfers {

qel_CHttpRequest MakeRequest(const vl_CURL& address, int32_t method)
{
    // The survey's addresses come well formed from the settings and the service: the text
    // is sent as it stands, its query included.
    return qel_CHttpRequest(qel_SHttpURL::FromText(address.GetText()), method);
}

bool MayCarryAccount(const vl_CURL& address)
{
    if (!address.IsValid())
        return false;
    if (address.GetScheme() == "https")
        return true;
    return gAllowPlainLoopback && address.GetScheme() == "http" && IsLoopbackHost(address.GetHost());
}

void SetAllowPlainLoopback(bool allow)
{
    gAllowPlainLoopback = allow;
}

void CheckAccountTransport(const vl_CURL& address)
{
    if (MayCarryAccount(address))
        return;
    throw qel_XErrorReport("The address " + ShownServiceText(address.GetHost()) +
                           " of the survey service does not use https, so the user name and password are not sent.");
}

bool IsConfiguredHost(const vl_CURL& address, const sy_CSurveySettings& settings)
{
    if (!address.IsValid() || address.GetHost().empty())
        return false;
    const std::vector<vl_CURL> configured = ConfiguredAddresses(settings);
    return std::any_of(configured.begin(), configured.end(),
                       [&address](const vl_CURL& service) { return Origin(service) == Origin(address); });
}

void CheckAccountAddress(const vl_CURL& address, const sy_CSurveySettings& settings)
{
    // The transport is checked first, so an address without https gets that message even when its
    // host is also not the configured one.
    CheckAccountTransport(address);
    if (IsConfiguredHost(address, settings))
        return;
    const std::vector<vl_CURL> configured = ConfiguredAddresses(settings);
    const std::string host = ShownServiceText(address.GetHost());
    // This case must throw before the message below, which takes the first element of the list.
    if (configured.empty())
        throw qel_XErrorReport("No survey service is set up on this computer, so the user name and password are not "
                               "sent to " + host + ".");
    throw qel_XErrorReport("The survey's address names " + host + ", not the survey service set up on this computer (" +
                           ShownServiceText(configured.front().GetHost()) +
                           "), so the user name and password are not sent there.");
}

bool Send(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply)
{
    int32_t status = 0;
    // Cleared up front, so that text from an earlier exchange is not mistaken for a reply after a
    // cancel.
    reply.clear();
    if (!sy_MSurveyTransfers::Get().Exchange(request, maxBytes, reply, status))
        return false;
    if (status >= 300 && status < 400) {
        reply.clear();
        throw qel_XErrorReport(std::to_string(status) + " The survey moved.");
    }
    return true;
}

std::string ShownServiceText(std::string_view text)
{
    // The cut comes first and each replacement is one byte for one, so the length limit still
    // holds afterwards.
    std::string shown = qel_UAlerts::CutAtCharBoundary(qel_CString(std::string(text)), kMaxShownErrorBytes);
    for (char& c : shown) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test below 0x20;
        // the cast keeps the parts of multi-byte characters from being blanked. Tabs and carriage
        // returns do become blanks.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F)
            c = ' ';
    }
    return shown;
}

} // namespace sy_USurveyTransfers
