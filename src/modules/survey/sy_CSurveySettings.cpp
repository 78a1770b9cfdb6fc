/*
 * Reads the survey service's addresses from an XML file and keeps one copy for the run.
 * GetSurveySettings calls Load on first use, which finds the path, checks the file and parses its
 * text; later calls return the kept copy until ForgetSurveySettings drops it. A missing or
 * oversized file gives an empty record instead of an error, and that record is kept too.
 */
#include "sy_CSurveySettings.h"

#include "qel_UApplicationFolders.h"
#include "qel_UStringLists.h"
#include "qel_UXmlReader.h"
#include "vl_UResourceIDs.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace {

constexpr int16_t kFolderNames = vl_UResourceIDs::kFolderNamesList;
constexpr int32_t kHelpersItem = 16;
constexpr int32_t kSurveyFileItem = 18;

std::unique_ptr<sy_CSurveySettings>& Shared()
{
    static std::unique_ptr<sy_CSurveySettings> settings;
    return settings;
}

// " a b\r\n" becomes "a b", and text of blanks alone becomes empty, so an upload_url holding just
// a line break leaves uploadEnabled false.
std::string Trimmed(std::string text)
{
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

sy_CSurveySettings sy_CSurveySettings::Parse(std::string_view xml)
{
    sy_CSurveySettings settings;
    const std::string server = qel_UXmlReader::XmlExtractElementText(xml, "server");
    settings.uploadURL = Trimmed(qel_UXmlReader::XmlExtractElementText(server, "upload_url"));
    settings.viewURL = Trimmed(qel_UXmlReader::XmlExtractElementText(server, "view_url"));
    settings.downloadPath = Trimmed(qel_UXmlReader::XmlExtractElementText(server, "download_path"));
    settings.serverName = Trimmed(qel_UXmlReader::XmlExtractElementText(server, "server_name"));
    settings.uploadEnabled = !settings.uploadURL.empty();
    return settings;
}

sy_CSurveySettings sy_CSurveySettings::LoadFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code form does not throw for a missing file. A size of exactly 65536 bytes is
    // still read.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes)
        return {};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

std::filesystem::path sy_CSurveySettings::GetSettingsPath()
{
    const std::filesystem::path folder = qel_MApplicationFolderSource::Get().GetApplicationFolderPath();
    // Joined to an empty folder, the names would form a relative path and be looked up in the
    // current directory.
    if (folder.empty())
        return {};
    const std::string helpers = qel_CStringListItem(kFolderNames, kHelpersItem).GetString();
    const std::string file = qel_CStringListItem(kFolderNames, kSurveyFileItem).GetString();
    return folder / helpers / file;
}

sy_CSurveySettings sy_CSurveySettings::Load()
{
    const std::filesystem::path path = GetSettingsPath();
    return path.empty() ? sy_CSurveySettings() : LoadFile(path);
}

// The reference holds until ForgetSurveySettings, which destroys the record, so callers should not
// store it.
const sy_CSurveySettings& GetSurveySettings()
{
    std::unique_ptr<sy_CSurveySettings>& shared = Shared();
    if (!shared)
        shared = std::make_unique<sy_CSurveySettings>(sy_CSurveySettings::Load());
    return *shared;
}

void ForgetSurveySettings()
{
    Shared().reset();
}
