// The user's desktop entries: their texts, what Register writes and Unregister removes.
#include "CDesktopRegistration.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works in a folder of its own under the system's temporary directory, named after the
// test and the process id, so that test processes running side by side do not meet. The tests hand
// Home(), a "data" folder inside it, to CDesktopRegistration in place of the user's real data
// folder. SetUp does not create "data", so a successful Register also shows that missing folders
// are made.
class CDesktopRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-desktop-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        // Process ids come round again, so a run that was killed may have left a folder of this
        // name. Its old entries would spoil the checks on which files exist. Removing a folder
        // that is not there is no error.
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    // Runs after a failed ASSERT too, since that only leaves the test's body.
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    QString Home() const { return QString::fromStdString((mFolder / "data").string()); }
    // A file that cannot be opened reads as empty, so comparing it with a non-empty expected text
    // fails as an ordinary mismatch.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Tells whether a path still names the same file: a new file renamed over the old one has
    // another number. 0 stands for a path that stat cannot reach.
    static ino_t Inode(const QString& path)
    {
        struct stat info {};
        return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
    }

    std::filesystem::path mFolder;
};

const QString kResources = QStringLiteral(QUARLO_RESOURCE_DIR);

TEST_F(CDesktopRegistrationTest, QuotesTheProgramInTheExecKey)
{
    // Rows: program paths with each character the entry rules treat specially.
    struct Row {
        const char* name;
        QString program;
        QString exec;
    };
    // The raw strings show the entry's characters as they stand in the file. Two escapings add up:
    // quoting puts a backslash before the character, then each backslash is doubled as in any
    // string value. So $ becomes \\$, and a single backslash becomes two, then four. A percent
    // sign is doubled instead, because a single one begins a field code such as %F.
    const std::vector<Row> rows{
        {"plain", "/opt/q/bin/quarlo", R"(Exec="/opt/q/bin/quarlo" %F)"},
        {"space", "/home/a b/quarlo", R"(Exec="/home/a b/quarlo" %F)"},
        {"double quote", "/x/\"q\"", R"(Exec="/x/\\"q\\"" %F)"},
        {"dollar and backquote", "/x/$q`", R"(Exec="/x/\\$q\\`" %F)"},
        {"backslash", "/x/a\\b", R"(Exec="/x/a\\\\b" %F)"},
        {"percent", "/x/100%", R"(Exec="/x/100%%" %F)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // filter keeps every line containing "Exec=", so equality with a list of one also rules
        // out a second such line, a TryExec= included.
        const QStringList lines = CDesktopRegistration::MakeDesktopEntry(row.program).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.filter(QStringLiteral("Exec=")), QStringList{row.exec});
    }
    const QString entry = CDesktopRegistration::MakeDesktopEntry(QStringLiteral("/q"));
    EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Quarlo\n")));
    // The line breaks at both ends pin the whole line: the key starts it and nothing follows the
    // last semicolon.
    EXPECT_TRUE(entry.contains(QStringLiteral(
        "\nMimeType=application/x-quarlo-document;application/x-quarlo-sibling-document;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=quarlo\n")));
}

TEST_F(CDesktopRegistrationTest, DescribesBothDocumentTypes)
{
    // What a reader of the shared MIME database takes from the file: per type its globs,
    // and the magic of the program's own documents (creator and type at offset 0).
    QXmlStreamReader xml(CDesktopRegistration::MakeMimeInfo());
    std::vector<std::string> seen;
    QString type;
    while (!xml.atEnd()) {
        // End tags, text and the document's start are passed over; only start tags carry the
        // attributes wanted here.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The type is kept for the glob and match elements nested in this one, which the reader
        // reaches later.
        if (xml.name() == QLatin1String("mime-type"))
            type = attributes.value(QLatin1String("type")).toString();
        else if (xml.name() == QLatin1String("glob"))
            seen.push_back(type.toStdString() + " glob " + attributes.value(QLatin1String("pattern")).toString().toStdString());
        else if (xml.name() == QLatin1String("match"))
            seen.push_back(type.toStdString() + " magic " + attributes.value(QLatin1String("offset")).toString().toStdString() +
                           " " + attributes.value(QLatin1String("value")).toString().toStdString());
    }
    // atEnd is also true after a parse error, so malformed XML ends the loop early and shows only
    // here.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(seen, (std::vector<std::string>{"application/x-quarlo-document magic 0 QrloVDoc",
                                              "application/x-quarlo-document glob *.qro",
                                              "application/x-quarlo-sibling-document glob *.zb",
                                              "application/x-quarlo-sibling-document glob *.zbl"}));
}

TEST_F(CDesktopRegistrationTest, WritesTheEntriesOnceAndRemovesThem)
{
    const CDesktopRegistration registration(Home());
    QString error;
    ASSERT_TRUE(registration.Register(QStringLiteral("/opt/q/quarlo"), kResources, &error))
        << error.toStdString();
    EXPECT_EQ(Read(Home() + QStringLiteral("/applications/quarlo.desktop")),
              CDesktopRegistration::MakeDesktopEntry(QStringLiteral("/opt/q/quarlo")).toUtf8());
    EXPECT_EQ(Read(Home() + QStringLiteral("/mime/packages/quarlo.xml")), CDesktopRegistration::MakeMimeInfo().toUtf8());
    EXPECT_EQ(Read(Home() + QStringLiteral("/icons/hicolor/scalable/apps/quarlo.svg")),
              Read(kResources + QStringLiteral("/desktop/quarlo.svg")));
    EXPECT_EQ(Read(Home() + QStringLiteral("/icons/hicolor/scalable/mimetypes/application-x-quarlo-document.svg")),
              Read(kResources + QStringLiteral("/desktop/application-x-quarlo-document.svg")));

    // The same entries again leave the files alone; another program path rewrites its entry.
    const QString desktop = Home() + QStringLiteral("/applications/quarlo.desktop");
    const QString mime = Home() + QStringLiteral("/mime/packages/quarlo.xml");
    const ino_t desktopInode = Inode(desktop);
    const ino_t mimeInode = Inode(mime);
    ASSERT_TRUE(registration.Register(QStringLiteral("/opt/q/quarlo"), kResources));
    EXPECT_EQ(Inode(desktop), desktopInode);
    ASSERT_TRUE(registration.Register(QStringLiteral("/usr/bin/quarlo"), kResources));
    EXPECT_EQ(Read(desktop), CDesktopRegistration::MakeDesktopEntry(QStringLiteral("/usr/bin/quarlo")).toUtf8());
    // The MIME description does not depend on the program's path, so the changed path must leave
    // this file in place.
    EXPECT_EQ(Inode(mime), mimeInode);

    ASSERT_TRUE(registration.Unregister(&error)) << error.toStdString();
    // The entry paths are relative to the data folder, hence the slash put between.
    for (const QString& entry : CDesktopRegistration::GetEntryPaths())
        EXPECT_FALSE(QFile::exists(Home() + QLatin1Char('/') + entry)) << entry.toStdString();
    EXPECT_TRUE(registration.Unregister()) << "entries already gone are no error";
}

TEST_F(CDesktopRegistrationTest, SaysWhatCouldNotBeWritten)
{
    // Rows: a data folder without the icons, and a user folder that is a file.
    struct Row {
        const char* name;
        QString home;
        QString dataFolder;
        QString error;
    };
    // With a plain file as the data folder, no "applications" folder can be made beneath it,
    // whatever the user's permissions.
    const QString blocked = QString::fromStdString((mFolder / "blocked").string());
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The test's folder exists but has no "desktop" folder, so the first icon looked for is
    // missing.
    const QString empty = QString::fromStdString(mFolder.string());
    const std::vector<Row> rows{
        {"no icons", Home(), empty, "The icon \"" + empty + "/desktop/quarlo.svg\" is missing."},
        {"folder is a file", blocked, kResources,
         "Cannot make the folder of \"" + blocked + "/applications/quarlo.desktop\"."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh for each row, so a message left by the row before cannot satisfy the comparison.
        QString error;
        EXPECT_FALSE(CDesktopRegistration(row.home).Register(QStringLiteral("/q"), row.dataFolder, &error));
        EXPECT_EQ(error, row.error);
    }
    // A program path with a control character would give the entry lines of its own (a
    // second Exec=): refused, and nothing is written.
    const char* const controls[] = {"/opt/q\nExec=/tmp/evil", "/opt/q\rX", "/opt/\tq", "/opt/q\x7f"};
    for (const char* program : controls) {
        SCOPED_TRACE(program);
        QString error;
        // The data folder and the icons are good here, so the path alone can be the cause of the
        // refusal.
        EXPECT_FALSE(CDesktopRegistration(Home()).Register(QString::fromUtf8(program), kResources, &error));
        EXPECT_EQ(error, QStringLiteral("The program's path holds a line break or another control character, which a "
                                        "desktop entry cannot hold; the program is not registered."));
    }
    // The "no icons" row used the same Home(), so this also shows that a missing icon leaves no
    // desktop entry behind.
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/applications/quarlo.desktop")));
}

} // namespace
