/*
 * Keeps a collection tied to an online survey: it uploads the attributes, questions and category
 * sets, and downloads the answers as cases. A successful upload brings back the survey's address
 * and id, which later downloads use. The origin listens to its collection and compares a text
 * snapshot of the survey's content with the one taken at the last transfer, which tells whether
 * the survey has changed since. The account is asked for when a transfer needs it, and its
 * password stays in memory only. Addresses, id, user name and flags are streamed with the
 * document.
 */
#include "sy_CSurveyOrigin.h"

#include "bdl_CContainerInterface.h"
#include "qel_CDequeSink.h"
#include "qel_CHttpRequest.h"
#include "qel_CReadStream.h"
#include "qel_CTextResource.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "sy_CSurveySettings.h"
#include "sy_CSurveyTableModel.h"
#include "sy_MSurveyAccountPrompt.h"
#include "sy_USurveyQuestions.h"
#include "sy_USurveyTransfers.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCaseTextWriter.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CComplexThing.h"
#include "vl_MCollectionImports.h"
#include "vl_UResourceIDs.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

constexpr int16_t kSurveyTexts = vl_UResourceIDs::kSurveyTextsList;
constexpr int32_t kSurveyItem = 0;
constexpr int32_t kDownloadItem = 3;
constexpr int16_t kAccountTexts = 1858;
constexpr int32_t kAccountTitleItem = 0;
// The end mark of the error table.
constexpr int32_t kErrorTableEnd = 9999;
// A reply of the service that is one short line beginning with a four-digit number and a
// blank is its error message rather than answers.
constexpr size_t kMaxErrorReplyBytes = 1024;

// The collection's notifications that can alter the survey. ListenToCollection registers for each
// and ReceiveNotification tests against the same table, so a code added here takes effect in both.
constexpr qel_FourCC kCollectionCodes[] = {qel_FourChar("Tain"), qel_FourChar("Tarm"), qel_FourChar("Tanc"),
                                           qel_FourChar("Cnnc"), qel_FourChar("CStC"), qel_FourChar("CtSw"),
                                           sy_USurveyQuestions::kNotifyQuestionChanged};
// Stands apart from the table because it is listened for on the collection's thing, a different
// notifier from the collection node.
constexpr qel_FourCC kCommentChanged = qel_FourChar("Thcc");

