// vl_CSimulationSpec: the stored settings of one simulation run (how many items, when to
// stop, animation, re-running on source changes) and its three kinds, for samples,
// scrambled copies and collected measures; and the archiver that reads them by class id.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"

#include <cstdint>
#include <memory>

class vl_CCollection;
class vl_CFormula;
class vl_CSimulationSpec;

// Creates settings by class id: 'SAMS', 'SCRA', 'MEAS', and the fallback id, which reads a
// settings of a class this build does not know as sampler settings (its 'SIMS' layer is
// understood, layers of other classes are skipped). 'SIMS' itself has no creator.
using vl_CSimulationSpecArchiver = qel_LArchiver<vl_CSimulationSpec>;

// What every simulation run is told: stop after `count` items (stop mode 0), when the
// condition holds for the last item (stop mode 1), or at once (any other mode); whether
// to animate; whether a change of the source runs it again. Owns its condition, whose
// namespace is the destination collection's once SetConditionNamespace gave it one. The
// model that runs it owns the settings. Main thread.
//
// Streamed with a 'SIMS' layer: count (int32), animate (uint8), re-run on source change
// (uint8), stop mode (int32), the condition (vl_CFormula::WriteTo). The class is abstract:
// every settings is one of the kinds below.
class vl_CSimulationSpec : public qel_LArchivable<vl_CSimulationSpec> {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SIMS");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CSimulationSpec, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr int32_t kStopAtCount = 0;
    static constexpr int32_t kStopOnCondition = 1;
    // A run "until the condition holds" whose condition never comes true stops after this
    // many items of one run, so that a condition that can never be met does not hang the
    // program. The panel shows it beside the condition.
    static constexpr int32_t kConditionItemLimit = 5000;

    explicit vl_CSimulationSpec(int32_t count = 10);
    vl_CSimulationSpec(const vl_CSimulationSpec& other);
    vl_CSimulationSpec& operator=(const vl_CSimulationSpec&) = delete;
    ~vl_CSimulationSpec() override;

    virtual qel_FourCC GetClassID() const = 0;
    qel_FourCC GetArchiveID() const override { return GetClassID(); }
    // A copy of the same kind, condition included.
    virtual std::unique_ptr<vl_CSimulationSpec> Clone() const = 0;

    // Whether a run that has produced n items stops now: mode 0 at n >= count (so a count of
    // 0 or below produces nothing), mode 1 when IsConditionMet(n) or n reached
    // kConditionItemLimit, any other mode at once. The limit is the kind's own bound (the
    // sampler's source case count); ignored here.
    virtual bool IsDone(int32_t n, int32_t limit) const;
    // False for n <= 0. Otherwise the condition is evaluated at the last case of the
    // destination (case n - 1 when it has no destination): a boolean value decides, and any
    // other value (empty formula, number, text, error) counts as met, so that a condition
    // that gives no boolean stops the run after its first item.
    bool IsConditionMet(int32_t n) const;
    // The condition's names are looked up in the collection's (the destination's) cases
    // from now on; null gives a plain namespace.
    void SetConditionNamespace(vl_CCollection* destination);

    int32_t GetCount() const { return mCount; }
    void SetCount(int32_t count) { mCount = count; }
    bool GetAnimate() const { return mAnimate; }
    void SetAnimate(bool animate) { mAnimate = animate; }
    bool GetRerunOnSourceChange() const { return mRerunOnSourceChange; }
    void SetRerunOnSourceChange(bool rerun) { mRerunOnSourceChange = rerun; }
    int32_t GetStopMode() const { return mStopMode; }
    void SetStopMode(int32_t mode) { mStopMode = mode; }
    vl_CFormula& GetCondition() const { return *mCondition; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    int32_t mCount;
    bool mAnimate = true;
    bool mRerunOnSourceChange = false;
    int32_t mStopMode = kStopAtCount;
    std::unique_ptr<vl_CFormula> mCondition;
    vl_CCollection* mConditionCases = nullptr;
};

// The sampler's settings: draw with replacement (true by default) or without.
// Streamed after 'SIMS' with a 'SAMS' layer: the flag (uint8).
class vl_CSamplerSpec final : public vl_CSimulationSpec {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SAMS");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CSamplerSpec, vl_CSimulationSpec>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CSimulationSpec> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CSimulationSpec> Clone() const override;
    // The base's answer; besides, a run until the condition without replacement stops once
    // every one of the sourceCount cases was drawn.
    bool IsDone(int32_t n, int32_t sourceCount) const override;

    bool GetWithReplacement() const { return mWithReplacement; }
    void SetWithReplacement(bool with) { mWithReplacement = with; }

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    bool mWithReplacement = true;
};

// The scrambler's settings: the name of the attribute whose values are permuted (empty:
// none). Streamed after 'SIMS' with a 'SCRA' layer: the name as a stream string.
class vl_CScramblerSpec final : public vl_CSimulationSpec {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SCRA");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CScramblerSpec, vl_CSimulationSpec>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CSimulationSpec> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CSimulationSpec> Clone() const override;

    const qel_CString& GetAttributeName() const { return mAttributeName; }
    void SetAttributeName(const qel_CString& name) { mAttributeName = name; }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CString mAttributeName;
};

// The measures model's settings: a count of 5 by default. Streamed after 'SIMS' with an
// empty 'MEAS' layer.
class vl_CMeasuresSpec final : public vl_CSimulationSpec {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("MEAS");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CMeasuresSpec, vl_CSimulationSpec>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }
    static std::unique_ptr<vl_CSimulationSpec> Create(const void* context);

    vl_CMeasuresSpec() : vl_CSimulationSpec(5) {}
    qel_FourCC GetClassID() const override { return kClassID; }
    std::unique_ptr<vl_CSimulationSpec> Clone() const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// Registers the three kinds and the fallback with the settings archiver, and their class
// nodes; part of the collection layer's start-up registration.
void vl_RegisterSimulationSpecs();
