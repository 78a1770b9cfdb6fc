/*
 * Runs a derived collection as a simulation of a source collection: it guards and brackets each
 * run, keeps the settings, and gives the derived classes tools for copying cases, measures and
 * categorizations. MakeCases checks that a run may start, marks the model busy and hands over to
 * the derived class's Run, which can ask ShouldStop when to end. The source is held as a component
 * reference together with its last known name, so that a rename can be carried into the
 * destination's title. The settings look up the names in their stop condition in the destination,
 * so that namespace is set again whenever the settings, the condition or the destination change.
 * When a document is written or read, the settings form this class's layer.
 */
#include "vl_CSimulationModel.h"

#include "bdl_CContainerInterface.h"
#include "qel_CReadStream.h"
#include "qel_MLocaleService.h"
#include "qel_CWriteStream.h"
#include "qel_UClassRegistry.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAttribute.h"
#include "vl_CAttributeList.h"
#include "vl_CCaseAttribute.h"
#include "vl_CCaseIterator.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CComplexThing.h"
#include "vl_CDataElement.h"
#include "vl_CEngineContent.h"
#include "vl_CFormula.h"
#include "vl_CGenericCaseData.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CMeasuresModel.h"
#include "vl_CSamplerModel.h"
#include "vl_CScramblerModel.h"
#include "vl_CSimulationSpec.h"
#include "vl_CSynchronizeAttributes.h"
#include "vl_CCollectionCases.h"
#include "vl_MSimulationRunUI.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// The map is a local static, built on first use, so a maker can be registered during the start-up
// of another source file without depending on the order of initialisation.
std::map<qel_FourCC, vl_CSimulationModel::AnimControllerMaker>& AnimControllerMakers()
{
    static std::map<qel_FourCC, vl_CSimulationModel::AnimControllerMaker> makers;
    return makers;
}

// The chain of sources cannot close on itself (contents refuse circular sources), but a
// document could still hold one; the walk that switches animation off stops after this.
constexpr int kMaxSourceChain = 1000;

} // namespace

// The settings must not be null, as the body uses them at once. The base class is built first, so
// GetDestination can already be asked there.
vl_CSimulationModel::vl_CSimulationModel(vl_CCaseDataNode* destination, std::unique_ptr<vl_CSimulationSpec> settings)
    : vl_CDerivedCollectionOrigin(destination), mSettings(std::move(settings))
{
    mSettings->SetConditionNamespace(GetDestination());
}

vl_CSimulationModel::~vl_CSimulationModel() = default;

// Starts a run, or does nothing when one is already going, the destination is missing or has its
// values locked, or no source collection is connected. The arguments are ignored: the extent of a
// run comes from the settings and the derived class.
void vl_CSimulationModel::MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/)
{
    // A run changes the destination and sends notifications, and a receiver may ask for cases
    // again. Such a nested call ends here instead of starting a second run inside the first.
    if (mRunning)
        return;
    vl_CCollection* destination = GetDestination();
    if (destination == nullptr || destination->IsLocked(vl_CCaseDataNode::kLockValues))
        return;
    if (GetSourceCaseData() == nullptr)
        return;
    // The destructor undoes both marks on every way out, also when Run throws. Otherwise mRunning
    // would stay set and block all later runs, and the busy state would remain.
    struct SRunScope {
        bool& running;
        explicit SRunScope(bool& flag) : running(flag)
        {
            running = true;
            vl_MSimulationRunUI::Get().SetBusy(true);
        }
        ~SRunScope()
        {
            vl_MSimulationRunUI::Get().SetBusy(false);
            running = false;
        }
    } scope(mRunning);
    Run();
}

bool vl_CSimulationModel::ReactsToSource() const
{
    return mSettings->GetRerunOnSourceChange();
}

