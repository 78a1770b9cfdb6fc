// md_UServiceAddresses: which addresses of a microdata module's description are contacted.
#pragma once

#include "qel_CHttpRequest.h"

#include <string>
#include <string_view>

namespace md_UServiceAddresses {

// Whether the address carries a user name or password before its host ("user:pw@host").
bool CarriesCredentials(const qel_SHttpURL& address);

// The address of the text, checked before anything is sent to it. Throws qel_XErrorReport
//   "The module names no web address for <what>." for an empty text, one that is not a
//   well-formed address or one whose scheme is neither http nor https;
//   "The address <host> of the microdata service does not use https, so its user name and
//   password are not sent." for credentials on anything but https (the host named without
//   them).
// With AllowPlainLoopback set, credentials may go over plain http to the loopback host
// (127.0.0.1 or localhost, any port); the program never sets it, tests of a local service
// do.
qel_SHttpURL CheckedAddress(std::string_view text, std::string_view what);
void SetAllowPlainLoopback(bool allow);

// The address's host without the credentials.
std::string HostWithoutCredentials(const qel_SHttpURL& address);

} // namespace md_UServiceAddresses
