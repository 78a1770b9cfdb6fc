// exp_CExperimentModel: the origin of a collection whose cases are measured: an experiment.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionOrigin.h"
#include "vl_SExperParams.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class qel_CHostWindow;
class qel_MCommandOwner;
class vl_CCollection;
class vl_CColumnBuffer;
class vl_COperandThingAttribute;
class vl_CCaseDataNotification;
class vl_CGlobalValueScope;
class vl_COperand;

// The experiment's notifications.
inline constexpr qel_FourCC kNotifyRateChanged = qel_FourChar("RtCh");
inline constexpr qel_FourCC kNotifyDurationChanged = qel_FourChar("DrCh");
inline constexpr qel_FourCC kNotifyTriggerOnChanged = qel_FourChar("exSM");
inline constexpr qel_FourCC kNotifyCollectModeChanged = qel_FourChar("ClMC");
inline constexpr qel_FourCC kNotifyExpSourcesChanged = qel_FourChar("SrCC");
inline constexpr qel_FourCC kNotifyStatusDue = qel_FourChar("UpSt");
inline constexpr qel_FourCC kNotifyRunStateChanged = qel_FourChar("OSch");
// The collection icon changed (it animates while the experiment runs).
inline constexpr qel_FourCC kNotifyIconChanged = vl_CCollectionOrigin::kIconChanged;
inline constexpr qel_FourCC kNotifyKeyCollected = qel_FourChar("kyCl");
inline constexpr qel_FourCC kNotifyBatchEnded = qel_FourChar("UpS!");
// A started run achieves other timing than asked: one of rate and duration more than 10 %
// off, or both within 10 %.
inline constexpr qel_FourCC kNotifyTimingFarOff = qel_FourChar("exPC");
inline constexpr qel_FourCC kNotifyTimingNearly = qel_FourChar("exPT");
// The settings of the setup were put back together (SetSetup): every one may have changed.
inline constexpr qel_FourCC kNotifySetupRestored = qel_FourChar("exSR");

