#include "qel_MLocaleService.h"

#include "qel_CBasicLocaleService.h"

#include <utility>

namespace {

struct SServiceState {
    qel_CBasicLocaleService builtIn;
    const qel_MLocaleService* installed = nullptr;
    uint32_t generation = 0;
};

SServiceState& State()
{
    static SServiceState state;
    return state;
}

} // namespace

const qel_MLocaleService& qel_MLocaleService::Get()
{
    const SServiceState& state = State();
    return state.installed != nullptr ? *state.installed : state.builtIn;
}

const qel_MLocaleService* qel_MLocaleService::Install(const qel_MLocaleService* service)
{
    SServiceState& state = State();
    ++state.generation;
    return std::exchange(state.installed, service);
}

uint32_t qel_MLocaleService::GetGeneration()
{
    return State().generation;
}
