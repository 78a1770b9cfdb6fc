/*
 * Keeps the state of an import module's panel: its description, the user's choices, the request
 * state and the texts its controls show. The base class holds the state, the configuration file's
 * name and the tree state; the standard origin adds the interface read from that file and a map of
 * saved choices. Loading a configuration replaces the interface, registers for its choices and
 * fills the map, which later changes keep current. Each class streams its own layer, where size,
 * write and read must agree field by field.
 */
#include "vl_CStdImportOrigin.h"

#include "qel_CIndexSet.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"
#include "qel_UStringLists.h"
#include "vl_CCaseCommands.h"
#include "vl_CCaseDataNode.h"
#include "vl_UImportModules.h"

#include <fstream>

namespace {
constexpr int16_t kStatusTexts = 1665;
constexpr int32_t kOneCaseItem = 0;
constexpr int32_t kCasesItem = 1;
constexpr int32_t kCurrentRequestItem = 2;
} // namespace

// ---- vl_CConfigurationOrigin

void vl_CConfigurationOrigin::SetConfigurationFile(const qel_CString& name)
{
    // Set first, because LoadConfiguration looks the file up by this name.
    mConfigurationFile = name;
    LoadConfiguration();
}

bool vl_CConfigurationOrigin::IsBusy() const
{
    return mRequestState == kSubmitting || mRequestState == kInProgress || mRequestState == kDownloading;
}

// Unlike IsBusy, leaves out kInProgress, the state in which the submit button stays enabled to
// cancel.
bool vl_CConfigurationOrigin::IsTransferring() const
{
    return mRequestState == kSubmitting || mRequestState == kDownloading;
}

void vl_CConfigurationOrigin::SetRequestState(ERequestState state)
{
    // Setting the same state again is silent, so callers may repeat it freely.
    if (state == mRequestState)
        return;
    mRequestState = state;
    Notify(kRequestStateChanged);
}

// Knows no control codes, but still clears text so that the caller never keeps an old value.
bool vl_CConfigurationOrigin::GetControlText(qel_FourCC /*code*/, qel_CString& text)
{
    text.clear();
    return false;
}

std::unique_ptr<qel_CCommand> vl_CConfigurationOrigin::MakeDeleteAllCasesCommand()
{
    return nullptr;
}

int32_t vl_CConfigurationOrigin::GetLayerSize() const
{
    // The 4 bytes are the request state that WriteLayer puts first.
    return 4 + mConfigurationFile.GetStreamedSize() + mTreeState.GetStreamedSize();
}

void vl_CConfigurationOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mRequestState);
    mConfigurationFile.WriteToStream(stream);
    mTreeState.Write(stream);
}

void vl_CConfigurationOrigin::ReadLayer(qel_CReadStream& stream)
{
    mConfigurationFile.clear();
    // A request cannot go on in a document read again: the origin is idle.
    stream.ReadInt32();
    // Assigned directly, so reading a document sends no state notification. The stored number was
    // read only to reach the next field.
    mRequestState = kIdle;
    qel_CString name;
    name.ReadFromStream(stream);
    // Without a name nothing is loaded, and the interface stays as it was.
    if (!name.empty())
        SetConfigurationFile(name);
    mTreeState.Read(stream);
}

// ---- vl_CStdImportOrigin

vl_CStdImportOrigin::vl_CStdImportOrigin(vl_CCaseDataNode* collection)
    : vl_CConfigurationOrigin(collection), mInterface(std::make_unique<vl_CImportInterface>())
{
}

vl_CStdImportOrigin::~vl_CStdImportOrigin() = default;

void vl_CStdImportOrigin::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = mInterface->GetValue("title");
}

void vl_CStdImportOrigin::GetPanelSize(double& width, double& height) const
{
    width = 300.0;
    height = 325.0;
}

const qel_CString& vl_CStdImportOrigin::GetInterfaceText(const char* name)
{
    // The text belongs to the interface, so do not keep the reference across LoadConfiguration,
    // which replaces that object.
    return mInterface->GetSectionValue("interface-section", name);
}