// A collection origin that makes its collection's cases from its sources, the sliders and
// meters of the collection's content. Every case gets its Time (seconds) and one value per
// source, in an attribute named after the source (made when a run starts).
//
// Two kinds of run. A buffered run (time mode, every source a meter, no key presses): the
// meter interfaces of the run buffer the samples on their own threads; a collect task on
// the idle list moves them into cases every 250 ms, so the window never waits for a
// device; Time counts from the run's first sample. A real-time run (key-press mode, or a
// source that is no meter, or no source at all): the experiment reads its sources' current
// values itself, one case per key press (with the key in the Key attribute) or, in time
// mode, one case per interval at no more than 5 cases a second; Time counts from the
// moment the experiment was turned on (from the first case of an empty collection). A
// real-time run with a trigger waits until the trigger source's value crosses the trigger
// value in the chosen direction, keeping the pre-trigger cases (negative times) when asked.
//
// A buffered run with a trigger looks through the samples as they come until the trigger
// source's samples cross the trigger value, keeps the pre-trigger samples before the
// crossing (negative times) and counts time from the crossing. A photogate among the
// sources makes the experiment collect by event: the device times each passage through
// the gate, one case per passage with the event's time and, per gate, its MidTime and
// GateTime ("<gate>_MidTime" ... with several gates), until the experiment is turned off.
//
// Runs that keep the cases before them (replace off) are numbered in a Run attribute in
// front, whose category set "Run_Set" lists the runs. A case added by hand gets its time
// and the sources' current values. A source renamed renames its attribute (unless another
// attribute has the name).
//
// The run ends when the expected cases are in, when the user turns the experiment off, or
// when a device ends or loses the run or a source's sensor is removed: then the cases
// collected so far stay, and GetStopReason says why. Main thread only.
//
// Notifications: 'RtCh', 'DrCh' (rate, duration), 'exSM' (trigger on), 'ClMC' (collect
// mode), 'SrCC' (sources, also after a source was renamed), 'OSch' (run state), 'UpSt'
// (the status text is due again: its task runs while collecting, at the case interval but
// at most twice a second), 'kyCl' (a key was collected), 'UpS!' (an interface ended a
// batch), 'exPC' and 'exPT' (a started run achieves other timing than asked, far off or
// nearly).
//
class exp_CExperimentModel : public vl_CCollectionOrigin, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ExpM");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<exp_CExperimentModel, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    enum ECollectMode : int32_t { kKeyPress = 0, kEvent = 1, kTime = 2 };
    enum ERunState : int32_t { kOff = 0, kWaitingForKeys = 1, kByEvent = 2, kByTime = 3, kWaitingForTrigger = 4 };
    enum ERateUnit : int32_t { kCasesPerSecond = 0, kSecondsPerCase = 1, kCasesPerMinute = 2, kMinutesPerCase = 3 };
    enum EDurationUnit : int32_t { kCases = 0, kMilliseconds = 1, kSeconds = 2, kMinutes = 3, kHours = 4 };
    // ValidateSetup's messages.
    static constexpr int32_t kBadRateMessage = 25600;
    static constexpr int32_t kBadDurationMessage = 25601;
    static constexpr int32_t kPhotogateOnlyMessage = 25604;
    static constexpr int32_t kSensorsMissingMessage = 25605;
    static constexpr int32_t kTimingResetMessage = 25606;
    static constexpr int32_t kSetupLockedMessage = 25608;
    static constexpr int32_t kModeNotRecordedMessage = 25610;

    explicit exp_CExperimentModel(vl_CCaseDataNode* collection = nullptr);
    // Stops a run first (every interface of the run ends it).
    ~exp_CExperimentModel() override;
    // The archiver's creator.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    bool TakesSeveralSources() const override { return true; }
    void SourcesChanged(const std::vector<bdl_CComponentReference>& sources,
                        const bdl_CComponentReference& added) override;
    // "Experiment", "Experiment with <the sources' names>"; unique in the document
    // (MakeCollectionName) once the collection's component is known.
    bool GetDefaultCollectionName(qel_CString& name) const override;
    // The component of the model's collection, for the names it makes.
    void SetCollectionComponent(const bdl_CComponentReference& component) { mComponent = component; }
    void GetPanelSize(double& width, double& height) const override;
    // The default name made unique among the names of the other components of the
    // collection's document: "Experiment", else "Experiment 2", "Experiment 3" ... (with the
    // sources' names after).
    // A suffix given ("" or " 2", " 3" ...) is tried first.
    qel_CString MakeCollectionName(const bdl_CComponentReference& collection, const std::string& suffix = {}) const;
    // The collection's action (its title bar button and Rerandomize's place): "Turn
    // Experiment On" or "Turn Experiment Off", which MakeCases carries out when the user
    // asks (resetCancel), showing a stop alert with the reason when a run cannot start.
    // Regenerations passed on from elsewhere change nothing.
    bool CanRegenerate() const override { return true; }
    void GetRegenerateCommandText(qel_CString& text) const override { GetActionTitle(text); }
    void MakeCases(int32_t a, int32_t b, bool resetCancel) override;
    // The collection's icons: 778 with cases, 770 without. While the experiment is on they
    // animate, a frame further every 250 ms through 778 to 785 and 770 to 777 ('COic'),
    // and turned off they are the first frames again. Not streamed.
    static constexpr int16_t kFirstFullIcon = 778;
    static constexpr int16_t kFirstEmptyIcon = 770;
    static constexpr int16_t kIconFrames = 8;
    static constexpr double kIconFrameMs = 250;
    int16_t GetFullIconID() const override { return mFullIcon; }
    int16_t GetEmptyIconID() const override { return mEmptyIcon; }
    // The next frame of both icons, then 'COic'.
    void AdvanceIcons();
    // One panel, the experiment panel, under the base's panel id.
    int32_t GetPanelCount() const override { return 1; }
    // "Experiment".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // Turning the experiment on or off as the panel's button does: nothing without confirm.
    // Off, the setup is checked first: an error shows a stop alert over the window and
    // nothing starts; a warning asks (caution alert) and starts only when confirmed. The
    // owner (null: none) is marked changed. A run an interface refuses shows its message.
    void Collect(qel_CHostWindow* window, qel_MCommandOwner* owner, bool confirm);

    // --- settings
    // What the panel sets apart from the collect mode: the rate and duration with their
    // units, the trigger and pre-trigger, and whether a run replaces the cases.
    struct SSetup {
        double rate = 1.0;
        int32_t rateUnit = kCasesPerSecond;
        double duration = 10.0;
        int32_t durationUnit = kSeconds;
        bool replaceCases = true;
        int32_t triggerOn = 0;
        bdl_CComponentReference triggerSource;
        int32_t triggerDirection = 2;
        double triggerValue = 0;
        bool preTriggerOn = false;
        double preTriggerAmount = 10.0;
        int32_t preTriggerUnit = 0;
        // Every field equal (NaN equal to NaN).
        bool operator==(const SSetup& other) const;
    };
    SSetup GetSetup() const;
    // Takes every setting of the setup ('RtCh', 'DrCh', 'exSM' for those that change),
    // then 'exSR'.
    void SetSetup(const SSetup& setup);
    int32_t GetCollectMode() const { return mCollectMode; }
    // Stops a run; time mode sets the trigger to rise through 0, event mode to blocked to
    // clear. With arrangeAttributes the Key attribute comes (key presses) or goes, and the
    // attributes of former sources go while there are no cases.
    void SetCollectMode(int32_t mode, bool arrangeAttributes = true);
    int32_t GetTriggerOn() const { return mTriggerOn; }
    void SetTriggerOn(int32_t on);
    double GetRate() const { return mRate; }
    void SetRate(double rate);
    int32_t GetRateUnit() const { return mRateUnit; }
    void SetRateUnit(int32_t unit) { mRateUnit = unit; }
    double GetDuration() const { return mDuration; }
    void SetDuration(double duration);
    int32_t GetDurationUnit() const { return mDurationUnit; }
    void SetDurationUnit(int32_t unit) { mDurationUnit = unit; }
    bool GetReplaceCases() const { return mReplaceCases; }
    void SetReplaceCases(bool replace) { mReplaceCases = replace; }
    bool GetPreTriggerOn() const { return mPreTriggerOn; }
    void SetPreTriggerOn(bool on) { mPreTriggerOn = on; }
    double GetPreTriggerAmount() const { return mPreTriggerAmount; }
    void SetPreTriggerAmount(double amount) { mPreTriggerAmount = amount; }
    int32_t GetPreTriggerUnit() const { return mPreTriggerUnit; }
    void SetPreTriggerUnit(int32_t unit) { mPreTriggerUnit = unit; }
    int32_t GetTriggerDirection() const { return mTriggerDirection; }
    void SetTriggerDirection(int32_t direction) { mTriggerDirection = direction; }
    double GetTriggerValue() const { return mTriggerValue; }
    void SetTriggerValue(double value) { mTriggerValue = value; }
    const bdl_CComponentReference& GetTriggerSource() const { return mTriggerSource; }
    void SetTriggerSource(const bdl_CComponentReference& source) { mTriggerSource = source; }
    // The trigger source becomes the source of that name (an unknown name changes nothing).
    void SetTriggerSourceByName(const qel_CString& name);
    // The trigger source's name; empty when it is no source.
    void GetTriggerSourceName(qel_CString& name) const;
    // The unit of the trigger source's value (0 for none).
    uint16_t GetTriggerSourceUnit() const;

    // --- sources
    // The sources' names, in the order of the source list (sources that are no slider or
    // meter are left out).
    std::vector<qel_CString> GetSourceNames() const;
    // The sources whose meter shows a photogate, in source order, with their names.
    std::vector<std::pair<bdl_CComponentReference, qel_CString>> GetPhotogates() const;
    // Meters with a sensor other than a photogate, photogates, sources that are no meter.
    void CountSources(int32_t& others, int32_t& photogates, int32_t& nonMeters) const;
    bool HasPhotogates() const;

    // The rate as cases per second (0 for an unknown unit) and as milliseconds per case.
    double GetCasesPerSecond() const;
    double GetMillisecondsPerCase() const;
    double GetDurationMs() const;
    // The pre-trigger cases a run keeps: 0 with pre-trigger off, else the amount in its
    // unit as cases, at most the cases of the duration.
    int32_t GetPreTriggerCaseCount() const;
    // The sources' interfaces' smallest default rate and sample count become the rate and
    // duration (nothing without a positive default rate).
    void SetDefaultParameters();
    // 0 ready, 1 cannot start, 2 may start once confirmed; the message's id.
    int32_t ValidateSetup(int32_t& message) const;
    // The text of a ValidateSetup message ("\r" between the message and its explanation).
    static const char* GetMessageText(int32_t message);
    // Whether a run of this setup can be recorded; false with the message's id for
    // collecting by event without a photogate to time the events.
    bool CanRecord(int32_t& message) const;
    // The rate and duration become the ones the current run achieves, in cases per second
    // and seconds ('RtCh', 'DrCh' when they change).
    void AdoptActualParameters();
    // "Turn Experiment Off" while on, else "Turn Experiment On".
    void GetActionTitle(qel_CString& title) const;

    // --- runs
    int32_t GetRunState() const { return mRunState; }
    bool IsOn() const { return mRunState != kOff; }
    // Off: validates and starts a run (false, with message, when the setup or an interface
    // refuses it). On: ends the run, keeping its cases. Answers whether it runs.
    bool ToggleRun(int32_t& message);
    // Ends the run with the interfaces, moves what they still hold into cases and turns off.
    void FinishRun();
    // The run while one is on; null when off.
    const vl_SExperParams* GetRun() const { return mRun.get(); }
    // Why the last run ended before its cases were in ("" when it ran its course or was
    // turned off).
    const qel_CString& GetStopReason() const { return mStopReason; }
    // "1 case", "<n> cases", with ". About <t> <unit> remaining." while collecting by time.
    // Answers the part done (NaN when unknown).
    double GetStatusText(qel_CString& text) const;
    // One step of the collect task: the interfaces' samples (or, in real time, the
    // sources' current values) into cases, the end when all are in.
    void CollectStep();
    // Whether the run samples its sources itself; false without a run.
    bool IsRealTime() const;
    // A time run that an interface records in its own memory.
    bool IsBatchRun() const;
    // While waiting for key presses: one case with the key c in the Key attribute and the
    // sources' current values; 'kyCl'. Nothing in other states.
    void CollectKey(char c);
    // The last key collected (0 for none).
    char GetLastKey() const { return mLastKey; }
    // Whether the value x crosses the trigger value from the value before it (the first
    // value and NaN never do): rising unless the direction is 3, falling unless it is 2.
    bool TriggerCrossed(double x);

    // The decimals of the Time attribute for a rate in cases per second, at least those shown
    // already: 4 with photogates; else as many as the rate has digits before the point and,
    // for rates up to 10, what its divisors 2 to 9 ask (2: 1, 3 and 4: 2, 5: 1, 6 to 9: 2),
    // at least 1 for a slower rate whose period is no whole number.
    static int32_t GetTimeDecimals(double casesPerSecond, int32_t decimals, bool photogates);

    // The collection's attributes the run fills: Time, then one per source.
    const vl_CAttributeReference& GetTimeAttribute() const { return mTimeAttribute; }
    const std::vector<vl_CAttributeReference>& GetSourceAttributes() const { return mSourceAttributes; }
    const vl_CAttributeReference& GetKeyAttribute() const { return mKeyAttribute; }
    // Bound once a run has kept the cases before it.
    const vl_CAttributeReference& GetRunAttribute() const { return mRunAttribute; }

    // Listens to the collection for inserted cases: a case added by hand (a new case)
    // gets its time and the sources' current values, also while the experiment is off.
    void AttachToCollection(vl_CCaseDataNode* collection) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    class CCollectTask;
    class CStatusTask;
    class CIconTask;
    struct SSource {
        bdl_CComponentReference reference;
        vl_SMeterSlot slot;
        qel_CString name;
        // The value object's value, as an attribute of its operand thing; null for a
        // component that is no slider or meter.
        const vl_COperandThingAttribute* value = nullptr;
        bool isMeter = false;
        bool IsPhotogate() const;
    };
    std::vector<SSource> ListSources() const;
    qel_CString NameWithSuffix(const std::string& suffix) const;
    // Whether the name is one MakeCollectionName makes from sources of these names, with
    // whichever suffix it took to be unique (given back in suffix).
    static bool IsNameMadeFrom(const std::string& name, const std::vector<std::string>& sourceNames,
                               std::string& suffix);
    vl_CCollection* GetCases() const;
    void SetRunState(int32_t state);
    bool StartRun(int32_t& message);
    void StartSources();
    void StopTask();
    void TransferData();
    // TransferData's filling of the n new cases from first: the run number, the times from
    // the sample start on, and each bound source's finite samples (data in source order).
    void FillRunCases(vl_CCollection& cases, const vl_CColumnBuffer& times,
                      const std::vector<const vl_CColumnBuffer*>& data, int32_t first, size_t start, int64_t n);
    void CollectOneCase();
    void FillLastCase();
    bool CheckTriggerNow();
    // On the buffered samples: whether the trigger source's samples cross the trigger value;
    // start is the first sample of the run (the pre-trigger samples before the crossing).
    // Without a crossing the samples before the pre-trigger window are dropped.
    bool FindTrigger(size_t& start);
    int32_t RunStateToStart() const;
    // The attributes for a new run that replaces the cases (kNewRun: without cases the Run
    // attribute and "Run_Set" go), a further run beside the cases there (kFurtherRun: Run in
    // front, the next run number, a category of "Run_Set"), or the cases of the run under
    // way (kDuringRun). removeStale deletes the attributes of former sources while the
    // collection has no cases.
    enum EAttributeKind : int32_t { kNewRun = 0, kDuringRun = 1, kFurtherRun = 2 };
    void GuaranteeAttributes(int32_t kind, bool removeStale);
    // Its steps, in column order: Run (by the kind), Time, Key, then the sources' columns
    // (or the photogates' pairs when collecting by event).
    void GuaranteeRunAttribute(vl_CCollection& cases, int32_t kind);
    void GuaranteeTimeAttribute(vl_CCollection& cases);
    void GuaranteeKeyAttribute(vl_CCollection& cases);
    void GuaranteeSourceAttributes(vl_CCollection& cases);
    void GuaranteeGateAttributes(vl_CCollection& cases, const std::vector<const SSource*>& gates);
    void EndWith(const char* reason);
    void CasesInserted(const vl_CCaseDataNotification& inserted);
    // A source's value took another name: the attributes named after it follow, and so does
    // the collection while it bears the name made from the sources' old names.
    void SourceRenamed(const vl_COperand& operand, const std::string& oldName);
    // The Time attribute shows the decimals that its interval needs (GetTimeDecimals).
    void SetTimeFormat();
    std::vector<vl_CMeterInterface*> RunInterfaces() const;

    int32_t mCollectMode = kTime;
    int32_t mTriggerOn = 0;
    int32_t mRunState = kOff;
    std::unique_ptr<vl_SExperParams> mRun;
    double mRate = 1.0;
    int32_t mRateUnit = kCasesPerSecond;
    double mDuration = 10.0;
    int32_t mDurationUnit = kSeconds;
    bool mReplaceCases = true;
    bdl_CComponentReference mTriggerSource;
    int32_t mTriggerDirection = 2;
    double mTriggerValue = 0;
    bool mPreTriggerOn = false;
    double mPreTriggerAmount = 10.0;
    int32_t mPreTriggerUnit = 0;
    int32_t mBatchLimit = 2147483647;
    std::vector<bdl_CComponentReference> mSources;
    vl_CAttributeReference mTimeAttribute;
    std::vector<vl_CAttributeReference> mSourceAttributes;
    std::vector<uint16_t> mSourceUnits;
    uint16_t mTimeUnit = 0;
    // Owned by the idle list, which drops it once it has completed.
    CCollectTask* mCollectTask = nullptr;
    CStatusTask* mStatusTask = nullptr;
    CIconTask* mIconTask = nullptr;
    int16_t mFullIcon = kFirstFullIcon;
    int16_t mEmptyIcon = kFirstEmptyIcon;
    qel_CString mStopReason;
    vl_CAttributeReference mKeyAttribute;
    // The runs kept side by side are numbered: the Run attribute and the number of the run
    // under way (0 while runs replace their cases).
    vl_CAttributeReference mRunAttribute;
    int32_t mCurrentRun = 0;
    bdl_CComponentReference mComponent;
    // Real-time runs: the clock (ms) of time 0 and of the latest case.
    double mStartTime = 0;
    double mSampleTime = 0;
    double mLastTriggerValue = std::numeric_limits<double>::quiet_NaN();
    int32_t mPreTriggerCount = 0;
    int32_t mCasesBefore = 0;
    // Buffered runs with a trigger: the samples already looked at for a crossing, the time
    // of the crossing, and the trigger source's place among its interface's columns.
    int32_t mSamplesExamined = 0;
    double mTimeOffset = 0;
    int32_t mTriggerChannel = -1;
    bool mRealTime = false;
    char mLastKey = 0;
    // While the experiment adds cases itself.
    bool mBusy = false;
    // The document's global values, whose renames the source attributes follow: per
    // source value, its attribute and the suffix after the value's name ("_MidTime" ...).
    vl_CGlobalValueScope* mScope = nullptr;
    std::map<const vl_COperand*, std::pair<vl_CAttributeReference, qel_CString>> mRenames;
    std::map<const vl_COperand*, std::pair<vl_CAttributeReference, qel_CString>> mGateRenames;
};

// Registers the experiment's class, its origin creator and its drop handler of meters.
void exp_RegisterExperimentClasses();
