// Reads arbitrary bytes the three ways the survey module meets outside bytes: as a stored
// survey origin (its layers in a document), as the settings file, and as the survey
// service's reply to an upload. None may crash or hang; an origin that reads must write
// bytes that read back to the same bytes, and a reply is either refused with a message or
// gives an address whose id follows its last '='.
#include "qel_BoxTextPort.h"
#include "qel_CDequeSink.h"
#include "qel_CHttpRequest.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UClassRegistry.h"
#include "sy_CSurveyOrigin.h"
#include "sy_CSurveySettings.h"
#include "sy_MSurveyAccountPrompt.h"
#include "sy_USurveyTransfers.h"
#include "vl_CCollection.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CReplyService : sy_MSurveyTransfers {
    bool Exchange(const qel_CHttpRequest& /*request*/, int64_t maxBytes, std::string& out, int32_t& status) override
    {
        if (static_cast<int64_t>(reply.size()) > maxBytes)
            throw qel_XErrorReport("too large");
        out = reply;
        status = 200;
        return true;
    }
    std::string reply;
};

struct CAccount : sy_MSurveyAccountPrompt {
    bool Ask(qel_CHostWindow*, const qel_CString&, const qel_CString&, qel_CString& user, qel_CString& password) override
    {
        user = qel_CString("u");
        password = qel_CString("p");
        return true;
    }
};

struct CQuietAlerts : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind, const qel_CString&) override {}
};

std::vector<unsigned char> Written(const sy_CSurveyOrigin& origin)
{
    qel_CDequeSink sink;
    qel_CWriteStream stream(sink, true);
    origin.Write(stream);
    return std::vector<unsigned char>(sink.GetBytes().begin(), sink.GetBytes().end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        qel_RegisterCoreClasses();
        qel_UClassRegistry::RegisterClassNode(sy_CSurveyOrigin::ClassNode());
        // The question table measures its column titles.
        static qel_CBoxTextPortFactory ports;
        qel_MPortFactory::Install(&ports);
        return true;
    }();
    (void)registered;
    if (size > 1 << 16)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A stored origin.
    try {
        sy_CSurveyOrigin origin;
        qel_CInterchangeDataSink sink(data, static_cast<int32_t>(size));
        qel_CReadStream stream(sink, true);
        origin.Read(stream);
        const std::vector<unsigned char> first = Written(origin);
        sy_CSurveyOrigin again;
        qel_CInterchangeDataSink back(first.data(), static_cast<int32_t>(first.size()));
        qel_CReadStream backStream(back, true);
        again.Read(backStream);
        if (Written(again) != first) {
            std::fprintf(stderr, "an origin read back writes other bytes\n");
            std::abort();
        }
    } catch (const qel_XIOError&) {
        // A damaged record is refused (a format error is one too).
    }

    // The settings file.
    const sy_CSurveySettings settings = sy_CSurveySettings::Parse(bytes);
    if (settings.uploadEnabled == settings.uploadURL.empty()) {
        std::fprintf(stderr, "upload offered without an address\n");
        std::abort();
    }

    // The reply to an upload.
    CReplyService service;
    service.reply.assign(bytes);
    CAccount account;
    CQuietAlerts alerts;
    sy_MSurveyTransfers* previousService = sy_MSurveyTransfers::Install(&service);
    sy_MSurveyAccountPrompt* previousAccount = sy_MSurveyAccountPrompt::Install(&account);
    qel_MAlertPresenter* previousAlerts = qel_MAlertPresenter::Install(&alerts);
    {
        vl_CCollection collection;
        sy_CSurveyOrigin origin(nullptr, &collection, vl_CURL("https://s.test/up"), vl_CURL(), vl_CURL(), "S");
        origin.Upload(nullptr, nullptr);
        if (origin.HasSurveyAddress()) {
            const std::string& address = origin.GetSurveyAddress().GetText();
            if (origin.GetSurveyID().empty() || address.compare(0, 4, "http") != 0 ||
                address.substr(address.rfind('=') + 1) != origin.GetSurveyID()) {
                std::fprintf(stderr, "an accepted reply without an id\n");
                std::abort();
            }
        }
    }
    qel_MAlertPresenter::Install(previousAlerts);
    sy_MSurveyAccountPrompt::Install(previousAccount);
    sy_MSurveyTransfers::Install(previousService);
    return 0;
}
