// The program's entry: the Qt application, then the application object's start-up and
// the event loop.
#include "CVelmoraApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    CQuarloApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarlo"));
    QApplication::setOrganizationName(QStringLiteral("Harrowfield Press"));
    int result = 1;
    {
        CVelmoraApp app(QStringLiteral(QUARLO_RESOURCE_DIR));
        QStringList arguments = QApplication::arguments();
        arguments.removeFirst();
        if (app.InitInstance(arguments))
            result = QApplication::exec();
    }
    return result;
}
