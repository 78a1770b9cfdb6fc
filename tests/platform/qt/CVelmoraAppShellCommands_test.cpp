// The command line's work that ends the program without showing its window: printing the
// named documents (what cannot be printed is told, and the run ends with 1), and writing
// or removing the user's desktop entries.
#include "CVelmoraApp.h"

#include "CDesktopRegistration.h"
#include "CChildFrame.h"
#include "CMainFrame.h"
#include "CVelmoraDoc.h"
#include "CVelmoraView.h"
#include "vl_CDocument.h"
#include "CPagePrinter.h"
#include "QuarloCommandLineInfo.h"
#include "qel_UAlerts.h"
#include "qel_qt_DrawingTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The program shows its alerts in message boxes: each one is read and closed as it comes
// up (the box's own loop runs the check).
class CPrintAlerts : public QObject {
public:
    // Call this before InitInstance: a message box blocks that call in its own event loop, and
    // only a timer already running can fire inside it.
    void Start()
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            // Polled every 5 ms; with no modal widget up, or one that is not a message box, the
            // cast gives null and the tick does nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                // Ends the box's loop so that the blocked call goes on. The text is taken first,
                // while the box is still up.
                box->done(QMessageBox::Ok);
            }
        });
        mTimer.start();
    }
    std::vector<std::string> texts;

private:
    QTimer mTimer;
};

// Ends in a slash because the tests append bare file names to it.
const std::string kSamples = std::string(QUARLO_RESOURCE_DIR) + "/Sample Documents/";

class CVelmoraAppShellCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        alerts.Start();
        // The test's name and the process id keep test processes running side by side out of each
        // other's files.
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-print-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder / "config");
        // Set before the application is made, so that its settings are looked up in the test's
        // folder and not in the user's own.
        setenv("XDG_CONFIG_HOME", (mFolder / "config").c_str(), 1);
        mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
    }
    void TearDown() override
    {
        // The application goes before its folder, which therefore still exists during the
        // shutdown.
        mApp.reset();
        std::filesystem::remove_all(mFolder);
    }
    // Counts page objects by searching the raw bytes, so it relies on their dictionaries being
    // stored uncompressed. A missing file reads as empty and gives 0.
    static int CountPdfPages(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The character after "/Page" must not be an s: "/Type /Page" followed by a line end
        // counts, while the page tree's "/Type /Pages" does not.
        const std::regex page("/Type\\s*/Page[^s]");
        return static_cast<int>(
            std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()));
    }
    QString Pdf(const char* name) const { return QString::fromStdString((mFolder / name).string()); }

    std::filesystem::path mFolder;
    std::unique_ptr<CVelmoraApp> mApp;
    CPrintAlerts alerts;
};

// InitInstance returns false when the program is to end, and the exit code then tells success from
// failure. The words after -pt are read by position: file, printer (here a PDF path), driver,
// port, then further files. The second file's output name is derived from the first: out.pdf, then
// out-2.pdf.
TEST_F(CVelmoraAppShellCommands, PrintsTheNamedDocumentsToPdfFilesAndEnds)
{
    const QString first = QString::fromStdString(kSamples + "Plant Heights.qro");
    const QString second = QString::fromStdString(kSamples + "Town Weather.qro");
    // The Windows form's driver and port words after the printer are read and ignored.
    EXPECT_FALSE(mApp->InitInstance({QStringLiteral("-pt"), first, Pdf("out.pdf"), QStringLiteral("driver"),
                                     QStringLiteral("port"), second}));
    EXPECT_EQ(mApp->GetExitCode(), 0);
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_FALSE(mApp->GetMainFrame().isVisible());
    EXPECT_TRUE(mApp->GetDocuments().empty()) << "each document closes after printing";
    EXPECT_GE(CountPdfPages(mFolder / "out.pdf"), 1);
    EXPECT_GE(CountPdfPages(mFolder / "out-2.pdf"), 1) << "the second document has a file of its own";
    EXPECT_FALSE(std::filesystem::exists(mFolder / "driver"));
}

