// quarlo_samples: writes the shipped sample documents into a folder, normally the source
// tree's resources/Sample Documents:
//   quarlo_samples "resources/Sample Documents"
// It starts the application headless (the offscreen platform unless one is chosen) with
// the source tree's data and fresh preferences, so that the files depend on nothing of
// the user's, builds every sample and saves it there. An alert fails the run.
#include "CSampleDocuments.h"
#include "CVelmoraApp.h"
#include "qel_UAlerts.h"

#include <QApplication>
#include <QTemporaryDir>

#include <exception>
#include <filesystem>
#include <iostream>

namespace {
// Alerts go to the standard error stream, and are counted, rather than wait for a click.
struct CAlertCounter : qel_MAlertPresenter {
    void ShowAlert(qel_EAlertKind /*kind*/, const qel_CString& text) override
    {
        std::cerr << "quarlo_samples: alert: " << std::string(text) << '\n';
        ++count;
    }
    int count = 0;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: quarlo_samples <folder>\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    CQuarloApplication application(argc, argv);
    QTemporaryDir preferences;
    if (!preferences.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", preferences.path().toLocal8Bit());
    CAlertCounter alerts;
    try {
        const std::filesystem::path folder(argv[1]);
        std::filesystem::create_directories(folder);
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        if (!app.InitInstance({}))
            return 1;
        qel_MAlertPresenter* previous = qel_MAlertPresenter::Install(&alerts);
        CSampleDocuments::Write(app, folder);
        qel_MAlertPresenter::Install(previous);
        for (const CSampleDocuments::SSample& sample : CSampleDocuments::GetSamples())
            std::cout << (folder / sample.fileName).string() << '\n';
        app.CloseAllDocuments();
    } catch (const std::exception& error) {
        std::cerr << "quarlo_samples: " << error.what() << '\n';
        return 1;
    }
    return alerts.count == 0 ? 0 : 1;
}
