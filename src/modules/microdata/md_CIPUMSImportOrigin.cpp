/*
 * Turns the choices that are on in an import panel into a posted request and carries it through to
 * imported cases. Control moves by notification: SubmitRequest posts the text, the reply names the
 * extract, polling waits for it, the command file and then the data file are downloaded, and an
 * idle task parses the two into results for ImportResults. The running stage sits in mTransfer,
 * mPolling or mReading, and ReceiveChoiceChange recognises it by its address. A finishing task is
 * still on the call stack when it notifies, so it moves to a retired list that the next submit or
 * the destructor empties. Exceptions thrown while a stage's outcome is handled end in Fail, which
 * sets kIdle and shows an alert.
 */
#include "md_CIPUMSImportOrigin.h"

#include "md_CCensusImporter.h"
#include "md_CIPUMSPollingTask.h"
#include "md_UServiceAddresses.h"
#include "qel_CCommand.h"
#include "qel_CHttpDownloadTask.h"
#include "qel_CHttpRequest.h"
#include "qel_CIdleTaskList.h"
#include "qel_CReadStream.h"
#include "qel_CStringSink.h"
#include "qel_CTextResource.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UClassRegistry.h"
#include "qel_UParamTokens.h"
#include "qel_UPercentEncoding.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCategorizationCommands.h"
#include "vl_CCollection.h"
#include "vl_CImportCasesCommand.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_CModuleImportPanelView.h"
#include "vl_COriginViewCreator.h"
#include "vl_CRequestStateCommand.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <utility>

namespace {

constexpr int16_t kUndoTexts = vl_UResourceIDs::kCaseUndoList;
constexpr int32_t kUndoImportItem = 0;
constexpr int32_t kRedoImportItem = 1;

// The constant texts of requests.
constexpr std::string_view kFiletypePlaceholder = "%filetype%";
constexpr std::string_view kFiletype = "filetype";
constexpr std::string_view kRectangular = "rectangular";
constexpr std::string_view kSamplePlaceholder = "%sample%";
constexpr std::string_view kSample = "sample";
constexpr std::string_view kCaseSelectionPlaceholder = "%caseSelection%";
constexpr std::string_view kPlaceState = "placeState";
constexpr std::string_view kStateSelection = "inclHxSTATEFIP on\ncaseHxSTATEFIP on";
constexpr std::string_view kPlaceMetro = "placeMetro";
constexpr std::string_view kMetroSelection = "inclHdMETAREA on\ncaseHdMETAREA on";
constexpr std::string_view kAttributesPlaceholder = "%attributes%";
constexpr std::string_view kAttributes = "attributes";
constexpr std::string_view kCaseSelectionFlagsPlaceholder = "%caseSelectionFlags%";
constexpr std::string_view kDatafilePlaceholder = "%datafile%";
// Key of a saved choice whose typed value StartDownload appends to the address of the data file.
constexpr std::string_view kMaxSampleSizeID = "MaxSampleSize";

// Shared by every origin and read when StartPolling makes its task, so a change reaches the next
// polling and not one already under way. The same holds for the limit below.
double gPollingInterval = md_CIPUMSPollingTask::kPollIntervalMs;
int32_t gPollLimit = md_CIPUMSPollingTask::kMaxPolls;

// The choices of a destination that are on, in outline order.
class CCollectOnChoices final : public vl_CDoToEachChoiceElementFunc {
public:
    // Keeps a view of the destination and no copy of its characters, so the text must outlive the
    // collector. The callers here pass constants.
    explicit CCollectOnChoices(std::string_view destination) : mDestination(destination) {}
    void operator()(vl_CImportChoice& choice) override
    {
        if (choice.IsOn() && std::string_view(choice.GetDestination()) == mDestination)
            mChoices.push_back(&choice);
    }
    const std::vector<vl_CImportChoice*>& Get() const { return mChoices; }

private:
    std::string_view mDestination;
    std::vector<vl_CImportChoice*> mChoices;
};

// The pointers refer to the interface's own choice objects, so they are for immediate use, before
// the interface's choices can change.
std::vector<vl_CImportChoice*> OnChoices(vl_CImportInterface& interface, std::string_view destination)
{
    CCollectOnChoices collect(destination);
    interface.DoToEachChoiceElement(collect);
    return collect.Get();
}

std::string JoinedOutputs(vl_CImportInterface& interface, std::string_view destination)
{
    std::string text;
    vl_UImportInterface::CAppendOutputFunc append(std::string(destination), text);
    interface.DoToEachChoiceElement(append);
    return text;
}

// True when the whole text is one decimal integer that fits a long long. "1990" and "-5" pass; "",
// "+5", " 5", "1990 a" and a number too large for the type do not.
bool ReadsAsInteger(const std::string& text)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The titles of the toggles that are on, by destination, for the summary.
class CCollectActiveElements final : public vl_CDoToEachChoiceElementFunc {
public:
    void operator()(vl_CImportChoice& choice) override
    {
        const bool toggle = choice.GetKind() == vl_CImportChoice::kCheckBox ||
                            choice.GetKind() == vl_CImportChoice::kRadioButton;
        if (!toggle || !choice.IsOn())
            return;
        const std::string title = choice.GetTitle();
        const std::string_view destination = choice.GetDestination();
        // A sample toggle titled "1990" goes to samples, but one titled "1990 (1%)" goes to
        // others, since its title is not an integer throughout. Toggles of every other
        // destination, the file type included, also land in others.
        if (destination == kAttributes)
            attributes.push_back(title);
        else if (destination == kSample && ReadsAsInteger(title))
            samples.push_back(title);
        else
            others.push_back(title);
    }