// The streams of a PDF file (page contents and pictures), in file order.
std::vector<std::string> PdfStreams(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> streams;
    // "endstream" followed by a line end also contains the searched text, so each round must
    // resume behind it. With a match at 100 and "endstream" at 150, the 43 bytes from 107 are kept
    // and the search goes on at 159.
    for (size_t at = bytes.find("stream\n"); at != std::string::npos; at = bytes.find("stream\n", at)) {
        const size_t end = bytes.find("endstream", at);
        // A stream without an end, as in a file cut short, is dropped.
        if (end == std::string::npos)
            break;
        streams.push_back(bytes.substr(at + 7, end - at - 7));
        at = end + 9;
    }
    return streams;
}

// A print run lays the page out as a shown window does: its PDF holds the same page
// picture as the PDF of the shown window (a graph among the frames draws its plot only
// once its window has been shown).
TEST_F(CVelmoraAppShellCommands, PrintsThePageAsTheWindowShowsIt)
{
    const QString sample = QString::fromStdString(kSamples + "Plant Heights.qro");
    ASSERT_FALSE(mApp->InitInstance({QStringLiteral("-pt"), sample, Pdf("run.pdf")}));
    ASSERT_EQ(mApp->GetExitCode(), 0);
    // Destroys the first application before the second is built; assigning alone would construct
    // the new one while the old one still lived.
    mApp.reset();
    mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
    ASSERT_TRUE(mApp->InitInstance({sample}));
    // Delivers the queued show and paint events, so that the window has really been shown before
    // its page is printed.
    QApplication::processEvents();
    CPagePrinter shown(mApp->GetMainFrame().GetActiveChild()->GetView().GetPage());
    shown.PrintToPdf(Pdf("shown.pdf"), mApp->GetPrinter().pageLayout(), 600);
    const std::vector<std::string> run = PdfStreams(mFolder / "run.pdf");
    // Two unreadable files would both give empty lists and compare equal, so the run must have
    // produced something.
    ASSERT_FALSE(run.empty());
    // Only the streams are compared, because the rest of a PDF includes its creation time, which
    // differs between the two files.
    EXPECT_EQ(run, PdfStreams(mFolder / "shown.pdf"));
    // A document marked changed would ask about saving when TearDown closes the application.
    for (CVelmoraDoc* document : mApp->GetDocuments())
        document->GetDocument().SetChanged(false);
}

