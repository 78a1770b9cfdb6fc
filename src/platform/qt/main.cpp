// The program's entry: the Qt application, then the application object's start-up and
// the event loop.
#include "CVelmoraApp.h"

#include "CCrashReporter.h"
#include "CInstanceChannel.h"
#include "qel_CString.h"
#include "qel_UAlerts.h"
#include "qel_USplash.h"
#include "qel_CVersion.h"
#include "vl_CAppInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <string>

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

// Documents to open while the program already runs for this user and display go to that
// program, which opens them in its window; true when it took them.
bool HandOffDocuments(const QString& socketPath, const QStringList& arguments)
{
    if (socketPath.isEmpty())
        return false;
    const QStringList paths = CInstanceChannel::GetDocumentsToHandOff(arguments);
    return !paths.isEmpty() &&
           CInstanceChannel::HandOff(socketPath, paths) == CInstanceChannel::EHandOff::kHandedOver;
}
} // namespace

int main(int argc, char** argv)
{
    // First of all, so that a fault anywhere after leaves its report.
    const std::string reportFolder = CCrashReporter::DefaultFolder();
    std::string version;
    vl_CAppInfo::ProgramVersion().FormatVersion(0, version);
    CCrashReporter::Install(reportFolder, version);
    CQuarloApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarlo"));
    QApplication::setOrganizationName(QStringLiteral("Harrowfield Press"));
    int result = 1;
    {
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        const QString socketPath =
            CInstanceChannel::IsDisabled() ? QString() : CInstanceChannel::DefaultSocketPath();
        if (HandOffDocuments(socketPath, arguments))
            return 0;
        CVelmoraApp app(FindDataFolder());
        if (app.InitInstance(arguments)) {
            // Told once, when the window is up, that the last run ended in a fault.
            if (std::string report; CCrashReporter::TakeNewReportNotice(reportFolder, report))
                QTimer::singleShot(0, [report] {
                    // The splash would stand over the note.
                    qel_USplash::CloseSplashWindows();
                    qel_UAlerts::ShowNoteAlert(qel_CString(CCrashReporter::NoticeText(report)));
                });
            // From here on later starts hand their documents to this program. When another
            // program took the socket in the meantime, this one simply keeps to itself.
            CInstanceChannel channel(socketPath);
            if (!socketPath.isEmpty())
                channel.Listen([&app](const QStringList& paths) { app.OpenHandedOverDocuments(paths); });
            result = QApplication::exec();
        } else {
            result = app.GetExitCode();
        }
    }
    return result;
}