    std::vector<std::string> samples;
    std::vector<std::string> others;
    std::vector<std::string> attributes;
};

// The caller owns the flag, so a separator also appears between two lists joined in a row: "1990"
// and then "Ohio" give "1990; Ohio". An empty list leaves the flag as it was, so no stray "; " is
// written.
void AppendJoined(std::string& text, const std::vector<std::string>& items, bool& first)
{
    for (const std::string& item : items) {
        if (!first)
            text += "; ";
        text += item;
        first = false;
    }
}

} // namespace

// ---- Reading an extract

struct md_CExtractReading::SImpl {
    SImpl(std::string commands, std::string lines) : commandFile(std::move(commands)), dataFile(std::move(lines)) {}

    // Names what the next step works on; it moves forward through these values and does not go
    // back.
    enum EPart { kStart, kDictionary, kData };
    // The tokenizers are built over these two strings in place, so the strings stay unchanged
    // while they are read. Members are destroyed in reverse order of declaration, which lets the
    // tokenizer go before its text.
    std::string commandFile;
    std::string dataFile;
    EPart part = kStart;
    md_CCensusImporter importer;
    std::unique_ptr<vl_CImportTokenizer> tokenizer;
    std::unique_ptr<vl_CImportResults> results;
};

md_CExtractReading::md_CExtractReading(std::string commandFile, std::string dataFile)
    : qel_CNotifyingTask(0, false), mImpl(std::make_unique<SImpl>(std::move(commandFile), std::move(dataFile)))
{
}

md_CExtractReading::~md_CExtractReading() = default;

// Runs one slice of the work and turns an exception into the status kFailed, so that the listener
// learns of it through the same notification as a success. Calls after the task has ended do
// nothing.
void md_CExtractReading::Step()
{
    if (!IsRunning())
        return;
    try {
        StepGuarded();
    } catch (const std::exception& error) {
        mImpl->results.reset();
        // The text is stored before Complete because ReadingFinished reads it while handling the
        // notification. The results were dropped first, so a failed task does not hold half-filled
        // ones.
        mErrorText = qel_CString(error.what());
        Complete(kFailed);
    }
}

// Reads at most kExtractLinesPerStep lines a call and then returns, which keeps the application
// responsive during a long extract. With data of two and a half slices, the third data call
// reaches the end and finishes the task.
void md_CExtractReading::StepGuarded()
{
    SImpl& impl = *mImpl;
    constexpr int64_t kLines = md_CIPUMSImportOrigin::kExtractLinesPerStep;
    switch (impl.part) {
    case SImpl::kStart:
        impl.tokenizer = std::make_unique<vl_CImportTokenizer>(impl.commandFile, true, vl_CImportTokenizer::SInPlace{});
        impl.importer.BeginDictionary(*impl.tokenizer);
        impl.part = SImpl::kDictionary;
        // The first step goes straight on to read the first slice of the dictionary.
        [[fallthrough]];
    case SImpl::kDictionary:
        if (!impl.importer.ReadDictionaryLines(kLines))
            return;
        // This assignment destroys the dictionary's tokenizer while the importer still points to
        // it. BeginData hands over the new one, so no importer read may come between the two.
        impl.tokenizer = std::make_unique<vl_CImportTokenizer>(impl.dataFile, true, vl_CImportTokenizer::SInPlace{});
        impl.results = std::make_unique<vl_CImportResults>();
        impl.importer.BeginData(*impl.tokenizer, *impl.results);
        impl.part = SImpl::kData;
        return;
    case SImpl::kData:
        if (!impl.importer.ReadDataLines(kLines))
            return;
        // FinishData fills the results from what was read. It has to come before Complete, because
        // the listener takes the results during that call.
        impl.importer.FinishData();
        impl.tokenizer.reset();
        Complete(kFinished);
        return;
    }
}

