/*
 * Rewrites the plain attributes of a source as cases of two attributes, one naming where a value
 * came from and one holding the value. Stack does the work and can be called directly; MakeCases
 * runs it with the stored names and turns a standard exception into an alert. Stack builds the
 * pairs in an array of its own and hands them to the destination in one go, inside a change batch.
 * The layer methods stream just the two names.
 */
#include "vl_CStackAttributesOrigin.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UAlerts.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCaseDataNode.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollectionAppearances.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CThingNotification.h"
#include "vl_UAttributeNames.h"
#include "vl_UResourceIDs.h"

#include <exception>
#include <string>

namespace {

constexpr int16_t kOriginTexts = vl_UResourceIDs::kOriginTextsList;
constexpr int32_t kGroupItem = 0;
constexpr int32_t kValueItem = 1;
constexpr int32_t kPanelTitleItem = 2;
constexpr int16_t kTitleTexts = vl_UResourceIDs::kSimulationTitlesList;
constexpr int32_t kStackedTitleItem = 7;

qel_CString Item(int16_t list, int32_t item)
{
    return qel_CString(qel_CStringListItem(list, item).GetString());
}

// The names of the destination's first and second attribute, each only when that
// attribute is not a standard one.
void GetCurrentNames(const vl_CCaseDataNode& destination, qel_CString& first, qel_CString& second)
{
    const std::unique_ptr<vl_CAttributeIterator> attributes = destination.NewAttributeIterator();
    vl_CAttributeReference ref;
    int32_t k = 0;
    // k counts positions, not accepted attributes: when the first attribute is a standard one,
    // first stays empty and the next attribute still goes to second.
    for (attributes->First(ref); !attributes->IsDone() && k < 2; attributes->Next(ref), ++k) {
        const vl_CAttribute* attribute = ref.GetAttribute();
        if (attribute == nullptr || (attribute->GetFlags() & vl_CAttribute::kStandard) != 0)
            continue;
        (k == 0 ? first : second) = attribute->GetName();
    }
}

} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CStackAttributesOrigin::Create(const void* /*context*/)
{
    return std::make_unique<vl_CStackAttributesOrigin>(nullptr, nullptr);
}

vl_CStackAttributesOrigin::vl_CStackAttributesOrigin(vl_CCaseDataNode* collection, vl_CCaseDataNode* source)
    : vl_CDerivedCollectionOrigin(collection), mGroupName(Item(kOriginTexts, kGroupItem)),
      mValueName(Item(kOriginTexts, kValueItem))
{
    SetSource(source);
}

vl_CStackAttributesOrigin::~vl_CStackAttributesOrigin() = default;

void vl_CStackAttributesOrigin::MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/)
{
    vl_CCaseDataNode* destination = GetCollection();
    // Tested before Stack, whose first act on the destination is to delete its cases.
    if (destination == nullptr || destination->IsLocked(vl_CCaseDataNode::kLockValues))
        return;
    try {
        Stack(GetSource(), *destination, mGroupName, mValueName);
    } catch (const std::exception&) {
        // A stacking that fails part way (a value the store refuses, memory) must not end
        // the program from inside a source notification: the user hears of it and the
        // collection keeps the cases made so far.
        qel_UAlerts::ShowNoteAlertFromResource(kStackingFailedText);
    }
}

bool vl_CStackAttributesOrigin::GetDefaultCollectionName(qel_CString& name) const
{
    qel_CString source;
    if (GetSource() != nullptr)
        GetSource()->GetName(source);
    std::string text = Item(kTitleTexts, kStackedTitleItem);
    // Replaces the first marker only. Without a source the name is empty, so the marker simply
    // disappears; a text without the marker is used as it stands.
    if (const size_t at = text.find("<1>"); at != std::string::npos)
        text.replace(at, 3, source);
    name = text;
    return true;
}

void vl_CStackAttributesOrigin::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = Item(kOriginTexts, kPanelTitleItem);
}