// The base class must attach first: only then does GetDestination give the new collection, in
// which the condition has to find its names.
void vl_CSimulationModel::AttachToCollection(vl_CCaseDataNode* collection)
{
    vl_CDerivedCollectionOrigin::AttachToCollection(collection);
    mSettings->SetConditionNamespace(GetDestination());
}

// Null when the source's content is not a collection content, which also ends the walk in
// SetAnimate.
vl_CCollectionOrigin* vl_CSimulationModel::GetSourceOrigin() const
{
    auto* content = dynamic_cast<vl_CCollectionContent*>(GetSourceContent());
    return content == nullptr ? nullptr : &content->GetOrigin();
}

// The sender is compared as well as the code, because UpdateDestinationName sends the same code
// from the model itself. The base class gets the notification in every case, after the
// destination's name has been brought up to date.
void vl_CSimulationModel::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifySourceRenamed && GetSource() != nullptr &&
        notification.GetSender() == GetSource()->AsNotifier()) {
        UpdateDestinationName();
    }
    vl_CDerivedCollectionOrigin::ReceiveNotification(notification);
}

// The maker is found by the class ID of the actual object, so one lookup serves all derived
// classes. Null means that no maker is registered for that class.
std::unique_ptr<vl_MSimulationAnimController> vl_CSimulationModel::MakeAnimController()
{
    const auto& makers = AnimControllerMakers();
    const auto it = makers.find(GetClassID());
    return it == makers.end() ? nullptr : it->second(*this);
}

// A later maker for the same class replaces the earlier one, and null removes it, after which
// MakeAnimController finds none.
void vl_CSimulationModel::SetAnimControllerMaker(qel_FourCC modelClass, AnimControllerMaker maker)
{
    if (maker == nullptr)
        AnimControllerMakers().erase(modelClass);
    else
        AnimControllerMakers()[modelClass] = maker;
}

// The reference, the source and its name are all set before SourceConnected, since overrides of it
// may look at the source. The name is kept because, when a rename is announced, the source already
// has its new name and the old one is needed to recognise a title made from it.
void vl_CSimulationModel::SetSourceComponent(const bdl_CComponentReference& reference)
{
    mSourceReference = reference;
    SetSource(vl_CContent::GetReferencedCaseDataNode(reference));
    if (const vl_CCollection* source = GetSourceCaseData())
        source->GetName(mSourceName);
    else
        mSourceName.clear();
    SourceConnected();
}

vl_CContent* vl_CSimulationModel::GetSourceContent() const
{
    return vl_CContent::GetReferencedContent(mSourceReference);
}

vl_CCollection* vl_CSimulationModel::GetSourceCaseData() const
{
    return vl_CCollection::CollectionOf(GetSource());
}

// Null while the model has no destination or is attached to a node that is not a collection;
// callers here test for it.
vl_CCollection* vl_CSimulationModel::GetDestination() const
{
    return dynamic_cast<vl_CCollection*>(GetCollection());
}

// Takes ownership, and the new settings must not be null. Pointers and references to the old
// settings are invalid afterwards. Unlike SetCount and SetAnimate, this announces nothing.
void vl_CSimulationModel::SetSettings(std::unique_ptr<vl_CSimulationSpec> settings)
{
    mSettings = std::move(settings);
    mSettings->SetConditionNamespace(GetDestination());
}

int32_t vl_CSimulationModel::GetCount() const { return mSettings->GetCount(); }

// Announces the count even when it is the same as before; SetAnimate, in contrast, returns early
// on an unchanged value.
void vl_CSimulationModel::SetCount(int32_t count)
{
    mSettings->SetCount(count);
    Notify(kCountChanged);
}

bool vl_CSimulationModel::GetAnimate() const { return mSettings->GetAnimate(); }

