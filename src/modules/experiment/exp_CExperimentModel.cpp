/*
 * Runs an experiment: it samples the sources of a collection and turns the samples into cases.
 * ToggleRun checks the setup, StartRun builds mRun from it, StartSources starts the clock or the
 * devices, and SetRunState creates the idle tasks whose steps reach CollectStep. A real-time step
 * adds one case from the sources' current values, while a device run fills column buffers that
 * TransferData empties into cases in blocks. The columns and mSourceAttributes are matched by
 * position, so both must follow the same source order. FinishRun fetches the last samples before
 * it drops mRun and turns the state off.
 */
#include "exp_CExperimentModel.h"

#include "exp_CAttributeIterator.h"
#include "exp_CBecomeExperimentCmd.h"
#include "exp_CCreateExpHandler.h"
#include "exp_CExperimentPanelView.h"
#include "qel_CCommand.h"
#include "qel_CFlagScope.h"
#include "qel_CIdleTaskList.h"
#include "qel_CPropertyList.h"
#include "qel_CReadStream.h"
#include "qel_CTask.h"
#include "qel_UClassRegistry.h"
#include "qel_UFormatProperties.h"
#include "qel_UAlerts.h"
#include "qel_UClock.h"
#include "qel_UTextUtilities.h"
#include "bdl_CContainerInterface.h"
#include "qel_MLocaleService.h"
#include "vl_CCollectionComponent.h"
#include "vl_CCollectionContent.h"
#include "vl_CEngineComponent.h"
#include "qel_CWriteStream.h"
#include "vl_CCaseDataNotification.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollection.h"
#include "vl_CColumnBuffer.h"
#include "vl_CFormulaValue.h"
#include "vl_CGlobalValueScope.h"
#include "vl_CMeterComponent.h"
#include "vl_CMeterInterfaceRegistry.h"
#include "vl_CMeterModel.h"
#include "vl_COperandThing.h"
#include "vl_CValueObjectComponent.h"
#include "vl_CValueObjectModel.h"
#include "vl_CUnitRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Stands for "nothing known": the last trigger value before a sample has been seen, and the
// progress when there is none to show.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kTimeName = "Time";
constexpr const char* kKeyName = "Key";
constexpr const char* kRunName = "Run";
constexpr const char* kRunSetName = "Run_Set";
// IsPhotogate compares a source's name with this text exactly, upper and lower case included.
constexpr const char* kPhotogateSource = "Sensor.Photogate";
// Real-time runs sample at most this often.
constexpr double kMostRealTimeRate = 5.0;

// The empty formula the layer keeps a place for: tag 0, empty text.
constexpr int32_t kEmptyFormulaSize = 5;

// NaN differs from everything here, itself included, so setting a NaN rate or duration is
// announced even when the old one was NaN too.
bool Differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

// The clamp comes before the cast, because casting a double outside the int32_t range is
// undefined: 3e9 becomes 2147483647. NaN is not caught by the clamp, so a caller has to rule it
// out first.
int32_t RoundToInt(double x) { return static_cast<int32_t>(std::clamp(std::round(x), -2147483648.0, 2147483647.0)); }

using CRunStates = std::vector<vl_CMeterInterface::CExperState*>;

// The fewest samples any column of the run holds.
size_t SamplesAvailable(const CRunStates& states)
{
    // With no columns at all this largest value would be returned, not 0. TransferData turns such
    // runs away before it asks.
    size_t fewest = std::numeric_limits<size_t>::max();
    for (const auto* state : states)
        for (const auto& column : state->columns)
            fewest = std::min(fewest, column->Count());
    return fewest;
}

// Once per run (while firstSampleTime is unknown): the interfaces' first samples are lined
// up on the latest start, the samples before it skipped, and firstSampleTime set to it.
// The samples of interfaces that know no start (a device timing events itself) are taken
// as they come. False while they cannot be lined up yet: no samples, a start still
// unknown, or fewer samples than are to be skipped.
bool LineUpFirstSamples(const CRunStates& states, double actualRate, double& firstSampleTime)
{
    // A negative startTime means that the start is not known. If no interface knows its start,
    // latest stays negative and the samples are taken as they come.
    double latest = -1;
    bool unknownStart = false;
    for (const auto* state : states) {
        latest = std::max(latest, state->startTime);
        unknownStart = unknownStart || state->startTime < 0;
    }
    if (firstSampleTime >= 0 || latest < 0)
        return true;
    if (SamplesAvailable(states) == 0 || unknownStart)
        return false;
    const double msPerSample = 1000 / actualRate;
    for (auto* state : states) {
        // At 50 samples per second a sample takes 20 ms. With starts at 100 and 160 ms the first
        // interface skips 60 / 20 = 3 samples and the second none.
        state->skipCount = std::max(0, RoundToInt((latest - state->startTime) / msPerSample));
        // The counts are checked before anything is consumed, so a false return leaves the buffers
        // whole and a later step can try again.
        for (const auto& column : state->columns)
            if (column->Count() < static_cast<size_t>(state->skipCount))
                return false;
    }
    firstSampleTime = latest;
    for (auto* state : states)
        for (const auto& column : state->columns)
            column->Consume(static_cast<size_t>(state->skipCount));
    return true;
}

// The data columns of every interface (all but the last, the times), in the order of the
// run's sources.
std::vector<const vl_CColumnBuffer*> DataColumns(const CRunStates& states)
{
    std::vector<const vl_CColumnBuffer*> columns;
    // Written as c + 1 < size rather than c < size - 1, which would wrap around to a huge number
    // for a state without columns.
    for (const auto* state : states)
        for (size_t c = 0; c + 1 < state->columns.size(); ++c)
            columns.push_back(state->columns[c].get());
    return columns;
}

} // namespace

// Every 250 ms the interfaces' samples into cases; in real time one case per interval.
class exp_CExperimentModel::CCollectTask : public qel_CTask {
public:
    CCollectTask(exp_CExperimentModel& model, int32_t interval) : qel_CTask(interval, false), mModel(model)
    {
        SetMeasureFromStepEnd(true);
    }
    bool CanCancel() const override { return true; }
    void Step() override { mModel.CollectStep(); }

private:
    // A plain reference: the task must be completed before the model goes, which the destructor
    // sees to through StopTask.
    exp_CExperimentModel& mModel;
};

// While collecting, tells the panel that the status text is due again ('UpSt').
class exp_CExperimentModel::CStatusTask : public qel_CTask {
public:
    CStatusTask(exp_CExperimentModel& model, double interval) : qel_CTask(interval, true), mModel(model) {}
    void Step() override { mModel.Notify(kNotifyStatusDue); }

private:
    exp_CExperimentModel& mModel;
};

// While the experiment is on, the collection's icons a frame further every 250 ms.
class exp_CExperimentModel::CIconTask : public qel_CTask {
public:
    explicit CIconTask(exp_CExperimentModel& model) : qel_CTask(kIconFrameMs, false), mModel(model) {}
    void Step() override { mModel.AdvanceIcons(); }

private:
    exp_CExperimentModel& mModel;
};

exp_CExperimentModel::exp_CExperimentModel(vl_CCaseDataNode* collection)
    : vl_CCollectionOrigin(collection)
{
    mTimeUnit = vl_CUnitRegistry::Instance().GetSecondUnitID();
    // Create builds the model without a collection; AttachToCollection then does the listening
    // once there is one.
    if (collection != nullptr)
        ListenTo(collection, kNotifyCasesInserted);
}

void exp_CExperimentModel::AttachToCollection(vl_CCaseDataNode* collection)
{
    // The old collection is fetched before the base class replaces it, as afterwards there would
    // be no pointer left to stop listening to.
    if (vl_CCaseDataNode* before = GetCollection(); before != nullptr && before != collection)
        StopListening(before);
    vl_CCollectionOrigin::AttachToCollection(collection);
    if (collection != nullptr)
        ListenTo(collection, kNotifyCasesInserted);
}

void exp_CExperimentModel::SourceRenamed(const vl_COperand& operand, const std::string& oldName)
{
    vl_CCollection* cases = GetCases();
    if (cases == nullptr)
        return;
    // The attribute named after the source takes the source's new name, unless another
    // attribute has that name.
    bool renamed = false;
    // Two maps are searched because a photogate can name two attributes. When gate "A" becomes
    // "B", mRenames turns A_MidTime into B_MidTime and mGateRenames turns A_GateTime into
    // B_GateTime.
    for (const auto* renames : {&mRenames, &mGateRenames}) {
        const auto found = renames->find(&operand);
        if (found == renames->end())
            continue;
        const auto& [attribute, suffix] = found->second;
        const qel_CString name((std::string(operand.GetName().c_str()) + suffix.c_str()).c_str());
        vl_CAttributeReference holder;
        // The attribute may have been removed since the maps were filled, so ownership is tested
        // first. A name found on the attribute itself does not count as taken.
        if (!cases->OwnsAttribute(attribute) ||
            (cases->FindAttribute(name, holder, false) && !(holder == attribute)))
            continue;
        cases->RenameAttribute(attribute, name);
        renamed = true;
    }
    const std::vector<SSource> sources = ListSources();
    // Compares the operand's identity, not its name, since by now the operand already bears the
    // new name.
    const auto isRenamed = [&](const SSource& source) {
        return source.value != nullptr && source.value->GetOperand() == &operand;
    };
    // The collection's name follows its sources' names, unless the user has named it
    // otherwise: a name of the user's own is never overwritten.
    // (A model read from a file finds its box among the sources' document's components.)
    if (mComponent.IsEmpty() && !mSources.empty())
        if (bdl_CContainerInterface* container = bdl_CContainerInterface::Get()) {
            const uint32_t owner = mSources.front().GetOwnerID();
            for (bdl_CComponent* c = container->GetFirstComponent(owner); c != nullptr;
                 c = container->GetNextComponent(owner, c))
                if (auto* box = dynamic_cast<vl_CCollectionComponent*>(c);
                    box != nullptr && box->GetCollectionContent() != nullptr &&
                    &box->GetCollectionContent()->GetCollection() == cases)
                    mComponent = bdl_CComponentReference(c);
        }
    if (!oldName.empty() && !mComponent.IsEmpty() && std::any_of(sources.begin(), sources.end(), isRenamed)) {
        // Rebuilds the list of names as it was before the rename, with oldName in the place of the
        // renamed source. The collection is renamed only if its current name was made from exactly
        // this list.
        std::vector<std::string> before;
        for (const SSource& source : sources)
            if (!source.name.empty())
                before.emplace_back(isRenamed(source) ? oldName : std::string(source.name.c_str()));
        qel_CString current;
        cases->GetName(current);
        // It keeps its suffix while that stays unique.
        if (std::string suffix; IsNameMadeFrom(current.c_str(), before, suffix)) {
            const qel_CString made = MakeCollectionName(mComponent, suffix);
            if (made != current)
                cases->SetName(made);
        }
    }
    // Menus of sources follow the names.
    if (renamed || std::any_of(sources.begin(), sources.end(), isRenamed))
        Notify(kNotifyExpSourcesChanged);
}

