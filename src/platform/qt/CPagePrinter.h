// CPagePrinter: prints a document's page, cut into printer pages, on a printer or a PDF file.
#pragma once

#include "vl_CPageGrid.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

#include <cstdint>

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class qel_qt_CWindow;

// The page window's whole content, from the origin to the far edge of its last frame, is
// drawn once into an image at one pixel a unit (the frames draw on a printing canvas, so
// selection marks stay off the paper), and each printer page shows its cell of the page
// grid (vl_CPageGrid) scaled by the device's dots per inch over 96. Pages run along a row,
// then down. The window is not owned and must outlive the printer. Main thread only.
class CPagePrinter {
public:
    explicit CPagePrinter(qel_qt_CWindow& page);

    // The content size in units: the frames' bounds with the origin (at least 1 by 1).
    qel_CRect GetContentBounds() const;
    // The grid on a device's printable area at its resolution.
    vl_CPageGrid MakeGrid(const QPageLayout& layout, int dpi) const;
    vl_CPageGrid MakeGrid(QPagedPaintDevice& device) const;

    // Prints every page on the device and answers how many. Throws qel_XIOError ("Cannot
    // print to ...") when the device cannot be opened; a device that already has a
    // painter open (a print preview's) is drawn on through that painter.
    int32_t Print(QPagedPaintDevice& device, const QString& name);
    // Prints to a PDF file at path with the layout's pages at dpi; the file is replaced only
    // once it is complete. Throws qel_XIOError ("Cannot print to ...") when it cannot be
    // written.
    int32_t PrintToPdf(const QString& path, const QPageLayout& layout, int dpi);

    // What page n (from 1) of the grid shows, in units, white past the content.
    QImage GetPageImage(const vl_CPageGrid& grid, int32_t page);

    // The dialogs of the File menu over parent: the print dialog (then printing), print
    // preview, and page setup of the printer (kept for the next print). Each answers
    // whether the user went on.
    static bool RunPrintDialog(qel_qt_CWindow& page, QPrinter& printer, QWidget* parent);
    static bool RunPrintPreview(qel_qt_CWindow& page, QPrinter& printer, QWidget* parent);
    static bool RunPageSetup(QPrinter& printer, QWidget* parent);

private:
    // Draws the content image when it is not drawn yet.
    const QImage& Content();

    qel_qt_CWindow& mPage;
    QImage mContent;
};