// Hands the results over once: a second call gives null, as does a task that failed, was cancelled
// or is still running.
std::unique_ptr<vl_CImportResults> md_CExtractReading::TakeResults()
{
    return GetStatus() == kFinished ? std::move(mImpl->results) : nullptr;
}

// The origin starts without a collection, and ImportResults imports nothing until GetCollection
// gives one.
std::unique_ptr<vl_CCollectionOrigin> md_CIPUMSImportOrigin::Create(const void* /*context*/)
{
    return std::make_unique<md_CIPUMSImportOrigin>(nullptr);
}

md_CIPUMSImportOrigin::md_CIPUMSImportOrigin(vl_CCaseDataNode* collection) : vl_CStdImportOrigin(collection) {}

// DropRetired comes last because the three stops may themselves move a task to the retired lists.
md_CIPUMSImportOrigin::~md_CIPUMSImportOrigin()
{
    StopTransfer();
    StopPolling();
    StopReading();
    DropRetired();
}

void md_CIPUMSImportOrigin::SetPollingInterval(double intervalMs)
{
    gPollingInterval = intervalMs;
}

void md_CIPUMSImportOrigin::SetPollLimit(int32_t polls)
{
    gPollLimit = polls;
}

const qel_CString& md_CIPUMSImportOrigin::ServerText(const char* name)
{
    return GetInterface().GetSectionValue("server-section", name);
}

qel_CHttpDownloadTask* md_CIPUMSImportOrigin::GetTransfer() const
{
    return mTransfer.get();
}

// ---- The request text

std::string md_CIPUMSImportOrigin::BuildRequest()
{
    return mRequestKind != 0 ? BuildTemplateRequest() : BuildListRequest();
}

// Fills the placeholders of the description's "request" text one after another. Each replacement
// takes the first occurrence, so a template is expected to hold each placeholder once.
std::string md_CIPUMSImportOrigin::BuildTemplateRequest()
{
    using namespace vl_UImportInterface;
    vl_CImportInterface& interface = GetInterface();
    std::string text = interface.GetValue("request");

    vl_UImportInterface::CIsOnAndHasDestFunc isFiletype{std::string(kFiletype)};
    const vl_CImportChoice* filetype = interface.FindChoiceElement(isFiletype);
    // Without a file type that is on, the word "rectangular" is sent. BuildListRequest puts an
    // empty text there instead.
    ReplaceFirst(text, kFiletypePlaceholder,
                 filetype != nullptr ? std::string_view(filetype->GetOutput()) : kRectangular);

    ReplaceFirst(text, kSamplePlaceholder, JoinedOutputs(interface, kSample));

    if (!OnChoices(interface, kPlaceState).empty())
        InsertBeforeFirst(text, kCaseSelectionPlaceholder, std::string(kStateSelection) + "\n");
    if (!OnChoices(interface, kPlaceMetro).empty())
        InsertBeforeFirst(text, kCaseSelectionPlaceholder, std::string(kMetroSelection) + "\n");
    // The insertions above leave the placeholder standing, so the state lines come first, the
    // metro lines second, and the placeholder goes last. It is removed with its line feed, so no
    // blank line remains when neither choice is on; the template must therefore have a line feed
    // right after it.
    ReplaceFirst(text, std::string(kCaseSelectionPlaceholder) + "\n", "");

    ReplaceFirst(text, kAttributesPlaceholder, JoinedOutputs(interface, kAttributes));

    // Works like the selection above, with the outputs of the choices in place of fixed lines.
    // Here the placeholder is removed alone and the line feed after it stays.
    InsertBeforeFirst(text, kCaseSelectionFlagsPlaceholder, JoinedOutputs(interface, kPlaceState));
    InsertBeforeFirst(text, kCaseSelectionFlagsPlaceholder, JoinedOutputs(interface, kPlaceMetro));
    ReplaceFirst(text, kCaseSelectionFlagsPlaceholder, "");
    return text;
}