void exp_CExperimentModel::CasesInserted(const vl_CCaseDataNotification& inserted)
{
    vl_CCollection* cases = GetCases();
    // The experiment's own cases are filled as they are made.
    if (mBusy || cases == nullptr || cases->GetCaseCount() == 0)
        return;
    vl_CMeterInterfaceRegistry::Instance().RefreshAll();
    mSampleTime = qel_UClock::GetMilliseconds();
    const int32_t kind = inserted.GetExtra2();
    // While collecting by event the cases come from the gates, so a case added by hand gets no
    // time or values here.
    if ((kind != 1 && kind != 2) || mCollectMode == kEvent)
        return;
    // A case added by hand: its time (from the run's start; the first case's time is 0)
    // and the sources' current values, in the attributes there are (the command that
    // added the case undoes it whole).
    if (cases->GetCaseCount() == 1 || !(mStartTime > 0))
        mStartTime = mSampleTime;
    // Both times are in milliseconds and the attribute is filled in seconds: a sample at 12500
    // after a start at 10000 gives 2.5.
    const int32_t last = cases->GetCaseCount() - 1;
    if (cases->FindAttribute(kTimeName, mTimeAttribute, false))
        cases->SetNumber(last, mTimeAttribute, (mSampleTime - mStartTime) / 1000);
    if (mCurrentRun != 0 && cases->FindAttribute(kRunName, mRunAttribute, false))
        cases->SetNumber(last, mRunAttribute, mCurrentRun);
    for (const SSource& source : ListSources()) {
        // Looked up by name and not created: a source without an attribute of its name is passed
        // over.
        vl_CAttributeReference attribute;
        if (source.value == nullptr || source.name.empty() || !cases->FindAttribute(source.name, attribute, false))
            continue;
        vl_CDataElement value;
        source.value->GetValue(value);
        cases->SetValue(last, attribute, value);
    }
}

exp_CExperimentModel::~exp_CExperimentModel()
{
    if (mScope != nullptr)
        StopListening(mScope);
    // Going, the model tells no one of its icons.
    mFullIcon = kFirstFullIcon;
    mEmptyIcon = kFirstEmptyIcon;
    // A run still going is finished rather than dropped, so that its interfaces are told to end
    // and are no longer listened to.
    if (IsOn())
        FinishRun();
    // After FinishRun the tasks are already stopped; this second call then finds null pointers and
    // does nothing.
    StopTask();
}

// The factory that exp_RegisterExperimentClasses hands to the archiver. The model starts without a
// collection and gets it through AttachToCollection.
std::unique_ptr<vl_CCollectionOrigin> exp_CExperimentModel::Create(const void* /*context*/)
{
    return std::make_unique<exp_CExperimentModel>(nullptr);
}

vl_CCollection* exp_CExperimentModel::GetCases() const { return vl_CCollection::CollectionOf(GetCollection()); }

void exp_CExperimentModel::SourcesChanged(const std::vector<bdl_CComponentReference>& sources,
                                          const bdl_CComponentReference& added)
{
    // Compared before mSources is overwritten. The same list with nothing added returns further
    // down, without ending a run or touching the trigger.
    const bool changed = sources != mSources;
    mSources = sources;
    // The sources' names are the document's global values: their renames are followed.
    vl_CGlobalValueScope* scope = sources.empty() ? nullptr : vl_CGlobalValueScope::GetScopeFor(sources.front().GetOwnerID());
    // The first source's document decides the scope for the whole list. The old scope must be
    // released before mScope is overwritten.
    if (scope != mScope) {
        if (mScope != nullptr)
            StopListening(mScope);
        mScope = scope;
        if (mScope != nullptr)
            ListenTo(mScope, kNotifyGlobalValueRenamed);
    }
    if (!changed && added.IsEmpty())
        return;
    // The attributes follow the sources when a run starts; the commands that add a source
    // name the collection.
    if (IsOn())
        FinishRun();
    // Photogates time events: a photogate among the sources collects by event, blocked to
    // clear; without one, collecting by event goes back to time. The attributes follow at
    // the next run, so that the command that changed the sources undoes to what was.
    std::vector<std::pair<bdl_CComponentReference, qel_CString>> gates = GetPhotogates();
    if (!gates.empty()) {
        // Passing false leaves the attributes alone for now. If the mode really changes,
        // SetCollectMode also turns the run off and tells the panel.
        SetCollectMode(kEvent, false);
        if (gates.size() > 1)
            mTriggerDirection = 0;
        const auto isGate = [&](const bdl_CComponentReference& r) {
            return std::any_of(gates.begin(), gates.end(), [&](const auto& g) { return g.first == r; });
        };
        // A gate just added becomes the trigger. Otherwise the present trigger stays as long as it
        // is still among the gates, and failing that the last gate in the list takes over.
        if (isGate(added)) {
            mTriggerSource = added;
            mTriggerDirection = 0;
        } else if (!isGate(mTriggerSource)) {
            mTriggerSource = gates.back().first;
            mTriggerDirection = 0;
        }
    } else if (mCollectMode == kEvent) {
        SetCollectMode(kTime, false);
    }
    Notify(kNotifyExpSourcesChanged);
}

bool exp_CExperimentModel::SSource::IsPhotogate() const
{
    // Without a slot source there is no name to compare, and the answer is false.
    return slot.source != nullptr && std::string(slot.source->GetName().c_str()) == kPhotogateSource;
}

// Resolves the references anew on each call. A reference that no longer resolves still gets an
// entry, without name or value, so that positions here match those in mSources; StartRun and
// GuaranteeSourceAttributes use a position to find a source again.
std::vector<exp_CExperimentModel::SSource> exp_CExperimentModel::ListSources() const
{
    std::vector<SSource> list;
    for (const bdl_CComponentReference& reference : mSources) {
        SSource source;
        source.reference = reference;
        auto* component = dynamic_cast<vl_CValueObjectComponent*>(reference.Resolve());
        if (vl_CValueObjectModel* model = component != nullptr ? component->GetModel() : nullptr) {
            // The source's name is the last of its values (a value object has one).
            exp_CAttributeIterator values(model->GetThing());
            vl_CAttributeReference value;
            for (values.First(value); !values.IsDone(); values.Next(value)) {
                source.name = value.GetName();
                source.value = static_cast<const vl_COperandThingAttribute*>(value.GetAttribute());
            }
        }
        // The component may be null here; dynamic_cast turns null into null, so an unresolved
        // reference falls through to an entry without a slot.
        if (auto* meter = dynamic_cast<vl_CMeterComponent*>(component)) {
            if (vl_CMeterModel* model = meter->GetMeterModel()) {
                vl_SMeterInfo info;
                model->GetMeterInfo(info);
                source.slot.interface = info.interface;
                source.slot.source = info.source;
                source.slot.channel = info.channel;
                source.slot.savedSourceName = info.sourceName;
                source.isMeter = true;
            }
        }
        list.push_back(std::move(source));
    }
    return list;
}

std::vector<qel_CString> exp_CExperimentModel::GetSourceNames() const
{
    std::vector<qel_CString> names;
    for (const SSource& source : ListSources())
        if (source.value != nullptr)
            names.push_back(source.name);
    return names;
}

std::vector<std::pair<bdl_CComponentReference, qel_CString>> exp_CExperimentModel::GetPhotogates() const
{
    std::vector<std::pair<bdl_CComponentReference, qel_CString>> gates;
    for (const SSource& source : ListSources())
        if (source.IsPhotogate())
            gates.emplace_back(source.reference, source.name);
    return gates;
}

void exp_CExperimentModel::CountSources(int32_t& others, int32_t& photogates, int32_t& nonMeters) const
{
    others = photogates = nonMeters = 0;
    for (const SSource& source : ListSources()) {
        // A source with no interface counts as no meter. A meter that has an interface but no slot
        // source falls into none of the three counts.
        if (source.slot.interface == nullptr)
            ++nonMeters;
        else if (source.slot.source != nullptr)
            ++(source.IsPhotogate() ? photogates : others);
    }
}

bool exp_CExperimentModel::HasPhotogates() const
{
    int32_t others = 0;
    int32_t photogates = 0;
    int32_t nonMeters = 0;
    CountSources(others, photogates, nonMeters);
    return photogates > 0;
}

void exp_CExperimentModel::SetTriggerSourceByName(const qel_CString& name)
{
    // The first source with the name is taken. If none has it, the trigger source stays as it was.
    for (const SSource& source : ListSources())
        if (source.value != nullptr && source.name == name) {
            mTriggerSource = source.reference;
            return;
        }
}

void exp_CExperimentModel::GetTriggerSourceName(qel_CString& name) const
{
    name.clear();
    // The test for an empty reference keeps an unset trigger from matching an empty entry in the
    // list; the name then stays empty.
    for (const SSource& source : ListSources())
        if (source.reference == mTriggerSource && !mTriggerSource.IsEmpty())
            name = source.name;
}

uint16_t exp_CExperimentModel::GetTriggerSourceUnit() const
{
    // 0 means no unit, which is also the answer when the trigger source is unset, gone from the
    // list or without an operand.
    for (const SSource& source : ListSources())
        if (source.reference == mTriggerSource && source.value != nullptr && source.value->GetOperand() != nullptr)
            return source.value->GetOperand()->GetUnit();
    return 0;
}

void exp_CExperimentModel::GetPanelTitle(int32_t /*panel*/, qel_CString& title) const { title = "Experiment"; }

bool exp_CExperimentModel::GetDefaultCollectionName(qel_CString& name) const
{
    // Without a component there is no document in which to look for names already taken, so the
    // plain name is used unchecked.
    name = mComponent.IsEmpty() ? NameWithSuffix("") : MakeCollectionName(mComponent);
    return true;
}

// Builds the name from the sources' present names. With suffix " 2" and the sources Temp and Light
// it is "Experiment 2 with Temp, Light"; without named sources it is "Experiment 2".
qel_CString exp_CExperimentModel::NameWithSuffix(const std::string& suffix) const
{
    std::string names;
    for (const SSource& source : ListSources())
        if (!source.name.empty())
            names += (names.empty() ? "" : ", ") + std::string(source.name.c_str());
    return qel_CString(("Experiment" + suffix + (names.empty() ? "" : " with " + names)).c_str());
}

