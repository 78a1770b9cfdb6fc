// vl_CAppInfo: what the program says about itself, and where its file dialogs start.
#pragma once

#include "qel_CFileSpec.h"
#include "qel_CVersion.h"

#include <memory>
#include <string>

// One record for the process (GetAppInfo): the creator and document type codes, the
// program's version, and the folders in which the Open and Save As dialogs start (both
// unset at first; the command line sets them). The first GetAppInfo also reads the
// preferences file into the preferences object (vl_CAppPreferences), so any reader of a
// preference asks for the application information first. Main thread.
class vl_CAppInfo {
public:
    static constexpr qel_FourCC kCreator = qel_FourChar("Qrlo");
    static constexpr qel_FourCC kDocumentType = qel_FourChar("VDoc");
    static constexpr qel_FourCC kPreferencesType = qel_FourChar("VPrf");
    // The platform name of product identifiers (help links).
    static constexpr const char* kPlatformName = "Linux";

    // Which dialog a folder serves.
    enum class EFolder { kSave = 0, kOpen = 1 };

    vl_CAppInfo();
    vl_CAppInfo(const vl_CAppInfo&) = delete;
    vl_CAppInfo& operator=(const vl_CAppInfo&) = delete;

    // 2.4.0.15.3.1 with tag 'MVT ': version 2.4, release.
    static qel_CVersion ProgramVersion();

    qel_FourCC GetCreator() const { return kCreator; }
    qel_FourCC GetDocumentType() const { return kDocumentType; }
    const qel_CVersion& GetVersion() const { return mVersion; }

    // The folder, or null. It is kept even when it does not exist; the dialogs check.
    const qel_CDirectorySpec* GetFolder(EFolder which) const;
    // Replaces the folder (null for none) and returns the one held before.
    std::unique_ptr<qel_CDirectorySpec> SetFolder(EFolder which, std::unique_ptr<qel_CDirectorySpec> folder);

    // "Version 2.4" (string list 512 item 10 when the program has it, with <1> the version
    // text and <2>, <3> empty).
    std::string GetVersionText() const;
    // "Quarlo_2.4_Linux": the product in help links.
    std::string GetProductIdentifier() const;

    // Sets a folder for the life of the scope and puts the previous one back at its end,
    // also when an exception leaves it. Without enable it only holds the folder.
    class CFolderOverride {
    public:
        CFolderOverride(EFolder which, std::unique_ptr<qel_CDirectorySpec> folder, bool enable);
        ~CFolderOverride();
        CFolderOverride(const CFolderOverride&) = delete;
        CFolderOverride& operator=(const CFolderOverride&) = delete;

    private:
        EFolder mWhich;
        bool mEnabled;
        std::unique_ptr<qel_CDirectorySpec> mHeld;
    };

private:
    qel_CVersion mVersion;
    std::unique_ptr<qel_CDirectorySpec> mFolders[2];
};

// The one record, built on first use, which reads the preferences file.
vl_CAppInfo& GetAppInfo();
