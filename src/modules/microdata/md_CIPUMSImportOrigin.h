// md_CIPUMSImportOrigin: the origin of a collection filled with census microdata: the
// request the user's choices make, its polling and the extract read into cases.
#pragma once

#include "qel_CNotifyingTask.h"
#include "vl_CStdImportOrigin.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class qel_CHttpRequest;
class qel_CHttpDownloadTask;
class qel_CStringSink;
class md_CExtractReading;
class md_CIPUMSPollingTask;
class vl_CImportResults;

// A module origin ('MDOr') whose service prepares an extract on request. Every address,
// parameter name and reply cue comes from the module's description (its server section);
// the program holds no address of its own.
//
// The road of a request, each exchange a download task on the idle task list so the
// window never waits for the service:
//   1 submitting: the request text (a list or a template request, by the request kind)
//     is posted as one form parameter; the reply names the request file after the
//     description's cue;
//   2 in progress: a polling task (md_CIPUMSPollingTask) asks how the request stands;
//   3 downloading: once it is ready, the extract's command file and then its data file
//     are fetched and read with the census importer, a few thousand lines at a time on
//     the idle task list (md_CExtractReading), so that a long extract can be cancelled
//     while it is read as while it downloads;
//   4 received: the extract's cases have replaced the collection's, in one undoable step
//     on the owner given to SubmitRequest together with the state and the request file
//     name (undoing it puts back the cases, the state and the name the request started
//     from).
// The panel's button cancels in each of the states 1 to 3 (state 5). A refused address, a
// failed exchange, a reply without the request file name or an extract that cannot be
// read leaves the collection as it was, in state 0, and says why in a stop alert; an
// extract without cases leaves it too, in state 4, with the note "No importable data
// found.". A failed poll, and a cancel while polling, show the description's
// "request-failed-error-string" when it has one; so does a request the service has not
// prepared after the most polls allowed, followed by a line that says so. Credentials in an address go only over
// https (md_UServiceAddresses). Deleting the origin, removing it or its collection from
// the document, or closing the document stops whatever it has running. Main thread.
//
// Streamed after 'StOr' with an 'MDOr' layer of 4 bytes: int32 request kind. A document
// read again starts idle.
class md_CIPUMSImportOrigin : public vl_CStdImportOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MDOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<md_CIPUMSImportOrigin, vl_CStdImportOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    // "Unable to contact Microdata server."
    static constexpr int32_t kNoRequestFileText = 26625;
    // "No importable data found."
    static constexpr int32_t kNoDataText = vl_UResourceIDs::kNoImportableDataText;
    // The most of the reply to the request that is read.
    static constexpr int64_t kMaxRequestReplyBytes = 1024 * 1024;
    // The lines of the extract read in one step of its reading.
    static constexpr int64_t kExtractLinesPerStep = 20000;

    explicit md_CIPUMSImportOrigin(vl_CCaseDataNode* collection);
    ~md_CIPUMSImportOrigin() override;

    // 0: list requests; any other value: template requests.
    int32_t GetRequestKind() const { return mRequestKind; }
    void SetRequestKind(int32_t kind) { mRequestKind = kind; }
    void SetOriginType(int32_t type) override { SetRequestKind(type); }

    // The request text the choices make now.
    std::string BuildRequest();
    std::string BuildTemplateRequest();
    std::string BuildListRequest();
    // The run of ASCII letters and digits right after the first cue in the reply. Throws
    // qel_XErrorReport "Unable to contact Microdata server." when it is empty.
    static std::string ExtractRequestFileName(std::string_view reply, std::string_view cue);

    // Posts the request; false, with an alert and state 0, when it cannot be sent, and
    // false while a request is under way.
    bool SubmitRequest(qel_MCommandOwner* owner) override;
    // State 5 stops what is running first (a running poll ends as a failed one).
    void SetRequestState(ERequestState state) override;
    // The button is enabled in every state: while busy it cancels.
    bool IsControlEnabled(qel_FourCC code) const override;
    // "cancel-text" while submitting, in progress or downloading, else "download-text".
    void GetSubmitTitle(qel_CString& text) override;
    // "ipums_cases_prefix-text", the chosen samples (sorted) and other choices, "\n",
    // "ipums_attributes_prefix-text" and the chosen attributes; "; " between titles.
    void GetRequestSummary(qel_CString& text) override;
    void ReceiveChoiceChange(qel_CNotification& notification) override;
    void Withdraw() override;

    // Reads the extract's two files and replaces the collection's cases with its cases, as
    // one undo step on the owner with the request state after. False, with the collection
    // as it was, when the data hold no case. Throws what the reading throws.
    bool ImportExtract(std::string_view commandFile, std::string_view dataFile);
    // The step of ImportExtract after the reading: the read cases replace the collection's.
    bool ImportResults(std::unique_ptr<vl_CImportResults> results);
    // The description's "download-error-string" with the message for <1> (the message
    // alone when the description has no text) in a stop alert.
    void ShowRequestError(const qel_CString& message);

    // What is running, for the panel and tests: the post or a download, and the polling.
    qel_CHttpDownloadTask* GetTransfer() const;
    md_CIPUMSPollingTask* GetPollingTask() const { return mPolling.get(); }
    // The reading of a downloaded extract, while it runs.
    md_CExtractReading* GetReading() const { return mReading.get(); }
    // The interval of the polls of the requests from now on; the program keeps 5 s, tests
    // of a local service make it short.
    static void SetPollingInterval(double intervalMs);
    // The most polls of a request from now on; the program keeps
    // md_CIPUMSPollingTask::kMaxPolls, tests of a local service make it small.
    static void SetPollLimit(int32_t polls);

    int32_t GetLayerSize() const { return 4; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    enum EPhase { kNoPhase, kPosting, kCommandFile, kDataFile };

    const qel_CString& ServerText(const char* name);
    void StartTransfer(EPhase phase, const qel_CHttpRequest& request);
    void TransferFinished();
    void RequestPosted(std::string_view reply);
    void StartPolling(const qel_CString& requestFileName);
    void PollingFinished();
    void StartDownload(EPhase phase, const std::string& suffix);
    void StartReading(std::string commandFile, std::string dataFile);
    void ReadingFinished();
    void StopReading();
    void Fail(const qel_CString& why);
    void StopTransfer();
    void StopPolling();
    // Finished tasks are deleted outside their own finish.
    void DropRetired();

    int32_t mRequestKind = 0;
    qel_MCommandOwner* mOwner = nullptr;
    ERequestState mStateBefore = kIdle;
    qel_CString mFileNameBefore;
    EPhase mPhase = kNoPhase;
    std::unique_ptr<qel_CStringSink> mReply;
    std::unique_ptr<qel_CHttpDownloadTask> mTransfer;
    std::unique_ptr<md_CIPUMSPollingTask> mPolling;
    std::unique_ptr<md_CExtractReading> mReading;
    std::string mCommandFile;
    std::vector<std::unique_ptr<qel_CHttpDownloadTask>> mRetiredTransfers;
    std::vector<std::unique_ptr<qel_CStringSink>> mRetiredReplies;
    std::vector<std::unique_ptr<md_CIPUMSPollingTask>> mRetiredPolling;
    std::vector<std::unique_ptr<md_CExtractReading>> mRetiredReadings;
};

// Reads a downloaded extract, its dictionary and then its data, kExtractLinesPerStep lines
// a step, into import results: a task on the idle task list that announces 'TsCm' when it
// has read the whole extract (kFinished), could not read it (kFailed, GetErrorText says
// why) or was cancelled. Owns both texts. Main thread.
class md_CExtractReading final : public qel_CNotifyingTask {
public:
    md_CExtractReading(std::string commandFile, std::string dataFile);
    ~md_CExtractReading() override;

    bool CanCancel() const override { return true; }
    void Step() override;

    // The results once the task finished; null before, and after they were taken.
    std::unique_ptr<vl_CImportResults> TakeResults();
    const qel_CString& GetErrorText() const { return mErrorText; }

private:
    void StepGuarded();

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
    qel_CString mErrorText;
};

// Registers the origin's class, its archiver entry and its panel ('MDOr'). Runs after
// vl_RegisterProgramClasses; running it again changes nothing. Main thread.
void md_RegisterMicrodataClasses();