bool vl_CStdImportOrigin::IsControlEnabled(qel_FourCC code) const
{
    // The button stays enabled in kInProgress, where it cancels the request; while submitting or
    // downloading it is off.
    return code == kSubmitButton && GetRequestState() != kSubmitting && GetRequestState() != kDownloading;
}

// The result tells whether the code is known, not whether there is text: a description lacking an
// entry still gives true.
bool vl_CStdImportOrigin::GetControlText(qel_FourCC code, qel_CString& text)
{
    text.clear();
    switch (code) {
    case kCreditText:
        GetCreditText(text);
        return true;
    case kCreditURL:
        text = GetInterfaceText("credit-url");
        return true;
    case kStatusText:
        GetStatusText(text);
        return true;
    case kCreditURLText:
        text = GetInterfaceText("crediturl-text");
        return true;
    case kRequestSummary:
        GetRequestSummary(text);
        return true;
    case kSubmitButton:
        GetSubmitTitle(text);
        return true;
    default:
        return false;
    }
}

void vl_CStdImportOrigin::DoToEachOutlineElement(vl_CDoToEachOutlineElementFunc& func)
{
    mInterface->DoToEachOutlineElement(func);
}

vl_COutlineElement* vl_CStdImportOrigin::FindOutlineElement(vl_CTestOneOutlineElementFunc& test)
{
    return mInterface->FindOutlineElement(test);
}

void vl_CStdImportOrigin::SetCurrentOutlineElement(vl_COutlineElement* element)
{
    // Choosing the current element again sends no notification.
    if (element == mInterface->GetCurrentElement())
        return;
    mInterface->SetCurrentElement(element);
    Notify(kOutlineElementChanged);
}

vl_COutlineElement* vl_CStdImportOrigin::GetCurrentOutlineElement() const
{
    return mInterface->GetCurrentElement();
}

vl_CImportChoice* vl_CStdImportOrigin::NextChoiceAfter(const vl_CImportChoice* choice)
{
    // The test carries the starting choice, and the search returns the first element it accepts.
    vl_UImportInterface::CIsNextAfterFunc next(choice);
    return mInterface->FindChoiceElement(next);
}

void vl_CStdImportOrigin::LoadConfiguration()
{
    // The old interface's choices go with it, and with them this origin's registrations.
    mInterface = std::make_unique<vl_CImportInterface>();
    mSavedChoices = vl_CSavedChoiceMap();
    const std::filesystem::path file = vl_UImportModules::FindModuleFile(GetConfigurationFile());
    std::error_code error;
    // A file that is not found, too large or of unknown size is not read, which leaves the fresh,
    // empty interface in place.
    if (!file.empty() && std::filesystem::file_size(file, error) <= kMaxDescriptionBytes && !error) {
        std::ifstream stream(file, std::ios::binary);
        if (stream)
            mInterface->ReadDescription(stream);
    }
    // From here on a change to a choice arrives in ReceiveChoiceChange.
    vl_UImportInterface::CExpressInterestFunc listen(*this);
    mInterface->DoToEachChoiceElement(listen);
    // Starts the map with the choices as the description sets them, so it is complete before the
    // user changes one.
    vl_UImportInterface::CGatherChosenIdentifiersFunc gather(mSavedChoices);
    mInterface->DoToEachChoiceElement(gather);
}

void vl_CStdImportOrigin::ReceiveChoiceChange(qel_CNotification& notification)
{
    if (notification.GetCode() == vl_CImportChoice::kChoiceChanged) {
        // Keeps the map in step with each change, so WriteLayer can store it without asking the
        // interface.
        if (const auto* choice = dynamic_cast<const vl_CImportChoice*>(notification.GetSender()))
            mSavedChoices.Set(choice->GetIdentifier(), choice->GetValueText(), choice->IsChosen());
    }
    // Passed on whatever the code is, so that listeners of the origin need not register with
    // single choices.
    Broadcast(notification);
}

void vl_CStdImportOrigin::GetRequestSummary(qel_CString& text)
{
    std::string titles;
    vl_UImportInterface::CAppendChoiceTitlesThatAreOn append(titles);
    mInterface->DoToEachChoiceElement(append);
    text = qel_CString(std::string(qel_CStringListItem(kStatusTexts, kCurrentRequestItem).GetString()) + titles);
}

