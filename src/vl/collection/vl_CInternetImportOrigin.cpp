#include "vl_CInternetImportOrigin.h"

#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CUndoHistory.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_CChangeCollOriginCmd.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_MWebImports.h"

namespace {
constexpr int16_t kImportTexts = 518;
constexpr int32_t kImportAgainItem = 3;
// The inspector shows the origin's own panel after an import.
constexpr qel_FourCC kOriginPanel = qel_FourChar("OrPn");
} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CInternetImportOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CInternetImportOrigin>(nullptr, vl_CURL());
}

vl_CInternetImportOrigin::vl_CInternetImportOrigin(vl_CCaseDataNode* collection, const vl_CURL& url)
    : vl_CCollectionOrigin(collection), mURL(url)
{
}

void vl_CInternetImportOrigin::GetRegenerateCommandText(qel_CString& text) const
{
    text = qel_CStringListItem(kImportTexts, kImportAgainItem).GetString();
}

bool vl_CInternetImportOrigin::Reimport(qel_MCommandOwner* owner)
{
    auto* collection = dynamic_cast<vl_CCollection*>(GetCollection());
    // A read-only collection takes no imports.
    if (collection == nullptr || collection->IsLocked(vl_CCollection::kLockValuesFlag))
        return false;
    if (owner == nullptr) {
        collection->NotifyStructureChanged();
        return false;
    }
    if (!mURL.IsValid()) {
        qel_UAlerts::ShowStopAlertFromResource(kNotWellFormedText);
        return false;
    }
    return vl_MWebImports::Get().ImportFromAddress(*collection, owner, mURL.GetURLString(), GetReplaceExistingCases());
}

bool vl_CInternetImportOrigin::ImportIntoCollection(vl_CCollectionComponent& component, const vl_CURL& url)
{
    vl_CCollectionContent* content = component.GetCollectionContent();
    if (content == nullptr || content->GetCollection().IsLocked(vl_CCollection::kLockValuesFlag))
        return false;
    RememberedLocation() = url.GetURLString();
    if (!url.IsValid()) {
        qel_UAlerts::ShowStopAlertFromResource(kNotWellFormedText);
        return false;
    }
    // Leaving the scope uncommitted takes back whatever was done in it.
    qel_CCompoundCommandScope scope(component.GetUndoHistory(), &component);
    if (!vl_MWebImports::Get().ImportFromAddress(content->GetCollection(), &component, url.GetURLString(), false))
        return false;
    (new vl_CChangeCollOriginCmd(&component, bdl_CComponentReference(&component),
                                 std::make_unique<vl_CInternetImportOrigin>(nullptr, url), kOriginPanel))
        ->Do(true);
    scope.CommitUnnamed();
    return true;
}

std::string& vl_CInternetImportOrigin::RememberedLocation()
{
    static std::string location = "http://";
    return location;
}

int32_t vl_CInternetImportOrigin::GetLayerSize() const
{
    return qel_CString(mURL.GetURLString()).GetStreamedSize();
}

void vl_CInternetImportOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    qel_CString(mURL.GetURLString()).WriteToStream(stream);
}

void vl_CInternetImportOrigin::ReadLayer(qel_CReadStream& stream)
{
    qel_CString text;
    text.ReadFromStream(stream);
    mURL = text.empty() ? vl_CURL() : vl_CURL(std::string(text));
}
