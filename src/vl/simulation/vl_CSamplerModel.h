// vl_CSamplerModel: the origin of a sample, whose cases are drawn at random from its
// source collection, with or without replacement.
#pragma once

#include "vl_CSimulationModel.h"
#include "vl_MAppearancesUser.h"
#include "qel_CPoint.h"

#include <cstdint>
#include <memory>
#include <vector>

class vl_CSamplerSpec;

// A simulation model with sampler settings. One run empties the sample first (unless
// "Replace existing cases" is off), then appends copies of drawn source cases until the
// settings say stop: count cases in stop mode 0 (without replacement at most the source's
// case count, and the stored count is lowered to it, at most 5000, with 'NCch'); until the
// condition holds for the last case in stop mode 1 (without replacement also when every
// source case was drawn). Draws use the program's random generator. The source's formulas
// are computed afresh before the draws, and before every draw when the source has one
// case, so a one-case source of random formulas gives a new case each time.
//
// Notifications on the destination: animated, per case 'Ccin', 'Csch', 'Ccvl' (the case)
// and the model's 'sfch', between the model's 'sbeg' and 'scom'; otherwise one change
// batch in which the appended cases are announced once, 'Ccin' (first, count) then
// 'Csch'. Main thread.
//
// Held by a collection content, the sample places the copies of source cases that carry
// places (a source shown in a box) as they arrive: on its own grid after the cells its
// earlier cases use, with the default icon and caption, not at the places the source cases
// had (which stacked a sample with replacement on a few spots). Copies without places are
// left to the box that shows them.
//
// Streamed after 'SImd' with an empty 'SIsa' layer.
class vl_CSamplerModel final : public vl_CSimulationModel, public vl_MAppearancesUser {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SIsa");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CSamplerModel, vl_CSimulationModel>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    // The origin archiver's creator: a model without destination, its settings the default.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    // Without replacement the count is not raised above this.
    static constexpr int32_t kMaxCountWithoutReplacement = 5000;
    // A run that draws its cases at once looks at the cancel key between blocks of so
    // many draws; a cancel seen there keeps the blocks drawn before it.
    static constexpr int32_t kDrawsPerCancelLook = 1024;
    static constexpr int16_t kFullIcon = 306;
    static constexpr int16_t kEmptyIcon = 305;
    static constexpr int16_t kCaseIcon = 307;

    explicit vl_CSamplerModel(vl_CCaseDataNode* destination = nullptr);

    qel_FourCC GetClassID() const override { return kClassID; }
    int16_t GetFullIconID() const override { return kFullIcon; }
    int16_t GetEmptyIconID() const override { return kEmptyIcon; }
    int16_t GetDefaultCaseIconID() const override { return kCaseIcon; }
    // "Sample More Cases".
    void GetActionTitle(qel_CString& text) const override;
    // "Sample of <source>".
    bool GetTitle(qel_CString& name) const override;
    bool GetTitleFrom(const qel_CString& sourceName, qel_CString& name) const override;
    // "Sample".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;

    bool GetWithReplacement() const;
    void SetWithReplacement(bool with);
    vl_CSamplerSpec& GetSamplerSettings() const;
    void SetAppearances(vl_CCollectionAppearances* appearances) override { mAppearances = appearances; }

    // The draws of one run made now, without a run: the source indices, in order, that a
    // run would copy, taking the same numbers from the random generator as that run. False,
    // with nothing drawn, where a run draws case by case (animated, until a condition, a
    // one-case source), where it would lower the count, and without source cases.
    bool DrawCases(std::vector<int32_t>& drawn);
    // The next run copies these draws (made by DrawCases since the settings last changed)
    // in place of drawing its own; null: it draws. Not owned; the next run forgets them.
    void SetNextDraws(const std::vector<int32_t>* drawn) { mGivenDraws = drawn; }

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}

protected:
    void Run() override;
    bool FitsSettings(const vl_CSimulationSpec& settings) const override;

private:
    // Appends drawn cases until the settings say stop, or the given draws; answers how
    // many.
    int32_t CollectCases(vl_CCollection& destination, vl_CCollection& source, const std::vector<int32_t>* indices,
                         int32_t sourceCount, const std::vector<int32_t>* given);
    // Whether a run makes its draws first and copies them as one block.
    bool DrawsAtOnce(int32_t sourceCount) const;
    // The indices 0 .. size - 1 in a random order.
    static void Shuffle(std::vector<int32_t>& indices);
    // The draws of a run that makes them first: places of the shuffled indices, or with
    // replacement random source cases, count of them; none when the run starts
    // cancelled, whole blocks of kDrawsPerCancelLook when a cancel is seen between them.
    void DrawAll(const std::vector<int32_t>* indices, int32_t sourceCount, std::vector<int32_t>& drawn);
    // Places the appended cases on the grid after the cell, and moves the cell past them.
    void PlaceCases(int32_t first, int32_t count, qel_CPoint& lastCell);

    vl_CCollectionAppearances* mAppearances = nullptr;
    const std::vector<int32_t>* mGivenDraws = nullptr;
};