TEST_F(CVelmoraAppShellCommands, TellsWhatCouldNotBePrinted)
{
    // Rows: the command line, and the alert expected (each run ends with 1).
    struct Row {
        const char* name;
        QStringList words;
        // The full text of the single alert expected; empty means that no alert may appear.
        std::string alert;
    };
    const QString sample = QString::fromStdString(kSamples + "Reaction Times.qro");
    // The parent folder is never created, so the file cannot be opened for writing.
    const std::string unwritable = (mFolder / "no such folder" / "x.pdf").string();
    std::vector<Row> rows = {
        {"an unwritable PDF", {"-pt", sample, QString::fromStdString(unwritable)},
         "Cannot print to \"" + unwritable + "\""},
        {"a printer that is not there", {"-pt", sample, "No Such Printer 42"},
         "The printer \"No Such Printer 42\" is not available."},
        {"nothing named", {"-p"}, ""},
    };
    // Added only where the machine has no default printer; elsewhere this command line would
    // really print the sample.
    if (QPrinterInfo::defaultPrinter().isNull())
        rows.push_back({"no default printer", {"-p", sample}, "There is no default printer to print to."});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder outlives the rows, so the texts of the row before must go.
        alerts.texts.clear();
        mApp.reset();
        mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
        EXPECT_FALSE(mApp->InitInstance(row.words));
        EXPECT_EQ(mApp->GetExitCode(), 1);
        // Compares whole lists, so a second alert fails the row as surely as a wrong text.
        EXPECT_EQ(alerts.texts, row.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.alert});
        EXPECT_TRUE(mApp->GetDocuments().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(CVelmoraAppShellCommands, WritesAndRemovesTheDesktopEntriesOfTheUser)
{
    const std::filesystem::path home = mFolder / "data";
    // The application already exists here, so the test also requires the data folder to be looked
    // up when the entries are written, not at construction. The folder is not made beforehand
    // either; registering has to create it.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    EXPECT_FALSE(mApp->InitInstance({QStringLiteral("-Register")}));
    EXPECT_EQ(mApp->GetExitCode(), 0);
    EXPECT_FALSE(mApp->GetMainFrame().isVisible());
    // The entry paths are relative to the data folder, hence the join with home.
    for (const QString& entry : CDesktopRegistration::GetEntryPaths())
        EXPECT_TRUE(std::filesystem::is_regular_file(home / entry.toStdString())) << entry.toStdString();
    std::ifstream in(home / "applications/quarlo.desktop");
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The quotes keep a program path with spaces in one piece, and %F stands for the list of files
    // the desktop passes.
    EXPECT_NE(entry.find("Exec=\"" + QApplication::applicationFilePath().toStdString() + "\" %F\n"),
              std::string::npos);
    mApp.reset();
    mApp = std::make_unique<CVelmoraApp>(QStringLiteral(QUARLO_RESOURCE_DIR));
    EXPECT_FALSE(mApp->InitInstance({QStringLiteral("-Unregister")}));
    EXPECT_EQ(mApp->GetExitCode(), 0);
    // Checks the entry files alone; folders made for them may stay.
    for (const QString& path : CDesktopRegistration::GetEntryPaths())
        EXPECT_FALSE(std::filesystem::exists(home / path.toStdString())) << path.toStdString();
    // Later tests in this process must not inherit a path into the folder TearDown deletes.
    unsetenv("XDG_DATA_HOME");
}

// Needs no application, as the parser works on the words alone. In "-pt a.qro Office drv lpt
// b.qro" the first word is a file, the second the printer, the next two are dropped and b.qro is a
// file again. With the printer missing, the command stays kPrintTo and the printer name is empty.
TEST(QuarloCommandLineInfoPrint, ReadsThePrintOptions)
{
    using E = QuarloCommandLineInfo::EShellCommand;
    struct SRow {
        const char* name;
        QStringList words;
        E command;
        QStringList files;
        QString printer;
    };
    const std::vector<SRow> rows{
        {"plain files open", {"a.qro", "b.qro"}, E::kOpen, {"a.qro", "b.qro"}, ""},
        {"print", {"-p", "a.qro", "b.qro"}, E::kPrint, {"a.qro", "b.qro"}, ""},
        {"print to a printer", {"-pt", "a.qro", "Office"}, E::kPrintTo, {"a.qro"}, "Office"},
        {"print to with driver and port", {"-pt", "a.qro", "Office", "drv", "lpt", "b.qro"}, E::kPrintTo,
         {"a.qro", "b.qro"}, "Office"},
        {"print to names no printer", {"-pt", "a.qro"}, E::kPrintTo, {"a.qro"}, ""},
        {"folder and print", {"-f", "/data", "-p", "a.qro"}, E::kPrint, {"a.qro"}, ""},
        {"register", {"-Register"}, E::kRegister, {}, ""},
        {"unregister", {"-Unregister"}, E::kUnregister, {}, ""},
        {"capital P is no option", {"-P", "a.qro"}, E::kOpen, {"a.qro"}, ""},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh parser for each row, so that no files or printer carry over from the row before.
        QuarloCommandLineInfo info;
        info.Parse(row.words);
        EXPECT_EQ(info.GetShellCommand(), row.command);
        EXPECT_EQ(info.GetFiles(), row.files);
        EXPECT_EQ(info.GetPrinterName(), row.printer);
    }
}

} // namespace
