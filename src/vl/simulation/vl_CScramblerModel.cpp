/*
 * Fills a collection with copies of all its source's cases in which one attribute's values are
 * dealt out among the cases in a new random order, while the other attributes keep their rows. Run
 * builds the copy, empties the destination, matches its attributes to the source's and shuffles
 * the one column. The attribute is kept by name in the settings. Notifications from the source
 * lead back to SourceConnected, so that name is checked again whenever the source's attributes
 * change. Two shuffles give the same permutation: one swaps stored elements, the other goes
 * through cell values.
 */
#include "vl_CScramblerModel.h"

#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCollection.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CRandomGenerator.h"
#include "vl_CSimulationSpec.h"
#include "vl_CSynchronizeAttributes.h"
#include "vl_CThing.h"
#include "vl_CThingNotification.h"
#include "vl_UResourceIDs.h"

#include <utility>
#include <vector>

namespace {

constexpr int16_t kPanelStrings = vl_UResourceIDs::kSimulationPanelList;
constexpr int32_t kActionTitleItem = 6;
constexpr int32_t kPanelTitleItem = 20;
constexpr int16_t kTitleStrings = vl_UResourceIDs::kSimulationTitlesList;
constexpr int32_t kTitleItem = 5;

// The destination gets its attributes without their formulas; the copied cases bring the computed
// values along.
constexpr uint32_t kCopyOptions = vl_CAttribute::kCopyRemoveFormula;
constexpr uint32_t kProgramAttributeFlag = 0x01;

// Changes of the source after which the chosen name may no longer stand for a scramblable
// attribute. Changes of case values are not among them, so they leave the choice alone.
bool IsStructureChange(uint32_t code)
{
    switch (code) {
    case kNotifySourceAttached:
    case kNotifySourceDetached:
    case kNotifySourcesChanged:
    case kNotifyAttributeAdded:
    case kNotifyAttributeRemoved:
    case kNotifyAttributeRenamed:
    case kNotifyAttributeFormula:
    case kNotifyThingDetached:
        return true;
    default:
        return false;
    }
}

// The trades of a forward shuffle of n entries (n at least 2), drawn in one go.
std::vector<int32_t> DrawShuffle(int32_t n)
{
    // One target fewer than entries, since the last has nothing left to trade with. Both callers
    // return early below two cases; n = 0 would ask for a vector of size -1 turned unsigned.
    std::vector<int32_t> targets(static_cast<size_t>(n - 1));
    vl_CRandomGenerator::Get().NextShuffleTargets(n, targets.data());
    return targets;
}

} // namespace

std::unique_ptr<vl_CCollectionOrigin> vl_CScramblerModel::Create(const void* /*context*/)
{
    return std::make_unique<vl_CScramblerModel>(nullptr);
}

vl_CScramblerModel::vl_CScramblerModel(vl_CCaseDataNode* destination)
    : vl_CSimulationModel(destination, std::make_unique<vl_CScramblerSpec>())
{
    ChooseDefaultAttribute();
}

void vl_CScramblerModel::GetActionTitle(qel_CString& text) const
{
    text = qel_CStringListItem(kPanelStrings, kActionTitleItem).GetString();
}

bool vl_CScramblerModel::GetTitle(qel_CString& name) const
{
    return MakeTitle(kTitleStrings, kTitleItem, name);
}

bool vl_CScramblerModel::GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const
{
    return MakeTitleFrom(kTitleStrings, kTitleItem, sourceName, name);
}

void vl_CScramblerModel::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const
{
    title = qel_CStringListItem(kPanelStrings, kPanelTitleItem).GetString();
}

vl_CScramblerSpec& vl_CScramblerModel::GetScramblerSettings() const
{
    // The cast rests on the constructor, which makes the settings a vl_CScramblerSpec, and on
    // FitsSettings, which answers false for settings of another type.
    return static_cast<vl_CScramblerSpec&>(GetSettings());
}

