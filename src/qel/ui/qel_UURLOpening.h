// Opening web and mail addresses with the desktop's default handler, and the rule for
// which addresses may be opened.
#pragma once

#include "qel_CString.h"

#include <string_view>

// Hands an address to the desktop; a service (qel_UServices.h). The platform layer
// installs one; tests install a recording one. Main thread only.
class qel_MURLOpener {
public:
    virtual ~qel_MURLOpener() = default;
    // Answers whether the desktop took the address.
    virtual bool OpenURL(const qel_CString& address) = 0;

    // The installed opener; without one, an opener that opens nothing and answers false.
    static qel_MURLOpener& Get();
    // Installs the opener (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MURLOpener* Install(qel_MURLOpener* opener);
};

// The text of the alert that refuses an address; <1> is the address.
inline constexpr std::string_view kRefusedAddressText =
    "The address \"<1>\" was not opened. Only web addresses (http and https) and mail addresses (mailto) are "
    "opened from Quarlo.";

namespace qel_UURLOpening {

// Whether the address may be opened: its scheme is http, https or mailto (any case),
// something follows the colon, and it holds no control character, blank or non-ASCII
// byte (an address is sent percent-encoded). Documents, imports and replies can name
// addresses, so anything else (file:, javascript:, a program to run) is refused.
bool IsOpenableAddress(std::string_view address);

// Opens an openable address through the installed opener and answers what it answers;
// refuses any other address with a stop alert (kRefusedAddressText) and answers false.
bool OpenAddress(const qel_CString& address);

} // namespace qel_UURLOpening
