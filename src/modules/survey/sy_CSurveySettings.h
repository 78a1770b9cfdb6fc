// sy_CSurveySettings: the survey service's addresses, read from Helpers/Survey.xml.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The record of the settings file: the root element "server" with the children
// "upload_url", "view_url", "download_path" and "server_name". Missing elements leave
// their fields empty; uploadEnabled is set when upload_url is present and not empty. A
// value type. Main thread.
struct sy_CSurveySettings {
    // The file is read only up to this size; a longer one counts as missing.
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    bool uploadEnabled = false;
    std::string uploadURL;
    std::string viewURL;
    std::string downloadPath;
    std::string serverName;

    // The settings of the XML text.
    static sy_CSurveySettings Parse(std::string_view xml);
    // The settings of the file at the path; all empty when it is missing, unreadable or too
    // large.
    static sy_CSurveySettings LoadFile(const std::filesystem::path& path);
    // The file "Survey.xml" (string list 448 item 18) in the folder "Helpers" (item 16) of
    // the application's folder; all empty without an application folder.
    static std::filesystem::path GetSettingsPath();
    // LoadFile of GetSettingsPath, read afresh.
    static sy_CSurveySettings Load();
};

// The settings of the run: loaded on first use and kept.
const sy_CSurveySettings& GetSurveySettings();
// Drops the kept settings, so that the next GetSurveySettings reads the file again; the
// program's start-up registration calls it.
void ForgetSurveySettings();