const qel_CString& vl_CScramblerModel::GetScrambledAttribute() const
{
    return GetScramblerSettings().GetAttributeName();
}

void vl_CScramblerModel::SetScrambledAttribute(const qel_CString& name)
{
    GetScramblerSettings().SetAttributeName(name);
}

bool vl_CScramblerModel::FitsSettings(const vl_CSimulationSpec& settings) const
{
    return dynamic_cast<const vl_CScramblerSpec*>(&settings) != nullptr;
}

// An unbound reference, an attribute that has sub-attributes and one with the program flag set are
// all refused. Flags 0x03 refuse, for instance, while 0x02 alone does not.
bool vl_CScramblerModel::IsScramblable(const vl_CAttributeReference& attribute)
{
    const vl_CAttribute* a = attribute.GetAttribute();
    return a != nullptr && a->GetSubAttributes() == nullptr && (a->GetFlags() & kProgramAttributeFlag) == 0;
}

// The first scramblable attribute in the source's order wins. Without a source, or when none
// qualifies, the name becomes empty, and Run then copies the cases unshuffled.
void vl_CScramblerModel::ChooseDefaultAttribute()
{
    qel_CString chosen;
    if (const vl_CCollection* source = GetSourceCaseData()) {
        std::unique_ptr<vl_CAttributeIterator> it = source->NewAttributeIterator();
        vl_CAttributeReference ref;
        for (it->First(ref); it->GetCurrent(ref); it->Next(ref)) {
            if (IsScramblable(ref)) {
                chosen = ref.GetAttribute()->GetName();
                break;
            }
        }
    }
    SetScrambledAttribute(chosen);
}

// A choice that the source still has and that is still scramblable is kept; otherwise the default
// replaces it.
void vl_CScramblerModel::SourceConnected()
{
    vl_CAttributeReference found;
    const vl_CCollection* source = GetSourceCaseData();
    if (source == nullptr || !source->FindAttribute(GetScrambledAttribute(), found, false) || !IsScramblable(found))
        ChooseDefaultAttribute();
}

void vl_CScramblerModel::ReceiveNotification(qel_CNotification& notification)
{
    vl_CSimulationModel::ReceiveNotification(notification);
    if (GetSource() == nullptr || notification.GetSender() != GetSource()->AsNotifier())
        return;
    const uint32_t code = notification.GetCode();
    if (code == kNotifyAttributeRenamed) {
        if (const auto* change = dynamic_cast<const vl_CThingNotification*>(&notification);
            change != nullptr && change->GetAttribute().IsBound())
            SetScrambledAttribute(change->GetAttribute().GetAttribute()->GetName());
    }
    // The notification goes out even when SourceConnected kept the name, so a receiver can't take
    // it as proof that another attribute was chosen.
    if (IsStructureChange(code)) {
        SourceConnected();
        Notify(kScrambledAttributeChanged);
    }
}

void vl_CScramblerModel::ScrambleAttribute(vl_CCaseDataNode& cases, const vl_CAttributeReference& attribute)
{
    const int32_t n = cases.GetCaseCount();
    if (n < 2)
        return;
    std::vector<vl_CDataElement> values(static_cast<size_t>(n));
    // All values are read before the first is stored, so each store puts back an original value
    // and none is lost or doubled.
    cases.ReadValues(0, n, attribute, values.data(), kUnitModeAsStored);
    const std::vector<int32_t> targets = DrawShuffle(n);
    // With values A B C D and targets 2, 3, 2 the trades give C B A D, then C D A B, and the last
    // trades place 2 with itself.
    for (int32_t i = 0; i < n - 1; ++i)
        std::swap(values[static_cast<size_t>(i)], values[static_cast<size_t>(targets[static_cast<size_t>(i)])]);
    for (int32_t i = 0; i < n; ++i)
        cases.SetValue(i, attribute, values[static_cast<size_t>(i)]);
}

