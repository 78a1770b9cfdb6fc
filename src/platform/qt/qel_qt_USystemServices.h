// qel_qt_USystemServices: the operating system's version, and opening a document, a
// folder or a web address with the desktop.
#pragma once

#include "qel_CString.h"

#include <QUrl>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The running system as the about box and the system-information text report it.
struct qel_qt_SOSVersion {
    std::string kernelType;    // "linux"
    std::string kernelVersion; // as the kernel gives it, "6.1.0-18-amd64"
    std::string productName;   // the distribution's pretty name, "Debian GNU/Linux 12 (bookworm)"
    std::string productVersion;
    // The leading numbers of the kernel version; 0 where there are none.
    int32_t major = 0;
    int32_t minor = 0;
    int32_t patch = 0;
};

// Main thread only.
namespace qel_qt_USystemServices {

// The running system, asked of the system on the first call only; later calls answer the
// same record.
const qel_qt_SOSVersion& GetOSVersion();
// The leading "major.minor.patch" numbers of a version text; parsing stops at the first
// character that is not a digit or a dot, and each missing or unreadable number is 0.
void ParseVersionNumbers(std::string_view text, int32_t& major, int32_t& minor, int32_t& patch);

// What OpenWithShell would hand the desktop for target: the address itself for a web or
// mail address that qel_UURLOpening::IsOpenableAddress allows, a file URL for an absolute
// path of an existing folder or of an existing regular file that is not executable, and
// none for anything else (a relative path, a missing file, a program, a device).
std::optional<QUrl> ResolveShellTarget(const qel_CString& target);

// Opens target with the desktop's default handler: a web or mail address through the
// installed URL opener (qel_MURLOpener, which opens only http, https and mailto), or an
// absolute path of an existing folder or of an existing file that is not executable (a
// document named by a help link or an import panel must never run a program). Answers
// whether the desktop took it; false, without asking, for anything else.
bool OpenWithShell(const qel_CString& target);

} // namespace qel_qt_USystemServices
