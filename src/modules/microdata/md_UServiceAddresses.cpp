/*
 * Turns the text of a service address into a parsed one, or throws before anything is sent when
 * the scheme is unsuitable or credentials would travel unencrypted.
 */
#include "md_UServiceAddresses.h"

#include "qel_Exceptions.h"

namespace {

bool gAllowPlainLoopback = false;

bool IsLoopbackHost(const std::string& host)
{
    // Cuts the port, so "localhost:8080" matches. The caller strips credentials first, because in
    // "user:pw@localhost" the last colon belongs to them.
    const size_t colon = host.rfind(':');
    const std::string name = host.substr(0, colon == std::string::npos ? host.size() : colon);
    return name == "127.0.0.1" || name == "localhost";
}

} // namespace

namespace md_UServiceAddresses {

bool CarriesCredentials(const qel_SHttpURL& address)
{
    return std::string(address.host).find('@') != std::string::npos;
}

std::string HostWithoutCredentials(const qel_SHttpURL& address)
{
    const std::string host = address.host;
    // The last '@' ends the credentials, so a password holding one is removed whole:
    // "user:p@w@host:80" gives "host:80".
    const size_t at = host.rfind('@');
    return at == std::string::npos ? host : host.substr(at + 1);
}

qel_SHttpURL CheckedAddress(std::string_view text, std::string_view what)
{
    const qel_SHttpURL address = qel_SHttpURL::FromText(text);
    const std::string scheme = address.scheme;
    if (!address.valid || (scheme != "http" && scheme != "https"))
        throw qel_XErrorReport("The module names no web address for " + std::string(what) + ".");
    if (CarriesCredentials(address) && scheme != "https" &&
        !(gAllowPlainLoopback && IsLoopbackHost(HostWithoutCredentials(address))))
        throw qel_XErrorReport("The address " + HostWithoutCredentials(address) +
                               " of the microdata service does not use https, so its user name and password are not sent.");
    return address;
}

void SetAllowPlainLoopback(bool allow)
{
    gAllowPlainLoopback = allow;
}

} // namespace md_UServiceAddresses
