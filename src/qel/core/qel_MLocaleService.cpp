/*
 * Keeps one process-wide record of the installed locale service, falls back on a built-in one, and
 * supplies default collation keys that go back to their service for each comparison.
 */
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
    // Built on the first call, so Get and Install also work during another file's static
    // initialisation.
    static SServiceState state;
    return state;
}

// Keys that are the texts themselves, compared through the service.
class CTextKeys : public qel_MLocaleService::MCollationKeys {
public:
    CTextKeys(const qel_MLocaleService& service, const std::vector<std::string_view>& texts, bool ignoreCase)
        : mService(service), mTexts(texts), mIgnoreCase(ignoreCase)
    {
    }
    int32_t Compare(size_t i, size_t j) const override { return mService.Compare(mTexts[i], mTexts[j], mIgnoreCase); }

private:
    // References, not copies: the service and the vector itself must outlive the keys, and
    // reordering the vector changes which text an index means.
    const qel_MLocaleService& mService;
    const std::vector<std::string_view>& mTexts;
    bool mIgnoreCase;
};

} // namespace

std::unique_ptr<qel_MLocaleService::MCollationKeys>
qel_MLocaleService::MakeCollationKeys(const std::vector<std::string_view>& texts, bool ignoreCase) const
{
    return std::make_unique<CTextKeys>(*this, texts, ignoreCase);
}

const qel_MLocaleService& qel_MLocaleService::Get()
{
    const SServiceState& state = State();
    return state.installed != nullptr ? *state.installed : state.builtIn;
}

const qel_MLocaleService* qel_MLocaleService::Install(const qel_MLocaleService* service)
{
    SServiceState& state = State();
    // Counts even when the same service or null is installed again: two such calls take 0 to 2.
    ++state.generation;
    return std::exchange(state.installed, service);
}

uint32_t qel_MLocaleService::GetGeneration()
{
    return State().generation;
}
