/*
 * Writes and removes the menu entry, the document types and the icons that tie the program to a
 * Linux desktop, all under one user's data folder. Register first does what can fail without
 * touching that folder (checking the path, reading the icons), then passes each text or icon
 * through WriteIfChanged and ends by refreshing the desktop's caches. Unregister walks
 * GetEntryPaths, removes what it finds and refreshes the same caches. Both work from the four
 * relative paths at the top, and the object itself holds just the data folder.
 */
#include "CDesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Register writes these four paths and GetEntryPaths lists them for Unregister, so a file added to
// one must be added to the other, or it stays behind on removal.
const char* const kDesktopEntry = "applications/quarlo.desktop";
const char* const kMimeInfo = "mime/packages/quarlo.xml";
// The Icon key of the desktop entry looks this file up by its base name, so renaming it means
// changing "Icon=quarlo" in MakeDesktopEntry too.
const char* const kAppIcon = "icons/hicolor/scalable/apps/quarlo.svg";
// The base name must match the icon name that both document types give in MakeMimeInfo.
const char* const kDocumentIcon = "icons/hicolor/scalable/mimetypes/application-x-quarlo-document.svg";

// The Exec key quotes its argument by the desktop entry rules: inside double quotes a
// double quote, backquote, dollar sign and backslash get a backslash before them, a
// percent sign is doubled (a field code would otherwise be read), and then the value's own
// escaping doubles every backslash.
QString QuoteForExec(const QString& path)
{
    QString quoted;
    for (const QChar c : path) {
        // Three backslashes go before the one in the path, so one becomes four: quoting makes it
        // two and the value's own escaping doubles those. A dollar sign gets two before it, so
        // /opt/a$b becomes "/opt/a\\$b".
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\");
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The quotes are added to every path, so one with spaces stays a single argument and spaces
    // need no escape of their own.
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A line break would end the key and start another ("Exec=" a second time), and the entry
// rules give no escape for the other control characters either.
bool HoldsControlCharacter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool WriteIfChanged(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile current(path);
    // A file that is missing or cannot be read counts as changed and goes on to the write.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    // mkpath also succeeds when the folder is already there, so this fails just when the folder
    // cannot be made.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot make the folder of \"%1\".").arg(path);
        return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure too. Without a successful commit the QSaveFile drops its
    // temporary file, and whatever stood at the path before keeps its content.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Brings a desktop cache up to date when its tool is installed; the entries work without
// it once the desktop rescans, so a missing or failing tool changes nothing.
void RunIfPresent(const QString& tool, const QStringList& arguments)
{
    const QString found = QStandardPaths::findExecutable(tool);
    if (found.isEmpty())
        return;
    QProcess process;
    // Their notes are of no use to the user of the program.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The arguments go to the tool as a list with no shell between, so a data folder with spaces
    // in its path needs no quoting.
    process.start(found, arguments);
    // Blocks the caller until the tool ends, for 30 seconds at the most (Qt's default); a tool
    // still running then is killed when process is destroyed. The result is ignored on purpose.
    process.waitForFinished();
}

void UpdateCaches(const QString& dataHome)
{
    // Each tool runs just when its folder exists. The mime tool is given the parent "mime" folder,
    // because it reads the packages below it and writes its results beside them.
    if (QFileInfo(dataHome + QStringLiteral("/mime/packages")).isDir())
        RunIfPresent(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    if (QFileInfo(dataHome + QStringLiteral("/applications")).isDir())
        RunIfPresent(QStringLiteral("update-desktop-database"), {dataHome + QStringLiteral("/applications")});
}

} // namespace

QString CDesktopRegistration::DefaultDataHome()
{
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    // The base directory rules call for a relative value to be ignored, so it is treated like an
    // unset one.
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return home;
    return QDir::homePath() + QStringLiteral("/.local/share");
}

QString CDesktopRegistration::MakeDesktopEntry(const QString& program)
{
    // The three values are put in by one arg call, which does not scan inserted text again. A path
    // holding "%2" therefore stays text, where chained calls could take it for a marker; "%F" is
    // no marker and passes through to the desktop.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quarlo\n"
                          "GenericName=Data Analysis\n"
                          "Comment=Explore data and learn statistics\n"
                          "Exec=%1 %F\n"
                          "Icon=quarlo\n"
                          "Terminal=false\n"
                          "Categories=Education;Science;Math;\n"
                          "MimeType=%2;%3;\n")
        .arg(QuoteForExec(program), QLatin1String(kMimeType), QLatin1String(kSiblingMimeType));
}

QString CDesktopRegistration::MakeMimeInfo()
{
    // The creator and type codes open every document of the program, whatever its name
    // (offset 0: 'Qrlo', then 'VDoc').
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Quarlo document</comment>\n"
                          "    <icon name=\"application-x-quarlo-document\"/>\n"
                          "    <magic priority=\"50\">\n"
                          "      <match type=\"string\" offset=\"0\" value=\"QrloVDoc\"/>\n"
                          "    </magic>\n"
                          "    <glob pattern=\"*.qro\"/>\n"
                          "  </mime-type>\n"
                          "  <mime-type type=\"%2\">\n"
                          "    <comment>Document of the sibling program, read by Quarlo</comment>\n"
                          "    <icon name=\"application-x-quarlo-document\"/>\n"
                          "    <glob pattern=\"*.zb\"/>\n"
                          "    <glob pattern=\"*.zbl\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(QLatin1String(kMimeType), QLatin1String(kSiblingMimeType));
}

QStringList CDesktopRegistration::GetEntryPaths()
{
    return {QLatin1String(kDesktopEntry), QLatin1String(kMimeInfo), QLatin1String(kAppIcon),
            QLatin1String(kDocumentIcon)};
}

bool CDesktopRegistration::Register(const QString& program, const QString& dataFolder, QString* error) const
{
    if (HoldsControlCharacter(program)) {
        if (error != nullptr)
            *error = QStringLiteral("The program's path holds a line break or another control character, which a "
                                    "desktop entry cannot hold; the program is not registered.");
        return false;
    }
    const struct {
        const char* entry;
        const char* icon;
    } icons[] = {{kAppIcon, "desktop/quarlo.svg"}, {kDocumentIcon, "desktop/application-x-quarlo-document.svg"}};
    QList<QByteArray> iconBytes;
    // Both icons are read before anything is written, so a missing one leaves the data folder as
    // it was. The bytes are stored in the order of icons, which the paired indexes below rely on.
    for (const auto& icon : icons) {
        QFile source(dataFolder + QLatin1Char('/') + QLatin1String(icon.icon));
        if (!source.open(QIODevice::ReadOnly)) {
            if (error != nullptr)
                *error = QStringLiteral("The icon \"%1\" is missing.").arg(source.fileName());
            return false;
        }
        iconBytes.push_back(source.readAll());
    }
    const QString base = mDataHome + QLatin1Char('/');
    // The chain stops at the first failure, whose reason is already in error; later files are not
    // tried and the caches are not refreshed.
    if (!WriteIfChanged(base + QLatin1String(kDesktopEntry), MakeDesktopEntry(program).toUtf8(), error) ||
        !WriteIfChanged(base + QLatin1String(kMimeInfo), MakeMimeInfo().toUtf8(), error) ||
        !WriteIfChanged(base + QLatin1String(icons[0].entry), iconBytes[0], error) ||
        !WriteIfChanged(base + QLatin1String(icons[1].entry), iconBytes[1], error))
        return false;
    UpdateCaches(mDataHome);
    return true;
}

bool CDesktopRegistration::Unregister(QString* error) const
{
    // Stops at the first file that cannot be removed: those before it are gone, those after it
    // stay, and the caches are left alone. Running it again is harmless, since absent files are
    // passed over. Folders are kept even when they end up empty.
    for (const QString& entry : GetEntryPaths()) {
        const QString path = mDataHome + QLatin1Char('/') + entry;
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            if (error != nullptr)
                *error = QStringLiteral("Cannot remove \"%1\".").arg(path);
            return false;
        }
    }
    UpdateCaches(mDataHome);
    return true;
}
