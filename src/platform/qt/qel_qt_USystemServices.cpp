/*
 * Describes the running system and opens documents, folders and addresses with the desktop.
 * GetOSVersion keeps the one record that AskSystem builds, with numbers parsed from the kernel
 * version. OpenWithShell acts only on what ResolveShellTarget lets through, so the rules for
 * acceptable targets live in one place.
 */
#include "qel_qt_USystemServices.h"

#include "qel_UURLOpening.h"

#include <QDesktopServices>
#include <QSysInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

qel_qt_SOSVersion AskSystem()
{
    qel_qt_SOSVersion version;
    version.kernelType = QSysInfo::kernelType().toStdString();
    version.kernelVersion = QSysInfo::kernelVersion().toStdString();
    version.productName = QSysInfo::prettyProductName().toStdString();
    version.productVersion = QSysInfo::productVersion().toStdString();
    qel_qt_USystemServices::ParseVersionNumbers(version.kernelVersion, version.major, version.minor, version.patch);
    return version;
}

} // namespace

const qel_qt_SOSVersion& qel_qt_USystemServices::GetOSVersion()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const qel_qt_SOSVersion version = AskSystem();
    return version;
}

void qel_qt_USystemServices::ParseVersionNumbers(std::string_view text, int32_t& major, int32_t& minor,
                                                 int32_t& patch)
{
    int32_t* const parts[] = {&major, &minor, &patch};
    // Cleared up front, so that stopping early leaves zeros in the numbers not reached.
    for (int32_t* part : parts)
        *part = 0;
    size_t index = 0;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // Numbers beyond what a version has are not read on (no overflow).
            if (*parts[index] < 100000000)
                *parts[index] = *parts[index] * 10 + (c - '0');
            digits = true;
        } else if (c == '.' && digits && index < 2) {
            ++index;
            digits = false;
        } else {
            break;
        }
    }
}

std::optional<QUrl> qel_qt_USystemServices::ResolveShellTarget(const qel_CString& target)
{
    if (qel_UURLOpening::IsOpenableAddress(target))
        return QUrl(QString::fromStdString(target), QUrl::StrictMode);
    // A null character inside the path would end it early for access() below, which would then
    // test another file.
    if (target.empty() || target.find('\0') != qel_CString::npos)
        return std::nullopt;
    const std::filesystem::path path(static_cast<const std::string&>(target));
    if (!path.is_absolute())
        return std::nullopt;
    std::error_code error;
    // Reports failure through error instead of throwing, and follows symbolic links, so a link is
    // judged by what it points to.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error)
        return std::nullopt;
    // A file the desktop would run rather than show is refused: only documents and folders.
    const bool folder = std::filesystem::is_directory(status);
    // Folders skip the access test, because their execute permission means that they can be
    // entered.
    if (!folder && (!std::filesystem::is_regular_file(status) || ::access(path.c_str(), X_OK) == 0))
        return std::nullopt;
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

bool qel_qt_USystemServices::OpenWithShell(const qel_CString& target)
{
    const std::optional<QUrl> url = ResolveShellTarget(target);
    if (!url)
        return false;
    if (!url->isLocalFile())
        return qel_MURLOpener::Get().OpenURL(target);
    return QDesktopServices::openUrl(*url);
}
