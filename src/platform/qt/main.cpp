// The program's entry: the Qt application, then the application object's start-up and
// the event loop.
#include "CVelmoraApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// The program's data: share/quarlo beside the installed program's bin/, else the source
// tree's resources/ of the build.
QString FindDataFolder()
{
    const QString installed = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../share/quarlo"));
    if (QFileInfo(installed + QStringLiteral("/Helpers")).isDir())
        return QDir(installed).canonicalPath();
    return QStringLiteral(QUARLO_RESOURCE_DIR);
}
} // namespace

int main(int argc, char** argv)
{
    CQuarloApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarlo"));
    QApplication::setOrganizationName(QStringLiteral("Harrowfield Press"));
    int result = 1;
    {
        CVelmoraApp app(FindDataFolder());
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        if (app.InitInstance(arguments))
            result = QApplication::exec();
        else
            result = app.GetExitCode();
    }
    return result;
}
