/*
 * Turns a module's chosen options into one web address, fetches the reply in the background and
 * hands its text to the case importers. SubmitRequest builds the address and puts a download task
 * on the idle task list; the task reports back through ReceiveChoiceChange, and its finish runs
 * DownloadFinished, which imports the text and settles the end state. The task writes into mReply,
 * so the two are made together and dropped together, the task first. The inherited request state
 * guards the whole path: while it is busy, no second request starts.
 */
#include "vl_CRequestImportOrigin.h"

#include "qel_CCommand.h"
#include "qel_CDequeSink.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CIdleTaskList.h"
#include "qel_CTextResource.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UPercentEncoding.h"
#include "qel_CUndoHistory.h"
#include "qel_CUndoAction.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCollection.h"
#include "vl_MCollectionImports.h"
#include "vl_CRequestStateCommand.h"
#include "vl_UResourceIDs.h"

#include <exception>
#include <utility>

namespace {

// Plain ASCII ranges, so the result does not depend on the locale, and bytes of multi-byte
// characters end a name.
bool IsNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Gathers, in outline order, what the chosen choices of one destination send.
class CGatherContributions final : public vl_CDoToEachChoiceElementFunc {
public:
    // Keeps a reference to text and appends to it directly, so the string must outlive the
    // gatherer.
    CGatherContributions(std::string destination, std::string& text) : mDestination(std::move(destination)), mText(text)
    {
    }
    void operator()(vl_CImportChoice& choice) override
    {
        if (std::string(choice.GetDestination()) != mDestination)
            return;
        std::string value;
        switch (choice.GetKind()) {
        case vl_CImportChoice::kCheckBox:
        case vl_CImportChoice::kRadioButton:
            if (!choice.IsOn())
                return;
            value = choice.GetOutput();
            break;
        case vl_CImportChoice::kEditText:
            value = choice.GetValueText();
            break;
        default:
            return;
        }
        // Leaving before the comma is written keeps empty values from making gaps: "a", "" and "c"
        // give "a,c".
        if (value.empty())
            return;
        if (!mFirst)
            mText += ',';
        mFirst = false;
        // "/", "?" and "&" are escaped too: a choice cannot change which path or fields are asked for.
        qel_UPercentEncoding::PercentEncode(value, mText, qel_UPercentEncoding::kPlusSet | qel_UPercentEncoding::kFormSpaces);
    }

private:
    std::string mDestination;
    std::string& mText;
    bool mFirst = true;
};

constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int32_t kUndoImportItem = 0;
constexpr int32_t kRedoImportItem = 1;

} // namespace

// Starts without a collection; until one is set, a finished download imports nothing.
std::unique_ptr<vl_CCollectionOrigin> vl_CRequestImportOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CRequestImportOrigin>(nullptr);
}

vl_CRequestImportOrigin::vl_CRequestImportOrigin(vl_CCaseDataNode* collection) : vl_CStdImportOrigin(collection) {}

vl_CRequestImportOrigin::~vl_CRequestImportOrigin()
{
    // The task list holds a bare pointer to the task, so the task has to leave the list before the
    // members are destroyed.
    StopDownload();
}

// Copies the template piece by piece, replacing placeholders. With choices "a" and "b" for city,
// "q=%city%&r=5%" adds "q=a,b&r=5%": the last "%" has no closing partner and is copied.
std::string vl_CRequestImportOrigin::BuildRequestAddress()
{
    const std::string base = GetInterface().GetSectionValue("server-section", "request-address");
    if (base.empty())
        return {};
    const std::string request = GetInterface().GetValue("request");
    std::string address = base;
    for (size_t at = 0; at < request.size();) {
        const size_t open = request.find('%', at);
        if (open == std::string::npos) {
            address.append(request, at, std::string::npos);
            break;
        }
        size_t close = open + 1;
        while (close < request.size() && IsNameByte(request[close]))
            ++close;
        if (close == open + 1 || close >= request.size() || request[close] != '%') {
            // Not a placeholder: the "%" stands as it is.
            address.append(request, at, open + 1 - at);
            // Resumes right after this "%", so the next one can still open a name: "%%x%" gives
            // "%" and then the contributions for x.
            at = open + 1;
            continue;
        }
        address.append(request, at, open - at);
        // Appends straight to address. A name that no choice has as its destination adds nothing,
        // and the placeholder disappears.
        CGatherContributions gather(request.substr(open + 1, close - open - 1), address);
        GetInterface().DoToEachChoiceElement(gather);
        at = close + 1;
    }
    return address;
}

bool vl_CRequestImportOrigin::SubmitRequest(qel_MCommandOwner* owner)
{
    if (IsBusy())
        return false;
    // A finished task from the last request is still held here, because DownloadFinished cannot
    // free it.
    StopDownload();
    mOwner = owner;
    // Taken before the state changes, since this is the state that undoing the import goes back
    // to.
    mStateBefore = GetRequestState();
    SetRequestState(kSubmitting);
    mAddress = BuildRequestAddress();
    try {
        const qel_SHttpURL url = qel_SHttpURL::FromText(mAddress);
        // Thrown to the handler below, so a refused address and a failure to set up the download
        // end the same way. An empty address is refused here too.
        if (!url.valid || (url.scheme != "http" && url.scheme != "https"))
            throw qel_XFormatError("The module names no web address to ask for its cases.");
        mReply = std::make_unique<qel_CDequeSink>();
        mDownload = std::make_unique<qel_CHttpDownloadTask>(qel_CHttpRequest(url, qel_CHttpRequest::kGetMethod), *mReply);
    } catch (const std::exception& error) {
        mDownload.reset();
        mReply.reset();
        // mDownload is already null, so this only records the state and cancels nothing.
        SetRequestState(kCancelled);
        ShowFailure(qel_CString(error.what()));
        return false;
    }
    // Listening starts before the task joins the list, so that no notification is missed.
    ListenTo(mDownload.get(), qel_CHttpDownloadTask::kNotifyFinished);
    ListenTo(mDownload.get(), qel_CHttpDownloadTask::kNotifyProgress);
    qel_CIdleTaskList::Instance().AddTask(mDownload.get());
    SetRequestState(kInProgress);
    return true;
}