// Overwrites a secret's bytes before the string lets them go.
void Wipe(std::string& secret)
{
    // Clearing alone would set the length to zero and leave the characters in the buffer.
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

vl_CURL Parsed(const std::string& text)
{
    return text.empty() ? vl_CURL() : vl_CURL(text);
}

// The leading decimal number of a text; false when it does not begin with a digit.
bool LeadingNumber(const std::string& text, int32_t& number)
{
    size_t i = 0;
    number = 0;
    // Stops after nine digits, since 999999999 still fits 32 bits and a tenth digit might not.
    // "1010 text" gives 1010.
    while (i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
        number = number * 10 + (text[i++] - '0');
    return i > 0;
}

// "1040 text" with a line end after it is an error, because trailing line ends are cut before the
// search for inner ones. "1040,5" or a reply of two lines counts as answers. The lower limit of
// five bytes lets the digits and the blank be read by index.
bool IsServiceErrorReply(const std::string& reply)
{
    if (reply.size() > kMaxErrorReplyBytes || reply.size() < 5)
        return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::isdigit(static_cast<unsigned char>(reply[i])) == 0)
            return false;
    const size_t end = reply.find_last_not_of("\r\n");
    return reply[4] == ' ' && reply.substr(0, end + 1).find_first_of("\r\n") == std::string::npos;
}

std::string TrimmedReply(const std::string& reply)
{
    // A reply of nothing but blanks has no first character to cut from, so it returns as empty,
    // which callers replace with the general error text.
    const size_t first = reply.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return reply.substr(first, reply.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Text(int32_t id)
{
    return qel_CTextResource(id).GetText();
}

qel_CString Item(int16_t list, int32_t item)
{
    return qel_CStringListItem(list, item).GetString();
}

} // namespace

// The state behind the origin. The question table is owned; the command owner, the listened node
// and its thing are borrowed and may be null.
struct sy_CSurveyOrigin::SImpl {
    qel_MCommandOwner* commandOwner = nullptr;
    std::unique_ptr<sy_CSurveyTableModel> questionTable;
    vl_CURL uploadAddress;
    vl_CURL viewAddress;
    vl_CURL surveyAddress;
    std::string serverName;
    std::string surveyID;
    std::string userName;
    // Left out of WriteLayer, and wiped by Reset, ResetForCopy, ForgetPassword and the destructor.
    // Not empty means that EnsureAccount need not ask.
    std::string password;
    std::string instructions;
    bool replaceData = false;
    bool changed = true;
    // Chooses how Download asks for the answers: a POST with user name and password when set,
    // otherwise a plain GET of the survey's address. A finished upload and a repaired address both
    // set it.
    bool downloadWithAccount = false;
    // The text shown when a failure or the service's reply brings no words of its own.
    std::string errorText;
    // What an upload sends, as it stood at the last upload or download (empty: not known,
    // every change marks the survey changed).
    std::string synced;
    // The collection and its thing this origin listens to.
    vl_CCaseDataNode* listened = nullptr;
    qel_MNotifier* listenedThing = nullptr;

    // Returns the survey's own content to its start but leaves the command owner, the question
    // table and the listened objects alone. Those belong to where the origin is attached, so
    // ReadLayer can call this on an origin already in place.
    void Reset()
    {
        errorText = Text(kUnknownErrorText);
        uploadAddress = viewAddress = surveyAddress = vl_CURL();
        surveyID.clear();
        instructions.clear();
        serverName.clear();
        userName.clear();
        Wipe(password);
        replaceData = false;
        changed = true;
        downloadWithAccount = false;
        synced.clear();
    }
};

std::unique_ptr<vl_CCollectionOrigin> sy_CSurveyOrigin::Create(const void* /*context*/)
{
    return std::make_unique<sy_CSurveyOrigin>();
}

// Starts without a collection or command owner; AttachToCollection and AttachToDocument provide
// them later.
sy_CSurveyOrigin::sy_CSurveyOrigin() : vl_CCollectionOrigin(nullptr), mImpl(std::make_unique<SImpl>())
{
    mImpl->Reset();
}

sy_CSurveyOrigin::sy_CSurveyOrigin(qel_MCommandOwner* commandOwner, vl_CCaseDataNode* collection,
                                   const vl_CURL& uploadAddress, const vl_CURL& viewAddress,
                                   const vl_CURL& surveyAddress, const std::string& serverName)
    : vl_CCollectionOrigin(collection), mImpl(std::make_unique<SImpl>())
{
    // Must come before the assignments below, because it empties the very addresses and server
    // name they set.
    mImpl->Reset();
    mImpl->commandOwner = commandOwner;
    mImpl->uploadAddress = uploadAddress;
    mImpl->viewAddress = viewAddress;
    mImpl->surveyAddress = surveyAddress;
    mImpl->serverName = serverName;
    RebuildQuestionTable();
    if (vl_CCollection* object = GetCollectionObject()) {
        qel_CString comment;
        object->GetThing()->GetComment(comment);
        if (!comment.empty()) {
            // A new survey takes the collection's comment as its first instructions; after that
            // the two are separate texts.
            mImpl->instructions = comment;
            MarkChanged();
        }
    }
    ListenToCollection();
}

sy_CSurveyOrigin::~sy_CSurveyOrigin()
{
    StopListeningToCollection();
    mImpl->questionTable.reset();
    Wipe(mImpl->password);
}

vl_CCollection* sy_CSurveyOrigin::GetCollectionObject() const
{
    return vl_CCollection::CollectionOf(GetCollection());
}

// Joins the survey's content into one text that is only ever compared, never sent. The zero bytes
// between the parts keep neighbours apart: "ab" and "c" differ from "a" and "bc". Addresses and
// account are left out, so a change to them does not mark the survey changed.
std::string sy_CSurveyOrigin::GetUploadedState() const
{
    std::string state = mImpl->instructions + '\0' + (mImpl->replaceData ? '1' : '0');
    vl_CCollection* collection = GetCollectionObject();
    if (collection == nullptr)
        return state;
    qel_CString name;
    collection->GetName(name);
    qel_CString comment;
    collection->GetThing()->GetComment(comment);
    state += '\0' + std::string(name) + '\0' + std::string(comment);
    // The collection's sets all count here, even one that no attribute uses, so an edit to such a
    // set also marks the survey.
    for (const auto& entry : collection->GetCategorizations().GetEntries()) {
        qel_CString categories;
        entry.second->GetCategoriesText(categories, ',');
        state += '\0' + std::string(entry.second->GetName()) + '\0' + std::string(categories);
    }
    std::unique_ptr<vl_CAttributeIterator> it = collection->NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        // Leaves out the same kinds of attribute as AddAttributeFields, so a change to one that is
        // not uploaded makes no difference to the comparison.
        if (ref.IsEligibleAttribute() || IsTimeTakenAttribute(ref))
            continue;
        qel_CString attribute;
        collection->GetAttributeName(ref, attribute);
        state += '\0' + std::string(attribute) + '\0' + sy_USurveyQuestions::GetAttributeQuestion(*collection, ref);
        vl_CCategoryReference set;
        collection->GetAttributeCategorization(ref, set);
        if (vl_CCategorization* categorization = set.GetCategorization()) {
            qel_CString categories;
            categorization->GetCategoriesText(categories, ',');
            state += '\0' + std::string(categorization->GetName()) + '\0' + std::string(categories);
        }
    }
    return state;
}

// Notifies only when the flag goes from set to clear. ApplyUploadReply and DownloadResults
// therefore set the flag first, so that listeners hear of the new address or answers even if the
// survey already stood as unchanged.
void sy_CSurveyOrigin::MarkSynced()
{
    mImpl->synced = GetUploadedState();
    if (mImpl->changed) {
        mImpl->changed = false;
        Notify(kNotifyChanged);
    }
}

void sy_CSurveyOrigin::MarkChanged()
{
    // A change that a later change (an undo) took back leaves the survey as it was.
    mImpl->changed = mImpl->synced.empty() || GetUploadedState() != mImpl->synced;
    // Sent at every call, whether or not the flag took a new value, since the edited content
    // itself may be on show.
    Notify(kNotifyChanged);
}

void sy_CSurveyOrigin::ListenToCollection()
{
    // Lets go of the former collection first, so a repeated call neither registers twice nor
    // leaves the origin hearing from a collection it no longer belongs to.
    StopListeningToCollection();
    vl_CCaseDataNode* node = GetCollection();
    if (node == nullptr)
        return;
    for (qel_FourCC code : kCollectionCodes)
        ListenTo(node, code);
    mImpl->listened = node;
    if (vl_CCollection* object = GetCollectionObject()) {
        mImpl->listenedThing = object->GetThing();
        ListenTo(mImpl->listenedThing, kCommentChanged);
    }
}

void sy_CSurveyOrigin::StopListeningToCollection()
{
    // Either pointer may already be null, because ReceiveNotification clears it when that object
    // dies.
    if (mImpl->listened != nullptr)
        StopListening(mImpl->listened);
    if (mImpl->listenedThing != nullptr)
        StopListening(mImpl->listenedThing);
    mImpl->listened = nullptr;
    mImpl->listenedThing = nullptr;
}

void sy_CSurveyOrigin::ReceiveNotification(qel_CNotification& notification)
{
    const qel_FourCC code = notification.GetCode();
    // A dying notifier is only forgotten. Keeping its pointer would make the next
    // StopListeningToCollection work on a destroyed object.
    if (code == kNotifyNotifierDying) {
        if (notification.GetSender() == mImpl->listened)
            mImpl->listened = nullptr;
        if (notification.GetSender() == mImpl->listenedThing)
            mImpl->listenedThing = nullptr;
        return;
    }
    if (code == kCommentChanged ||
        std::find(std::begin(kCollectionCodes), std::end(kCollectionCodes), code) != std::end(kCollectionCodes))
        MarkChanged();
}

void sy_CSurveyOrigin::AttachToCollection(vl_CCaseDataNode* collection)
{
    // The old collection is let go before the base class takes the new one; the listening and the
    // question table that follow both read the new one through GetCollection.
    StopListeningToCollection();
    vl_CCollectionOrigin::AttachToCollection(collection);
    ListenToCollection();
    RebuildQuestionTable();
}

// Completes an origin that has just been read. The snapshot is not streamed, so an origin read as
// unchanged takes the present content as its synced state. One read as changed keeps an empty
// snapshot, and so stays changed until the next transfer.
void sy_CSurveyOrigin::AttachToDocument(uint32_t ownerId, int16_t purpose)
{
    vl_CCollectionOrigin::AttachToDocument(ownerId, purpose);
    if (bdl_CContainerInterface* container = bdl_CContainerInterface::Get()) {
        // An origin that was read in does not know its component, so the document's components are
        // searched for the collection whose content holds this very origin.
        for (bdl_CComponent* component = container->GetFirstComponent(ownerId); component != nullptr;
             component = container->GetNextComponent(ownerId, component)) {
            auto* collection = dynamic_cast<vl_CCollectionComponent*>(component);
            if (collection != nullptr && collection->GetCollectionContent() != nullptr &&
                &collection->GetCollectionContent()->GetOrigin() == this) {
                mImpl->commandOwner = collection;
                break;
            }
        }
    }
    // Clipboard and drag data: a pasted copy.
    if (purpose == 4)
        ResetForCopy();
    else if (!mImpl->changed)
        mImpl->synced = GetUploadedState();
    // Has to follow the search above, as the table is made with the command owner found there.
    RebuildQuestionTable();
}

// Replaces the table as a whole, so a pointer from GetQuestionTable does not outlive this call.
// Without a collection there is no table, and a command owner that is no component gives an empty
// component reference.
void sy_CSurveyOrigin::RebuildQuestionTable()
{
    vl_CCollection* collection = GetCollectionObject();
    auto* component = dynamic_cast<bdl_CComponent*>(mImpl->commandOwner);
    std::unique_ptr<sy_CSurveyTableModel> table;
    if (collection != nullptr)
        table = std::make_unique<sy_CSurveyTableModel>(mImpl->commandOwner, bdl_CComponentReference(component),
                                                       collection);
    mImpl->questionTable = std::move(table);
}

// Makes the copy a survey of its own: it keeps the service's addresses and the instructions but
// loses the id, the survey's address and the account. The next upload then sends an empty survey
// id. The snapshot is cleared before MarkChanged, which makes the flag come out as changed.
void sy_CSurveyOrigin::ResetForCopy()
{
    mImpl->surveyAddress = vl_CURL();
    mImpl->surveyID.clear();
    mImpl->userName.clear();
    Wipe(mImpl->password);
    mImpl->replaceData = false;
    mImpl->synced.clear();
    MarkChanged();
}

// Making the cases again means downloading the answers. Without a survey address or a command
// owner the present cases stay as they are.
void sy_CSurveyOrigin::MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/)
{
    if (HasSurveyAddress() && mImpl->commandOwner != nullptr)
        DownloadResults(nullptr, mImpl->commandOwner);
}

