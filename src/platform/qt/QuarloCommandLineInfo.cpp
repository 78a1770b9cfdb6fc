#include "QuarloCommandLineInfo.h"

#include "vl_CAppInfo.h"

#include <QDir>

void QuarloCommandLineInfo::Parse(const QStringList& arguments)
{
    for (const QString& word : arguments) {
        const bool option = (word.startsWith(QLatin1Char('-')) && word.size() > 1) || word == QLatin1String("/f");
        if (option) {
            mLastFlag = word.mid(1);
            continue;
        }
        if (mLastFlag == QLatin1String("f"))
            mDialogFolder = word;
        else
            mFiles.push_back(word);
        mLastFlag.clear();
    }
}

void QuarloCommandLineInfo::SetDialogFolders() const
{
    if (mDialogFolder.isEmpty())
        return;
    const std::string path = QDir(mDialogFolder).absolutePath().toStdString();
    vl_CAppInfo& info = GetAppInfo();
    // A folder storageSpec needs its parent to exist; one that cannot be named is still kept as
    // its path, which the dialogs then find missing.
    info.SetFolder(vl_CAppInfo::EFolder::kOpen, std::make_unique<qel_CDirectorySpec>(path));
    info.SetFolder(vl_CAppInfo::EFolder::kSave, std::make_unique<qel_CDirectorySpec>(path));
}
