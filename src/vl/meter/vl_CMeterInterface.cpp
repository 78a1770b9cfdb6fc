/*
 * Supplies the neutral behaviour a meter interface has until a subclass overrides it: queries
 * answer with an empty value or a refusal, and actions do nothing. Output parameters are set even
 * when the answer is false, so callers do not read leftovers.
 */
#include "vl_CMeterInterface.h"

#include "vl_CColumnBuffer.h"
#include "vl_CDataElement.h"

// Constructor and destructor are defined here because columns holds unique_ptrs to
// vl_CColumnBuffer, which the header only declares; destroying them needs the full type.
vl_CMeterInterface::CExperState::CExperState() = default;

vl_CMeterInterface::CExperState::~CExperState() = default;

void vl_CMeterInterface::Reset() {}

bool vl_CMeterInterface::FindChannel(vl_MMeterSlotHolder&, const vl_CMeterSource&, vl_SSensorChannel& channel)
{
    channel.Clear();
    // The call is virtual, so a subclass that overrides only IsConnected also changes this answer.
    return IsConnected(false);
}

void vl_CMeterInterface::ReleaseChannel(vl_MMeterSlotHolder&) {}

bool vl_CMeterInterface::IsConnected(bool) const { return false; }

void vl_CMeterInterface::CollectAvailableSources(vl_TMeterLabelMap&) {}

bool vl_CMeterInterface::GetUnit(const vl_SMeterSlot&, uint16_t& unit) const
{
    unit = 0;
    return false;
}

// A negative count makes the meter's FitToSensor keep its present format; 0 would select fixed
// notation without decimals.
int32_t vl_CMeterInterface::GetDecimalPlaces(const vl_SMeterSlot&) const { return -1; }

bool vl_CMeterInterface::GetRange(const vl_SMeterSlot&, double& low, double& high) const
{
    low = 0;
    high = 0;
    return false;
}

bool vl_CMeterInterface::CanReverse(const vl_SMeterSlot&) const { return false; }

double vl_CMeterInterface::GetDirection(const vl_SMeterSlot&) const { return 1.0; }

void vl_CMeterInterface::SetDirection(const vl_SMeterSlot&, double) {}

bool vl_CMeterInterface::CanZero(const vl_SMeterSlot&) const { return false; }

double vl_CMeterInterface::GetZeroOffset(const vl_SMeterSlot&) const { return 0.0; }

void vl_CMeterInterface::Zero(const vl_SMeterSlot&, double) {}

bool vl_CMeterInterface::GetDefaultRate(const vl_SMeterSlot&, double& samplesPerSecond, int32_t& sampleCount) const
{
    samplesPerSecond = 0;
    sampleCount = 0;
    return false;
}

bool vl_CMeterInterface::ReadValue(const vl_SMeterSlot&, vl_CDataElement& value)
{
    value.Clear();
    return false;
}

void vl_CMeterInterface::Prepare(vl_SExperParams&) {}

bool vl_CMeterInterface::Validate(vl_SExperParams&) { return true; }

void vl_CMeterInterface::Begin(vl_SExperParams&) {}

void vl_CMeterInterface::Start(vl_SExperParams&) {}

void vl_CMeterInterface::Collect(vl_SExperParams&) {}

void vl_CMeterInterface::End(vl_SExperParams&) {}

void vl_CMeterInterface::RefreshReadings() {}

void vl_CMeterInterface::StartUp() {}

void vl_CMeterInterface::StartUpOnce()
{
    // IsStarted stays false while StartUp runs. Nothing here stops a second call; StartAll tests
    // the flag first.
    StartUp();
    mStarted = true;
}