void sy_CSurveyOrigin::GetRegenerateCommandText(qel_CString& text) const
{
    // An empty text goes with the address test in MakeCases: before there is a survey address,
    // there is nothing to download.
    text = HasSurveyAddress() ? Item(kSurveyTexts, kDownloadItem) : qel_CString();
}

void sy_CSurveyOrigin::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = Item(kSurveyTexts, kSurveyItem);
}

void sy_CSurveyOrigin::GetPanelSize(double& width, double& height) const
{
    width = 540;
    height = 360;
}

sy_CSurveyTableModel* sy_CSurveyOrigin::GetQuestionTable() const { return mImpl->questionTable.get(); }
qel_MCommandOwner* sy_CSurveyOrigin::GetCommandOwner() const { return mImpl->commandOwner; }
const vl_CURL& sy_CSurveyOrigin::GetUploadAddress() const { return mImpl->uploadAddress; }
const vl_CURL& sy_CSurveyOrigin::GetViewAddress() const { return mImpl->viewAddress; }
const vl_CURL& sy_CSurveyOrigin::GetSurveyAddress() const { return mImpl->surveyAddress; }
bool sy_CSurveyOrigin::HasSurveyAddress() const { return mImpl->surveyAddress.IsValid(); }
const std::string& sy_CSurveyOrigin::GetSurveyID() const { return mImpl->surveyID; }
const std::string& sy_CSurveyOrigin::GetServerName() const { return mImpl->serverName; }
const std::string& sy_CSurveyOrigin::GetUserName() const { return mImpl->userName; }
bool sy_CSurveyOrigin::HasPassword() const { return !mImpl->password.empty(); }
const std::string& sy_CSurveyOrigin::GetInstructions() const { return mImpl->instructions; }
bool sy_CSurveyOrigin::IsChanged() const { return mImpl->changed; }
bool sy_CSurveyOrigin::GetReplaceData() const { return mImpl->replaceData; }
bool sy_CSurveyOrigin::GetDownloadWithAccount() const { return mImpl->downloadWithAccount; }

