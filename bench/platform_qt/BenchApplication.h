// The headless Qt application the document-window benchmarks start the program in.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>

// The offscreen platform, the preferences in a folder of the benchmark's own under the
// temporary folder (answered), and one QApplication for the process.
inline std::filesystem::path PrepareBenchApplication(const char* folderName)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    static int argc = 1;
    static char name[] = "bench_platform_qt";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
    return folder;
}