// Writes one line for each pair of attribute and sample, grouped by attribute. With the pattern
// "%sample%.dat", the samples "s1" and "s2" and an attribute output "get %datafile%", the text
// gains "get s1.dat", "get s2.dat" and a closing line feed.
std::string md_CIPUMSImportOrigin::BuildListRequest()
{
    vl_CImportInterface& interface = GetInterface();
    std::string text = interface.GetValue("request");

    vl_UImportInterface::CIsOnAndHasDestFunc isFiletype{std::string(kFiletype)};
    const vl_CImportChoice* filetype = interface.FindChoiceElement(isFiletype);
    vl_UImportInterface::ReplaceFirst(text, kFiletypePlaceholder,
                                      filetype != nullptr ? std::string_view(filetype->GetOutput()) : "");

    const std::string pattern = ServerText("data-file-name");
    const std::vector<vl_CImportChoice*> samples = OnChoices(interface, kSample);
    for (const vl_CImportChoice* attribute : OnChoices(interface, kAttributes)) {
        // An attribute without output adds nothing at all. One with output adds its closing line
        // feed even when no sample has an output.
        if (attribute->GetOutput().empty())
            continue;
        bool first = true;
        for (const vl_CImportChoice* sample : samples) {
            if (sample->GetOutput().empty())
                continue;
            std::string file = pattern;
            vl_UImportInterface::ReplaceFirst(file, kSamplePlaceholder, sample->GetOutput());
            std::string line = attribute->GetOutput();
            vl_UImportInterface::ReplaceFirst(line, kDatafilePlaceholder, file);
            if (!first)
                text += "\n";
            text += line;
            first = false;
        }
        text += "\n";
    }
    return text;
}