void sy_CSurveyOrigin::SetReplaceData(bool replace)
{
    // An equal value returns without a notification, so a control that writes back what it shows
    // causes no further round. SetInstructions does the same.
    if (mImpl->replaceData == replace)
        return;
    mImpl->replaceData = replace;
    MarkChanged();
}

void sy_CSurveyOrigin::SetInstructions(const std::string& text)
{
    if (mImpl->instructions == text)
        return;
    mImpl->instructions = text;
    MarkChanged();
}

std::string sy_CSurveyOrigin::GetViewLink() const
{
    // Empty until an upload has brought an id. With id 123 the result is the view address followed
    // by "?id=123".
    if (mImpl->surveyID.empty() || mImpl->viewAddress.GetHost().empty())
        return {};
    return mImpl->viewAddress.GetText() + "?id=" + mImpl->surveyID;
}

void sy_CSurveyOrigin::ForgetPassword()
{
    Wipe(mImpl->password);
}

bool sy_CSurveyOrigin::EnsureAccount(qel_CHostWindow* window, const vl_CURL& destination)
{
    // A password kept from an earlier transfer is used again without asking, so ForgetPassword is
    // what brings the dialog back. An empty password is accepted below but counts as none, and the
    // next call asks again.
    if (!mImpl->password.empty())
        return true;
    const qel_CString title = Item(kAccountTexts, kAccountTitleItem);
    // The dialog names the service of the user's settings and the host the account goes
    // to, never a name the document brought.
    std::string message = sy_CSurveySettings::Load().serverName;
    if (!destination.GetHost().empty()) {
        const std::string host = sy_USurveyTransfers::ShownServiceText(destination.GetHost());
        message = message.empty() ? host : message + " (" + host + ")";
    }
    // Declared outside the loop, so the dialog opens with the last known user name and one typed
    // in an earlier round is not lost.
    qel_CString userName(mImpl->userName);
    for (;;) {
        qel_CString password;
        if (!sy_MSurveyAccountPrompt::Get().Ask(window, title, qel_CString(message), userName, password)) {
            Wipe(password);
            return false;
        }
        if (!userName.empty()) {
            mImpl->userName = userName;
            mImpl->password = password;
            Wipe(password);
            return true;
        }
        // Nothing is kept or sent without a user name: say so and ask again.
        Wipe(password);
        qel_UAlerts::StopAlertInWindow(window, qel_CString(Text(kUserNameRequiredText)));
    }
}

// ---- Downloading the answers