void vl_CSimulationModel::SetAnimate(bool animate)
{
    if (animate == mSettings->GetAnimate())
        return;
    mSettings->SetAnimate(animate);
    Notify(kAnimateChanged);
    if (animate)
        return;
    // A sample of a sample that does not animate would still wait for the animation of the
    // first sample at every item; off goes up the whole chain.
    auto* up = dynamic_cast<vl_CSimulationModel*>(GetSourceOrigin());
    // Settings are changed directly, as calling SetAnimate on each model would start another walk
    // from there. With C sampled from B and B from A, switching C off also switches off B and A.
    // If B is already off, the walk ends there and A is left as it is.
    for (int i = 0; up != nullptr && up->GetAnimate() && i < kMaxSourceChain; ++i) {
        up->mSettings->SetAnimate(false);
        up->Notify(kAnimateChanged);
        up = dynamic_cast<vl_CSimulationModel*>(up->GetSourceOrigin());
    }
}

bool vl_CSimulationModel::GetRerunOnSourceChange() const { return mSettings->GetRerunOnSourceChange(); }
void vl_CSimulationModel::SetRerunOnSourceChange(bool rerun) { mSettings->SetRerunOnSourceChange(rerun); }
int32_t vl_CSimulationModel::GetStopMode() const { return mSettings->GetStopMode(); }
void vl_CSimulationModel::SetStopMode(int32_t mode) { mSettings->SetStopMode(mode); }
void vl_CSimulationModel::GetCondition(vl_CFormula& out) const { out = mSettings->GetCondition(); }

void vl_CSimulationModel::SetCondition(const vl_CFormula& condition)
{
    // The assignment would take the other formula's namespace too; the condition keeps
    // looking its names up in the destination.
    mSettings->GetCondition() = condition;
    mSettings->SetConditionNamespace(GetDestination());
}

// Cancelling comes before the stop rule: once cancelled, the settings are not asked, so no
// condition is evaluated for a run that is ending anyway.
bool vl_CSimulationModel::ShouldStop(int32_t n, int32_t limit) const
{
    return vl_CCollectionOrigin::IsCancelled() || mSettings->IsDone(n, limit);
}

// Without a source there is no title: the result is false and the name is left untouched.
bool vl_CSimulationModel::MakeTitle(int16_t list, int32_t item, qel_CString& name) const
{
    const vl_CCollection* source = GetSourceCaseData();
    if (source == nullptr)
        return false;
    qel_CString sourceName;
    source->GetName(sourceName);
    return MakeTitleFrom(list, item, sourceName, name);
}

// The two strings must be different objects, as the name is overwritten before the source name is
// inserted. An empty list entry gives false and leaves the name empty.
bool vl_CSimulationModel::MakeTitleFrom(int16_t list, int32_t item, const qel_CString& sourceName, qel_CString& name)
{
    name = qel_CStringListItem(list, item).GetString();
    if (name.empty())
        return false;
    ReplaceParamToken(name, 1, sourceName);
    return true;
}

// The empty suffix says that there is no earlier number to keep, so the plain title is tried
// first.
bool vl_CSimulationModel::GetDefaultCollectionName(qel_CString& name) const
{
    qel_CString title;
    if (!GetTitle(title))
        return false;
    name = MakeFreeName(title, qel_CString());
    return true;
}

// Looks through the components that share the source's owner. Without a container or a source
// reference every name counts as free, and MakeFreeName then returns its first candidate.
bool vl_CSimulationModel::IsNameTaken(const qel_CString& name) const
{
    bdl_CContainerInterface* container = bdl_CContainerInterface::Get();
    if (container == nullptr || mSourceReference.IsEmpty())
        return false;
    const vl_CCollection* self = GetDestination();
    const qel_MLocaleService& locale = qel_MLocaleService::Get();
    const uint32_t owner = mSourceReference.GetOwnerID();
    for (bdl_CComponent* c = container->GetFirstComponent(owner); c != nullptr; c = container->GetNextComponent(owner, c)) {
        auto* box = dynamic_cast<vl_CCollectionComponent*>(c);
        if (box == nullptr || box->GetCollectionContent() == nullptr)
            continue;
        const vl_CCollection& other = box->GetCollectionContent()->GetCollection();
        // The destination's own name must not count as taken, or an update would move it to
        // another number although nobody else uses the name.
        if (&other == self)
            continue;
        qel_CString otherName;
        other.GetName(otherName);
        if (locale.Compare(otherName, name, true) == 0)
            return true;
    }
    return false;
}

