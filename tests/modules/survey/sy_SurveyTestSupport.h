// Stand-ins for the survey service, the account dialog and the alerts, and a collection
// laid out as a survey, for the tests of the survey module.
#pragma once

#include "qel_CCommand.h"
#include "qel_BoxTextPort.h"
#include "qel_CHttpRequest.h"
#include "qel_CUndoHistory.h"
#include "qel_UAlerts.h"
#include "qel_UApplicationFolders.h"
#include "qel_UServices.h"
#include "sy_MSurveyAccountPrompt.h"
#include "sy_USurveyRegistration.h"
#include "sy_USurveyTransfers.h"
#include "vl_CCollection.h"
#include "vl_StringListsTestSupport.h"
#include "vl_UProgramClasses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The service: records each request's method line and form body, answers what the test
// gives (a status and a body), or throws what the test gives.
struct CFakeSurveyService : sy_MSurveyTransfers {
    struct SSent {
        std::string requestLine;
        std::string host;
        std::string body;
    };
    bool Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply, int32_t& status) override
    {
        qel_CString host, line, body;
        request.BuildRequest(&host, nullptr, &line, nullptr, &body);
        sent.push_back({line, host, body.substr(0, body.size() - qel_CHttpRequest::kBodyTerminator.size())});
        caps.push_back(maxBytes);
        if (failure)
            throw *failure;
        if (replies.empty())
            return false;
        reply = replies.front().second;
        status = replies.front().first;
        replies.erase(replies.begin());
        return true;
    }
    std::vector<std::pair<int32_t, std::string>> replies;
    std::optional<qel_XPlatformError> failure;
    std::vector<SSent> sent;
    std::vector<int64_t> caps;
};

// The account dialog: answers each Ask with the next scripted answer (none left: Cancel).
struct CFakeAccountPrompt : sy_MSurveyAccountPrompt {
    struct SAnswer {
        bool ok;
        std::string user;
        std::string password;
    };
    bool Ask(qel_CHostWindow* /*window*/, const qel_CString& title, const qel_CString& message, qel_CString& userName,
             qel_CString& password) override
    {
        asked.push_back({std::string(title), std::string(message), std::string(userName)});
        if (answers.empty())
            return false;
        const SAnswer answer = answers.front();
        answers.erase(answers.begin());
        if (answer.ok) {
            userName = qel_CString(answer.user);
            password = qel_CString(answer.password);
        }
        return answer.ok;
    }
    std::vector<SAnswer> answers;
    struct SAsked {
        std::string title, message, knownUser;
    };
    std::vector<SAsked> asked;
};

// Alerts recorded; questions answered as the test says.
struct CAlertLog : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override { texts.push_back(text); }
    bool ShowStandardAlert(const qel_SAlertRequest& request) override
    {
        texts.push_back(request.text);
        return request.kind == qel_EAlertKind::kCaution ? answerYes : true;
    }
    std::vector<std::string> texts;
    bool answerYes = true;
};

// A command owner with its own undo history.
struct CSurveyOwner : qel_MCommandOwner {
    qel_CUndoHistory& GetUndoHistory() override { return history; }
    qel_CUndoHistory history;
};

// The program's folder, with a settings file naming the survey service at svc.test (the
// only host the account goes to), removed with it.
struct CSurveyServiceFolder : qel_MApplicationFolderSource {
    CSurveyServiceFolder()
        : path(std::filesystem::temp_directory_path() / ("sy-survey-service-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path / "Helpers");
        std::ofstream(path / "Helpers" / "Survey.xml")
            << "<server><upload_url>https://svc.test/upload</upload_url><view_url>https://svc.test/view</view_url>"
               "<download_path>/results/</download_path><server_name>Test Surveys</server_name></server>";
    }
    ~CSurveyServiceFolder() override
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path GetApplicationFolderPath() const override { return path; }
    std::filesystem::path path;
};

class CSurveyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vl_RegisterProgramClasses();
        sy_RegisterSurveyClasses();
        sy_USurveyTransfers::SetAllowPlainLoopback(false);
    }
    void TearDown() override { sy_USurveyTransfers::SetAllowPlainLoopback(false); }

    CSurveyServiceFolder mServiceFolder;
    qel_StInstalled<qel_MApplicationFolderSource> mServiceFolderScope{&mServiceFolder};

    qel_CBoxTextPortFactory mPorts;
    qel_StInstalled<qel_MPortFactory> mPortScope{&mPorts};
    vl_CStringListsScope mTexts{{448, 1088, 1090, 1856, 1857, 1858},
                                {29696, 29697, 29698, 29700, 29701, 29702, 29703, 29704, 29705, 29706}};
    CFakeSurveyService mService;
    qel_StInstalled<sy_MSurveyTransfers> mServiceScope{&mService};
    CFakeAccountPrompt mPrompt;
    qel_StInstalled<sy_MSurveyAccountPrompt> mPromptScope{&mPrompt};
    CAlertLog mAlerts;
    qel_StInstalled<qel_MAlertPresenter> mAlertScope{&mAlerts};
    CSurveyOwner mOwner;
};