int32_t sy_CSurveyOrigin::Download(qel_CHostWindow* window, qel_MCommandOwner* owner)
{
    // The result is 0 when the cases were replaced, -1 for a failure already shown, a cancelled
    // transfer or nothing to download, -2 when the failure's number is 302, and -3 when the
    // account was not given or was turned down with 1010 or 1040. DownloadResults acts on these.
    vl_CCollection* collection = GetCollectionObject();
    if (collection == nullptr || !HasSurveyAddress())
        return -1;
    const std::string text = mImpl->surveyAddress.GetText();
    qel_CHttpRequest request;
    if (mImpl->downloadWithAccount) {
        // Splits the address so that its query travels in the POST body beside the account.
        // "page?id=77" becomes the page "page" and the parameter id with the value 77; without a
        // question mark the whole text is the page.
        const size_t question = text.find('?');
        const size_t equals = text.rfind('=');
        const std::string page = text.substr(0, question);
        const vl_CURL pageAddress(page);
        // Where the account would go is checked before it is asked for.
        try {
            sy_USurveyTransfers::CheckAccountAddress(pageAddress, sy_CSurveySettings::Load());
        } catch (const qel_XErrorReport& error) {
            qel_UAlerts::StopAlertInWindow(window, qel_CString(error.what()));
            return -1;
        }
        if (!EnsureAccount(window, pageAddress))
            return -3;
        request = sy_USurveyTransfers::MakeRequest(pageAddress, qel_CHttpRequest::kPostMethod);
        if (question != std::string::npos && equals != std::string::npos && equals > question)
            request.AddParameter(text.substr(question + 1, equals - question - 1), text.substr(equals + 1));
        request.AddParameter("user", mImpl->userName);
        request.AddParameter("passwd", mImpl->password);
    } else {
        request = sy_USurveyTransfers::MakeRequest(mImpl->surveyAddress, qel_CHttpRequest::kGetMethod);
    }
    request.AddFlags(1);

    std::string error;
    try {
        std::string reply;
        // A false result is a cancelled transfer, which ends here without an alert.
        if (!sy_USurveyTransfers::Send(request, sy_USurveyTransfers::kMaxDownloadReplyBytes, reply))
            return -1;
        // The service's error reply is thrown into the handler below, so that it is sorted by its
        // leading number in the same way as a failure of the transfer.
        if (IsServiceErrorReply(reply))
            throw qel_XErrorReport(sy_USurveyTransfers::ShownServiceText(TrimmedReply(reply)));
        // The existing cases are touched only at this point, once a whole reply has arrived and
        // has been found not to be an error.
        vl_MCollectionImports::Get().ReplaceCasesWithText(*collection, owner, reply);
        return 0;
    } catch (const std::exception& failure) {
        // Copied, since the exception and its text are gone once the handler ends.
        error = failure.what();
    }
    int32_t code = 0;
    const bool numbered = LeadingNumber(error, code);
    // Returns without an alert, because DownloadResults first tries to repair the address and
    // download again.
    if (numbered && code == 302)
        return -2;
    qel_UAlerts::StopAlertInWindow(window, qel_CString(error.empty() ? mImpl->errorText : error));
    if (numbered && (code == 1010 || code == 1040))
        return -3;
    return -1;
}

void sy_CSurveyOrigin::DownloadResults(qel_CHostWindow* window, qel_MCommandOwner* owner)
{
    // Tries at most twice: the second try follows only a -2 and a repaired address, and goes with
    // the account.
    int32_t result = Download(window, owner);
    if (result == -2) {
        if (!RepairSurveyAddress())
            return;
        mImpl->downloadWithAccount = true;
        result = Download(window, owner);
    }
    if (result == 0) {
        // Forces the notification in MarkSynced. The snapshot is taken again there because the
        // download may itself have altered the collection, which would otherwise count as a change
        // by the user.
        mImpl->changed = true;
        MarkSynced();
        const vl_CCaseDataNode* node = GetCollection();
        if (node != nullptr && node->GetCaseCount() == 0)
            qel_UAlerts::StopAlertInWindow(window, qel_CString(Text(kNoResponsesText)));
    }
    // The next attempt then asks for the account instead of repeating one that was refused.
    if (result == -3)
        ForgetPassword();
}

// Rebuilds the survey's address from its own scheme and host, the download path of the settings
// and the survey's number. Without "id=" in the address there is no number to carry over, and
// nothing is changed.
bool sy_CSurveyOrigin::RepairSurveyAddress()
{
    const std::string text = mImpl->surveyAddress.GetText();
    const size_t at = text.find("id=");
    if (at == std::string::npos)
        return false;
    // Steps over "id=" and anything before the first digit, then takes the run of digits: both
    // "id=42&x=1" and "id=a42" give 42.
    size_t first = at + 3;
    while (first < text.size() && std::isdigit(static_cast<unsigned char>(text[first])) == 0)
        ++first;
    size_t last = first;
    while (last < text.size() && std::isdigit(static_cast<unsigned char>(text[last])) != 0)
        ++last;
    const sy_CSurveySettings settings = sy_CSurveySettings::Load();
    qel_CString address("<1>://<2><3><4>");
    ReplaceParamToken(address, 1, qel_CString(mImpl->surveyAddress.GetScheme()));
    ReplaceParamToken(address, 2, qel_CString(mImpl->surveyAddress.GetHost()));
    ReplaceParamToken(address, 3, qel_CString(settings.downloadPath));
    ReplaceParamToken(address, 4, qel_CString(text.substr(first, last - first)));
    mImpl->surveyAddress = vl_CURL(address);
    return true;
}

