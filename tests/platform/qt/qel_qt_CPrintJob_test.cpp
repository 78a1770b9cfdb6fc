#include "qel_qt_CPrintJob.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CGraphicsContext.h"
#include "qel_Exceptions.h"
#include "qel_StandardColors.h"
#include "qel_qt_DrawingTestSupport.h"
#include "qel_ExpectThrow.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

// This toolchain's leak checker reads the thread storage of the print tests' process wrongly
// and crashes at exit after every test has passed (its tracer faults on a storage block
// with an impossible range); the crash depends on how the test program happens to be laid
// out. A process asked to run only these tests (as ctest runs each test) therefore skips
// the leak check at exit; every other run keeps it, and these tests run under the address
// sanitizer all the same.
namespace {
// Set by the print tests when the run asks for nothing but one of them.
bool sOnlyPrintTests = false;
} // namespace

extern "C" int __lsan_is_turned_off()
{
    return sOnlyPrintTests ? 1 : 0;
}

namespace {

// A5 portrait with 36-point margins: a printable area of 348 x 523 points.
QPageLayout SmallPage()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                       QPageLayout::Point);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF file (not the page tree).
int CountPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int count = 0;
    for (auto it = page.globalMatch(QString::fromLatin1(pdf)); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

// Draws n pages, each with a filled rectangle placed by its number.
void PrintPages(qel_qt_CPrintJob& job, int n)
{
    for (int i = 0; i < n; ++i) {
        qel_CPrintCanvas& canvas = job.BeginPage();
        qel_CGraphicsContext context(canvas);
        context.DrawRect(qel_CRect(10 + 20 * i, 10, 30 + 20 * i, 30), kDrawFill);
        job.EndPage();
    }
}

class QelqtPrintJob : public CDrawingTest {
protected:
    void SetUp() override
    {
        CDrawingTest::SetUp();
        const std::string filter = ::testing::GTEST_FLAG(filter);
        sOnlyPrintTests = filter.rfind("QelqtPrintJob.", 0) == 0 && filter.find(':') == std::string::npos;
    }
    QTemporaryDir mDir;
};

} // namespace

TEST_F(QelqtPrintJob, WritesAPdfWithOnePagePerPrintedPage)
{
    for (const int pages : {1, 3}) {
        SCOPED_TRACE(pages);
        const QString path = mDir.filePath(QStringLiteral("pages%1.pdf").arg(pages));
        {
            const auto job = qel_qt_CPrintJob::ToPdfFile(path, SmallPage());
            EXPECT_EQ(job->GetPageSize().x, 348.0);
            EXPECT_EQ(job->GetPageSize().y, 523.0);
            PrintPages(*job, pages);
            EXPECT_EQ(job->GetPageCount(), pages);
            job->End();
        }
        const QByteArray pdf = ReadFile(path);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
        EXPECT_EQ(CountPages(pdf), pages);
        // Each page carries its drawing as an image of the printable area, point for pixel.
        EXPECT_EQ(pdf.count("/Width 348"), pages);
        EXPECT_EQ(pdf.count("/Height 523"), pages);
    }
}

// The printer path: a QPrinter set to write PDF, as the print dialog leaves it.
TEST_F(QelqtPrintJob, PrintsThroughAPrinter)
{
    const QString path = mDir.filePath(QStringLiteral("printer.pdf"));
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageLayout(SmallPage());
        qel_qt_CPrintJob job(printer);
        PrintPages(job, 2);
    } // the destructor ends the job
    const QByteArray pdf = ReadFile(path);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(CountPages(pdf), 2);
}

TEST_F(QelqtPrintJob, PageCanvasIsAPrintingCanvasOfThePageSize)
{
    const auto job = qel_qt_CPrintJob::ToPdfFile(mDir.filePath(QStringLiteral("canvas.pdf")), SmallPage());
    qel_CPrintCanvas& canvas = job->BeginPage();
    EXPECT_TRUE(canvas.IsPrinting());
    EXPECT_FALSE(canvas.IsWindow() || canvas.IsOffscreen() || canvas.IsPicture());
    EXPECT_EQ(canvas.GetSize().x, 348.0);
    EXPECT_EQ(canvas.GetSize().y, 523.0);
    qel_CGraphicsContext context(canvas);
    EXPECT_TRUE(context.IsPrinting());
    context.DrawRect(qel_CRect(2, 3, 5, 6), kDrawFill);
    EXPECT_EQ(InkBounds(*canvas.GetPort()), PixelRect(2, 3, 5, 6));
    // Offscreen drawing meant for the page prints too.
    qel_COffscreenBitmap bitmap(qel_CRect(0, 0, 4, 4), 32);
    EXPECT_TRUE(qel_CDeviceBitmapCanvas(bitmap, &canvas).IsPrinting());
    job->EndPage();
}

TEST_F(QelqtPrintJob, RefusesPagesOutOfOrderAndUnwritableFiles)
{
    const auto job = qel_qt_CPrintJob::ToPdfFile(mDir.filePath(QStringLiteral("order.pdf")), SmallPage());
    QEL_EXPECT_THROW_MSG(job->EndPage(), std::logic_error, "no page is open");
    job->BeginPage();
    QEL_EXPECT_THROW_MSG(job->BeginPage(), std::logic_error, "a page is already open");
    job->End();
    EXPECT_EQ(job->GetPageCount(), 0);
    QEL_EXPECT_THROW_MSG(job->BeginPage(), std::logic_error, "the print job has ended");
    EXPECT_FALSE(QFile::exists(mDir.filePath(QStringLiteral("order.pdf"))));

    const QString path = mDir.filePath(QStringLiteral("missing/folder/out.pdf"));
    const auto unwritable = qel_qt_CPrintJob::ToPdfFile(path, SmallPage());
    unwritable->BeginPage();
    // Qt warns as well when it cannot open the file; the test stays quiet.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QEL_EXPECT_THROW_MSG(unwritable->EndPage(), qel_XIOError, "Cannot print to \"" + path.toStdString() + "\"");
    qInstallMessageHandler(previous);
    EXPECT_EQ(unwritable->GetPageCount(), 0);
}
