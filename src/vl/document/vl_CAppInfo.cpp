#include "vl_CAppInfo.h"

#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "vl_CAppPreferences.h"
#include "vl_CPreferencesFile.h"

namespace {
// The version as users see it: the framework's text without the stage of a release
// ("2.4", where the framework's text for this version reads "2.4f01").
std::string ShortVersionText(const qel_CVersion& version)
{
    std::string text;
    if (version.GetStage() == 3) {
        qel_CVersion withoutStage(version.GetMajor(), version.GetMinor(), version.GetRevision(),
                                  version.GetDevelopmentRelease(), 4, 0, version.GetTag());
        withoutStage.FormatVersion(0, text);
    } else {
        version.FormatVersion(0, text);
    }
    return text;
}
} // namespace

vl_CAppInfo::vl_CAppInfo() : mVersion(ProgramVersion()) {}

qel_CVersion vl_CAppInfo::ProgramVersion()
{
    return qel_CVersion(2, 4, 0, 15, 3, 1, qel_FourChar("MVT "));
}

const qel_CDirectorySpec* vl_CAppInfo::GetFolder(EFolder which) const
{
    return mFolders[static_cast<int>(which)].get();
}

std::unique_ptr<qel_CDirectorySpec> vl_CAppInfo::SetFolder(EFolder which, std::unique_ptr<qel_CDirectorySpec> folder)
{
    std::unique_ptr<qel_CDirectorySpec>& slot = mFolders[static_cast<int>(which)];
    std::swap(slot, folder);
    return folder;
}

std::string vl_CAppInfo::GetVersionText() const
{
    const std::string number = ShortVersionText(mVersion);
    qel_CString text = qel_CStringListItem(512, 10).GetString();
    if (text.empty())
        text = "Version <1><2><3>";
    ReplaceParamToken(text, 1, number.c_str());
    ReplaceParamToken(text, 2, "");
    ReplaceParamToken(text, 3, "");
    return std::string(text.c_str());
}

std::string vl_CAppInfo::GetProductIdentifier() const
{
    return "Quarlo_" + ShortVersionText(mVersion) + "_" + kPlatformName;
}

vl_CAppInfo::CFolderOverride::CFolderOverride(EFolder which, std::unique_ptr<qel_CDirectorySpec> folder, bool enable)
    : mWhich(which), mEnabled(enable), mHeld(std::move(folder))
{
    if (mEnabled)
        mHeld = GetAppInfo().SetFolder(mWhich, std::move(mHeld));
}

vl_CAppInfo::CFolderOverride::~CFolderOverride()
{
    if (mEnabled)
        GetAppInfo().SetFolder(mWhich, std::move(mHeld));
}

vl_CAppInfo& GetAppInfo()
{
    static vl_CAppInfo* info = [] {
        static vl_CAppInfo record;
        // The preferences come in with the application information, so that whoever reads
        // a preference after asking for it sees the user's settings.
        vl_CPreferencesFile(GetAppPreferences()).Read();
        return &record;
    }();
    return *info;
}
