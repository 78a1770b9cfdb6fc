// pw_UProbeVersions: the versions of what the probeware runs on, for the about box.
#pragma once

#include <cstdint>
#include <string>

namespace pw_UProbeVersions {

// Three lines joined by "\n": "GoIO DLL " with the GoIO library's version (the library
// loaded from the meter folder), "LabPro DLL " with the version of the USB library the
// LabPro is reached through, and "LabPro driver " with the version of the system's kernel,
// whose drivers carry the USB and serial transfers. Each version reads as
// vl_UAboutBox::FormatLibraryVersion writes it ("unavailable" when it cannot be read).
std::string BuildSystemInfoText();
// The same, built on first use and kept for the rest of the run.
const std::string& GetSystemInfoText();
// A kernel release ("6.1.0-18-amd64") as major, minor and build; false when it does not
// begin with a whole major and minor number.
bool ParseKernelRelease(const std::string& release, int32_t& major, int32_t& minor, int32_t& build);

} // namespace pw_UProbeVersions