// ---- Uploading

bool sy_CSurveyOrigin::FindTimeTakenAttribute(const vl_CCollection& collection, vl_CAttributeReference& out)
{
    // Cleared first, so that a search that finds nothing does not leave the caller holding an
    // earlier attribute.
    out = vl_CAttributeReference();
    return collection.FindAttribute(qel_CString(kTimeTakenName), out, false) && out.IsBound();
}

bool sy_CSurveyOrigin::IsTimeTakenAttribute(const vl_CAttributeReference& ref)
{
    return ref.IsBound() && ref.GetName() == kTimeTakenName;
}

void sy_CSurveyOrigin::AddAttributeFields(vl_CCollection& collection, qel_CHttpRequest& request,
                                          vl_CCaseTextWriter* writer) const
{
    // Writes the survey's structure as form fields. The writer is null unless cases are sent too;
    // it is given the same attributes in the same order as the "attrs" list, so the case columns
    // agree with that list.
    vl_CAttributeReference timeTaken;
    const bool hasTimeTaken = FindTimeTakenAttribute(collection, timeTaken);
    std::string attributes;
    std::string categories;
    std::set<std::string> seen;
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        if (ref.IsEligibleAttribute() || (hasTimeTaken && ref == timeTaken))
            continue;
        if (writer != nullptr)
            writer->AddAttribute(ref);
        qel_CString name;
        collection.GetAttributeName(ref, name);
        if (!attributes.empty())
            attributes += ',';
        attributes += name;
        const qel_CString question = sy_USurveyQuestions::GetAttributeQuestion(collection, ref);
        if (!question.empty())
            request.AddParameter("_AttributeQuestion_" + name, question);
        vl_CCategoryReference set;
        collection.GetAttributeCategorization(ref, set);
        vl_CCategorization* categorization = set.GetCategorization();
        if (categorization == nullptr)
            continue;
        const std::string setName = categorization->GetName();
        request.AddParameter("_AttributeCategory_" + name, setName);
        // A set shared by several attributes is described once. If Pet and Food both use the set
        // YesNo, each gets its own "_AttributeCategory_" field, but there is one "_Category_YesNo"
        // field and "categories" is just "YesNo".
        if (!seen.insert(setName).second)
            continue;
        if (!categories.empty())
            categories += ',';
        categories += setName;
        qel_CString text;
        categorization->GetCategoriesText(text, ',');
        request.AddParameter("_Category_" + setName, text);
    }
    // These two lists are complete only after the loop, and are sent even when empty.
    request.AddParameter("attrs", attributes);
    request.AddParameter("categories", categories);
}

// Sends the survey and returns the address the service replied with. Of the origin's state it
// changes only the id; ApplyUploadReply stores the address. A cancelled transfer, a refused
// address and an error reply all leave by exceptions, which the callers tell apart.
std::string sy_CSurveyOrigin::SendUpload()
{
    vl_CCollection* collection = GetCollectionObject();
    if (collection == nullptr)
        throw qel_XErrorReport(mImpl->errorText);
    // The account goes only to the service of the user's settings, over https.
    sy_USurveyTransfers::CheckAccountAddress(mImpl->uploadAddress, sy_CSurveySettings::Load());
    qel_CHttpRequest request = sy_USurveyTransfers::MakeRequest(mImpl->uploadAddress, qel_CHttpRequest::kPostMethod);
    qel_CString name;
    collection->GetName(name);
    request.AddParameter("user", mImpl->userName);
    request.AddParameter("passwd", mImpl->password);
    // Empty at a first upload; later the id from the last accepted reply.
    request.AddParameter("survey_id", mImpl->surveyID);
    request.AddParameter("survey", name);
    request.AddParameter("comment", mImpl->instructions);
    std::unique_ptr<vl_CCaseTextWriter> writer;
    if (mImpl->replaceData)
        writer = std::make_unique<vl_CCaseTextWriter>(vl_CCaseTextWriter::kUploadKind);
    AddAttributeFields(*collection, request, writer.get());
    if (writer) {
        // The cases are written to memory first, because a request parameter takes its value as
        // one string. The writer knows its columns only after AddAttributeFields has run.
        qel_CDequeSink sink;
        qel_CWriteStream stream(sink, false);
        writer->WriteAllCases(stream, *collection);
        const auto bytes = sink.GetBytes();
        request.AddParameter("cases", std::string(bytes.begin(), bytes.end()));
    }
    std::string reply;
    // Thrown as a type of its own, so that Upload and RetryWithConfiguredServer can end quietly
    // instead of showing an error.
    if (!sy_USurveyTransfers::Send(request, sy_USurveyTransfers::kMaxUploadReplyBytes, reply))
        throw sy_XTransferCancelled();
    // The reply is data: one well-formed address ending in the survey's id.
    const std::string address = TrimmedReply(reply);
    // An address ending in "?id=123" puts the id 123 after its last equals sign. One that ends in
    // the equals sign itself is refused, as it carries no id.
    const size_t equals = address.rfind('=');
    const bool accepted = address.compare(0, 4, "http") == 0 && equals != std::string::npos &&
                          equals + 1 < address.size() && qel_SHttpURL::FromText(address).valid &&
                          vl_CURL(address).IsValid();
    // Any other reply is taken as the service's error message and may begin with a number that
    // FindErrorText knows.
    if (!accepted)
        throw qel_XErrorReport(address.empty() ? mImpl->errorText : sy_USurveyTransfers::ShownServiceText(address));
    // Set only after every test has passed, so a refused reply leaves the earlier id in place.
    mImpl->surveyID = address.substr(equals + 1);
    return address;
}

