#include "sy_USurveyTransfers.h"

#include "qel_CDequeSink.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "vl_CURL.h"

#include <exception>

namespace {

sy_MSurveyTransfers* gInstalled = nullptr;
bool gAllowPlainLoopback = false;

// The transfer without a dialog: it runs to its end and cannot be cancelled.
class CPlainTransfers : public sy_MSurveyTransfers {
public:
    bool Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply, int32_t& status) override
    {
        qel_CDequeSink sink;
        qel_CHttpDownloadTask task(request, sink);
        task.SetSizeCap(maxBytes);
        task.SetFollowRedirects(false);
        const int32_t result = task.WaitResult();
        if (result == qel_CTask::kCancelled)
            return false;
        if (result == qel_CTask::kFailed)
            std::rethrow_exception(task.GetError());
        const auto body = sink.GetBytes();
        reply.assign(body.begin(), body.end());
        status = task.GetHttpStatus();
        return true;
    }
};

bool IsLoopbackHost(const std::string& host)
{
    const std::string name = host.substr(0, host.rfind(':') == std::string::npos ? host.size() : host.rfind(':'));
    return name == "127.0.0.1" || name == "localhost";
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

bool Send(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply)
{
    int32_t status = 0;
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
    std::string shown = qel_UAlerts::CutAtCharBoundary(qel_CString(std::string(text)), kMaxShownErrorBytes);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F)
            c = ' ';
    }
    return shown;
}

} // namespace sy_USurveyTransfers
