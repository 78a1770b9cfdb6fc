/*
 * Lets an address reach the desktop only after its scheme and its bytes have been checked, and
 * tells the user when it is refused. OpenAddress runs the check, then hands the address to the
 * installed opener, or to one that always answers false while none is installed.
 */
#include "qel_UURLOpening.h"

#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

class CNoOpener : public qel_MURLOpener {
public:
    bool OpenURL(const qel_CString&) override { return false; }
};

CNoOpener sNoOpener;
qel_MURLOpener* sOpener = nullptr;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which a plain char above 0x7F
        // may be; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

qel_MURLOpener& qel_MURLOpener::Get()
{
    return sOpener != nullptr ? *sOpener : sNoOpener;
}

qel_MURLOpener* qel_MURLOpener::Install(qel_MURLOpener* opener)
{
    return std::exchange(sOpener, opener);
}

bool qel_UURLOpening::IsOpenableAddress(std::string_view address)
{
    const size_t colon = address.find(':');
    // "http:" has its colon at 4 and size 5, so 4 + 1 >= 5 refuses it.
    if (colon == std::string_view::npos || colon + 1 >= address.size())
        return false;
    const std::string_view scheme = address.substr(0, colon);
    static constexpr std::array<std::string_view, 3> kSchemes = {"http", "https", "mailto"};
    bool known = false;
    for (const std::string_view allowed : kSchemes)
        known = known || EqualsIgnoringCase(scheme, allowed);
    if (!known)
        return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return false;
    }
    return true;
}

// False means either refused or not taken by the opener; only the refusal shows an alert here.
bool qel_UURLOpening::OpenAddress(const qel_CString& address)
{
    if (!IsOpenableAddress(address)) {
        qel_CString text{std::string(kRefusedAddressText)};
        ReplaceParamToken(text, 1, address);
        qel_UAlerts::ShowStopAlert(text);
        return false;
    }
    return qel_MURLOpener::Get().OpenURL(address);
}