bool exp_CExperimentModel::IsNameMadeFrom(const std::string& name, const std::vector<std::string>& sourceNames,
                                          std::string& suffix)
{
    // "Experiment", then nothing or a suffix " 2", " 3" ..., then " with " and the names.
    std::string names;
    for (const std::string& source : sourceNames)
        names += (names.empty() ? "" : ", ") + source;
    const std::string head = "Experiment";
    const std::string tail = names.empty() ? "" : " with " + names;
    // The length is tested first: it keeps head and tail from overlapping, and the subtraction in
    // the next comparison from going below zero.
    if (name.size() < head.size() + tail.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // What lies between head and tail: " 3" for "Experiment 3 with Temp", empty for "Experiment
    // with Temp".
    suffix = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (suffix.empty())
        return true;
    // Accepts a space and a number without a leading zero. " 12" passes, while " 02" and " 2b" do
    // not, so a name holding those is treated as the user's own.
    return suffix.size() >= 2 && suffix[0] == ' ' && suffix[1] != '0' &&
           std::all_of(suffix.begin() + 1, suffix.end(), [](char c) { return c >= '0' && c <= '9'; });
}

qel_CString exp_CExperimentModel::MakeCollectionName(const bdl_CComponentReference& collection,
                                                     const std::string& suffix) const
{
    // A name is taken when another component bears it, or another collection (whose name
    // may differ from its component's), in the user's collation, ignoring case.
    const bdl_CComponent* self = collection.Resolve();
    bdl_CContainerInterface* container = bdl_CContainerInterface::Get();
    const auto taken = [&](const qel_CString& name) {
        // With no container to search, no name counts as taken, which also ends the loop further
        // down.
        if (container == nullptr)
            return false;
        const qel_MLocaleService& locale = qel_MLocaleService::Get();
        for (bdl_CComponent* c = container->GetFirstComponent(collection.GetOwnerID()); c != nullptr;
             c = container->GetNextComponent(collection.GetOwnerID(), c)) {
            // The collection's own name must not count, or it could not keep the name it already
            // has.
            if (c == self)
                continue;
            auto* engine = dynamic_cast<vl_CComponent*>(c);
            if (engine != nullptr && locale.Compare(engine->GetName(), name, true) == 0)
                return true;
            auto* box = dynamic_cast<vl_CCollectionComponent*>(c);
            qel_CString other;
            if (box != nullptr && box->GetCollectionContent() != nullptr)
                box->GetCollectionContent()->GetCollection().GetName(other);
            if (!other.empty() && locale.Compare(other, name, true) == 0)
                return true;
        }
        return false;
    };
    // The wanted suffix is tried first, so that a rename of a source does not renumber the
    // collection. If that name is taken, the search starts over from the name without a suffix.
    if (!suffix.empty()) {
        if (qel_CString kept = NameWithSuffix(suffix); !taken(kept))
            return kept;
    }
    qel_CString name = NameWithSuffix("");
    // Counts from " 1" but is raised before its first use, so the first alternative to
    // "Experiment" is "Experiment 2".
    std::string next = " 1";
    while (taken(name)) {
        qel_UTextUtilities::IncrementNameSuffix(next, " ");
        name = NameWithSuffix(next);
    }
    return name;
}

void exp_CExperimentModel::GetPanelSize(double& width, double& height) const
{
    width = 400;
    height = 360;
}

// --- settings

void exp_CExperimentModel::SetCollectMode(int32_t mode, bool arrangeAttributes)
{
    if (mode == mCollectMode)
        return;
    mCollectMode = mode;
    // The tasks were created to suit the old mode, so they are stopped; the next start makes new
    // ones.
    SetRunState(kOff);
    if (mode == kEvent) {
        mTriggerDirection = 0;
    } else if (mode == kTime) {
        // In TriggerCrossed, direction 2 admits rising crossings alone, 3 falling ones alone, and
        // other values such as 0 admit both.
        mTriggerDirection = 2;
        mTriggerValue = 0;
    }
    // The Key attribute comes and goes with key presses.
    if (arrangeAttributes)
        GuaranteeAttributes(kDuringRun, true);
    Notify(kNotifyCollectModeChanged);
}

void exp_CExperimentModel::SetTriggerOn(int32_t on)
{
    if (on == mTriggerOn)
        return;
    SetRunState(kOff);
    mTriggerOn = on;
    // Turning the trigger on completes its settings: a missing source becomes the first one in the
    // list, and a direction other than 2 or 3 becomes 2, rising. Turning it off leaves both as
    // they are.
    if (on == 1) {
        if (mTriggerSource.IsEmpty() && !mSources.empty())
            mTriggerSource = mSources.front();
        if (mTriggerDirection != 2 && mTriggerDirection != 3)
            mTriggerDirection = 2;
    }
    Notify(kNotifyTriggerOnChanged);
}

bool exp_CExperimentModel::SSetup::operator==(const SSetup& other) const
{
    // Two NaNs count as the same here, unlike in Differs; otherwise a setup with a NaN field would
    // be unequal to its own copy.
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return same(rate, other.rate) && rateUnit == other.rateUnit && same(duration, other.duration) &&
           durationUnit == other.durationUnit && replaceCases == other.replaceCases &&
           triggerOn == other.triggerOn && triggerSource == other.triggerSource &&
           triggerDirection == other.triggerDirection && same(triggerValue, other.triggerValue) &&
           preTriggerOn == other.preTriggerOn && same(preTriggerAmount, other.preTriggerAmount) &&
           preTriggerUnit == other.preTriggerUnit;
}

exp_CExperimentModel::SSetup exp_CExperimentModel::GetSetup() const
{
    // The collecting mode and the list of sources are not part of the setup, so SetSetup leaves
    // both as they are.
    SSetup setup;
    setup.rate = mRate;
    setup.rateUnit = mRateUnit;
    setup.duration = mDuration;
    setup.durationUnit = mDurationUnit;
    setup.replaceCases = mReplaceCases;
    setup.triggerOn = mTriggerOn;
    setup.triggerSource = mTriggerSource;
    setup.triggerDirection = mTriggerDirection;
    setup.triggerValue = mTriggerValue;
    setup.preTriggerOn = mPreTriggerOn;
    setup.preTriggerAmount = mPreTriggerAmount;
    setup.preTriggerUnit = mPreTriggerUnit;
    return setup;
}

void exp_CExperimentModel::SetSetup(const SSetup& setup)
{
    // The trigger first (turning it on chooses a source and a direction, which the setup
    // then sets), the units before the notices of rate and duration.
    SetTriggerOn(setup.triggerOn);
    mRateUnit = setup.rateUnit;
    mDurationUnit = setup.durationUnit;
    mReplaceCases = setup.replaceCases;
    mTriggerSource = setup.triggerSource;
    mTriggerDirection = setup.triggerDirection;
    mTriggerValue = setup.triggerValue;
    mPreTriggerOn = setup.preTriggerOn;
    mPreTriggerAmount = setup.preTriggerAmount;
    mPreTriggerUnit = setup.preTriggerUnit;
    SetRate(setup.rate);
    SetDuration(setup.duration);
    Notify(kNotifySetupRestored);
}

void exp_CExperimentModel::SetRate(double rate)
{
    if (!Differs(rate, mRate))
        return;
    mRate = rate;
    Notify(kNotifyRateChanged);
}

void exp_CExperimentModel::SetDuration(double duration)
{
    if (!Differs(duration, mDuration))
        return;
    mDuration = duration;
    Notify(kNotifyDurationChanged);
}

double exp_CExperimentModel::GetCasesPerSecond() const
{
    // The two inverse units turn a rate of 0 into infinity, which ValidateSetup refuses just as it
    // does 0 and NaN. Example: 2 minutes per case is 1 / 120 cases per second.
    switch (mRateUnit) {
    case kCasesPerSecond:
        return mRate;
    case kSecondsPerCase:
        return 1 / mRate;
    case kCasesPerMinute:
        return mRate / 60;
    case kMinutesPerCase:
        return 1 / (mRate * 60);
    default:
        return 0;
    }
}

double exp_CExperimentModel::GetMillisecondsPerCase() const
{
    switch (mRateUnit) {
    case kCasesPerSecond:
        return 1000 / mRate;
    case kSecondsPerCase:
        return mRate * 1000;
    case kCasesPerMinute:
        return 60000 / mRate;
    case kMinutesPerCase:
        return mRate * 60000;
    // An unknown unit gives 0 here as in GetCasesPerSecond. ValidateSetup relies on the latter to
    // turn a timed run away.
    default:
        return 0;
    }
}

double exp_CExperimentModel::GetDurationMs() const
{
    switch (mDurationUnit) {
    case kCases:
        // The first case falls at time 0, so n cases span n - 1 intervals: 11 cases at 100 ms each
        // last 1000 ms. A single case lasts 0 ms, which ValidateSetup refuses.
        return GetMillisecondsPerCase() * (mDuration - 1);
    case kMilliseconds:
        return mDuration;
    case kSeconds:
        return mDuration * 1000;
    case kMinutes:
        return mDuration * 60000;
    case kHours:
        return mDuration * 3600000;
    default:
        return 0;
    }
}

int32_t exp_CExperimentModel::GetPreTriggerCaseCount() const
{
    if (!mPreTriggerOn)
        return 0;
    const double rate = GetCasesPerSecond();
    // The cases a full run will have, the one at time 0 included: 10 per second for 5000 ms gives
    // 51.
    const double cases = std::round(rate * GetDurationMs() / 1000) + 1;
    double p = 0;
    // The unit chooses how the amount is read: 0 a percentage of the run's cases, 1 a number of
    // cases, 2 milliseconds, 3 seconds. With 51 cases, 10 percent is 5.1, which ends as 5.
    switch (mPreTriggerUnit) {
    case 0:
        p = cases * mPreTriggerAmount / 100;
        break;
    case 1:
        p = std::trunc(mPreTriggerAmount);
        break;
    case 2:
        p = rate * mPreTriggerAmount / 1000;
        break;
    case 3:
        p = rate * mPreTriggerAmount;
        break;
    default:
        break;
    }
    // A rate of 0 in an inverse unit makes these infinite or NaN. They are stopped here, as
    // RoundToInt cannot take a NaN.
    if (!std::isfinite(cases) || !std::isfinite(p))
        return 0;
    // Kept between 0 and the length of the whole run, so the pre-trigger window can never ask for
    // more cases than the run has.
    return std::max(0, RoundToInt(std::min(cases, std::round(p))));
}

void exp_CExperimentModel::SetDefaultParameters()
{
    double rate = 0;
    int32_t count = 0;
    for (const SSource& source : ListSources()) {
        double r = 0;
        int32_t n = 0;
        if (source.slot.interface == nullptr || !source.slot.interface->GetDefaultRate(source.slot, r, n))
            continue;
        // The slowest default rate and the smallest default count among the sources win, so that
        // none is driven beyond its own default. A 0 stands for "none seen yet".
        rate = rate == 0 ? r : std::min(rate, r);
        count = count == 0 ? n : std::min(count, n);
    }
    if (!(rate > 0))
        return;
    // Rates below one per second are stated the other way round: 0.2 becomes 5 seconds per case.
    // The unit is set first, because SetRate notifies and a listener then reads both.
    mRateUnit = rate >= 1 ? kCasesPerSecond : kSecondsPerCase;
    SetRate(rate >= 1 ? rate : 1 / rate);
    // A count of samples spans one interval fewer: 101 samples at 10 per second last 10 seconds.
    // From 120 seconds on, minutes are used, so 1801 samples at that rate become 3 minutes.
    const double seconds = (count - 1) / rate;
    if (seconds > 0) {
        mDurationUnit = seconds >= 120 ? kMinutes : kSeconds;
        SetDuration(seconds >= 120 ? seconds / 60 : seconds);
    }
}

int32_t exp_CExperimentModel::ValidateSetup(int32_t& message) const
{
    // The result is 0 when the run may start, 1 when it must not, and 2 when it may go on after
    // the user has confirmed the message.
    message = 0;
    if (mCollectMode == kTime) {
        // Written as a negation so that NaN fails as well; a plain comparison with <= 0 would let
        // it through.
        if (!(GetCasesPerSecond() > 0) || !std::isfinite(GetCasesPerSecond())) {
            message = kBadRateMessage;
            return 1;
        }
        if (!(GetDurationMs() > 0)) {
            message = kBadDurationMessage;
            return 1;
        }
    }
    int32_t photogates = 0;
    int32_t others = 0;
    int32_t nonMeters = 0;
    CountSources(others, photogates, nonMeters);
    if (photogates > 0 && (others > 0 || nonMeters > 0)) {
        message = kPhotogateOnlyMessage;
        return 2;
    }
    // A slot with a source but neither a channel number nor a channel name counts as a sensor that
    // is not there. ReceiveNotification uses the same test.
    for (const SSource& source : ListSources())
        if (source.slot.source != nullptr && source.slot.channel.number == 0 && source.slot.channel.name.empty()) {
            message = kSensorsMissingMessage;
            return 1;
        }
    return 0;
}

bool exp_CExperimentModel::CanRecord(int32_t& message) const
{
    message = 0;
    int32_t photogates = 0;
    int32_t others = 0;
    int32_t nonMeters = 0;
    CountSources(others, photogates, nonMeters);
    // Collecting by event needs a photogate to time the events.
    if (mCollectMode == kEvent && photogates == 0) {
        message = kModeNotRecordedMessage;
        return false;
    }
    return true;
}

void exp_CExperimentModel::AdoptActualParameters()
{
    if (mRun == nullptr)
        return;
    SetRate(mRun->actualRate);
    mRateUnit = kCasesPerSecond;
    SetDuration(mRun->actualDuration);
    mDurationUnit = kSeconds;
}

const char* exp_CExperimentModel::GetMessageText(int32_t message)
{
    switch (message) {
    case kBadRateMessage:
        return "No data can be collected because the specified sampling rate is invalid.\r"
               "Please enter a valid rate; e.g. some number of cases per second.";
    case kBadDurationMessage:
        return "No data can be collected because the specified duration is invalid.\r"
               "Please enter a valid duration; e.g. some number of seconds.";
    case kPhotogateOnlyMessage:
        return "Collecting non-photogate values is not supported in a photogate experiment.\r"
               "Press OK to proceed with a photogate-only experiment.";
    case kSensorsMissingMessage:
        return "Some of the sensors required for this experiment are unavailable.\r"
               "Check the sensor connections and try again.";
    case kTimingResetMessage:
        return "The requested rate or duration cannot be achieved. They have been reset to the maximum allowed.";
    case kSetupLockedMessage:
        return "The experiment setup cannot be changed while the experiment is running.";
    case kModeNotRecordedMessage:
        return "This experiment cannot be recorded.\r"
               "Collecting by event needs a photogate among the sources.";
    default:
        return "";
    }
}

void exp_CExperimentModel::GetActionTitle(qel_CString& title) const
{
    title = IsOn() ? "Turn Experiment Off" : "Turn Experiment On";
}

// --- runs

void exp_CExperimentModel::MakeCases(int32_t /*a*/, int32_t /*b*/, bool resetCancel)
{
    Collect(nullptr, nullptr, resetCancel);
}

void exp_CExperimentModel::Collect(qel_CHostWindow* window, qel_MCommandOwner* owner, bool confirm)
{
    if (!confirm)
        return;
    int32_t message = 0;
    // The setup is checked only on the way to a start; an experiment that is on can be turned off
    // whatever its settings are.
    if (!IsOn()) {
        const int32_t result = ValidateSetup(message);
        if (result == 1) {
            qel_UAlerts::StopAlertInWindow(window, GetMessageText(message));
            return;
        }
        if (result == 2 && !qel_UAlerts::CautionAlertInWindow(window, GetMessageText(message), false))
            return;
    }
    // Marked after the alerts, so that a refused or cancelled start does not leave the document
    // changed.
    if (owner != nullptr)
        owner->MarkChanged();
    // ToggleRun also returns false after turning a run off, but message is then 0 and no alert
    // appears.
    if (!ToggleRun(message) && message != 0)
        qel_UAlerts::StopAlertInWindow(window, GetMessageText(message));
}

void exp_CExperimentModel::SetRunState(int32_t state)
{
    if (state == mRunState)
        return;
    mRunState = state;
    // Turning off must remove the tasks before listeners hear of it, as the tasks call back into
    // the model.
    if (state == kOff) {
        StopTask();
        mLastKey = 0;
    }
    if (state != kOff && mIconTask == nullptr) {
        mIconTask = new CIconTask(*this);
        qel_CTask* adopted = mIconTask;
        qel_CIdleTaskList::Instance().AdoptTask(adopted);
    }
    // While waiting for keys, CollectKey makes the cases as keys arrive, so neither a collecting
    // nor a status task is needed.
    if (state != kOff && state != kWaitingForKeys) {
        // A task that exists is kept, so passing from waiting for the trigger to kByTime does not
        // restart the collecting.
        if (mCollectTask == nullptr) {
            int32_t interval = 250;
            // A real-time run steps once per case: 5 cases per second gives 200 ms. A device run
            // is emptied every 250 ms whatever its rate.
            if (mRealTime && mRun != nullptr && mRun->actualRate > 0)
                interval = std::max(1, RoundToInt(1000 / mRun->actualRate));
            mCollectTask = new CCollectTask(*this, interval);
            qel_CTask* adopted = mCollectTask;
            qel_CIdleTaskList::Instance().AdoptTask(adopted);
        }
        if (mStatusTask == nullptr) {
            // Collecting by time the status follows the cases, but no more often than
            // twice a second.
            double interval = 500;
            if (mCollectMode == kTime) {
                const double perCase = std::trunc(GetMillisecondsPerCase());
                // At 2000 ms per case the status is due every 2000 ms; at 100 ms per case it is
                // held to 500. An infinite or NaN interval also falls back to 500.
                interval = std::isfinite(perCase) && perCase >= 501 ? perCase : 500;
            }
            mStatusTask = new CStatusTask(*this, interval);
            qel_CTask* adopted = mStatusTask;
            qel_CIdleTaskList::Instance().AdoptTask(adopted);
        }
    }
    // Sent last, when the state and the tasks already agree, since a listener may ask the model
    // about either.
    Notify(kNotifyRunStateChanged);
}

void exp_CExperimentModel::StopTask()
{
    // The list drops the finished task (also when it is the one stepping now).
    if (mCollectTask != nullptr)
        mCollectTask->Complete(qel_CTask::kFinished);
    mCollectTask = nullptr;
    if (mStatusTask != nullptr)
        mStatusTask->Complete(qel_CTask::kFinished);
    mStatusTask = nullptr;
    if (mIconTask != nullptr)
        mIconTask->Complete(qel_CTask::kFinished);
    mIconTask = nullptr;
    // The icons stand still on their first frames.
    if (mFullIcon != kFirstFullIcon || mEmptyIcon != kFirstEmptyIcon) {
        mFullIcon = kFirstFullIcon;
        mEmptyIcon = kFirstEmptyIcon;
        Notify(kNotifyIconChanged);
    }
}

void exp_CExperimentModel::AdvanceIcons()
{
    // Works on the distance from the first frame, so the remainder makes the last frame lead back
    // to the first.
    mFullIcon = static_cast<int16_t>(kFirstFullIcon + (mFullIcon - kFirstFullIcon + 1) % kIconFrames);
    mEmptyIcon = static_cast<int16_t>(kFirstEmptyIcon + (mEmptyIcon - kFirstEmptyIcon + 1) % kIconFrames);
    Notify(kNotifyIconChanged);
}

std::vector<vl_CMeterInterface*> exp_CExperimentModel::RunInterfaces() const
{
    // The order is that of mRun->states, and without a run the list is empty. FinishRun takes one
    // copy and uses it for all its passes.
    std::vector<vl_CMeterInterface*> interfaces;
    if (mRun != nullptr)
        for (const auto& [interface, state] : mRun->states)
            interfaces.push_back(const_cast<vl_CMeterInterface*>(interface));
    return interfaces;
}

int32_t exp_CExperimentModel::RunStateToStart() const
{
    switch (mCollectMode) {
    case kKeyPress:
        return kWaitingForKeys;
    case kEvent:
        return kByEvent;
    default:
        // The trigger setting counts only here: key presses and events have returned above with
        // states of their own.
        return mTriggerOn == 1 ? kWaitingForTrigger : kByTime;
    }
}

bool exp_CExperimentModel::ToggleRun(int32_t& message)
{
    message = 0;
    if (IsOn()) {
        // A run the user turns off has no reason to report, unlike one that ends through EndWith.
        mStopReason.clear();
        FinishRun();
        return false;
    }
    // A warning has been confirmed by the caller.
    if (ValidateSetup(message) == 1 || !CanRecord(message))
        return false;
    message = 0;
    if (!StartRun(message))
        return false;
    mStopReason.clear();
    // Relies on StartRun: it has made mRun, from which StartSources takes the interfaces and
    // SetRunState the rate for the collecting task.
    StartSources();
    SetRunState(RunStateToStart());
    return true;
}

bool exp_CExperimentModel::IsRealTime() const { return mRun != nullptr && mRealTime; }

bool exp_CExperimentModel::IsBatchRun() const { return mCollectMode == kTime && mRun != nullptr && mRun->batch; }

bool exp_CExperimentModel::StartRun(int32_t& message)
{
    vl_CCollection* cases = GetCases();
    if (cases == nullptr)
        return false;
    mRun = std::make_unique<vl_SExperParams>();
    if (mCollectMode == kTime) {
        mRun->requestedRate = mRun->actualRate = GetCasesPerSecond();
        mRun->requestedDuration = mRun->actualDuration = GetDurationMs() / 1000;
        // One more than the intervals, for the sample at time 0: 10 per second for 5 seconds
        // expects 51.
        mRun->expectedSamples = RoundToInt(mRun->actualRate * mRun->actualDuration) + 1;
    } else if (mCollectMode == kEvent) {
        mRun->event = true;
    }
    mPreTriggerCount = GetPreTriggerCaseCount();
    // Skips samples that could not have a full pre-trigger window before them. With 5 pre-trigger
    // cases the examining begins at index 4; that value is merely remembered, so the earliest
    // crossing is at index 5, with five samples before it.
    mSamplesExamined = std::max(mPreTriggerCount - 1, 0);
    mTimeOffset = 0;
    // NaN makes the first value seen something to compare with later, not a crossing itself.
    mLastTriggerValue = kNaN;
    // No limit until TransferData has measured how fast it fills cases.
    mBatchLimit = 2147483647;
    const std::vector<SSource> sources = ListSources();
    if (mTriggerOn == 1 || mCollectMode == kEvent) {
        vl_SMeterSlot slot;
        for (const SSource& source : sources)
            if (source.reference == mTriggerSource)
                slot = source.slot;
        mRun->SetTrigger(mTriggerSource, slot, mTriggerDirection, mTriggerValue, mPreTriggerCount);
    }
    for (size_t k = 0; k < sources.size(); ++k) {
        const SSource& source = sources[k];
        // The thing handed back with each source is its position in the source list.
        const void* thing = reinterpret_cast<const void*>(static_cast<uintptr_t>(k + 1));
        // The 1 added to the position keeps the first source from being handed over as a null
        // pointer. GuaranteeSourceAttributes numbers its sources the same way and takes the 1 off
        // again.
        mRun->AddRunSource(thing, source.slot);
    }
    mRealTime = mRun->IsRealTimeRun(mCollectMode == kKeyPress);
    if (!mRealTime) {
        for (vl_CMeterInterface* interface : RunInterfaces()) {
            ListenTo(interface, kNotifyExperimentFinished);
            ListenTo(interface, kNotifyExperimentAborted);
        }
        for (vl_CMeterInterface* interface : RunInterfaces())
            interface->Prepare(*mRun);
        // The checks come after every interface has been prepared, so a refusal by one still finds
        // the others in the same condition.
        for (vl_CMeterInterface* interface : RunInterfaces())
            if (!interface->Validate(*mRun)) {
                // Takes back what the start has done so far: nothing is listened to and no run is
                // left. The collection has not been touched yet.
                for (vl_CMeterInterface* listened : RunInterfaces())
                    StopListening(listened);
                mRun.reset();
                message = kSensorsMissingMessage;
                return false;
            }
    } else if (mCollectMode == kTime) {
        // A request for 20 cases per second over 10 seconds becomes 5 per second, so 51 cases are
        // expected instead of 201.
        mRun->actualRate = std::min(mRun->requestedRate, kMostRealTimeRate);
        mRun->expectedSamples = RoundToInt(mRun->actualRate * mRun->actualDuration) + 1;
    }
    // The cases there are go only once the devices have taken the run: a run that cannot
    // start loses nothing.
    if (mReplaceCases && cases->GetCaseCount() > 0)
        cases->RemoveCases(0, cases->GetCaseCount());
    // Asked after the removal above, because the number of cases left decides it: a further run
    // gets numbered, a new one does not. mCasesBefore must be read after it too, as it marks where
    // this run's cases begin.
    GuaranteeAttributes(!mReplaceCases && cases->GetCaseCount() > 0 ? kFurtherRun : kNewRun, true);
    mCasesBefore = cases->GetCaseCount();
    if (mCollectMode == kTime) {
        // The deviations are relative. 5 instead of 20 cases per second gives 0.75 and counts as
        // far off; 95 instead of 100 gives 0.05 and counts as nearly met.
        const double d1 = std::abs(1 - mRun->actualRate / mRun->requestedRate);
        const double d2 = std::abs(1 - mRun->actualDuration / mRun->requestedDuration);
        if (d1 != 0 || d2 != 0)
            Notify(d1 > 0.1 || d2 > 0.1 ? kNotifyTimingFarOff : kNotifyTimingNearly);
    }
    return true;
}

void exp_CExperimentModel::StartSources()
{
    if (mRealTime) {
        // In real time there is no device to start; setting the clock here makes this moment the
        // zero of the run's times.
        mStartTime = mSampleTime = qel_UClock::GetMilliseconds();
        return;
    }
    for (vl_CMeterInterface* interface : RunInterfaces()) {
        interface->Begin(*mRun);
        ListenTo(interface, kNotifySensorRemoved);
    }
    // A second loop, so that no interface is sampling while another still goes through Begin. The
    // difference in starts that remains is evened out by LineUpFirstSamples.
    for (vl_CMeterInterface* interface : RunInterfaces())
        interface->Start(*mRun);
}

void exp_CExperimentModel::CollectStep()
{
    if (mRun == nullptr)
        return;
    // An event run has no expected number of samples and a batch run is not held back by it; a run
    // by time stops fetching once it has its cases.
    if (mRun->event || IsBatchRun() || mRun->expectedSamples > mRun->largestCaseCount) {
        if (mRealTime) {
            CollectOneCase();
        } else {
            for (vl_CMeterInterface* interface : RunInterfaces())
                interface->Collect(*mRun);
            TransferData();
        }
    }
    // The run is tested for again, since a notification sent during the collecting can reach
    // EndWith and finish it. An event run does not end here, as it has no expected length.
    if (mRun != nullptr && !mRun->event && mRun->largestCaseCount >= mRun->expectedSamples)
        FinishRun();
}

bool exp_CExperimentModel::TriggerCrossed(double x)
{
    const double a = mLastTriggerValue;
    // Remembered whatever the outcome. After a NaN the next value therefore has nothing to be
    // compared with, and no crossing is seen across the gap.
    mLastTriggerValue = x;
    if (std::isnan(a) || std::isnan(x))
        return false;
    // The old value may equal the threshold, the new one must lie beyond it, so a crossing that
    // stops on the threshold counts once. With threshold 5, going from 4 to 5 is not a crossing
    // but from 5 to 6 is.
    if (x > a && mTriggerDirection != 3)
        return a <= mTriggerValue && mTriggerValue < x;
    // The mirror image for falling values: with threshold 5, from 6 to 5 is not a crossing, from 5
    // to 4 is.
    if (x < a && mTriggerDirection != 2)
        return x < mTriggerValue && mTriggerValue <= a;
    return false;
}

bool exp_CExperimentModel::FindTrigger(size_t& start)
{
    start = 0;
    const vl_CMeterInterface::CExperState* trigger =
        mRun != nullptr ? mRun->GetInterfaceState(mRun->triggerSlot.interface) : nullptr;
    // The channel is -1 when the trigger source is not among the run's sources. The 1 added keeps
    // the last column, the times, from being tested as values.
    if (trigger == nullptr || mTriggerChannel < 0 || static_cast<size_t>(mTriggerChannel) + 1 >= trigger->columns.size())
        return false;
    // A sample is examined only when all columns of all interfaces have it, so the window found
    // can be filled completely.
    size_t fewest = std::numeric_limits<size_t>::max();
    for (const auto& [interface, state] : mRun->states)
        for (const auto& column : state->columns)
            fewest = std::min(fewest, column->Count());
    const auto examined = static_cast<size_t>(mSamplesExamined);
    if (fewest <= examined)
        return false;
    const size_t count = fewest - examined;
    const vl_CColumnBuffer& values = *trigger->columns[static_cast<size_t>(mTriggerChannel)];
    for (size_t i = 0; i < count; ++i) {
        const size_t index = examined + i;
        if (TriggerCrossed(values.Get(index))) {
            // A crossing at index 12 with 5 pre-trigger cases starts the run at index 7. With
            // fewer samples before it, the run starts at 0.
            start = index > static_cast<size_t>(mPreTriggerCount) ? index - static_cast<size_t>(mPreTriggerCount) : 0;
            // Times count from the crossing: the pre-trigger cases get negative times.
            mTimeOffset = trigger->columns.back()->Get(index) - trigger->skipCount / GetCasesPerSecond();
            mSamplesExamined += static_cast<int32_t>(i + 1);
            return true;
        }
    }
    // Not yet: only the pre-trigger window of the samples examined is kept.
    mSamplesExamined += static_cast<int32_t>(count);
    // With 5 pre-trigger cases and 20 samples examined, the oldest 15 go. All columns lose the
    // same number, so their rows stay together.
    const int32_t drop = std::max(mSamplesExamined - mPreTriggerCount, 0);
    if (drop > 0) {
        for (const auto& [interface, state] : mRun->states)
            for (const auto& column : state->columns)
                column->Consume(static_cast<size_t>(drop));
        // The index counts within the buffers, so it moves back by what was taken off their front:
        // 20 becomes 5.
        mSamplesExamined -= drop;
    }
    return false;
}

bool exp_CExperimentModel::CheckTriggerNow()
{
    // Stays NaN when the trigger source is gone or has no numeric value. TriggerCrossed then
    // reports nothing and forgets the value before.
    double x = kNaN;
    for (const SSource& source : ListSources())
        if (source.reference == mTriggerSource && source.value != nullptr && source.value->GetOperand() != nullptr &&
            source.value->GetOperand()->HasNumericValue())
            x = source.value->GetOperand()->GetNumericValue();
    if (!TriggerCrossed(x))
        return false;
    // Starting again at the crossing moves the run's zero to this moment.
    StartSources();
    SetRunState(kByTime);
    return true;
}

void exp_CExperimentModel::CollectOneCase()
{
    // Tells CasesInserted that the new case is the model's own; otherwise it would be filled a
    // second time as one added by hand.
    const qel_CFlagScope busy(mBusy);
    vl_CCollection* cases = GetCases();
    if (mRun == nullptr || cases == nullptr)
        return;
    const bool waiting = mRunState == kWaitingForTrigger;
    // Without pre-trigger cases nothing is recorded before the crossing, so the step ends here
    // until it comes.
    if (waiting && mPreTriggerCount == 0 && !CheckTriggerNow())
        return;
    // Asked anew, since CheckTriggerNow may have changed the state to kByTime just above.
    const bool stillWaiting = mRunState == kWaitingForTrigger;
    const double before = mStartTime;
    const double now = qel_UClock::GetMilliseconds();
    // While waiting, the newest case is given time 0, and the kept ones are moved back at the end
    // of this method. Outside waiting, only the first case sets the start.
    if (cases->GetCaseCount() == 0 || stillWaiting)
        mStartTime = now;
    mSampleTime = now;
    vl_CMeterInterfaceRegistry::Instance().RefreshAll();
    {
        qel_CChangeBatchScope batch(cases);
        cases->InsertCases(cases->GetCaseCount(), 1, 0);
        FillLastCase();
    }
    ++mRun->casesCollected;
    mRun->largestCaseCount = std::max(mRun->largestCaseCount, mRun->casesCollected);
    if (!stillWaiting)
        return;
    // Waiting with pre-trigger cases: the window of the latest cases is kept full, and
    // the trigger is tested only once it is; the kept cases' times count back from the
    // newest (negative).
    const int32_t over = cases->GetCaseCount() - (mCasesBefore + mPreTriggerCount);
    // over is negative while the window is still filling, and then the trigger is not tested. With
    // 5 pre-trigger cases and a sixth just added, over is 1: the oldest case goes unless the
    // trigger fires now, in which case all six stay.
    if (!(over >= 0 && CheckTriggerNow()) && over > 0) {
        cases->RemoveCases(mCasesBefore, over);
        mRun->casesCollected -= over;
    }
    // The zero has moved on since the case before. If it moved by 200 ms, every waiting case
    // except the newest goes back by 0.2 seconds.
    const double shift = (mStartTime - before) / 1000;
    for (int32_t i = mCasesBefore; i + 1 < cases->GetCaseCount(); ++i)
        cases->SetNumber(i, mTimeAttribute, cases->GetNumber(i, mTimeAttribute) - shift);
}

void exp_CExperimentModel::FillLastCase()
{
    vl_CCollection* cases = GetCases();
    if (cases == nullptr || cases->GetCaseCount() == 0)
        return;
    const int32_t last = cases->GetCaseCount() - 1;
    // Creates attributes that have gone missing during the run. Nothing stale is removed, as
    // removeStale is false.
    GuaranteeAttributes(kDuringRun, false);
    cases->SetNumber(last, mTimeAttribute, (mSampleTime - mStartTime) / 1000);
    if (mCurrentRun != 0)
        cases->SetNumber(last, mRunAttribute, mCurrentRun);
    for (const SSource& source : ListSources()) {
        if (source.value == nullptr || source.name.empty())
            continue;
        vl_CAttributeReference attribute;
        // Found by name again for each case, because a source can be renamed while the run is
        // going.
        if (!cases->FindAttribute(source.name, attribute, false))
            cases->AddAttribute(attribute, source.name, 0);
        vl_CDataElement value;
        source.value->GetValue(value);
        cases->SetValue(last, attribute, value);
    }
}

void exp_CExperimentModel::CollectKey(char c)
{
    vl_CCollection* cases = GetCases();
    // Keys typed in any other state are ignored, so the caller need not ask first.
    if (mRunState != kWaitingForKeys || cases == nullptr)
        return;
    mLastKey = c;
    CollectOneCase();
    // The key can be stored only now: the case has just been made, and filling it has bound
    // mKeyAttribute.
    if (cases->GetCaseCount() > 0 && mKeyAttribute.IsBound()) {
        vl_CDataElement key;
        key.SetString(std::string_view(&c, 1));
        cases->SetValue(cases->GetCaseCount() - 1, mKeyAttribute, key);
    }
    Notify(kNotifyKeyCollected);
}

void exp_CExperimentModel::FinishRun()
{
    if (mRun != nullptr && mRealTime) {
        // Nothing is buffered in real time, so there are no samples left to transfer.
        mRun.reset();
    } else if (mRun != nullptr) {
        const std::vector<vl_CMeterInterface*> interfaces = RunInterfaces();
        // One last fetch for the samples that came in since the latest step; Collect must precede
        // End, and TransferData must precede the reset of mRun that holds the buffers.
        for (vl_CMeterInterface* interface : interfaces)
            interface->Collect(*mRun);
        for (vl_CMeterInterface* interface : interfaces)
            interface->End(*mRun);
        TransferData();
        for (vl_CMeterInterface* interface : interfaces)
            StopListening(interface);
        mRun.reset();
    }
    // The state changes last because TransferData reads it: with the state already off, samples
    // still waiting for a trigger would be turned into cases.
    SetRunState(kOff);
}

void exp_CExperimentModel::EndWith(const char* reason)
{
    // A notice that arrives after the end must not put a reason on a run that is already over.
    if (!IsOn())
        return;
    // Set before FinishRun, whose change of state notifies; a listener can then read the reason at
    // once.
    mStopReason = reason;
    FinishRun();
}

void exp_CExperimentModel::TransferData()
{
    const qel_CFlagScope busy(mBusy);
    vl_CCollection* cases = GetCases();
    if (mRun == nullptr || cases == nullptr || mRun->states.empty())
        return;
    // The interfaces of the run in their order, each with its columns (the last the times).
    CRunStates states;
    for (const auto& [interface, state] : mRun->states) {
        if (state == nullptr || state->columns.empty())
            return;
        states.push_back(state.get());
    }
    // Nothing is lost by returning here: the samples stay in the buffers for the next step.
    if (!LineUpFirstSamples(states, mRun->actualRate, mRun->firstSampleTime))
        return;
    const size_t count = SamplesAvailable(states);
    // Waiting for the trigger: the run starts at the first crossing, with the pre-trigger
    // samples before it.
    size_t start = 0;
    if (mRunState == kWaitingForTrigger && !mRun->batch) {
        if (!FindTrigger(start))
            return;
        SetRunState(kByTime);
    }
    // Signed arithmetic, so that a shortfall comes out as a negative number instead of wrapping
    // around. With 30 samples and a start at 7 there are 23; if 40 of 51 expected cases exist
    // already, 11 are taken.
    int64_t n = static_cast<int64_t>(count) - static_cast<int64_t>(start);
    if (!mRun->event)
        n = std::min<int64_t>(n, static_cast<int64_t>(mRun->expectedSamples) - mRun->casesCollected);
    // What exceeds the limit stays in the buffers until the next step, so one step does not hold
    // up the main thread for long.
    n = std::min<int64_t>(n, mBatchLimit);
    if (n <= 0)
        return;
    const double started = qel_UClock::GetMilliseconds();
    GuaranteeAttributes(kDuringRun, false);
    // The cases are made and filled unheard, then announced once with their values: a
    // graph following the run reads the new cases once, not once for every value set.
    const int32_t first = cases->GetCaseCount();
    cases->SuspendNotifications();
    // The suspension is lifted on an exception too; otherwise the collection would stay silent
    // afterwards.
    try {
        FillRunCases(*cases, *states.front()->columns.back(), DataColumns(states), first, start, n);
    } catch (...) {
        cases->ResumeNotifications();
        throw;
    }
    cases->ResumeNotifications();
    {
        qel_CChangeBatchScope batch(cases);
        cases->BroadcastCaseDataChange(kNotifyCasesInserted, first, static_cast<int32_t>(n), 0);
    }
    mRun->casesCollected += static_cast<int32_t>(n);
    mRun->largestCaseCount = std::max(mRun->largestCaseCount, mRun->casesCollected);
    // The samples before start go as well, since they lie before the pre-trigger window and will
    // not become cases.
    for (auto* state : states)
        for (const auto& column : state->columns)
            column->Consume(start + static_cast<size_t>(n));
    const double elapsed = qel_UClock::GetMilliseconds() - started;
    // Aims at about 250 ms for the next batch: 400 samples handled in 100 ms set the limit to
    // 1000. If the clock shows no time passed, there is no limit.
    mBatchLimit = elapsed > 0 ? std::max(1, RoundToInt(static_cast<double>(count) * 250 / elapsed)) : 2147483647;
}

void exp_CExperimentModel::FillRunCases(vl_CCollection& cases, const vl_CColumnBuffer& times,
                                        const std::vector<const vl_CColumnBuffer*>& data, int32_t first, size_t start,
                                        int64_t n)
{
    cases.InsertCases(first, static_cast<int32_t>(n), 0);
    if (mCurrentRun != 0)
        for (int64_t i = 0; i < n; ++i)
            cases.SetNumber(first + static_cast<int32_t>(i), mRunAttribute, mCurrentRun);
    // The offset is the time of the crossing: with an offset of 1.2, a sample taken at 0.7 becomes
    // -0.5. Without a trigger it is 0.
    for (int64_t i = 0; i < n; ++i)
        cases.SetNumber(first + static_cast<int32_t>(i), mTimeAttribute,
                        times.Get(start + static_cast<size_t>(i)) - mTimeOffset);
    // Column g belongs to attribute g, as both lists follow the run's order of interfaces and
    // channels. A position without a bound attribute is skipped, not closed up.
    for (size_t g = 0; g < data.size(); ++g) {
        if (g >= mSourceAttributes.size() || !mSourceAttributes[g].IsBound())
            continue;
        for (int64_t i = 0; i < n; ++i) {
            const double x = data[g]->Get(start + static_cast<size_t>(i));
            // Infinite and NaN readings are not written, so the case keeps no value in that
            // attribute.
            if (std::isfinite(x))
                cases.SetNumber(first + static_cast<int32_t>(i), mSourceAttributes[g], x);
        }
    }
}

void exp_CExperimentModel::GuaranteeAttributes(int32_t kind, bool removeStale)
{
    vl_CCollection* cases = GetCases();
    if (cases == nullptr)
        return;
    qel_CChangeBatchScope batch(cases);
    // Copied before the list is rebuilt, as the difference between the two shows which attributes
    // no longer have a source.
    const std::vector<vl_CAttributeReference> old = mSourceAttributes;
    mSourceAttributes.clear();
    mSourceUnits.clear();
    // The order matters: Time is placed behind Run, Key behind Time, and new source attributes are
    // added after them.
    GuaranteeRunAttribute(*cases, kind);
    GuaranteeTimeAttribute(*cases);
    GuaranteeKeyAttribute(*cases);
    GuaranteeSourceAttributes(*cases);
    // Attributes are removed only while the collection has no cases, so no recorded value is lost.
    // Those the collection no longer owns are passed over.
    if (removeStale && cases->GetCaseCount() == 0)
        for (const vl_CAttributeReference& attribute : old)
            if (attribute.IsBound() && std::find(mSourceAttributes.begin(), mSourceAttributes.end(), attribute) ==
                                           mSourceAttributes.end())
                if (cases->OwnsAttribute(attribute))
                    cases->RemoveAttribute(attribute);
}

void exp_CExperimentModel::GuaranteeRunAttribute(vl_CCollection& cases, int32_t kind)
{
    vl_CCategorizationList& sets = cases.GetCategorizations();
    if (kind == kFurtherRun) {
        // The cases of earlier runs stay: a Run attribute in front numbers the runs.
        if (cases.FindAttribute(kRunName, mRunAttribute, false)) {
            // The next number follows that of the last case: after run 3 comes 4. A last case
            // without a finite number counts as run 1, so the new run is 2.
            double last = cases.GetCaseCount() > 0 ? cases.GetNumber(cases.GetCaseCount() - 1, mRunAttribute) : 1;
            if (!std::isfinite(last))
                last = 1;
            // Clamped on both sides so that the number after the largest int32_t does not
            // overflow.
            mCurrentRun = RoundToInt(std::trunc(std::clamp(last + 1, -2147483647.0, 2147483647.0)));
            if (vl_CCategorization* runs = sets.FindByName(kRunSetName))
                runs->AddCategory(qel_CString(std::to_string(mCurrentRun).c_str()), true);
        } else {
            vl_CAttributeReference first;
            std::unique_ptr<vl_CAttributeIterator> it = cases.NewAttributeIterator();
            if (it != nullptr)
                it->First(first);
            // The first attribute, if there is one, gives the place to insert in front of; an
            // empty collection simply gets Run appended.
            if (first.IsBound())
                cases.InsertAttribute(first, mRunAttribute, kRunName, 0);
            else
                cases.AddAttribute(mRunAttribute, kRunName, 0);
            // The cases already there become run 1, which is why the run starting now is 2.
            for (int32_t i = 0; i < cases.GetCaseCount(); ++i)
                cases.SetNumber(i, mRunAttribute, 1);
            mCurrentRun = 2;
            if (sets.FindByName(kRunSetName) == nullptr) {
                vl_CCategorization* runs = sets.NewCategorization(kRunSetName);
                runs->AddCategory("1", false);
                runs->AddCategory("2", true);
            }
            // Done last, when the set exists, whether it was just made or was there before: it is
            // referred to by its ID.
            cases.AssignCategorization(mRunAttribute, vl_CCategoryReference(&sets, sets.FindIDByName(kRunSetName)));
        }
    } else if (kind == kNewRun) {
        // Only an empty collection loses its Run attribute and set. If cases remain, both stay and
        // only the numbering stops.
        if (cases.GetCaseCount() == 0) {
            if (cases.FindAttribute(kRunName, mRunAttribute, false))
                cases.RemoveAttribute(mRunAttribute);
            mRunAttribute = vl_CAttributeReference();
            sets.RemoveByName(kRunSetName);
        }
        mCurrentRun = 0;
    }
    // The attribute may have been deleted while runs were numbered; then the numbering ends
    // instead of writing through a stale reference. The search also binds mRunAttribute afresh.
    if (mCurrentRun != 0 && !cases.FindAttribute(kRunName, mRunAttribute, false))
        mCurrentRun = 0;
}

void exp_CExperimentModel::GuaranteeTimeAttribute(vl_CCollection& cases)
{
    // Time first (after Run).
    if (!cases.FindAttribute(kTimeName, mTimeAttribute, false)) {
        vl_CAttributeReference first;
        std::unique_ptr<vl_CAttributeIterator> it = cases.NewAttributeIterator();
        if (it != nullptr)
            it->First(first);
        // Steps past Run, so that Time lands behind it. If Run is the only attribute, nothing is
        // bound after the step and Time is appended.
        if (first.IsBound() && first.GetName() == qel_CString(kRunName))
            it->Next(first);
        if (first.IsBound())
            cases.InsertAttribute(first, mTimeAttribute, kTimeName, 0);
        else
            cases.AddAttribute(mTimeAttribute, kTimeName, 0);
        // Set only on an attribute made here, so an existing Time attribute keeps the unit it has;
        // SetTimeFormat allows for that.
        cases.SetUnit(mTimeAttribute, mTimeUnit);
    }
    SetTimeFormat();
}

void exp_CExperimentModel::GuaranteeKeyAttribute(vl_CCollection& cases)
{
    // Key, right after Time, while collecting by key press; gone in the other modes.
    const bool hasKey = cases.FindAttribute(kKeyName, mKeyAttribute, false);
    if (mCollectMode == kKeyPress && !hasKey) {
        vl_CAttributeReference after;
        std::unique_ptr<vl_CAttributeIterator> it = cases.NewAttributeIterator();
        vl_CAttributeReference at;
        // Looks for Time and steps once more: the attribute behind it is the place to insert Key.
        // If Time is the last one, the iteration is done and Key is appended.
        for (it->First(at); !it->IsDone(); it->Next(at))
            if (at == mTimeAttribute) {
                it->Next(after);
                break;
            }
        if (after.IsBound() && !it->IsDone())
            cases.InsertAttribute(after, mKeyAttribute, kKeyName, 0);
        else
            cases.AddAttribute(mKeyAttribute, kKeyName, 0);
    } else if (mCollectMode != kKeyPress && hasKey) {
        // Taken away together with the keys stored in it, as soon as the mode is another one.
        cases.RemoveAttribute(mKeyAttribute);
        mKeyAttribute = vl_CAttributeReference();
    }
}

void exp_CExperimentModel::GuaranteeSourceAttributes(vl_CCollection& cases)
{
    // One attribute per source (two per photogate when collecting by event), listed in the
    // order the run lists its sources (by interface, then channel), which is the order of
    // the interfaces' columns.
    std::vector<SSource> sources = ListSources();
    // A throwaway set of parameters, filled just as StartRun fills mRun, yields the same order
    // even when no run exists.
    vl_SExperParams order;
    for (size_t k = 0; k < sources.size(); ++k)
        order.AddRunSource(reinterpret_cast<const void*>(static_cast<uintptr_t>(k + 1)), sources[k].slot);
    const bool event = mCollectMode == kEvent;
    std::vector<const SSource*> gates;
    mTriggerChannel = -1;
    mRenames.clear();
    mGateRenames.clear();
    for (const auto& [interface, state] : order.states)
        for (int32_t i = 0; i < order.CountSourcesOfInterface(interface); ++i) {
            const void* thing = nullptr;
            vl_SMeterSlot slot;
            order.GetSourceOfInterface(interface, i, thing, slot);
            // Takes back the 1 that was added to the position when the source was handed over.
            const SSource& source = sources[reinterpret_cast<uintptr_t>(thing) - 1];
            // Counted within the trigger's own interface, which is how FindTrigger picks the
            // column to watch.
            if (source.reference == mTriggerSource)
                mTriggerChannel = i;
            if (event) {
                if (source.IsPhotogate())
                    gates.push_back(&source);
                // Collecting by event records the gates only; a source of another kind gets no
                // attribute.
                continue;
            }
            vl_CAttributeReference attribute;
            uint16_t unit = 0;
            if (source.slot.interface != nullptr)
                source.slot.interface->GetUnit(source.slot, unit);
            // An attribute that already has the name is used as it is, unit included. Unit and
            // place are chosen only for a new one.
            if (!source.name.empty() && !cases.FindAttribute(source.name, attribute, false)) {
                cases.AddAttribute(attribute, source.name, 0);
                if (unit != 0)
                    cases.SetUnit(attribute, unit);
            }
            // Added even when the source has no name and so no attribute, because leaving it out
            // would shift the later attributes to the wrong columns.
            mSourceAttributes.push_back(attribute);
            mSourceUnits.push_back(unit);
            // The empty suffix means that the attribute bears exactly the source's name;
            // SourceRenamed appends the suffix to the new name.
            if (attribute.IsBound() && source.value != nullptr && source.value->GetOperand() != nullptr)
                mRenames[source.value->GetOperand()] = {attribute, qel_CString()};
        }
    if (event && !gates.empty())
        GuaranteeGateAttributes(cases, gates);
}

void exp_CExperimentModel::GuaranteeGateAttributes(vl_CCollection& cases, const std::vector<const SSource*>& gates)
{
    // A gate's mid-time and blocked time; with several gates each pair is named after its
    // gate. They are made with the trigger gate's pair last, but listed in column order.
    uint16_t unit = 0;
    for (const SSource* gate : gates)
        if (gate->slot.interface != nullptr)
            gate->slot.interface->GetUnit(gate->slot, unit);
    // A single gate gives MidTime and GateTime. Gates A and B give A_MidTime, A_GateTime,
    // B_MidTime and B_GateTime, as the plain names would clash.
    const auto names = [&](const SSource& gate) {
        if (gates.size() == 1)
            return std::pair<qel_CString, qel_CString>("MidTime", "GateTime");
        const std::string name = gate.name.c_str();
        return std::pair<qel_CString, qel_CString>((name + "_MidTime").c_str(), (name + "_GateTime").c_str());
    };
    std::vector<const SSource*> made = gates;
    // Stable, so the other gates keep their order. It works on a copy, since the loop after it
    // needs the column order of gates.
    std::stable_partition(made.begin(), made.end(),
                          [&](const SSource* gate) { return gate->reference != mTriggerSource; });
    for (const SSource* gate : made)
        for (const qel_CString& name : {names(*gate).first, names(*gate).second}) {
            vl_CAttributeReference attribute;
            if (!cases.FindAttribute(name, attribute, false)) {
                cases.AddAttribute(attribute, name, 0);
                if (unit != 0)
                    cases.SetUnit(attribute, unit);
            }
        }
    // Two entries per gate, first the mid-time and then the blocked time; FillRunCases pairs them
    // with the columns by position.
    for (const SSource* gate : gates) {
        vl_CAttributeReference pair[2];
        for (int32_t k = 0; k < 2; ++k) {
            cases.FindAttribute(k == 0 ? names(*gate).first : names(*gate).second, pair[k], false);
            mSourceAttributes.push_back(pair[k]);
            mSourceUnits.push_back(unit);
        }
        // Named after their gate, the pair follows the gate's renames.
        if (gates.size() > 1 && gate->value != nullptr && gate->value->GetOperand() != nullptr) {
            mRenames[gate->value->GetOperand()] = {pair[0], "_MidTime"};
            mGateRenames[gate->value->GetOperand()] = {pair[1], "_GateTime"};
        }
    }
}

int32_t exp_CExperimentModel::GetTimeDecimals(double casesPerSecond, int32_t decimals, bool photogates)
{
    if (photogates)
        return 4;
    const double r = casesPerSecond;
    // Without a usable rate there is nothing to work out, so the decimals already shown stay.
    if (!(r > 0) || !std::isfinite(r))
        return decimals;
    // The number of digits of the rate sets the start: 50 cases per second has a logarithm of
    // about 1.7, giving 2 decimals. The result is never below what is shown already.
    int32_t d = std::max(decimals, static_cast<int32_t>(std::ceil(std::log10(r))));
    if (d > 1)
        return d;
    // The decimals that the interval of a rate with the divisor i needs.
    constexpr int32_t kDivisorDecimals[] = {0, 0, 1, 2, 2, 1, 2, 2, 2, 2};
    // The tolerance allows for rates that come from a division and miss a whole number by a
    // rounding error.
    const auto whole = [](double x) { return std::abs(x - std::round(x)) < 1e-9; };
    // 4 cases per second is divisible by 4, so its interval of 0.25 raises the result to 2. For 5
    // per second the interval is 0.2 and one decimal is enough.
    for (int32_t i = 9; i >= 2; --i)
        if ((r >= 1 && whole(r / i)) || (r < 1 && whole(i / r)))
            d = std::max(d, kDivisorDecimals[i]);
    if (r < 1 && !whole(1 / r))
        d = std::max(d, 1);
    return d;
}

void exp_CExperimentModel::SetTimeFormat()
{
    vl_CCollection* cases = GetCases();
    if (cases == nullptr || !cases->OwnsAttribute(mTimeAttribute))
        return;
    namespace F = qel_UFormatProperties;
    const qel_CSimplePropertyList& properties = cases->GetAttributeProperties(mTimeAttribute);
    const bool fixed = F::GetFormatBsFr(properties) == F::kNotationFixed;
    // The decimals shown so far stay while the cases shown with them are there.
    const int32_t before = fixed && cases->GetCaseCount() > 0 ? F::GetFormatDigits(properties) : 0;
    // Key presses and events have no set rate; 20 stands in for it and leads to 2 decimals.
    double rate = mCollectMode == kTime ? GetCasesPerSecond() : 20;
    // The attribute may be in another unit than seconds. In minutes, 1 case per second counts as
    // 60 per minute, which needs 2 decimals instead of none.
    if (const uint16_t unit = cases->GetUnit(mTimeAttribute); unit != 0 && unit != mTimeUnit)
        rate *= vl_CUnitRegistry::Instance().ConvertValue(unit, mTimeUnit, 1.0); // cases per that unit
    const int32_t digits = GetTimeDecimals(rate, before, HasPhotogates());
    // Returns when the format is already right, so repeated calls during a run do not change the
    // properties again.
    if (fixed && F::GetFormatDigits(properties) == digits)
        return;
    qel_CSimplePropertyList format;
    F::SetFormatBsFr(format, F::kNotationFixed);
    F::SetFormatDigits(format, digits);
    cases->RemoveAttributeProperties(mTimeAttribute, format);
    cases->AddAttributeProperties(mTimeAttribute, format);
}

double exp_CExperimentModel::GetStatusText(qel_CString& text) const
{
    // Without a run the text is left untouched, and NaN tells the caller that there is no progress
    // to show.
    if (mRun == nullptr)
        return kNaN;
    const int32_t k = IsBatchRun() ? mRun->largestCaseCount : mRun->casesCollected;
    std::string status = k == 1 ? "1 case" : std::to_string(k) + " cases";
    double progress = kNaN;
    if (mLastKey != 0 && mRunState == kWaitingForKeys) {
        status += ". Last key: ";
        status += mLastKey;
    } else if (mRunState == kByTime || mRunState == kWaitingForTrigger) {
        // The time left in milliseconds. Of 51 cases at 10 per second, 21 collected leave 30
        // intervals, or 3000 ms. Before the first case the count is held to 50 intervals, as 51
        // cases span no more.
        const double d = std::min(mRun->expectedSamples - 1, mRun->expectedSamples - mRun->largestCaseCount) * 1000.0 /
                         mRun->actualRate;
        std::string amount;
        std::string unit;
        char buffer[32];
        // Below two minutes the text is in whole seconds, from one hour on in hours, and in
        // minutes between: 5400000 ms reads as 1.5 hours.
        if (d < 120000) {
            std::snprintf(buffer, sizeof buffer, "%.0f", std::max(0.0, std::round(d / 1000)));
            unit = "seconds";
        } else if (d >= 3600000) {
            std::snprintf(buffer, sizeof buffer, "%.3g", d / 3600000);
            unit = "hours";
        } else {
            std::snprintf(buffer, sizeof buffer, "%.2g", d / 60000);
            unit = "minutes";
        }
        amount = buffer;
        status += ". About " + amount + " " + unit + " remaining.";
        // The share of the duration that is over: 3000 ms left of 5000 gives 0.4. It is held to at
        // most 1.
        progress = std::min(1.0, 1 - d / GetDurationMs());
    }
    text = status.c_str();
    return progress;
}

void exp_CExperimentModel::ReceiveNotification(qel_CNotification& notification)
{
    const uint32_t code = notification.GetCode();
    if (code == kNotifyNotifierDying) {
        // The scope can go before the model. Clearing the pointer keeps SourcesChanged and the
        // destructor from calling StopListening on an object that is gone.
        if (notification.GetSender() == static_cast<qel_MNotifier*>(mScope))
            mScope = nullptr;
    } else if (code == kNotifyGlobalValueRenamed) {
        const auto* renamed = dynamic_cast<const vl_CGlobalValueScope::CNotification*>(&notification);
        if (renamed != nullptr && renamed->GetValue() != nullptr)
            SourceRenamed(*renamed->GetValue(), renamed->GetOldName());
    } else if (code == kNotifyCasesInserted) {
        if (const auto* inserted = dynamic_cast<const vl_CCaseDataNotification*>(&notification))
            CasesInserted(*inserted);
    } else if (code == kNotifyExperimentAborted) {
        EndWith("The run ended early because the device was disconnected.");
    } else if (code == kNotifyExperimentFinished) {
        EndWith("The run ended early because the device stopped it.");
    } else if (code == kNotifySensorRemoved) {
        const auto* removed = dynamic_cast<const vl_CMeterNotification*>(&notification);
        if (removed == nullptr || !IsOn())
            return;
        // The run ends if the removed channel is one that a source uses, or if a source has
        // already lost its channel. The removal of a sensor the experiment does not use changes
        // nothing.
        for (const SSource& source : ListSources())
            if (source.slot.source != nullptr &&
                ((source.slot.channel.number == 0 && source.slot.channel.name.empty()) ||
                 source.slot.channel.IsSameChannel(removed->GetChannel()))) {
                EndWith("The run ended early because a sensor was removed.");
                // One match is enough; the run has been finished by then.
                return;
            }
    }
}

// --- the layer

int32_t exp_CExperimentModel::GetLayerSize() const
{
    // The 43 bytes are four doubles (32) and eleven single bytes. The formula and the trigger
    // source are counted apart, so a field added to WriteLayer has to be added here and in
    // ReadLayer.
    return 43 + kEmptyFormulaSize + mTriggerSource.GetStreamedSize();
}

void exp_CExperimentModel::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteUInt8(0);
    // Passes through int8_t so that a negative value survives: -1 is written as 255 and comes back
    // as -1 from ReadSInt8.
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mCollectMode)));
    stream.WriteUInt8(1);
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mTriggerOn)));
    stream.WriteDouble(mRate);
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mRateUnit)));
    stream.WriteDouble(mDuration);
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mDurationUnit)));
    // This number and the empty string after it are the formula's place, the 5 bytes of
    // kEmptyFormulaSize.
    stream.WriteInt32(0);
    qel_CString().WriteToStream(stream);
    stream.WriteUInt8(mReplaceCases ? 1 : 0);
    stream.WriteUInt8(mPreTriggerOn ? 1 : 0);
    stream.WriteDouble(mPreTriggerAmount);
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mPreTriggerUnit)));
    stream.WriteUInt8(0);
    stream.WriteUInt8(static_cast<uint8_t>(static_cast<int8_t>(mTriggerDirection)));
    mTriggerSource.Write(stream);
    stream.WriteDouble(mTriggerValue);
}

