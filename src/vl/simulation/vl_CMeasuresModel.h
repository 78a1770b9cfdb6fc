// vl_CMeasuresModel: the origin of a collection of measures, which records, run after
// run, the values of its source's measures (the collection-level attributes its formulas
// define) after making the source afresh.
#pragma once

#include "vl_CSimulationModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CAttributeReference;
class vl_CDrawnSampleMeasures;
class vl_MSimulationProgress;
class vl_CThing;

// A simulation model with measures settings (count 5 by default). Unlike samples, the
// collection keeps its cases between runs ("Replace existing cases" is off by default):
// each item runs the source again (a sample draws anew, random formulas recompute, down
// the chain of sources) and adds one case holding each measure's value, in the attribute
// of the measure's name. Stop mode 0 stops after count items of this run; stop mode 1
// tests the condition on the case just added.
//
// A source that is busy in a propagation (the measures collection is upstream of it, for
// one) cannot be run again, and recording it would repeat the last values as if they were
// new: the run then ends, and the items it could not collect are counted
// (GetSkippedItems) and announced with 'MSbz'. A source without measures (or whose measures are all built-in
// or composite) records nothing: no empty cases.
//
// The measures of a sample are of samples of one size as long as the sample's size stays:
// once a measure comes from a sample of another size than those collected before it, the
// collection gets the case attribute "sample_size" (kSampleSizeName), which from then on
// holds the size of each measure's sample (the earlier ones the size they shared), so that
// the sizes mixed in one collection can be told apart. The size of measures collected
// before the model was read from a document is taken to be the sample's size at the
// start of the next run.
//
// Notifications on the model: 'sbeg', 'sfch' per re-run item and 'scom' when animated;
// 'Cnnc' after the source's rename; 'MSbz'. Without animation the run is one change batch
// of the destination and shows a "Collecting Measures" progress window (vl_MSimulationRunUI)
// whose Stop cancels the run after the current item. Main thread.
//
// Streamed after 'SImd' with an empty 'SIme' layer.
class vl_CMeasuresModel final : public vl_CSimulationModel {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SIme");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeasuresModel, vl_CSimulationModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    // The origin archiver's creator: a model with "Replace existing cases" off; a document
    // restores the stored option.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    static constexpr uint32_t kSourceBusy = qel_FourChar("MSbz");
    static constexpr const char* kSampleSizeName = "sample_size";
    static constexpr int16_t kFullIcon = 309;
    static constexpr int16_t kEmptyIcon = 308;
    static constexpr int16_t kCaseIcon = 310;

    explicit vl_CMeasuresModel(vl_CCaseDataNode* destination = nullptr);

    qel_FourCC GetClassID() const override { return kClassID; }
    int16_t GetFullIconID() const override { return kFullIcon; }
    int16_t GetEmptyIconID() const override { return kEmptyIcon; }
    int16_t GetDefaultCaseIconID() const override { return kCaseIcon; }
    // "Collect More Measures".
    void GetActionTitle(qel_CString& text) const override;
    // "Measures from <source>".
    bool GetTitle(qel_CString& name) const override;
    bool GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const override;
    // "Collect Measures".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // (300, 245).
    void GetPanelSize(double& width, double& height) const override;
    // 'Cacr' of the source is ignored; everything else as the simulation model.
    void ReceiveNotification(qel_CNotification& notification) override;
    // The derived origin's codes, and 'NVvc' and 'Tvch' (a measure's value changed).
    bool IsRelevantChange(const qel_CNotification& notification) const override;
    bool IsBatchEnd(const qel_CNotification& notification) const override;
    void WatchSource(vl_CCaseDataNode* node) override;

    // The thing whose attributes are the source's measures: the source content's thing,
    // else the source collection's; null without a source.
    vl_CThing* GetSourceMeasures() const;
    // The items the last run could not collect because the source was busy.
    int32_t GetSkippedItems() const { return mSkippedItems; }
    // Whether the measures of a sample may come from the sampler's draws without filling
    // the sample for every item (vl_CDrawnSampleMeasures; on unless turned off): the values
    // recorded, the random numbers taken and the sample left at the end are the same either
    // way, while the sample announces its cases once per run instead of once per item, and
    // the collection hears the measures after the first item as one insertion of cases
    // holding their values ('Ccin' (first, count)) instead of a 'Ccin' and a 'Ccvl' per
    // value. Animated runs record item by item.
    void SetMeasuresFromDraws(bool allowed) { mMeasuresFromDraws = allowed; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void Run() override;
    bool FitsSettings(const vl_CSimulationSpec& settings) const override;

private:
    // The road of the measures from the draws, where the source and its measures allow it.
    std::unique_ptr<vl_CDrawnSampleMeasures> MakeDrawnMeasures(const std::vector<vl_CAttributeReference>& sources);

    // After the cases first .. first + count - 1 were collected from samples of the size:
    // the sizes in "sample_size", made when the size differs from the earlier cases'.
    void NoteSampleSize(vl_CCollection& destination, int32_t first, int32_t count, int32_t size);

    // The steps of a run: its items in turn, an item measured by running the source again
    // (false when the run ends there), and the measures taken from the draws recorded and
    // the sample filled with the last draws.
    struct SRunState;
    void RunItems(SRunState& run, vl_MSimulationProgress* progress, bool animate);
    bool MeasureFromSource(SRunState& run, vl_CContent& source, int32_t item, bool animate);
    void RecordPendingDraws(SRunState& run);
    void FillSampleWithDraws(SRunState& run);

    int32_t mSkippedItems = 0;
    // The sample size of the measures collected so far when they share one; -1 when none
    // is known.
    int32_t mRecordedSize = -1;
    bool mMeasuresFromDraws = true;
};