void sy_CSurveyOrigin::ApplyUploadReply(const std::string& reply)
{
    mImpl->surveyAddress = vl_CURL(reply);
    mImpl->changed = true;
    MarkSynced();
}

// The table is built from the text resources at the first call and not altered afterwards, so the
// pointers returned stay valid for the rest of the run. Null means an unknown number.
const std::string* sy_CSurveyOrigin::FindErrorText(int32_t code)
{
    static const std::map<int32_t, std::string> table = [] {
        std::map<int32_t, std::string> entries;
        for (int32_t id = kFirstErrorTableText;; ++id) {
            const std::string entry = Text(id);
            int32_t number = 0;
            // Reading stops at the first text that is too short or has no number, as well as at
            // the end mark, so the error texts need consecutive ids without a gap. The offset of 5
            // below drops four digits and a blank, leaving "text" of "1010 text".
            if (entry.size() < 5 || !LeadingNumber(entry, number) || number == kErrorTableEnd)
                break;
            entries.emplace(number, entry.substr(5));
        }
        return entries;
    }();
    const auto found = table.find(code);
    return found != table.end() ? &found->second : nullptr;
}

std::string sy_CSurveyOrigin::GetUploadErrorText(const std::string& message) const
{
    int32_t code = 0;
    // A message without a number, or with one the table lacks, is shown as it came.
    const std::string* known = LeadingNumber(message, code) ? FindErrorText(code) : nullptr;
    if (known == nullptr)
        return message;
    // A copy, because the collection's name is put into it and the table's text is shared by later
    // calls.
    qel_CString text(*known);
    qel_CString name;
    if (const vl_CCollection* collection = GetCollectionObject())
        collection->GetName(name);
    ReplaceParamToken(text, 1, name);
    return text;
}

void sy_CSurveyOrigin::ShowUploadError(qel_CHostWindow* window, const std::string& message) const
{
    qel_UAlerts::StopAlertInWindow(window, qel_CString(GetUploadErrorText(message)));
}

// Gives an upload a second chance at the server of the user's settings. A survey that already has
// an address stays with its own server, and settings that are empty or name the address just tried
// offer nothing new.
bool sy_CSurveyOrigin::RetryWithConfiguredServer(qel_CHostWindow* window)
{
    if (HasSurveyAddress())
        return false;
    const sy_CSurveySettings settings = sy_CSurveySettings::Load();
    if (settings.uploadURL.empty() || settings.uploadURL == mImpl->uploadAddress.GetText())
        return false;
    const vl_CURL keptUpload = mImpl->uploadAddress;
    const vl_CURL keptView = mImpl->viewAddress;
    mImpl->uploadAddress = Parsed(settings.uploadURL);
    mImpl->viewAddress = Parsed(settings.viewURL);
    try {
        // SendUpload checks the account's destination itself, so the configured address passes the
        // same test as the first. On success the configured addresses stay in place.
        ApplyUploadReply(SendUpload());
        return true;
    } catch (const sy_XTransferCancelled&) {
    } catch (const qel_XErrorReport& error) {
        qel_UAlerts::StopAlertInWindow(window, qel_CString(error.what()));
    } catch (const std::exception&) {
    }
    // Reached only after a failure or a cancel; the document's own addresses return, so a failed
    // attempt leaves them as they were.
    mImpl->uploadAddress = keptUpload;
    mImpl->viewAddress = keptView;
    return false;
}