void vl_CScramblerModel::ShuffleColumn(vl_CHomoCaseArray& cases, const vl_CAttributeReference& attribute)
{
    vl_CCaseAttribute* column = attribute.GetAttribute() != nullptr ? attribute.GetAttribute()->AsCaseAttribute() : nullptr;
    // An attribute without a case column has no stored elements to swap, so its values are read
    // and written back instead.
    if (column == nullptr) {
        ScrambleAttribute(cases, attribute);
        return;
    }
    // The draws and swaps of ScrambleAttribute, made on the stored elements: the same
    // permutation without a cell read and a store per case.
    const int32_t n = cases.GetCaseCount();
    if (n < 2)
        return;
    const std::vector<int32_t> targets = DrawShuffle(n);
    // Generic over the cells, so both kinds of column below run the same loop with the same
    // targets.
    const auto shuffle = [&](auto& cells) {
        for (int32_t i = 0; i < n - 1; ++i)
            cells.SwapCases(i, targets[static_cast<size_t>(i)]);
    };
    if (vl_CGenericCaseData* cells = GenericColumnOf(column))
        shuffle(*cells);
    else
        shuffle(*column);
}

void vl_CScramblerModel::Run()
{
    vl_CCollection& destination = *GetDestination();
    vl_CCollection& source = *GetSourceCaseData();
    // Holds until Run returns, by whichever return, so the removal, the new attributes and the new
    // cases fall in one batch.
    qel_CChangeBatchScope batch(destination.AsNotifier());
    // The copy is made while the previous cases still stand: the memory they give back is
    // then taken by the next run's copy, where freeing them first handed it to the system
    // and every run faulted its pages in again. Reading the source draws nothing, so the
    // shuffle's draws are the same.
    const int32_t count = source.GetCaseCount();
    std::unique_ptr<vl_CHomoCaseArray> copy;
    if (count > 0) {
        // Must come before the copy, which takes over values and not formulas.
        ComputeFormulaValues(source, 0, count);
        copy = CopyAllCases(source);
    }
    if (destination.GetCaseCount() > 0)
        destination.RemoveCases(0, destination.GetCaseCount());
    // Done even for a source without cases: the destination then ends empty but with the source's
    // attributes.
    vl_USynchronizeAttributes::SynchronizeCollectionAttributes(source.GetCases(), destination.GetCases(), kCopyOptions,
                                                               &destination,
                                                               vl_USynchronizeAttributes::kKeepFormulaAttributes);
    if (count == 0)
        return;
    const qel_CString& name = GetScrambledAttribute();
    if (copy) {
        // The shuffle happens in the copy before the collection takes it: nothing is
        // announced case by case.
        vl_CAttributeReference scrambled;
        if (!name.empty() && copy->FindAttribute(name, scrambled, false))
            ShuffleColumn(*copy, scrambled);
        // Measures and categorizations first, while the copy is empty: what they announce
        // costs nothing then.
        CopySourceMeasures();
        CopySourceCategorizations();
        std::unique_ptr<vl_CCaseDataNode> block = std::move(copy);
        destination.AddSourceNode(block, false, 0);
        // The cases arrived with their final values: announcing them as changed as well
        // would make every receiver (the filter first) go over them a second time.
        return;
    }
    {
        // Reached when CopyAllCases gave no block. The cases join the destination in source order
        // and the column is shuffled there.
        destination.InsertCasesFrom(source, 0, 0, count, 0);
        CopySourceMeasures();
        CopySourceCategorizations();
        destination.SuspendNotifications();
        // Resumes when the block closes, also on an exception, and so before the broadcast below,
        // which must not be held back.
        struct SResume {
            vl_CCollection& collection;
            ~SResume() { collection.ResumeNotifications(); }
        } resume{destination};
        vl_CAttributeReference scrambled;
        if (!name.empty() && destination.FindAttribute(name, scrambled, false))
            ScrambleAttribute(destination, scrambled);
    }
    // One announcement over all cases stands for the single stores made while notifications were
    // suspended.
    destination.BroadcastCaseDataChange(kNotifyCaseValuesChanged, 0, count);
}
