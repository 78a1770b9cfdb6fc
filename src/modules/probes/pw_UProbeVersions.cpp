/*
 * Puts together the about box's version text from the GoIO library, the USB library and the
 * running kernel, whose release string uname supplies and ParseKernelRelease takes apart.
 * BuildSystemInfoText asks all three anew, while GetSystemInfoText keeps the first answer.
 */
#include "pw_UProbeVersions.h"

#include "pw_CGoIOLibrary.h"
#include "qel_linux_CUSBPort.h"
#include "vl_UAboutBox.h"

#include <sys/utsname.h>

#include <charconv>

namespace {

// The decimal number at the front of text, which then starts after it.
bool TakeNumber(std::string_view& text, int32_t& number)
{
    // from_chars skips no blanks but accepts a minus sign, hence the test for a negative number; a
    // refused text keeps its front.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || number < 0)
        return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

std::string KernelVersionText()
{
    utsname names{};
    int32_t major = 0;
    int32_t minor = 0;
    int32_t build = 0;
    const bool found = uname(&names) == 0 && pw_UProbeVersions::ParseKernelRelease(names.release, major, minor, build);
    return vl_UAboutBox::FormatLibraryVersion(major, minor, build, found, true);
}

} // namespace

// "6.1.0-18-amd64" gives 6, 1 and 0, and what follows is ignored. "6.1-rc2" also succeeds, with
// build 0, because only major and minor are required.
bool pw_UProbeVersions::ParseKernelRelease(const std::string& release, int32_t& major, int32_t& minor, int32_t& build)
{
    std::string_view text(release);
    major = minor = build = 0;
    if (!TakeNumber(text, major) || text.empty() || text.front() != '.')
        return false;
    text.remove_prefix(1);
    if (!TakeNumber(text, minor))
        return false;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        if (!TakeNumber(text, build))
            build = 0;
    }
    return true;
}

std::string pw_UProbeVersions::BuildSystemInfoText()
{
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t micro = 0;
    qel_linux_CUSBPort::GetLibraryVersion(major, minor, micro);
    return "GoIO DLL " + pw_UGoIOLibrary::GetVersionText() + "\nLabPro DLL " +
           vl_UAboutBox::FormatLibraryVersion(major, minor, micro, true, true) + "\nLabPro driver " +
           KernelVersionText();
}

const std::string& pw_UProbeVersions::GetSystemInfoText()
{
    static const std::string text = BuildSystemInfoText();
    return text;
}