// Tries the title with the old suffix, then the plain title, then the numbers from 2 up. For
// "Scrambled Dogs" and " 3", the order is "Scrambled Dogs 3", "Scrambled Dogs", "Scrambled Dogs 2"
// and so on.
qel_CString vl_CSimulationModel::MakeFreeName(const qel_CString& title, const qel_CString& suffix) const
{
    if (!suffix.empty()) {
        const qel_CString kept(title + suffix);
        if (!IsNameTaken(kept))
            return kept;
    }
    if (!IsNameTaken(title))
        return title;
    // A document holds few collections; the walk ends at the first free number.
    for (int32_t n = 2;; ++n) {
        const qel_CString numbered(title + " " + std::to_string(n));
        if (!IsNameTaken(numbered))
            return numbered;
    }
}

namespace {

// The number GetDefaultCollectionName adds to a title, as " <n>" with n from 2 and no
// leading zero, when the name is the title followed by one; empty otherwise.
bool SplitMadeName(const qel_CString& name, const qel_CString& title, qel_CString& suffix)
{
    // Cleared first, so that a plain title gives true with an empty suffix, and a false result
    // leaves no old number behind.
    suffix.clear();
    const std::string& whole = name;
    const std::string& head = title;
    if (whole == head)
        return true;
    // The two extra characters are the space and at least one digit. This length test must come
    // first, since it keeps the index of the space inside the string.
    if (whole.size() < head.size() + 2 || whole.compare(0, head.size(), head) != 0 || whole[head.size()] != ' ')
        return false;
    const std::string number = whole.substr(head.size() + 1);
    // These tests let stoi run without throwing: only digits get through, and at most nine of
    // them, so the largest value is 999999999, which fits a 32-bit int.
    if (number.empty() || number[0] == '0' || number.size() > 9 ||
        !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // MakeFreeName starts at 2, so "Scrambled Dogs 1" was not made by it and counts as the user's
    // own name.
    if (std::stoi(number) < 2)
        return false;
    suffix = qel_CString(" " + number);
    return true;
}

} // namespace

// When the source "Dogs" becomes "Cats", a destination called "Scrambled Dogs 2" becomes
// "Scrambled Cats 2" if that is free, while one called "My test" keeps its name.
void vl_CSimulationModel::UpdateDestinationName()
{
    const vl_CCollection* source = GetSourceCaseData();
    vl_CCollection* destination = GetDestination();
    if (source != nullptr && destination != nullptr) {
        // The old name has to be saved before the next line overwrites it. The stored name moves
        // on even if the destination keeps its own, so the next rename is compared with the latest
        // title.
        qel_CString before = mSourceName;
        source->GetName(mSourceName);
        qel_CString oldTitle, newTitle, current, suffix;
        destination->GetName(current);
        // A name the user gave the destination is theirs: only a name made from the
        // source's old name follows the source.
        if (GetTitleFrom(before, oldTitle) && GetTitleFrom(mSourceName, newTitle) &&
            SplitMadeName(current, oldTitle, suffix)) {
            const qel_CString name = MakeFreeName(newTitle, suffix);
            if (name != current)
                destination->SetName(name);
        }
    }
    // Sent whether or not the destination was renamed, and also when source or destination is
    // missing, so listeners can refresh texts that show the source's name.
    Notify(kNotifySourceRenamed);
}

// Carries the source's measures over by name, adding those the destination lacks; measures that
// only the destination has stay. A formula is copied as a formula, a measure without one by its
// value.
void vl_CSimulationModel::CopySourceMeasures()
{
    vl_CCollection* source = GetSourceCaseData();
    vl_CCollection* destination = GetDestination();
    if (source == nullptr || destination == nullptr)
        return;
    vl_CComplexThing* from = source->GetThing();
    vl_CComplexThing* to = destination->GetThing();
    std::unique_ptr<vl_CAttributeIterator> it = from->NewAttributeIterator();
    vl_CAttributeReference measure;
    for (it->First(measure); it->GetCurrent(measure); it->Next(measure)) {
        if (measure.IsEligibleAttribute())
            continue;
        vl_CAttributeReference target;
        if (!to->FindAttribute(measure.GetName(), target, false))
            to->AddAttributeLike(measure, target);
        // Still unbound when no attribute was found and none could be added; such a measure is
        // skipped.
        if (!target.IsBound())
            continue;
        if (const vl_CFormula* formula = measure.GetAttribute()->GetFormulaConst();
            formula != nullptr && !formula->IsEmpty()) {
            // A run after run copies the same formula: recompiling it each time would
            // cost more than the run (a measures collection runs its source per item).
            const vl_CFormula* current = target.GetAttribute()->GetFormulaConst();
            if (current == nullptr || current->GetText() != formula->GetText())
                to->SetAttributeFormula(target, std::make_unique<vl_CFormula>(*formula));
        } else if (!to->AttributeHasFormula(target)) {
            // Reached when the source measure has no formula, or an empty one, and the target has
            // none either. A formula in the destination is thus not overwritten by a plain value.
            vl_CDataElement value;
            from->GetValue(measure, value);
            to->SetValue(target, value);
        }
    }
}

// The copy is left out only when both lists are empty. An empty source list still goes to CopyFrom
// when the destination has categorizations.
void vl_CSimulationModel::CopySourceCategorizations()
{
    vl_CCollection* source = GetSourceCaseData();
    vl_CCollection* destination = GetDestination();
    if (source == nullptr || destination == nullptr)
        return;
    // Copying announces the destination's values again; two empty lists need no copy.
    if (source->GetCategorizations().IsEmpty() && destination->GetCategorizations().IsEmpty())
        return;
    destination->GetCategorizations().CopyFrom(source->GetCategorizations());
}

// Brings the formula attributes up to date for the cases from first to first + count - 1. The
// values read are thrown away; the reading itself is the purpose.
void vl_CSimulationModel::ComputeFormulaValues(vl_CCollection& collection, int32_t first, int32_t count)
{
    if (count <= 0)
        return;
    std::vector<vl_CAttributeReference> computed;
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); it->GetCurrent(ref); it->Next(ref)) {
        if (collection.AttributeHasFormula(ref))
            computed.push_back(ref);
    }
    if (computed.empty())
        return;
    // Reading a value through the collection computes it when stale (and the values after
    // it in the same holder with it); the reads go in blocks, the size formulas evaluate in.
    constexpr int32_t kBlock = vl_CFormula::kBlockCases;
    // One buffer serves all attributes and blocks, and is no larger than the longest block that
    // will be read.
    std::vector<vl_CDataElement> values(static_cast<size_t>(std::min(count, kBlock)));
    for (const vl_CAttributeReference& attribute : computed) {
        for (int32_t at = first; at < first + count; at += kBlock) {
            // The last block is cut to what is left: a count of two blocks and five cases gives
            // two full reads and one of five.
            const int32_t n = std::min(kBlock, first + count - at);
            collection.ReadValues(at, n, attribute, values.data(), kUnitModeAsStored);
        }
    }
}