// Takes the ASCII letters and digits that directly follow the first cue. With the cue "file=", the
// reply "file=ab12.txt" gives "ab12". A missing cue, or one followed at once by another character
// such as a blank, leaves the name empty and throws. The name becomes part of the download
// addresses, and this character set keeps path and query separators out of it.
std::string md_CIPUMSImportOrigin::ExtractRequestFileName(std::string_view reply, std::string_view cue)
{
    std::string name;
    const size_t at = reply.find(cue);
    if (at != std::string_view::npos) {
        for (size_t i = at + cue.size(); i < reply.size(); ++i) {
            const char c = reply[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                break;
            name += c;
        }
    }
    if (name.empty())
        throw qel_XErrorReport(qel_CTextResource(kNoRequestFileText).GetText());
    return name;
}

// ---- The road of a request

bool md_CIPUMSImportOrigin::SubmitRequest(qel_MCommandOwner* owner)
{
    if (IsBusy())
        return false;
    StopTransfer();
    StopPolling();
    StopReading();
    // Frees the tasks and replies that the previous request retired, which had to outlive their
    // own finish calls.
    DropRetired();
    mOwner = owner;
    SetCommandOwner(owner);
    // Remembered before kSubmitting overwrites the state, and before RequestPosted overwrites the
    // name, because ImportResults gives both to the undo step.
    mStateBefore = GetRequestState();
    mFileNameBefore = GetRequestFileName();
    SetRequestState(kSubmitting);
    try {
        const qel_SHttpURL url =
            md_UServiceAddresses::CheckedAddress(std::string(ServerText("request-address")), "sending a request");
        qel_CHttpRequest request(url, qel_CHttpRequest::kPostMethod);
        request.AddParameter(std::string(ServerText("request-parameter")), BuildRequest());
        StartTransfer(kPosting, request);
    } catch (const std::exception& error) {
        // StartTransfer may have thrown after storing its task, so the task is taken off the idle
        // list before the alert. The request then stands at kIdle, whatever its state was before
        // the submit.
        StopTransfer();
        Fail(qel_CString(error.what()));
        return false;
    }
    return true;
}

void md_CIPUMSImportOrigin::StartTransfer(EPhase phase, const qel_CHttpRequest& request)
{
    auto reply = std::make_unique<qel_CStringSink>();
    // The task writes into the sink by reference. Moving the owning pointer does not move the
    // sink, but mReply has to live as long as the task does.
    auto transfer = std::make_unique<qel_CHttpDownloadTask>(request, *reply);
    // The cap applies to the short reply of the posting; the two files of an extract are
    // downloaded without one being set here.
    if (phase == kPosting)
        transfer->SetSizeCap(kMaxRequestReplyBytes);
    mReply = std::move(reply);
    mTransfer = std::move(transfer);
    mPhase = phase;
    ListenTo(mTransfer.get(), qel_CHttpDownloadTask::kNotifyFinished);
    qel_CIdleTaskList::Instance().AddTask(mTransfer.get());
}

void md_CIPUMSImportOrigin::ReceiveChoiceChange(qel_CNotification& notification)
{
    qel_MNotifier* sender = notification.GetSender();
    // The cast gives the address of the notifier part of the task, which is what a sender is. The
    // null test keeps an empty member from matching a notification without a sender.
    if (mTransfer != nullptr && sender == static_cast<qel_MNotifier*>(mTransfer.get())) {
        if (notification.GetCode() == qel_CHttpDownloadTask::kNotifyFinished)
            TransferFinished();
        return;
    }
    if (mPolling != nullptr && sender == static_cast<qel_MNotifier*>(mPolling.get())) {
        if (notification.GetCode() == kNotifyTaskComplete)
            PollingFinished();
        return;
    }
    if (mReading != nullptr && sender == static_cast<qel_MNotifier*>(mReading.get())) {
        if (notification.GetCode() == kNotifyTaskComplete)
            ReadingFinished();
        return;
    }
    vl_CStdImportOrigin::ReceiveChoiceChange(notification);
}

void md_CIPUMSImportOrigin::TransferFinished()
{
    // The task is inside its own finish: it is deleted later, with its reply.
    StopListening(mTransfer.get());
    qel_CIdleTaskList::Instance().RemoveTask(mTransfer.get());
    // Status, error text and phase are copied out here because the task leaves mTransfer below.
    const int32_t status = mTransfer->GetStatus();
    const qel_CString why = mTransfer->GetErrorText();
    const EPhase phase = mPhase;
    mPhase = kNoPhase;
    // The members are emptied before the phase is acted on, since StartDownload puts the next
    // transfer into the same members.
    mRetiredTransfers.push_back(std::move(mTransfer));
    std::unique_ptr<qel_CStringSink> reply = std::move(mReply);
    if (status == qel_CTask::kCancelled)
        return; // SetRequestState sets the state the cancel asked for
    mRetiredReplies.push_back(std::move(reply));
    if (status != qel_CTask::kFinished) {
        Fail(why.empty() ? qel_CString("the transfer broke off.") : why);
        return;
    }
    // The reference stays good even if the list grows, because the list holds pointers and the
    // sink itself does not move.
    qel_CStringSink& body = *mRetiredReplies.back();
    try {
        switch (phase) {
        case kPosting:
            RequestPosted(body.GetText());
            return;
        case kCommandFile:
            // Kept in a member until the data file has arrived, because the reading needs both
            // texts.
            mCommandFile = body.TakeText();
            StartDownload(kDataFile, std::string(ServerText("data-file-suffix")));
            return;
        case kDataFile: {
            std::string command = std::move(mCommandFile);
            // A moved-from string has unspecified contents, so it is emptied explicitly.
            mCommandFile.clear();
            StartReading(std::move(command), body.TakeText());
            return;
        }
        case kNoPhase:
            return;
        }
    } catch (const std::exception& error) {
        StopTransfer();
        Fail(qel_CString(error.what()));
    }
}

void md_CIPUMSImportOrigin::StartReading(std::string commandFile, std::string dataFile)
{
    mReading = std::make_unique<md_CExtractReading>(std::move(commandFile), std::move(dataFile));
    ListenTo(mReading.get(), kNotifyTaskComplete);
    qel_CIdleTaskList::Instance().AddTask(mReading.get());
}

void md_CIPUMSImportOrigin::ReadingFinished()
{
    StopListening(mReading.get());
    qel_CIdleTaskList::Instance().RemoveTask(mReading.get());
    const int32_t status = mReading->GetStatus();
    // Results and error text are taken while mReading still owns the task. The results are null
    // unless it finished.
    std::unique_ptr<vl_CImportResults> results = mReading->TakeResults();
    const qel_CString why = mReading->GetErrorText();
    // Inside the task's own finish: it is deleted later.
    mRetiredReadings.push_back(std::move(mReading));
    if (status == qel_CTask::kCancelled)
        return; // SetRequestState sets the state the cancel asked for
    if (status != qel_CTask::kFinished) {
        Fail(why);
        return;
    }
    try {
        // An extract that yields nothing to import still ends as kReceived, with a note to the
        // user. An exception ends as kIdle with an alert.
        const bool imported = ImportResults(std::move(results));
        vl_CStdImportOrigin::SetRequestState(kReceived);
        if (!imported)
            qel_UAlerts::ShowNoteAlert(qel_CTextResource(kNoDataText).GetText());
    } catch (const std::exception& error) {
        Fail(qel_CString(error.what()));
    }
}

void md_CIPUMSImportOrigin::StopReading()
{
    if (mReading == nullptr)
        return;
    // Listening ends before Cancel. Otherwise the finish would call ReadingFinished, which moves
    // mReading away while this method is still using it.
    StopListening(mReading.get());
    if (mReading->IsRunning())
        mReading->Cancel();
    qel_CIdleTaskList::Instance().RemoveTask(mReading.get());
    // A task that is inside its own step or finish must not be deleted under its own call, so it
    // is retired. The reset below then finds the pointer already empty.
    if (mReading->IsInFinish() || mReading->IsInStep())
        mRetiredReadings.push_back(std::move(mReading));
    mReading.reset();
}

void md_CIPUMSImportOrigin::RequestPosted(std::string_view reply)
{
    const std::string name = ExtractRequestFileName(reply, std::string(ServerText("request-file-name-cue")));
    // Stored on the origin as well as passed on, because StartDownload builds both file addresses
    // from the stored name.
    SetRequestFileName(qel_CString(name));
    StartPolling(qel_CString(name));
}

void md_CIPUMSImportOrigin::StartPolling(const qel_CString& requestFileName)
{
    mPolling = std::make_unique<md_CIPUMSPollingTask>(requestFileName, ServerText("request-polling"), gPollingInterval,
                                                      gPollLimit);
    ListenTo(mPolling.get(), kNotifyTaskComplete);
    qel_CIdleTaskList::Instance().AddTask(mPolling.get());
    SetRequestState(kInProgress);
}

void md_CIPUMSImportOrigin::PollingFinished()
{
    StopListening(mPolling.get());
    qel_CIdleTaskList::Instance().RemoveTask(mPolling.get());
    const SPollingStatus status = mPolling->GetPollingStatus();
    const bool reachedLimit = mPolling->HasReachedPollLimit();
    const qel_CString limit = mPolling->GetErrorText();
    // Inside the task's own finish: it is deleted later.
    mRetiredPolling.push_back(std::move(mPolling));
    // Covers a failed, a cancelled and an exhausted polling alike. If the description has no text,
    // an exhausted polling shows the limit message alone, and the other cases show no alert.
    if (status.status != md_CIPUMSPollingTask::kReady) {
        qel_CString text = ServerText("request-failed-error-string");
        // Polling that ran out of polls says so, after the description's text.
        if (reachedLimit)
            text = text.empty() ? limit : qel_CString(std::string(text) + "\n" + std::string(limit));
        if (!text.empty())
            qel_UAlerts::ShowStopAlert(text);
        vl_CStdImportOrigin::SetRequestState(kIdle);
        return;
    }
    vl_CStdImportOrigin::SetRequestState(kDownloading);
    try {
        StartDownload(kCommandFile, std::string(ServerText("command-file-suffix")));
    } catch (const std::exception& error) {
        StopTransfer();
        Fail(qel_CString(error.what()));
    }
}

void md_CIPUMSImportOrigin::StartDownload(EPhase phase, const std::string& suffix)
{
    // The parts are joined without separators, so the description's texts must bring their own.
    // With the name "ab12", the data suffix ".dat?n=" and a typed size of "500", the address ends
    // in "ab12.dat?n=500"; without a saved size it ends with the suffix.
    std::string address = std::string(ServerText("extraction-address")) + std::string(GetRequestFileName()) + suffix;
    if (phase == kDataFile) {
        qel_CString typed;
        // What was typed is escaped: it cannot change which path or
        // fields are asked for.
        if (GetSavedChoices().Lookup(qel_CString(std::string(kMaxSampleSizeID)), typed))
            qel_UPercentEncoding::PercentEncode(typed, address, qel_UPercentEncoding::kPlusSet);
    }
    const qel_SHttpURL url = md_UServiceAddresses::CheckedAddress(address, "downloading an extract");
    StartTransfer(phase, qel_CHttpRequest(url, qel_CHttpRequest::kGetMethod));
}

// Reads both texts in one call, without the idle list, and imports them. Like the stepwise road it
// needs an owner and a collection; without either it returns false and imports nothing.
bool md_CIPUMSImportOrigin::ImportExtract(std::string_view commandFile, std::string_view dataFile)
{
    md_CCensusImporter importer;
    {
        vl_CImportTokenizer tokenizer(commandFile, true, vl_CImportTokenizer::SInPlace{});
        // The tokenizer may go at the end of this block: the importer keeps what it parsed, and
        // ImportData is given a tokenizer of its own.
        importer.ReadDictionary(tokenizer);
    }
    auto results = std::make_unique<vl_CImportResults>();
    {
        vl_CImportTokenizer tokenizer(dataFile, true, vl_CImportTokenizer::SInPlace{});
        importer.ImportData(tokenizer, *results);
    }
    return ImportResults(std::move(results));
}

bool md_CIPUMSImportOrigin::ImportResults(std::unique_ptr<vl_CImportResults> results)
{
    vl_CCollection* collection = dynamic_cast<vl_CCollection*>(GetCollection());
    if (results == nullptr)
        return false;
    results->SetReplaceExisting(true);
    // Checked before the undo scope opens, so a read without data leaves the cases and the undo
    // history alone.
    if (!results->HasData() || collection == nullptr || mOwner == nullptr)
        return false;
    // The cases and the state the request ends in are one undo step; a failure takes back
    // whatever the step had done, and the old cases stay.
    qel_CCompoundCommandScope scope(mOwner->GetUndoHistory(), mOwner);
    (new vl_CImportCasesCommand(mOwner, *collection, std::move(results), true))->Do(true);
    // The value labels name every code the dictionary knows; only those the extract holds
    // stay categories.
    (new vl_CPruneCategoriesCmd(mOwner, *collection))->Do(true);
    // The command goes from the state before the submit to kReceived, so undoing it skips the
    // states in between, such as kInProgress, which no longer have a task behind them.
    auto* state = new vl_CRequestStateCommand(mOwner, *this, mStateBefore, kReceived);
    state->SetRequestFileNames(mFileNameBefore, GetRequestFileName());
    state->Do(true);
    scope.Commit(kUndoTexts, kUndoImportItem, kRedoImportItem);
    return true;
}

void md_CIPUMSImportOrigin::Fail(const qel_CString& why)
{
    // Set before the alert, so the request already stands at kIdle while the message is up.
    vl_CStdImportOrigin::SetRequestState(kIdle);
    ShowRequestError(why);
}

void md_CIPUMSImportOrigin::ShowRequestError(const qel_CString& message)
{
    qel_CString text;
    try {
        text = ServerText("download-error-string");
        if (text.empty())
            text = message;
        else
            ReplaceParamToken(text, 1, message);
    } catch (const std::exception&) {
        // Fetching or filling the text may itself throw. The fixed text then stands in, so an
        // alert is shown all the same.
        text = qel_CString("An unknown error occurred!");
    }
    qel_UAlerts::ShowStopAlert(text);
}

void md_CIPUMSImportOrigin::SetRequestState(ERequestState state)
{
    if (state == kCancelled) {
        // A cancelled transfer announces its finish at once; the finish leaves the state to
        // this call. A cancelled poll ends as a failed one does, then the state becomes 5.
        if (mTransfer != nullptr && mTransfer->IsRunning())
            mTransfer->Cancel();
        if (mPolling != nullptr && mPolling->IsRunning())
            mPolling->Cancel();
        if (mReading != nullptr && mReading->IsRunning())
            mReading->Cancel();
        // Drops a command file whose data file had not arrived yet, so it cannot be paired with
        // the data of a later request.
        mCommandFile.clear();
    }
    vl_CStdImportOrigin::SetRequestState(state);
}

// Ends a running request quietly. Unlike kCancelled, it stops listening to each task first, so no
// finish handler runs and no alert appears, and the state ends as kIdle.
void md_CIPUMSImportOrigin::Withdraw()
{
    if (!IsBusy())
        return;
    StopTransfer();
    StopPolling();
    StopReading();
    mCommandFile.clear();
    vl_CStdImportOrigin::SetRequestState(kIdle);
}

void md_CIPUMSImportOrigin::StopTransfer()
{
    if (mTransfer == nullptr)
        return;
    // Must precede Cancel, which announces the finish at once: TransferFinished would otherwise
    // move mTransfer away in the middle of this method.
    StopListening(mTransfer.get());
    if (mTransfer->IsRunning())
        mTransfer->Cancel();
    qel_CIdleTaskList::Instance().RemoveTask(mTransfer.get());
    mPhase = kNoPhase;
    // The reply is retired along with its task, which still refers to it.
    if (mTransfer->IsInFinish() || mTransfer->IsInStep()) {
        mRetiredTransfers.push_back(std::move(mTransfer));
        mRetiredReplies.push_back(std::move(mReply));
    }
    // Does nothing if the task was just retired. Otherwise the task goes first and the sink it
    // writes to second.
    mTransfer.reset();
    mReply.reset();
}

void md_CIPUMSImportOrigin::StopPolling()
{
    if (mPolling == nullptr)
        return;
    StopListening(mPolling.get());
    qel_CIdleTaskList::Instance().RemoveTask(mPolling.get());
    if (mPolling->IsInFinish() || mPolling->IsInStep())
        mRetiredPolling.push_back(std::move(mPolling));
    mPolling.reset();
}

// The caller must not be inside a call of a retired task, since this deletes them. Transfers go
// before the replies they refer to.
void md_CIPUMSImportOrigin::DropRetired()
{
    mRetiredTransfers.clear();
    mRetiredReplies.clear();
    mRetiredPolling.clear();
    mRetiredReadings.clear();
}

// ---- The panel

bool md_CIPUMSImportOrigin::IsControlEnabled(qel_FourCC code) const
{
    // The button stays enabled while a request runs, because it then serves to cancel;
    // GetSubmitTitle changes its text to match.
    return code == kSubmitButton;
}

void md_CIPUMSImportOrigin::GetSubmitTitle(qel_CString& text)
{
    text = GetInterface().GetSectionValue("interface-section", IsBusy() ? "cancel-text" : "download-text");
}

void md_CIPUMSImportOrigin::GetRequestSummary(qel_CString& text)
{
    CCollectActiveElements active;
    GetInterface().DoToEachChoiceElement(active);
    // Sorted as text, not by number: years of four digits come out in order, but "850" would
    // follow "1990". The other lists keep outline order.
    std::sort(active.samples.begin(), active.samples.end());
    std::string cases;
    bool first = true;
    AppendJoined(cases, active.samples, first);
    AppendJoined(cases, active.others, first);
    std::string attributes;
    // Attributes start a new list, so the first of them gets no separator.
    first = true;
    AppendJoined(attributes, active.attributes, first);
    vl_CImportInterface& interface = GetInterface();
    text = qel_CString(std::string(interface.GetSectionValue("interface-section", "ipums_cases_prefix-text")) + cases +
                       "\n" + std::string(interface.GetSectionValue("interface-section", "ipums_attributes_prefix-text")) +
                       attributes);
}

// ---- Streaming and registration

void md_CIPUMSImportOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    // ReadLayer reads back exactly this one value. A field added here needs its counterpart there,
    // in the same order, or everything after it in the stream is misread.
    stream.WriteInt32(mRequestKind);
}

void md_CIPUMSImportOrigin::ReadLayer(qel_CReadStream& stream)
{
    mRequestKind = stream.ReadInt32();
}

// Ties one class ID to the function that makes an empty origin and to the creator of its panel
// view, so a stored origin can be rebuilt and shown by its ID.
void md_RegisterMicrodataClasses()
{
    qel_UClassRegistry::RegisterClassNode(md_CIPUMSImportOrigin::ClassNode());
    vl_CCollectionOriginArchiver::Instance().Register(md_CIPUMSImportOrigin::kClassID, &md_CIPUMSImportOrigin::Create);
    std::unique_ptr<vl_COriginViewCreator> creator =
        std::make_unique<vl_LStdOriginViewCreator<vl_CStdImportOrigin, vl_CModuleImportPanelView>>();
    RegisterOriginViewCreator(GetOriginViewCreatorRegistry(), md_CIPUMSImportOrigin::kClassID, creator);
}