void vl_CStdImportOrigin::GetStatusText(qel_CString& text)
{
    switch (GetRequestState()) {
    case kSubmitting:
        text = GetInterfaceText("submit-text");
        return;
    case kInProgress:
        text = GetInterfaceText("inprogress-text");
        return;
    case kDownloading:
        text = GetInterfaceText("downloading-text");
        return;
    default: {
        // Idle, received and cancelled all show the case count, and a missing collection counts as
        // 0. Only 1 takes the singular text: 0 and 2 take the plural. The list text follows the
        // number directly, so it must bring its own space.
        const int32_t count = GetCollection() != nullptr ? GetCollection()->GetCaseCount() : 0;
        text = qel_CString(std::to_string(count) +
                           std::string(qel_CStringListItem(kStatusTexts, count == 1 ? kOneCaseItem : kCasesItem).GetString()));
        return;
    }
    }
}

void vl_CStdImportOrigin::GetCreditText(qel_CString& text)
{
    text = GetInterfaceText("credit-text");
}

void vl_CStdImportOrigin::GetSubmitTitle(qel_CString& text)
{
    // The title also reads cancel in kDownloading, although IsControlEnabled turns the button off
    // there.
    const bool cancels = GetRequestState() == kInProgress || GetRequestState() == kDownloading;
    text = GetInterfaceText(cancels ? "cancel-text" : "download-text");
}

std::unique_ptr<qel_CCommand> vl_CStdImportOrigin::MakeDeleteAllCasesCommand()
{
    vl_CCaseDataNode* collection = GetCollection();
    // Null tells the caller there is nothing to delete. It also keeps the range below valid, whose
    // last index is included: 3 cases give 0 to 2, but none would give -1.
    if (collection == nullptr || collection->GetCaseCount() == 0)
        return nullptr;
    qel_CIndexSet all;
    all.AddRange(0, collection->GetCaseCount() - 1);
    return std::make_unique<vl_CDeleteCasesCommand>(mCommandOwner, *collection, all, 0);
}

int32_t vl_CStdImportOrigin::GetLayerSize() const
{
    // The 4 bytes are the zero count that WriteLayer puts between the interface and the file name.
    return mInterface->GetStreamedSize() + 4 + mRequestFileName.GetStreamedSize() + mSavedChoices.GetStreamedSize();
}

void vl_CStdImportOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    mInterface->Write(stream);
    // An empty list of identifiers: ReadLayer still expects this count, which older documents
    // fill, while the choices now go into the map at the end.
    stream.WriteInt32(0);
    mRequestFileName.WriteToStream(stream);
    mSavedChoices.Write(stream);
}

void vl_CStdImportOrigin::ReadLayer(qel_CReadStream& stream)
{
    // Drops what loading the configuration gathered, so that the stored choices start from an
    // empty map.
    mSavedChoices = vl_CSavedChoiceMap();
    mInterface->Read(stream);
    const int32_t older = stream.ReadInt32();
    stream.CheckCount(older, 1, "vl_CStdImportOrigin: identifier count");
    for (int32_t i = 0; i < older; ++i) {
        qel_CString identifier;
        identifier.ReadFromStream(stream);
        // The older form lists identifiers alone, so each one counts as chosen, with "1" as its
        // value.
        mSavedChoices.Set(identifier, qel_CString("1"), true);
    }
    mRequestFileName.ReadFromStream(stream);
    vl_UImportInterface::CRestoreSavedStateFunc restore(mSavedChoices);
    try {
        mSavedChoices.Read(stream);
    } catch (const qel_XUnderflowError&) {
        // An older document ends before the saved choices: what was read still applies.
        mInterface->DoToEachChoiceElement(restore);
        // Passed on after the restore, so the caller still learns that the stream ended early.
        throw;
    }
    // Comes after the interface and the map are both read, since it applies the one to the other.
    mInterface->DoToEachChoiceElement(restore);
}