bool vl_CStackAttributesOrigin::Stack(const vl_CCaseDataNode* source, vl_CCaseDataNode& destination,
                                      qel_CString group, qel_CString value)
{
    vl_UAttributeNames::MakeLegalIdentifier(group);
    vl_UAttributeNames::MakeLegalIdentifier(value);
    // Emptiness is tested after legalising, so the defaults stand in for what is left of a name,
    // not for what was typed.
    if (group.empty() || value.empty()) {
        qel_CString first, second;
        GetCurrentNames(destination, first, second);
        if (group.empty())
            group = first.empty() ? Item(kOriginTexts, kGroupItem) : first;
        if (value.empty())
            value = second.empty() ? Item(kOriginTexts, kValueItem) : second;
    }
    // Compared after the defaults are filled in, since those can clash too: a group named "value"
    // with the default "Value" gives "Value_".
    if (qel_UTextUtilities::StringEqualNoCase(group, value))
        value += "_";

    qel_CChangeBatchScope batch(&destination);
    // The old cases go before the source is tested, so a null source leaves an empty collection
    // and still counts as success.
    destination.RemoveCases(0, destination.GetCaseCount());
    if (source == nullptr)
        return true;

    // Taken before the new cases arrive, because they are to be placed after this cell.
    const qel_CPoint lastCell =
        mAppearances != nullptr ? mAppearances->GetLastGridCell() : qel_CPoint(0.0, 0.0);
    // An exception while this array is being filled leaves the destination without cases, since
    // the old ones are already gone.
    auto holder = std::make_unique<vl_CHomoCaseArray>();
    vl_CAttributeReference groupRef, valueRef;
    holder->AddAttribute(groupRef, group, 0);
    holder->AddAttribute(valueRef, value, 0);
    const int32_t caseCount = source->GetCaseCount();
    const std::unique_ptr<vl_CAttributeIterator> attributes = source->NewAttributeIterator();
    vl_CAttributeReference ref;
    // Attributes are the outer loop, so the cases of one group stay together. With A holding 1 and
    // 2, and B holding 3 and nothing, the result is (A, 1), (A, 2), (B, 3).
    for (attributes->First(ref); caseCount > 0 && !attributes->IsDone(); attributes->Next(ref)) {
        const vl_CAttribute* attribute = ref.GetAttribute();
        if (attribute == nullptr || attribute->GetSubAttributes() != nullptr ||
            (attribute->GetFlags() & vl_CAttribute::kStandard) != 0)
            continue;
        vl_CDataElement name;
        name.SetString(attribute->GetName());
        for (int32_t i = 0; i < caseCount; ++i) {
            if (!source->HasValue(i, ref))
                continue;
            vl_CDataElement element;
            // Read as stored, so that the value keeps its unit.
            source->GetValue(i, ref, element, kUnitModeAsStored);
            // A value that is present can still be empty once fetched, hence the second test after
            // HasValue.
            if (element.IsEmpty())
                continue;
            // The count before the insertion is the index of the case about to be added.
            const int32_t k = holder->GetCaseCount();
            holder->InsertCases(k, 1, 0);
            holder->SetValue(k, valueRef, element);
            holder->SetValue(k, groupRef, name);
        }
    }
    // Counted now because the move below leaves holder null.
    const int32_t stacked = holder->GetCaseCount();
    if (stacked > 0) {
        const int32_t first = destination.GetCaseCount();
        // AdoptCases takes a reference to a pointer of the base type, so the array has to change
        // to that type first.
        std::unique_ptr<vl_CCaseDataNode> adopted = std::move(holder);
        destination.AdoptCases(adopted, 0);
        if (mAppearances != nullptr) {
            mAppearances->PlaceNewCases(first, destination.GetCaseCount() - first, lastCell);
            mAppearances->UseFirstAttributeAsCaption();
        }
    }
    // Sent even when nothing was stacked, because the earlier cases have been removed.
    vl_CThingNotification values(kNotifyThingValues);
    destination.Broadcast(values);
    return true;
}

int32_t vl_CStackAttributesOrigin::GetLayerSize() const
{
    // Must cover exactly the strings WriteLayer writes, which ReadLayer reads back in the same
    // order.
    return mGroupName.GetStreamedSize() + mValueName.GetStreamedSize();
}

void vl_CStackAttributesOrigin::WriteLayer(qel_CWriteStream& stream) const
{
    mGroupName.WriteToStream(stream);
    mValueName.WriteToStream(stream);
}

void vl_CStackAttributesOrigin::ReadLayer(qel_CReadStream& stream)
{
    // Both names are read before either is stored, so a failing read changes neither.
    qel_CString group, value;
    group.ReadFromStream(stream);
    value.ReadFromStream(stream);
    if (!group.empty())
        mGroupName = group;
    if (!value.empty())
        mValueName = value;
}
