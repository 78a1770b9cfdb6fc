// The module folders of a test: a fresh folder that stands for the user's data folder
// ($XDG_DATA_HOME) and, when asked, for the program's data folder, both removed again with
// the scope, the environment restored.
#pragma once

#include "qel_UApplicationFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

class vl_CModuleFoldersScope {
public:
    // The folders under a temporary folder named by the tag and the process.
    explicit vl_CModuleFoldersScope(const std::string& tag, bool withProgramFolder)
        : mRoot(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(UserModules());
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            mOldData = old;
        ::setenv("XDG_DATA_HOME", (mRoot / "user").c_str(), 1);
        if (withProgramFolder) {
            mProgram.folder = mRoot / "program";
            std::filesystem::create_directories(ProgramModules());
            mPrevious = qel_MApplicationFolderSource::Install(&mProgram);
            mInstalled = true;
        }
    }
    ~vl_CModuleFoldersScope()
    {
        if (mInstalled)
            qel_MApplicationFolderSource::Install(mPrevious);
        if (mOldData)
            ::setenv("XDG_DATA_HOME", mOldData->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::filesystem::remove_all(mRoot);
    }
    vl_CModuleFoldersScope(const vl_CModuleFoldersScope&) = delete;
    vl_CModuleFoldersScope& operator=(const vl_CModuleFoldersScope&) = delete;

    const std::filesystem::path& Root() const { return mRoot; }
    std::filesystem::path ProgramModules() const { return mRoot / "program" / "Helpers" / "ImportSpecs"; }
    std::filesystem::path UserModules() const { return mRoot / "user" / "quarlo" / "ImportSpecs"; }
    // Writes the file, making its folder.
    static void Write(const std::filesystem::path& file, const std::string& text)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    struct CFolderSource : qel_MApplicationFolderSource {
        std::filesystem::path GetApplicationFolderPath() const override { return folder; }
        std::filesystem::path folder;
    };

    std::filesystem::path mRoot;
    std::optional<std::string> mOldData;
    CFolderSource mProgram;
    const qel_MApplicationFolderSource* mPrevious = nullptr;
    bool mInstalled = false;
};