// Goes from the cheapest refusal to the transfer: the address, the account, the user's consent to
// replace data, then the sending. Both the first try and a successful retry reach the shared end;
// every other way out returns before it.
void sy_CSurveyOrigin::Upload(qel_CHostWindow* window, qel_MCommandOwner* owner)
{
    // An address the account may not go to is refused before the account is asked for.
    try {
        sy_USurveyTransfers::CheckAccountAddress(mImpl->uploadAddress, sy_CSurveySettings::Load());
    } catch (const qel_XErrorReport& refusal) {
        qel_UAlerts::StopAlertInWindow(window, qel_CString(refusal.what()));
        ForgetPassword();
        return;
    }
    if (!EnsureAccount(window, mImpl->uploadAddress))
        return;
    if (mImpl->replaceData &&
        !qel_UAlerts::CautionAlertInWindow(window, qel_CString(Text(kReplaceQuestionText)), true))
        return;
    try {
        ApplyUploadReply(SendUpload());
    } catch (const sy_XTransferCancelled&) {
        // A cancel shows nothing and keeps the password for the next attempt.
        return;
    } catch (const qel_XErrorReport& error) {
        // Kept before the retry, because the number in this first message selects the text shown
        // if the retry fails as well.
        const std::string first = error.what();
        if (!RetryWithConfiguredServer(window)) {
            ShowUploadError(window, first);
            ForgetPassword();
            return;
        }
    } catch (const std::exception& failure) {
        // The transport's reason (a server that cannot be reached, a certificate that is
        // not trusted) follows the service's text, so that the user can tell which.
        const std::string reason = sy_USurveyTransfers::ShownServiceText(failure.what());
        qel_UAlerts::StopAlertInWindow(window,
                                       qel_CString(reason.empty() ? mImpl->errorText : mImpl->errorText + "\n" + reason));
        ForgetPassword();
        return;
    }
    mImpl->downloadWithAccount = true;
    // The new id and address are streamed with the document, so the owner has to know that there
    // is something to save.
    if (owner != nullptr)
        owner->MarkChanged();
}

// ---- Streaming

int32_t sy_CSurveyOrigin::GetLayerSize() const
{
    // Counts one byte for each of the three flags; the seven strings add their streamed sizes. A
    // field added to WriteLayer must be added here and in ReadLayer too.
    int32_t size = 3;
    for (const std::string& text :
         {mImpl->uploadAddress.GetURLString(), mImpl->surveyAddress.GetURLString(), mImpl->surveyID, mImpl->userName,
          mImpl->viewAddress.GetURLString(), mImpl->instructions, mImpl->serverName})
        size += qel_CString(text).GetStreamedSize();
    return size;
}

void sy_CSurveyOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    // The password is never written.
    qel_CString(mImpl->uploadAddress.GetURLString()).WriteToStream(stream);
    // The fields carry no names or tags, so ReadLayer depends on this exact order, flags between
    // strings included.
    qel_CString(mImpl->surveyAddress.GetURLString()).WriteToStream(stream);
    qel_CString(mImpl->surveyID).WriteToStream(stream);
    qel_CString(mImpl->userName).WriteToStream(stream);
    stream.WriteBool(mImpl->replaceData);
    qel_CString(mImpl->viewAddress.GetURLString()).WriteToStream(stream);
    qel_CString(mImpl->instructions).WriteToStream(stream);
    stream.WriteBool(mImpl->changed);
    qel_CString(mImpl->serverName).WriteToStream(stream);
    stream.WriteBool(mImpl->downloadWithAccount);
}

void sy_CSurveyOrigin::ReadLayer(qel_CReadStream& stream)
{
    // Clears what the stream does not hold, above all the password and the snapshot, so nothing of
    // an earlier survey is left beside the fields read.
    mImpl->Reset();
    qel_CString text;
    text.ReadFromStream(stream);
    mImpl->uploadAddress = Parsed(text);
    text.ReadFromStream(stream);
    mImpl->surveyAddress = Parsed(text);
    text.ReadFromStream(stream);
    mImpl->surveyID = text;
    text.ReadFromStream(stream);
    mImpl->userName = text;
    mImpl->replaceData = stream.ReadBool();
    text.ReadFromStream(stream);
    mImpl->viewAddress = Parsed(text);
    if (mImpl->viewAddress.IsValid())
        mImpl->downloadWithAccount = true;
    text.ReadFromStream(stream);
    mImpl->instructions = text;
    mImpl->changed = stream.ReadBool();
    text.ReadFromStream(stream);
    mImpl->serverName = text;
    mImpl->downloadWithAccount = stream.ReadBool();
}

// ---- The account dialog

namespace {

// Borrowed from whoever installed it, and so must stay alive while installed. Null selects the
// cancelling prompt.
sy_MSurveyAccountPrompt* gAccountPrompt = nullptr;

// Stands in where no dialog is installed. Its answer is that of a user who cancels, so
// EnsureAccount returns false and no account is sent.
class CCancellingPrompt : public sy_MSurveyAccountPrompt {
public:
    bool Ask(qel_CHostWindow* /*window*/, const qel_CString& /*title*/, const qel_CString& /*message*/,
             qel_CString& /*userName*/, qel_CString& /*password*/) override
    {
        return false;
    }
};

} // namespace

sy_MSurveyAccountPrompt& sy_MSurveyAccountPrompt::Get()
{
    // Lives from the first call to the end of the run, so the reference returned stays valid.
    static CCancellingPrompt cancelling;
    return gAccountPrompt != nullptr ? *gAccountPrompt : cancelling;
}

// Hands back the prompt installed before, so a caller can put it back afterwards; passing null
// returns to the cancelling one.
sy_MSurveyAccountPrompt* sy_MSurveyAccountPrompt::Install(sy_MSurveyAccountPrompt* prompt)
{
    sy_MSurveyAccountPrompt* previous = gAccountPrompt;
    gAccountPrompt = prompt;
    return previous;
}