void exp_CExperimentModel::ReadLayer(qel_CReadStream& stream)
{
    mReplaceCases = true;
    mPreTriggerOn = false;
    mPreTriggerAmount = 10.0;
    mPreTriggerUnit = 0;
    mTriggerSource = bdl_CComponentReference();
    mTriggerDirection = -1;
    // The fields must be read in the order in which WriteLayer puts them. Values read without
    // being stored are there to move the stream on.
    stream.ReadUInt8();
    // Stored directly rather than through SetCollectMode, which would notify and reset the trigger
    // settings.
    mCollectMode = stream.ReadSInt8();
    stream.ReadUInt8();
    mTriggerOn = stream.ReadSInt8();
    mRate = stream.ReadDouble();
    mRateUnit = stream.ReadSInt8();
    mDuration = stream.ReadDouble();
    mDurationUnit = stream.ReadSInt8();
    stream.ReadInt32();
    qel_CString formula;
    formula.ReadFromStream(stream);
    mReplaceCases = stream.ReadUInt8() != 0;
    mPreTriggerOn = stream.ReadUInt8() != 0;
    mPreTriggerAmount = stream.ReadDouble();
    mPreTriggerUnit = stream.ReadSInt8();
    stream.ReadUInt8();
    mTriggerDirection = stream.ReadSInt8();
    mTriggerSource.Read(stream);
    mTriggerValue = stream.ReadDouble();
}

void exp_RegisterExperimentClasses()
{
    qel_UClassRegistry::RegisterClassNode(exp_CExperimentModel::ClassNode());
    // The class ID stored with a collection leads the archiver to Create, so this registration has
    // to precede the reading of a document that holds an experiment.
    vl_CCollectionOriginArchiver::Instance().Register(exp_CExperimentModel::kClassID, &exp_CExperimentModel::Create);
    vl_CCollectionDropHandler::Register(std::make_shared<exp_CMeterDropHandler>());
    exp_RegisterExperimentPanel();
    exp_InstallCreateExperimentHandlers();
}
