// vl_CRequestImportOrigin: the origin of a module whose service answers a request with the
// cases themselves, as text the case importers read.
#pragma once

#include "vl_CStdImportOrigin.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <string>

class qel_CDequeSink;
class qel_CHttpDownloadTask;

// A module origin ('RqOr') that sends one GET request when the user asks for the import
// and reads the reply's body as case text. The address is the description's server section's
// "request-address" followed by its "request" template, in which each "%name%" (name of
// letters, digits, "-" and "_") stands for the contributions of the choices whose
// destination is that name and that are chosen: a check box's or radio button's output,
// an edit field's typed value; each percent-encoded, "," between them. Only an http or
// https address is contacted, and only from SubmitRequest.
//
// The download runs as a task on the idle task list: the request state is 1 while it is
// made, 2 while the reply comes (the panel's button then cancels it, SetRequestState 5;
// the status shows the bytes received), 3 while the cases are read, and 4 once they have
// replaced the collection's cases, which with the state is one undoable step on the owner
// given to SubmitRequest (undoing it puts back the state the request started from).
// Without an owner nothing is imported. A refused address, a failed or cancelled download
// or a reply without cases leaves the collection as it was, in state 5; a failure is said
// in a stop alert naming why. Destroying the origin stops its download. Main thread.
//
// Streamed after 'StOr' with an empty 'RqOr' layer.
class vl_CRequestImportOrigin : public vl_CStdImportOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("RqOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CRequestImportOrigin, vl_CStdImportOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    qel_FourCC GetClassID() const override { return kClassID; }
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    // "The request to <1> failed: <2>"
    static constexpr int32_t kRequestFailedText = 26640;
    // "No importable data found."
    static constexpr int32_t kNoDataText = vl_UResourceIDs::kNoImportableDataText;

    explicit vl_CRequestImportOrigin(vl_CCaseDataNode* collection);
    ~vl_CRequestImportOrigin() override;

    // The address the choices make now (empty when the description names none).
    std::string BuildRequestAddress();

    // Starts the download; false, with an alert and state 5, when the address is refused.
    bool SubmitRequest(qel_MCommandOwner* owner) override;
    // State 5 stops a running download first.
    void SetRequestState(ERequestState state) override;
    // While the reply comes, the interface's text and the kilobytes received.
    void GetStatusText(qel_CString& text) override;
    void ReceiveChoiceChange(qel_CNotification& notification) override;

    // The running download, or null.
    qel_CHttpDownloadTask* GetDownload() const { return mDownload.get(); }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

private:
    void DownloadFinished();
    void StopDownload();
    void ShowFailure(const qel_CString& why);

    qel_MCommandOwner* mOwner = nullptr;
    ERequestState mStateBefore = kIdle;
    std::string mAddress;
    std::unique_ptr<qel_CDequeSink> mReply;
    std::unique_ptr<qel_CHttpDownloadTask> mDownload;
};
