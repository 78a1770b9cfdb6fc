#include "qel_MLocaleService.h"

#include "qel_CBasicLocaleService.h"

namespace {

struct SServiceState {
    qel_CBasicLocaleService builtIn;
    std::unique_ptr<qel_MLocaleService> installed;
    const qel_MLocaleService* active = &builtIn;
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
    return *State().active;
}

std::unique_ptr<qel_MLocaleService> qel_MLocaleService::Install(std::unique_ptr<qel_MLocaleService> service)
{
    SServiceState& state = State();
    std::unique_ptr<qel_MLocaleService> previous = std::move(state.installed);
    state.installed = std::move(service);
    state.active = state.installed ? state.installed.get() : &state.builtIn;
    ++state.generation;
    return previous;
}

uint32_t qel_MLocaleService::GetGeneration()
{
    return State().generation;
}