// Copies the cases in the order of the indices, and an index may occur more than once, as when
// drawing with replacement. Each must lie from 0 to the case count less one, since they are not
// checked. An empty list gives a copy without cases, not a copy of all.
std::unique_ptr<vl_CHomoCaseArray> vl_CSimulationModel::CopyCases(const vl_CCollection& collection,
                                                                 const std::vector<int32_t>& indices)
{
    return CopyCasesAt(collection, &indices);
}

std::unique_ptr<vl_CHomoCaseArray> vl_CSimulationModel::CopyAllCases(const vl_CCollection& collection)
{
    return CopyCasesAt(collection, nullptr);
}

// A null index list stands for all cases. The result is null when an attribute has sub-attributes,
// so callers need another way of copying for that. Otherwise the caller owns a new holder whose
// attributes carry values in place of formulas.
std::unique_ptr<vl_CHomoCaseArray> vl_CSimulationModel::CopyCasesAt(const vl_CCollection& collection,
                                                                   const std::vector<int32_t>* indices)
{
    std::unique_ptr<vl_CAttributeIterator> it = collection.NewAttributeIterator();
    vl_CAttributeReference from;
    for (it->First(from); it->GetCurrent(from); it->Next(from)) {
        if (from.GetAttribute()->GetSubAttributes() != nullptr)
            return nullptr;
    }
    auto copy = std::make_unique<vl_CHomoCaseArray>();
    // The attributes come first and the cases after them, so that every column has its full length
    // before cells are requested and written below.
    vl_USynchronizeAttributes::SynchronizeAttributes(collection.GetCases(), *copy, vl_CAttribute::kCopyRemoveFormula);
    const int32_t sourceCount = collection.GetCaseCount();
    const int32_t count = indices != nullptr ? static_cast<int32_t>(indices->size()) : sourceCount;
    copy->InsertCases(0, count, 0);
    // A few draws from many cases read just those; otherwise one read of the column.
    const bool readAll = indices != nullptr && count >= sourceCount / 4;
    // With 1000 source cases the limit is 250: 250 draws read the whole column, 249 read one by
    // one. The buffer is filled anew for each attribute, and stays empty when it is not needed.
    std::vector<vl_CDataElement> column(readAll ? static_cast<size_t>(sourceCount) : 0);
    for (it->First(from); it->GetCurrent(from); it->Next(from)) {
        vl_CAttributeReference to;
        if (!copy->FindAttribute(from.GetName(), to, false))
            continue;
        // The copy's own column, written directly: what the holder's SetValue does for each
        // value, without finding the column again every time.
        vl_CCaseAttribute* target = to.GetAttribute() != nullptr ? to.GetAttribute()->AsCaseAttribute() : nullptr;
        if (target == nullptr)
            continue;
        // A new attribute of the copy keeps value cells: written through that column's
        // own (final) class, each value is one store.
        vl_CGenericCaseData* cells = GenericColumnOf(target);
        // For a full copy the source writes straight into the copy's cells, with no buffer
        // between. An empty collection asks for no cells.
        if (indices == nullptr && cells != nullptr) {
            if (count > 0)
                collection.ReadValues(0, count, from, cells->GetCells(0, count), kUnitModeAsStored);
            continue;
        }
        if (readAll)
            collection.ReadValues(0, sourceCount, from, column.data(), kUnitModeAsStored);
        // A value as stored is the one the collection's own column gives: asked directly,
        // without finding that column for every case, and into the copy's cell itself.
        const vl_CCaseAttribute* own = from.GetAttribute() != nullptr ? from.GetAttribute()->AsCaseAttribute() : nullptr;
        const auto read = [&](int32_t i, vl_CDataElement& value) {
            if (own != nullptr)
                own->GetValue(i, value);
            else
                value.Clear();
        };
        // Maps a position in the copy to its source case: for the indices 7, 2, 7, positions 0 and
        // 2 both give case 7. Without a list, positions and cases are the same.
        const auto sourceIndex = [&](int32_t n) { return indices != nullptr ? (*indices)[static_cast<size_t>(n)] : n; };
        if (cells != nullptr && !readAll) {
            vl_CDataElement* out = count > 0 ? cells->GetCells(0, count) : nullptr;
            for (int32_t n = 0; n < count; ++n)
                read(sourceIndex(n), out[n]);
            continue;
        }
        // What remains is a copy from the column buffer, or one into a column that does not keep
        // generic cells. A full copy into such a column also comes here and reads case by case, as
        // readAll is set only with an index list.
        vl_CDataElement value;
        // Generic so that it is compiled once for the generic column's own class and once for the
        // base class, where each SetValue goes through the general interface.
        const auto write = [&](auto& out) {
            for (int32_t n = 0; n < count; ++n) {
                const int32_t i = sourceIndex(n);
                if (readAll) {
                    out.SetValue(n, column[static_cast<size_t>(i)]);
                } else {
                    read(i, value);
                    out.SetValue(n, value);
                }
            }
        };
        if (cells != nullptr)
            write(*cells);
        else
            write(*target);
    }
    return copy;
}

