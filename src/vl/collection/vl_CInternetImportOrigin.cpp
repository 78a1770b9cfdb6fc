/*
 * Imports cases from a web address into a collection and keeps that address as the collection's
 * origin. A first import checks the lock, remembers the location, validates the address, and
 * passes two callables to a shared helper, one that imports and one that makes the origin. A
 * repeated import uses the stored address and the origin's replace option. The origin class itself
 * is picked by registered creators, with this one as fallback, and the address is streamed as a
 * single string.
 */
#include "vl_CInternetImportOrigin.h"

#include "qel_CReadStream.h"
#include "qel_CString.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CDynamicInternetImportOriginCreator.h"
#include "vl_MWebImports.h"
#include "vl_UImportOrigins.h"
#include "vl_UResourceIDs.h"

namespace {
constexpr int16_t kImportTexts = vl_UResourceIDs::kImportTextsList;
constexpr int32_t kImportURLItem = 1;
constexpr int32_t kImportAgainItem = 3;

// The plain web import: any collection and a well-formed address.
class CInternetImportOriginCreator : public vl_CDynamicInternetImportOriginCreator {
public:
    int32_t Score(const vl_CCaseDataNode* collection, const vl_CURL& address) const override
    {
        // The score is 1 only when both conditions hold; a null collection or an address that is
        // not well formed gives 0.
        return collection != nullptr && address.IsValid() ? 1 : 0;
    }
    std::unique_ptr<vl_CCollectionOrigin> Create(qel_MCommandOwner* /*owner*/, vl_CCaseDataNode* /*collection*/,
                                                 const vl_CURL& address) const override
    {
        // The origin starts with no collection; the collection passed in plays no part in making
        // it.
        return std::make_unique<vl_CInternetImportOrigin>(nullptr, address);
    }
};
} // namespace

void vl_CInternetImportOrigin::RegisterOriginCreator()
{
    vl_CDynamicInternetImportOriginCreator::Register(kClassID, std::make_unique<CInternetImportOriginCreator>());
}

std::unique_ptr<vl_CCollectionOrigin> vl_CInternetImportOrigin::MakeImportedOrigin(qel_MCommandOwner* owner,
                                                                                   vl_CCaseDataNode* collection,
                                                                                   const vl_CURL& url)
{
    std::unique_ptr<vl_CCollectionOrigin> origin =
        vl_CDynamicInternetImportOriginCreator::MakeOrigin(owner, collection, url);
    // A null answer from the creators falls back to the plain web origin, so the result is never
    // null.
    return origin ? std::move(origin) : std::make_unique<vl_CInternetImportOrigin>(nullptr, url);
}

std::unique_ptr<vl_CCollectionOrigin> vl_CInternetImportOrigin::Create(const void* /*context*/)
{
    // A blank object for the archiver to fill; ReadLayer then replaces the address.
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

void vl_CInternetImportOrigin::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = qel_CStringListItem(kImportTexts, kImportURLItem).GetString();
}

bool vl_CInternetImportOrigin::Reimport(qel_MCommandOwner* owner)
{
    // Null means there is nothing to import into, and the address is then not even checked, so no
    // alert appears.
    vl_CCollection* collection = vl_UImportOrigins::CollectionToImportAgain(*this, owner);
    if (collection == nullptr)
        return false;
    if (!mURL.IsValid()) {
        qel_UAlerts::ShowStopAlertFromResource(kNotWellFormedText);
        return false;
    }
    // The option is read at the time of the import, so the latest setting of the panel's box
    // counts.
    return vl_MWebImports::Get().ImportFromAddress(*collection, owner, mURL.GetURLString(), GetReplaceExistingCases());
}

bool vl_CInternetImportOrigin::ImportIntoCollection(vl_CCollectionComponent& component, const vl_CURL& url)
{
    vl_CCollectionContent* content = component.GetCollectionContent();
    // This test comes before the location is stored, so an attempt on a locked collection leaves
    // the next prompt's starting text alone.
    if (content == nullptr || content->GetCollection().IsLocked(vl_CCollection::kLockValuesFlag))
        return false;
    // Stored before the address is validated or downloaded, so a failed import also changes what
    // the next prompt starts from.
    RememberedLocation() = url.GetURLString();
    if (!url.IsValid()) {
        qel_UAlerts::ShowStopAlertFromResource(kNotWellFormedText);
        return false;
    }
    return vl_UImportOrigins::ImportAndRemember(
        component,
        [&](vl_CCollection& collection, qel_MCommandOwner& owner) {
            // The last argument is false, so a first import adds to the existing cases; Reimport
            // passes the origin's option instead.
            return vl_MWebImports::Get().ImportFromAddress(collection, &owner, url.GetURLString(), false);
        },
        [&](vl_CCollection& collection, qel_MCommandOwner& owner) {
            return MakeImportedOrigin(&owner, &collection, url);
        });
}

std::string& vl_CInternetImportOrigin::RememberedLocation()
{
    // Handed out by reference, so an assignment through it is seen by every later caller.
    static std::string location = "http://";
    return location;
}

int32_t vl_CInternetImportOrigin::GetLayerSize() const
{
    // Measures the same string that WriteLayer writes; the two must change together or the stated
    // size will not match the data.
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
