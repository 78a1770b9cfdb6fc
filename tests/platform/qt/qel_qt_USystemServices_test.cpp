/*
 * Checks how qel_qt_USystemServices reads kernel version text and decides what the shell may open.
 * The fixture lays out real files, because the decision depends on what is on disk as well as on
 * the text of the target. ResolveShellTarget is asked for the decision alone; OpenWithShell is
 * then run with a recording opener installed, which shows which addresses are really passed on.
 */
#include "qel_qt_USystemServices.h"

#include "qel_UServices.h"
#include "qel_UURLOpening.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Stands in for the real opener: it keeps each address in order and reports success, so nothing is
// launched.
class CRecordingOpener : public qel_MURLOpener {
public:
    bool OpenURL(const qel_CString& address) override
    {
        opened.push_back(address);
        return true;
    }
    std::vector<std::string> opened;
};

// A folder with a document, a program and a sub-folder; removed afterwards.
class QelQtSystemServices : public testing::Test {
protected:
    QelQtSystemServices()
    {
        // The process id in the name keeps test programs running at the same time out of each
        // other's folder.
        root = std::filesystem::temp_directory_path() / ("quarlo-shell-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Help");
        std::ofstream(root / "Guide.pdf") << "%PDF";
        std::ofstream(root / "run.sh") << "#!/bin/sh\n";
        // The execute permission sets this file apart from Guide.pdf. The stream above is a
        // temporary, so the file is already written and closed here.
        std::filesystem::permissions(root / "run.sh", std::filesystem::perms::owner_all);
    }
    ~QelQtSystemServices() override { std::filesystem::remove_all(root); }

    qel_CString Path(const char* name) const { return (root / name).string(); }

    std::filesystem::path root;
};

} // namespace

// Version numbers lead the kernel's text; what follows them is not read.
TEST(QelQtSystemVersion, ParsesLeadingNumbers)
{
    struct SRow {
        const char* text;
        int32_t major, minor, patch;
    };
    // Parsing stops where a number is missing, so "4..2" does not yield the 2. An oversized number
    // is capped at 999999999 with all its digits consumed, so the 1 after the dot is still read as
    // minor.
    const SRow rows[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"5.15.153.1-microsoft", 5, 15, 153}, {"12", 12, 0, 0},
        {"", 0, 0, 0}, {"rolling", 0, 0, 0}, {"4..2", 4, 0, 0}, {"99999999999.1", 999999999, 1, 0},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.text);
        // Starting at -1 proves that the parser writes all three values, even when they are zero.
        int32_t major = -1, minor = -1, patch = -1;
        qel_qt_USystemServices::ParseVersionNumbers(row.text, major, minor, patch);
        EXPECT_EQ(major, row.major);
        EXPECT_EQ(minor, row.minor);
        EXPECT_EQ(patch, row.patch);
    }
    const qel_qt_SOSVersion& version = qel_qt_USystemServices::GetOSVersion();
    EXPECT_EQ(&qel_qt_USystemServices::GetOSVersion(), &version) << "asked once, then the same record";
    EXPECT_EQ(version.kernelType, "linux");
    EXPECT_GT(version.major, 0);
}

// Documents and folders open as file URLs; programs, devices, missing and relative paths
// do not; web and mail addresses go to the URL opener, other schemes nowhere.
TEST_F(QelQtSystemServices, OpensOnlyDocumentsFoldersAndAddresses)
{
    struct SRow {
        std::string name;
        qel_CString target;
        bool opens;
    };
    // The device exists yet is refused, and so is a file URL: local targets have to be given as
    // absolute paths.
    const std::vector<SRow> rows = {
        {"document", Path("Guide.pdf"), true},
        {"folder", Path("Help"), true},
        {"program", Path("run.sh"), false},
        {"missing", Path("Gone.pdf"), false},
        {"relative", "Guide.pdf", false},
        {"device", "/dev/null", false},
        {"empty", "", false},
        {"web", "https://example.org/help", true},
        {"file URL", "file:///etc/passwd", false},
        {"script address", "javascript:alert(1)", false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<QUrl> url = qel_qt_USystemServices::ResolveShellTarget(row.target);
        EXPECT_EQ(url.has_value(), row.opens);
        // Only local paths are compared; the web address also resolves but has no local file name.
        if (url && row.target.starts_with("/")) {
            EXPECT_EQ(url->toLocalFile().toStdString(), row.target);
        }
    }
    CRecordingOpener opener;
    // The opener is declared first and so is destroyed after the object that refers to it.
    const qel_StInstalled<qel_MURLOpener> installed(&opener);
    EXPECT_TRUE(qel_qt_USystemServices::OpenWithShell("mailto:help@example.org"));
    EXPECT_FALSE(qel_qt_USystemServices::OpenWithShell(Path("run.sh")));
    EXPECT_FALSE(qel_qt_USystemServices::OpenWithShell("ftp://example.org/file"));
    // A single entry shows that the program and the ftp address were turned down before reaching
    // the opener.
    EXPECT_EQ(opener.opened, std::vector<std::string>{"mailto:help@example.org"});
}
