// exp_CExperimentModel: the origin of a collection whose cases are measured: an experiment.
#pragma once

#include "bdl_CComponent.h"
#include "qel_CString.h"
#include "vl_CAttributeReference.h"
#include "vl_CCollectionOrigin.h"
#include "vl_SExperParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CCollection;

// The experiment's notifications.
inline constexpr qel_FourCC kNotifyRateChanged = qel_FourChar("RtCh");
inline constexpr qel_FourCC kNotifyDurationChanged = qel_FourChar("DrCh");
inline constexpr qel_FourCC kNotifyTriggerOnChanged = qel_FourChar("exSM");
inline constexpr qel_FourCC kNotifyCollectModeChanged = qel_FourChar("ClMC");
inline constexpr qel_FourCC kNotifySourcesChanged = qel_FourChar("SrCC");
inline constexpr qel_FourCC kNotifyStatusDue = qel_FourChar("UpSt");
// A started run achieves other timing than asked: one of rate and duration more than 10 %
// off, or both within 10 %.
inline constexpr qel_FourCC kNotifyTimingFarOff = qel_FourChar("exPC");
inline constexpr qel_FourCC kNotifyTimingNearly = qel_FourChar("exPT");

// A collection origin that makes its collection's cases from its sources, the meters of
// the collection's content: in time mode, one case per sample at the rate asked for over
// the duration, with its Time (seconds from the run's first sample) and one value per
// source, named after the source (made when a run starts). The meter interfaces of the run buffer the samples on
// their own threads; a collect task on the idle list moves them into cases every 250 ms,
// so the window never waits for a device. The run ends when the expected cases are in,
// when the user turns the experiment off, or when a device ends or loses the run or a
// source's sensor is removed: then the cases collected so far stay, and GetStopReason says
// why. Main thread only.
//
// Collecting by key press and by photogate event, triggers and pre-trigger cases are
// settings it keeps and streams; a run in those modes is refused by ValidateSetup.
//
// Layer 'ExpM' after 'ClOr': 0, collect mode, 1, trigger on (bytes), the rate (double),
// its unit (byte), the duration (double), its unit (byte), an empty formula (tag 0 and an
// empty string), replace cases, pre-trigger on (bytes), the pre-trigger amount (double),
// its unit (byte), 0, the trigger direction (bytes), the trigger source (a complete
// component reference), the trigger value (double). A layer cut short leaves replace
// cases on, pre-trigger off at 10 % and no trigger source with direction -1.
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
    static constexpr int32_t kModeNotRecordedMessage = 25606;

    explicit exp_CExperimentModel(vl_CCaseDataNode* collection = nullptr);
    // Stops a run first (every interface of the run ends it).
    ~exp_CExperimentModel() override;
    // The archiver's creator.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    bool TakesSeveralSources() const override { return true; }
    void SourcesChanged(const std::vector<bdl_CComponentReference>& sources,
                        const bdl_CComponentReference& added) override;
    // "Experiment", "Experiment with <the sources' names>".
    bool GetDefaultCollectionName(qel_CString& name) const override;
    void GetPanelSize(double& width, double& height) const override;
    // The collection's action (its title bar button and Rerandomize's place): "Turn
    // Experiment On" or "Turn Experiment Off", which MakeCases carries out when the user
    // asks (resetCancel), showing a stop alert with the reason when a run cannot start.
    // Regenerations passed on from elsewhere change nothing.
    bool CanRegenerate() const override { return true; }
    void GetRegenerateCommandText(qel_CString& text) const override { GetActionTitle(text); }
    void MakeCases(int32_t a, int32_t b, bool resetCancel) override;
    int16_t GetFullIconID() const override { return 778; }
    int16_t GetEmptyIconID() const override { return 770; }

    // --- settings
    int32_t GetCollectMode() const { return mCollectMode; }
    // Stops a run; time mode sets the trigger to rise through 0, event mode to blocked to
    // clear.
    void SetCollectMode(int32_t mode);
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
    // One step of the collect task: the interfaces' samples into cases, the end when all are in.
    void CollectStep();

    // The collection's attributes the run fills: Time, then one per source.
    const vl_CAttributeReference& GetTimeAttribute() const { return mTimeAttribute; }
    const std::vector<vl_CAttributeReference>& GetSourceAttributes() const { return mSourceAttributes; }

    void ReceiveNotification(qel_CNotification& notification) override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    class CCollectTask;
    struct SSource {
        bdl_CComponentReference reference;
        vl_SMeterSlot slot;
        qel_CString name;
    };
    std::vector<SSource> ListSources() const;
    vl_CCollection* GetCases() const;
    void SetRunState(int32_t state);
    bool StartRun(int32_t& message);
    void StartSources();
    void StopTask();
    void TransferData();
    void GuaranteeAttributes(bool removeStale);
    void EndWith(const char* reason);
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
    qel_CString mStopReason;
};

// Registers the experiment's class, its origin creator and its drop handler of meters.
void exp_RegisterExperimentClasses();