// DownloadFinished uses the base's setter instead, as its task has already ended. When the cancel
// has already led there, the base call below finds the state unchanged and does not notify again.
void vl_CRequestImportOrigin::SetRequestState(ERequestState state)
{
    if (state == kCancelled && mDownload != nullptr && mDownload->IsRunning()) {
        // The finish that the cancel announces finds the state still busy: it ends the
        // request without an import.
        mDownload->Cancel();
    }
    vl_CStdImportOrigin::SetRequestState(state);
}

void vl_CRequestImportOrigin::GetStatusText(qel_CString& text)
{
    vl_CStdImportOrigin::GetStatusText(text);
    // Rounds up, so the first byte already shows: 1 to 1024 bytes read as 1 KB, 1025 as 2 KB.
    if (GetRequestState() == kInProgress && mDownload != nullptr && mDownload->GetReceivedCount() > 0)
        text = qel_CString(std::string(text) + " (" + std::to_string((mDownload->GetReceivedCount() + 1023) / 1024) +
                           " KB)");
}

void vl_CRequestImportOrigin::ReceiveChoiceChange(qel_CNotification& notification)
{
    // Choices and the download report through the same method, so the sender tells them apart. The
    // download's notifications stop here and are not broadcast to the origin's own listeners.
    if (mDownload != nullptr && notification.GetSender() == static_cast<qel_MNotifier*>(mDownload.get())) {
        if (notification.GetCode() == qel_CHttpDownloadTask::kNotifyFinished)
            DownloadFinished();
        else
            Notify(kRequestStateChanged); // the status's byte count
        return;
    }
    vl_CStdImportOrigin::ReceiveChoiceChange(notification);
}

void vl_CRequestImportOrigin::DownloadFinished()
{
    const int32_t status = mDownload->GetStatus();
    const qel_CString why = mDownload->GetErrorText();
    StopListening(mDownload.get());
    qel_CIdleTaskList::Instance().RemoveTask(mDownload.get());
    // The task is inside its own finish: it goes with the next request or the origin.
    if (status == qel_CTask::kCancelled) {
        vl_CStdImportOrigin::SetRequestState(kCancelled);
        return;
    }
    if (status != qel_CTask::kFinished) {
        // The state is settled before the alert appears, so nothing that runs meanwhile sees a
        // busy request.
        vl_CStdImportOrigin::SetRequestState(kCancelled);
        ShowFailure(why.empty() ? qel_CString("the transfer broke off.") : why);
        return;
    }
    // Still a busy state, so SubmitRequest refuses a new request while the cases are being
    // replaced.
    vl_CStdImportOrigin::SetRequestState(kDownloading);
    const auto bytes = mReply->GetBytes();
    const std::string text(bytes.begin(), bytes.end());
    vl_CCollection* collection = dynamic_cast<vl_CCollection*>(GetCollection());
    bool imported = false;
    try {
        if (collection != nullptr && mOwner != nullptr) {
            // The cases and the state the request ends in are one undo step; a failure
            // takes back whatever the step had done.
            qel_CCompoundCommandScope scope(mOwner->GetUndoHistory(), mOwner);
            // A false result or an exception leaves the scope without Commit.
            imported = vl_MCollectionImports::Get().ReplaceCasesWithText(*collection, mOwner, text);
            if (imported) {
                (new vl_CRequestStateCommand(mOwner, *this, mStateBefore, kReceived))->Do(true);
                scope.Commit(kUndoTexts, kUndoImportItem, kRedoImportItem);
            }
        }
    } catch (const std::exception& error) {
        vl_CStdImportOrigin::SetRequestState(kCancelled);
        ShowFailure(qel_CString(error.what()));
        return;
    }
    // A missing collection or owner ends here as well, with the same alert as a reply without
    // cases.
    if (!imported) {
        vl_CStdImportOrigin::SetRequestState(kCancelled);
        qel_UAlerts::ShowStopAlert(qel_CTextResource(kNoDataText).GetText());
        return;
    }
    // Makes sure of the end state even if the command skipped it because the origin was not idle;
    // if it is already set, nobody is notified again.
    vl_CStdImportOrigin::SetRequestState(kReceived);
}

// Listening ends before the cancel, so the finish it announces cannot reach DownloadFinished. The
// request state is left to the caller.
void vl_CRequestImportOrigin::StopDownload()
{
    if (mDownload == nullptr)
        return;
    StopListening(mDownload.get());
    if (mDownload->IsRunning())
        mDownload->Cancel();
    qel_CIdleTaskList::Instance().RemoveTask(mDownload.get());
    mDownload.reset();
    mReply.reset();
}

void vl_CRequestImportOrigin::ShowFailure(const qel_CString& why)
{
    qel_CString text = qel_CTextResource(kRequestFailedText).GetText();
    // mAddress is the address SubmitRequest built last, which may be empty when it was refused.
    ReplaceParamToken(text, 1, qel_CString(mAddress));
    ReplaceParamToken(text, 2, why);
    qel_UAlerts::ShowStopAlert(text);
}
