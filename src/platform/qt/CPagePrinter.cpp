/*
 * Cuts one picture of a document's page into the cells of a page grid and paints each cell on its
 * own printer page. The PDF, print dialog and preview routes all end in Print, which lays out the
 * grid for the device and has GetPageImage cut each cell from the image that Content draws on
 * first need. That image is kept as long as the object lives, so a later change to the page does
 * not show in it. The print dialog and the preview each start with a new CPagePrinter.
 */
#include "CPagePrinter.h"

#include "bdl_CFrameContainerView.h"
#include "qel_CDeviceBitmapCanvas.h"
#include "qel_CFrameView.h"
#include "qel_Exceptions.h"
#include "qel_qt_CImagePort.h"
#include "qel_qt_CWindow.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
// The content is drawn on one image; a page wider than this (a frame dragged very far) is
// cut off rather than exhausting memory.
constexpr int kMostContentPixels = 16384;

// Rounds up so that part of a unit still gets a pixel: 700.3 gives 701, 0 gives 1 and 20000 gives
// 16384. The lower limit matters because a QImage without width or height is null and cannot be
// painted on.
int Bounded(double units)
{
    return std::clamp(static_cast<int>(std::ceil(units)), 1, kMostContentPixels);
}
} // namespace

CPagePrinter::CPagePrinter(qel_qt_CWindow& page) : mPage(page) {}

qel_CRect CPagePrinter::GetContentBounds() const
{
    std::vector<qel_CRect> frames;
    if (const bdl_CFrameContainerView* view = bdl_CFrameContainerView::Of(&mPage)) {
        const qel_CRect bounds = view->GetContainer().GetFramesBounds(false);
        if (!bounds.IsEmpty())
            frames.push_back(bounds);
    }
    return vl_CPageGrid::ContentBounds(frames);
}

vl_CPageGrid CPagePrinter::MakeGrid(const QPageLayout& layout, int dpi) const
{
    const qel_CRect content = GetContentBounds();
    // The paint rectangle leaves out the margins. The content is measured from the origin, so its
    // right and bottom edges serve as its width and height.
    const QRect area = layout.paintRectPixels(dpi);
    return vl_CPageGrid(content.right, content.bottom, area.width(), area.height(), dpi, dpi);
}

vl_CPageGrid CPagePrinter::MakeGrid(QPagedPaintDevice& device) const
{
    return MakeGrid(device.pageLayout(), device.logicalDpiX());
}

const QImage& CPagePrinter::Content()
{
    // mContent is set only after the drawing has succeeded, so a call that threw leaves it null
    // and the next call draws again.
    if (!mContent.isNull())
        return mContent;
    const qel_CRect bounds = GetContentBounds();
    qel_qt_CImagePort port(Bounded(bounds.right), Bounded(bounds.bottom));
    // The frames stand where the window's scrolling put them: the page is drawn scrolled to
    // its top-left, however far the window is scrolled, and scrolled back after.
    bdl_CFrameContainerView* view = bdl_CFrameContainerView::Of(&mPage);
    const qel_CPoint scrolled = view != nullptr ? view->GetContainer().GetScrollPosition() : qel_CPoint(0, 0);
    if (view != nullptr)
        view->ScrollTo(qel_CPoint(0, 0));
    try {
        qel_CPrintCanvas canvas(port);
        if (qel_CFrameView* root = mPage.GetFrameView())
            root->DrawTree(canvas);
    } catch (...) {
        // Scrolled back on failure too, or the window would stay at the page's top-left.
        if (view != nullptr)
            view->ScrollTo(scrolled);
        throw;
    }
    if (view != nullptr)
        view->ScrollTo(scrolled);
    // A deep copy, since the port ends with this method and the image has to outlast it.
    mContent = port.GetImage().copy();
    return mContent;
}

QImage CPagePrinter::GetPageImage(const vl_CPageGrid& grid, int32_t page)
{
    const qel_CRect cell = grid.GetPageRectUnits(page);
    QImage image(Bounded(cell.right - cell.left), Bounded(cell.bottom - cell.top), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Moving the whole content back by the cell's corner brings the cell to the image's origin:
    // for a cell that starts 700 units across, content column 700 lands in column 0. What falls
    // outside the image is clipped.
    painter.drawImage(QPointF(-cell.left, -cell.top), Content());
    return image;
}

int32_t CPagePrinter::Print(QPagedPaintDevice& device, const QString& name)
{
    const vl_CPageGrid grid = MakeGrid(device);
    const int dpi = device.logicalDpiX();
    QPainter painter;
    if (!painter.begin(&device))
        throw qel_XIOError("Cannot print to \"" + name.toStdString() + "\"");
    for (int32_t page = 1; page <= grid.GetPageCount(); ++page) {
        // Painting begins on the device's first page, so a new one is asked for only from the
        // second on; otherwise a blank sheet would come first.
        if (page > 1)
            device.newPage();
        const QImage image = GetPageImage(grid, page);
        // The cell in units covers the printable area at dpi / 96 device pixels a unit.
        const double scale = dpi / vl_CPageGrid::kUnitsPerInch;
        // At 192 dots per inch the scale is 2, so a cell image 700 pixels wide covers 1400 device
        // pixels.
        painter.drawImage(QRectF(0, 0, image.width() * scale, image.height() * scale), image);
    }
    painter.end();
    return grid.GetPageCount();
}

int32_t CPagePrinter::PrintToPdf(const QString& path, const QPageLayout& layout, int dpi)
{
    // Written beside the target and renamed over it at the end, so a failed print never
    // leaves half a file in place of an earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw qel_XIOError("Cannot print to \"" + path.toStdString() + "\"");
    int32_t pages = 0;
    {
        // The writer has to be gone before the commit, hence the block. Resolution and layout are
        // set before Print, which takes its grid from them. If Print throws, the file is dropped
        // uncommitted and the earlier target stays.
        QPdfWriter writer(&file);
        writer.setResolution(dpi);
        writer.setPageLayout(layout);
        pages = Print(writer, path);
    }
    if (!file.commit())
        throw qel_XIOError("Cannot print to \"" + path.toStdString() + "\"");
    return pages;
}

bool CPagePrinter::RunPrintDialog(qel_qt_CWindow& page, QPrinter& printer, QWidget* parent)
{
    CPagePrinter pages(page);
    printer.setFromTo(1, pages.MakeGrid(printer).GetPageCount());
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Print lays out its own grid again, so paper or margins changed in the dialog count. The name
    // is used only in the error message.
    pages.Print(printer, printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName());
    return true;
}

bool CPagePrinter::RunPrintPreview(qel_qt_CWindow& page, QPrinter& printer, QWidget* parent)
{
    CPagePrinter pages(page);
    QPrintPreviewDialog dialog(&printer, parent);
    // Each request, such as after a change of orientation, gets a new grid but reuses the content
    // image. The lambda refers to pages, which is declared before the dialog and so outlives it.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&pages](QPrinter* target) { pages.Print(*target, target->printerName()); });
    return dialog.exec() == QDialog::Accepted;
}

bool CPagePrinter::RunPageSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
