// sy_USurveyTransfers: how requests reach the survey service, and the rules they keep.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class qel_CHttpRequest;
class vl_CURL;
struct sy_CSurveySettings;

// Sends one request to the survey service and receives the body of its reply; a service
// (qel_UServices.h). The platform layer installs one that shows a progress dialog with a
// Cancel button; without one, the transfer runs to its end under no dialog. Main thread.
class sy_MSurveyTransfers {
public:
    virtual ~sy_MSurveyTransfers() = default;
    // Sends the request through the installed web transport without following redirects
    // and keeps at most maxBytes of the reply's body in reply. Answers false when the user
    // cancelled; otherwise status is the reply's HTTP status (a redirect reply completes
    // with its 3xx status and an empty body). Throws the transfer's failure: an error
    // status, a reply longer than maxBytes, a server that cannot be reached.
    virtual bool Exchange(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply, int32_t& status) = 0;

    // The installed service; without one, the plain transfer described above.
    static sy_MSurveyTransfers& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces.
    static sy_MSurveyTransfers* Install(sy_MSurveyTransfers* service);
};

namespace sy_USurveyTransfers {

// The most of a reply to an upload that is read: an address with the survey's id.
inline constexpr int64_t kMaxUploadReplyBytes = 16 * 1024;
// The most of the answers of a survey that is read.
inline constexpr int64_t kMaxDownloadReplyBytes = int64_t{32} * 1024 * 1024;
// The most of a service's error text that is shown.
inline constexpr size_t kMaxShownErrorBytes = 512;

// A request to the address's text as it stands.
qel_CHttpRequest MakeRequest(const vl_CURL& address, int32_t method);

// Whether a request that carries the account may go to the address: only over https.
// With AllowPlainLoopback set, plain http to the loopback host (127.0.0.1 or localhost,
// any port) is allowed too; the program never sets it, tests of a local service do.
bool MayCarryAccount(const vl_CURL& address);
void SetAllowPlainLoopback(bool allow);
// Throws qel_XErrorReport "The address <host> of the survey service does not use https,
// so the user name and password are not sent." unless MayCarryAccount.
void CheckAccountTransport(const vl_CURL& address);

// The service the account belongs to is the one the settings file names (the user's own
// file, Helpers/Survey.xml): the host, with its port, of its upload_url or its view_url,
// compared without regard to case and with the scheme's own port left out. The addresses a
// document or a reply holds are kept and shown, but never trusted with the account.
bool IsConfiguredHost(const vl_CURL& address, const sy_CSurveySettings& settings);
// Throws qel_XErrorReport unless the account may be sent to the address: first
// CheckAccountTransport, then, for an address on another host than the settings' service,
// "The survey's address names <host>, not the survey service set up on this computer
// (<configured host>), so the user name and password are not sent there."; without a
// service in the settings, "No survey service is set up on this computer, so the user
// name and password are not sent to <host>."
void CheckAccountAddress(const vl_CURL& address, const sy_CSurveySettings& settings);

// Exchange through the installed service; false when cancelled. A redirect reply throws
// qel_XErrorReport whose message begins with its status ("302 The survey moved.").
bool Send(const qel_CHttpRequest& request, int64_t maxBytes, std::string& reply);

// The text cut to kMaxShownErrorBytes at a character boundary, with every control byte
// but the line break shown as a blank: how a service's text may appear in an alert.
std::string ShownServiceText(std::string_view text);

} // namespace sy_USurveyTransfers
