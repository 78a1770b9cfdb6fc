/*
 * Holds the settings that tell a simulation run when to stop, and saves and loads them. A run asks
 * IsDone with the number of items produced so far; in the condition mode this evaluates the owned
 * formula against the destination set by SetConditionNamespace. Each class reads and writes just
 * its own layer, so the kinds add their fields without touching the base's. The Create functions
 * registered at the end let the archiver build the right kind from a class id before its layers
 * are read.
 */
#include "vl_CSimulationSpec.h"

#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_UClassRegistry.h"
#include "vl_CCaseDataNamespace.h"
#include "vl_CCollection.h"
#include "vl_CDataElement.h"
#include "vl_CFormula.h"

// --- vl_CSimulationSpec

vl_CSimulationSpec::vl_CSimulationSpec(int32_t count) : mCount(count), mCondition(std::make_unique<vl_CFormula>()) {}

// The copy gets its own formula, so editing its condition leaves the original alone. The
// destination pointer is shared and not owned.
vl_CSimulationSpec::vl_CSimulationSpec(const vl_CSimulationSpec& other)
    : qel_LArchivable<vl_CSimulationSpec>(other), mCount(other.mCount), mAnimate(other.mAnimate),
      mRerunOnSourceChange(other.mRerunOnSourceChange), mStopMode(other.mStopMode),
      mCondition(std::make_unique<vl_CFormula>(*other.mCondition)), mConditionCases(other.mConditionCases)
{
}

// Defined here because the header only forward-declares vl_CFormula, and unique_ptr needs the
// complete type to delete it.
vl_CSimulationSpec::~vl_CSimulationSpec() = default;

bool vl_CSimulationSpec::IsDone(int32_t n, int32_t /*limit*/) const
{
    switch (mStopMode) {
    case kStopAtCount:
        return n >= mCount;
    case kStopOnCondition:
        // The limit is tested first, so at n = 5000 the formula is no longer evaluated.
        return n >= kConditionItemLimit || IsConditionMet(n);
    default:
        return true;
    }
}

bool vl_CSimulationSpec::IsConditionMet(int32_t n) const
{
    if (n <= 0)
        return false;
    // The destination may hold cases from before this run: with 12 cases there and n = 2, the
    // formula is evaluated at index 11, not 1.
    const int32_t cases = mConditionCases != nullptr ? mConditionCases->GetCaseCount() : n;
    // Aggregates over the destination ("mean(x) > 5") see the cases added since the last look.
    mCondition->ClearCachedValues();
    mCondition->PrepareForEvaluation();
    vl_CDataElement result;
    mCondition->EvaluateTo(result, cases - 1);
    // Only a plain boolean can keep a run going; anything else ends it after this item.
    return !result.IsBoolean() || result.GetBoolean();
}

void vl_CSimulationSpec::SetConditionNamespace(vl_CCollection* destination)
{
    // Pointer and namespace change together, so that the case index and the names in the formula
    // refer to the same collection.
    mConditionCases = destination;
    mCondition->SetNamespace(destination != nullptr ? destination->MakeNamespace() : nullptr);
}

int32_t vl_CSimulationSpec::GetLayerSize() const
{
    // 10 is 4 + 1 + 1 + 4 bytes for count, two flags and stop mode; it must change along with
    // WriteLayer.
    return 10 + mCondition->GetStreamSize();
}

void vl_CSimulationSpec::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteInt32(mCount);
    stream.WriteBool(mAnimate);
    stream.WriteBool(mRerunOnSourceChange);
    stream.WriteInt32(mStopMode);
    mCondition->WriteTo(stream);
}

void vl_CSimulationSpec::ReadLayer(qel_CReadStream& stream)
{
    // The fields carry no tags, so they must be read in exactly the order WriteLayer wrote them.
    mCount = stream.ReadInt32();
    mAnimate = stream.ReadBool();
    mRerunOnSourceChange = stream.ReadBool();
    mStopMode = stream.ReadInt32();
    mCondition->ReadFrom(stream);
}

// --- vl_CSamplerSpec

std::unique_ptr<vl_CSimulationSpec> vl_CSamplerSpec::Create(const void* /*context*/)
{
    return std::make_unique<vl_CSamplerSpec>();
}

std::unique_ptr<vl_CSimulationSpec> vl_CSamplerSpec::Clone() const
{
    return std::make_unique<vl_CSamplerSpec>(*this);
}

bool vl_CSamplerSpec::IsDone(int32_t n, int32_t sourceCount) const
{
    if (vl_CSimulationSpec::IsDone(n, sourceCount))
        return true;
    // With 20 source cases, no replacement and a condition that stays false, the run ends at n =
    // 20. In count mode the source size plays no part here.
    return GetStopMode() == kStopOnCondition && !mWithReplacement && n >= sourceCount;
}

void vl_CSamplerSpec::WriteLayer(qel_CWriteStream& stream) const
{
    stream.WriteBool(mWithReplacement);
}

void vl_CSamplerSpec::ReadLayer(qel_CReadStream& stream)
{
    mWithReplacement = stream.ReadBool();
}

// --- vl_CScramblerSpec

std::unique_ptr<vl_CSimulationSpec> vl_CScramblerSpec::Create(const void* /*context*/)
{
    return std::make_unique<vl_CScramblerSpec>();
}

std::unique_ptr<vl_CSimulationSpec> vl_CScramblerSpec::Clone() const
{
    return std::make_unique<vl_CScramblerSpec>(*this);
}

int32_t vl_CScramblerSpec::GetLayerSize() const
{
    // Must match the bytes that WriteLayer's << puts out for the name.
    return mAttributeName.GetStreamedSize();
}

void vl_CScramblerSpec::WriteLayer(qel_CWriteStream& stream) const
{
    stream << mAttributeName;
}

void vl_CScramblerSpec::ReadLayer(qel_CReadStream& stream)
{
    stream >> mAttributeName;
}

// --- vl_CMeasuresSpec

std::unique_ptr<vl_CSimulationSpec> vl_CMeasuresSpec::Create(const void* /*context*/)
{
    return std::make_unique<vl_CMeasuresSpec>();
}

std::unique_ptr<vl_CSimulationSpec> vl_CMeasuresSpec::Clone() const
{
    return std::make_unique<vl_CMeasuresSpec>(*this);
}

void vl_RegisterSimulationSpecs()
{
    using qel_UClassRegistry::RegisterClassNode;
    RegisterClassNode(vl_CSimulationSpec::ClassNode());
    RegisterClassNode(vl_CSamplerSpec::ClassNode());
    RegisterClassNode(vl_CScramblerSpec::ClassNode());
    RegisterClassNode(vl_CMeasuresSpec::ClassNode());
    vl_CSimulationSpecArchiver& archiver = vl_CSimulationSpecArchiver::Instance();
    archiver.Register(vl_CMeasuresSpec::kClassID, &vl_CMeasuresSpec::Create);
    archiver.Register(vl_CSimulationSpecArchiver::kFallbackID, &vl_CSamplerSpec::Create);
    archiver.Register(vl_CSamplerSpec::kClassID, &vl_CSamplerSpec::Create);
    archiver.Register(vl_CScramblerSpec::kClassID, &vl_CScramblerSpec::Create);
}