// Null when the attribute is not a homogeneous one or its data is stored in another form;
// CopyCasesAt then writes through the attribute itself.
vl_CGenericCaseData* vl_CSimulationModel::GenericColumnOf(vl_CCaseAttribute* attribute)
{
    auto* homogeneous = dynamic_cast<vl_CHomoCaseAttribute*>(attribute);
    return homogeneous != nullptr ? dynamic_cast<vl_CGenericCaseData*>(&homogeneous->GetCaseData()) : nullptr;
}

// Must make the same registration test as WriteLayer: settings of an unregistered kind have size 0
// and write nothing, so the size announced agrees with the bytes written.
int32_t vl_CSimulationModel::GetLayerSize() const
{
    if (!vl_CSimulationSpecArchiver::Instance().IsRegistered(mSettings->GetClassID()))
        return 0;
    return vl_CSimulationSpecArchiver::Instance().GetObjectSize(*mSettings);
}

void vl_CSimulationModel::WriteLayer(qel_CWriteStream& stream) const
{
    if (vl_CSimulationSpecArchiver::Instance().IsRegistered(mSettings->GetClassID()))
        vl_CSimulationSpecArchiver::Instance().WriteObject(stream, *mSettings);
}

// If no settings could be read, the present ones stay. Settings of the kind this model uses
// replace them whole.
void vl_CSimulationModel::ReadLayer(qel_CReadStream& stream)
{
    std::unique_ptr<vl_CSimulationSpec> read = vl_CSimulationSpecArchiver::Instance().ReadObject(stream);
    if (read == nullptr)
        return;
    if (!FitsSettings(*read)) {
        // A sampler's settings under a scrambler, say (the fallback reads unknown kinds as
        // sampler settings): the common settings carry over, the kind keeps its own.
        mSettings->SetCount(read->GetCount());
        mSettings->SetAnimate(read->GetAnimate());
        mSettings->SetRerunOnSourceChange(read->GetRerunOnSourceChange());
        mSettings->SetStopMode(read->GetStopMode());
        mSettings->GetCondition() = read->GetCondition();
        mSettings->SetConditionNamespace(GetDestination());
        return;
    }
    // Goes through SetSettings because settings fresh from the stream must still be told in which
    // collection their condition looks up names.
    SetSettings(std::move(read));
}

// Has to run before documents with these origins are read, as the archiver finds the Create
// function by class ID. The common base gets a class node but no Create function; only the three
// models derived from it are entered as origins.
void vl_RegisterSimulationClasses()
{
    vl_RegisterSimulationSpecs();
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CSimulationModel::ClassNode());
    RegisterClassNode(vl_CSamplerModel::ClassNode());
    RegisterClassNode(vl_CScramblerModel::ClassNode());
    RegisterClassNode(vl_CMeasuresModel::ClassNode());
    vl_CCollectionOriginArchiver& origins = vl_CCollectionOriginArchiver::Instance();
    origins.Register(vl_CSamplerModel::kClassID, &vl_CSamplerModel::Create);
    origins.Register(vl_CScramblerModel::kClassID, &vl_CScramblerModel::Create);
    origins.Register(vl_CMeasuresModel::kClassID, &vl_CMeasuresModel::Create);
}
