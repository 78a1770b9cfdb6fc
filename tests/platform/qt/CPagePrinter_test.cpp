/*
 * Runs CPagePrinter against the started program and checks how the page's content is split into
 * printed pages, drawn as images, written to a PDF and previewed from the menu. A test makes a
 * printer for the active page, derives a grid from a page layout and a resolution, and compares it
 * with the images and with the file on disk. PDF paths lie under the fixture's temporary folder,
 * which teardown removes.
 */
#include "CPagePrinter.h"

#include "CQuarloAppFixture.h"
#include "bdl_CFrameContainerView.h"
#include "qel_Exceptions.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

// The printer's page is 2 by 2 inches without margins: 1200 pixels at 600 dpi, 192 units
// on the page.
class CPagePrinterTest : public CQuarloAppFixture {
protected:
    static constexpr int kDpi = 600;

    static QPageLayout TwoInchPage()
    {
        return QPageLayout(QPageSize(QSizeF(2, 2), QPageSize::Inch), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    }
    // A collection box near the origin and a text box whose far corner (675, 650) lies in
    // the fourth page along each axis.
    void FillFourByFourPages()
    {
        ASSERT_TRUE(Content().CreateComponent(qel_FourChar("DCol"), 20, 20));
        // The box runs from (500, 600) to (675, 650). A page holds 192 units, and 675 / 192 = 3.5
        // and 650 / 192 = 3.4 both round up to four pages.
        ASSERT_TRUE(Content().CreateComponent(qel_FourChar("text"), 500, 600));
        QApplication::processEvents();
    }
    // Page objects of a PDF file (not the page tree: /Pages).
    static int CountPdfPages(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The search runs over the raw bytes, so a page object counts only where it stands
        // uncompressed in the file.
        const std::regex page("/Type\\s*/Page[^s]");
        return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page),
                                              std::sregex_iterator()));
    }
};

TEST_F(CPagePrinterTest, PrintsAnEmptyPageAsOnePage)
{
    CPagePrinter printer(Page());
    EXPECT_EQ(printer.MakeGrid(TwoInchPage(), kDpi).GetPageCount(), 1);
    const std::filesystem::path pdf = mFolder / "empty.pdf";
    EXPECT_EQ(printer.PrintToPdf(QString::fromStdString(pdf.string()), TwoInchPage(), kDpi), 1);
    EXPECT_EQ(CountPdfPages(pdf), 1);
}

TEST_F(CPagePrinterTest, PrintsFourByFourPagesRowByRowToPdf)
{
    FillFourByFourPages();
    CPagePrinter printer(Page());
    const qel_CRect content = printer.GetContentBounds();
    EXPECT_TRUE(content.Equals(qel_CRect(0, 0, 675, 650)));
    const vl_CPageGrid grid = printer.MakeGrid(TwoInchPage(), kDpi);
    ASSERT_EQ(grid.GetColumns(), 4);
    ASSERT_EQ(grid.GetRows(), 4);
    // Origins along the first row, then down.
    struct SRow {
        int32_t page;
        int32_t x;
        int32_t y;
    };
    // Pages count from 1, four to a row. Origins are negative because the content moves back by
    // whole pages of 1200 printer pixels: page 16 is column 3, row 3, hence -3600 twice.
    for (const SRow& row : std::vector<SRow>{{1, 0, 0}, {2, -1200, 0}, {4, -3600, 0}, {5, 0, -1200},
                                             {16, -3600, -3600}}) {
        SCOPED_TRACE(row.page);
        // Starting from 1 shows that GetPrintOrigin writes the zeros too.
        int32_t x = 1;
        int32_t y = 1;
        grid.GetPrintOrigin(row.page, x, y);
        EXPECT_EQ(x, row.x);
        EXPECT_EQ(y, row.y);
    }
    // The collection box is on the first page only; the middle of the page is empty.
    const QImage first = printer.GetPageImage(grid, 1);
    EXPECT_EQ(first.size(), QSize(192, 192));
    EXPECT_GT(DarkPixels(first, QRect(20, 20, 100, 100)), 10);
    // Page 6 covers 192 to 384 on both axes, between the two boxes.
    EXPECT_EQ(DarkPixels(printer.GetPageImage(grid, 6), QRect(0, 0, 192, 192)), 0);
    EXPECT_EQ(DarkPixels(printer.GetPageImage(grid, 2), QRect(0, 0, 192, 192)), 0);
    // Scrolled, the window prints the same pages.
    bdl_CFrameContainerView::Of(&Page())->ScrollTo(qel_CPoint(40, 60));
    // Had the window not really scrolled, the comparison below would prove nothing.
    ASSERT_EQ(bdl_CFrameContainerView::Of(&Page())->GetContainer().GetScrollPosition().y, 60);
    CPagePrinter scrolled(Page());
    EXPECT_EQ(scrolled.GetPageImage(grid, 1), first);
    EXPECT_EQ(bdl_CFrameContainerView::Of(&Page())->GetContainer().GetScrollPosition().y, 60) << "scrolled back";

    const std::filesystem::path pdf = mFolder / "four.pdf";
    EXPECT_EQ(printer.PrintToPdf(QString::fromStdString(pdf.string()), TwoInchPage(), kDpi), 16);
    EXPECT_EQ(CountPdfPages(pdf), 16);
    EXPECT_TRUE(mAlerts.texts.empty());
}

TEST_F(CPagePrinterTest, ReportsAnUnwritablePdf)
{
    CPagePrinter printer(Page());
    const std::string path = (mFolder / "no such folder" / "x.pdf").string();
    try {
        printer.PrintToPdf(QString::fromStdString(path), TwoInchPage(), kDpi);
        // Without this, a normal return would pass the test unnoticed.
        FAIL() << "no exception";
    } catch (const qel_XIOError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot print to \"" + path + "\"");
    }
}

// The File menu's Print Preview opens the preview over the document once the menu is gone.
TEST_F(CPagePrinterTest, OpensThePrintPreviewFromTheFileMenu)
{
    FillFourByFourPages();
    QMenu* file = mApp->GetMainFrame().menuBar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    // Opening the menu sends this signal; sending it by hand runs whatever is connected to it
    // before the items are read.
    emit file->aboutToShow();
    QAction* preview = nullptr;
    for (QAction* action : file->actions()) {
        if (action->text() == QStringLiteral("Print Preview"))
            preview = action;
    }
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    bool shown = false;
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A modal preview can hold the caller until it closes, so a timer started beforehand closes it
    // from inside the running event loop. Ticks that come before the dialog is up do nothing.
    QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        shown = true;
        timer->stop();
        // The timer is still emitting its signal here, so it must not be deleted directly.
        timer->deleteLater();
        dialog->reject();
    });
    timer->start();
    preview->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
}

} // namespace
