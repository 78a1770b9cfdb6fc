/*
 * Draws each page on an image first and copies it to the paged device when the page ends.
 * BeginPage and EndPage must alternate, and End, which the destructor also calls, closes the job
 * for good. One painter stays open across all pages.
 */
#include "qel_qt_CPrintJob.h"

#include "qel_CDeviceBitmapCanvas.h"
#include "qel_Exceptions.h"
#include "qel_qt_CImagePort.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>
#include <stdexcept>

qel_qt_CPrintJob::qel_qt_CPrintJob(QPrinter& printer) : mDevice(printer), mName(printer.outputFileName())
{
    // The name serves the error message in EndPage; without an output file the printer's name
    // stands in.
    if (mName.isEmpty()) {
        mName = printer.printerName();
    }
}

// mOwnedDevice is declared before mDevice, so it is already set when the reference is bound to it.
qel_qt_CPrintJob::qel_qt_CPrintJob(std::unique_ptr<QPagedPaintDevice> device, const QString& name)
    : mOwnedDevice(std::move(device)), mDevice(*mOwnedDevice), mName(name)
{
}

qel_qt_CPrintJob::~qel_qt_CPrintJob()
{
    End();
}

std::unique_ptr<qel_qt_CPrintJob> qel_qt_CPrintJob::ToPdfFile(const QString& path, const QPageLayout& layout)
{
    auto writer = std::make_unique<QPdfWriter>(path);
    writer->setPageLayout(layout);
    return std::unique_ptr<qel_qt_CPrintJob>(new qel_qt_CPrintJob(std::move(writer), path));
}

qel_CPoint qel_qt_CPrintJob::GetPageSize() const
{
    const QRect area = mDevice.pageLayout().paintRectPoints();
    return qel_CPoint(area.width(), area.height());
}

qel_CPrintCanvas& qel_qt_CPrintJob::BeginPage()
{
    if (mEnded || mPageCanvas != nullptr) {
        throw std::logic_error(mEnded ? "the print job has ended" : "a page is already open");
    }
    const qel_CPoint size = GetPageSize();
    mPagePort = std::make_unique<qel_qt_CImagePort>(static_cast<int32_t>(size.x), static_cast<int32_t>(size.y));
    mPageCanvas = std::make_unique<qel_CPrintCanvas>(*mPagePort);
    return *mPageCanvas;
}

void qel_qt_CPrintJob::EndPage()
{
    if (mPageCanvas == nullptr) {
        throw std::logic_error("no page is open");
    }
    // Opening the painter starts the first page, so newPage is called only from the second on:
    // three pages make two calls. The painter is kept only if begin succeeds; after a failure the
    // page stays open.
    if (mPainter == nullptr) {
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&mDevice)) {
            throw qel_XIOError("Cannot print to \"" + mName.toStdString() + "\"");
        }
        mPainter = std::move(painter);
    } else {
        mDevice.newPage();
    }
    // At 300 dots per inch, a width of 540 points becomes 2250 pixels.
    const QRect target = mDevice.pageLayout().paintRectPixels(mDevice.logicalDpiX());
    // Painter coordinates start at the printable area's top-left.
    mPainter->drawImage(QRect(0, 0, target.width(), target.height()), mPagePort->GetImage());
    ++mPageCount;
    // The canvas was made on the port, so it goes first.
    mPageCanvas.reset();
    mPagePort.reset();
}

void qel_qt_CPrintJob::End()
{
    if (mEnded) {
        return;
    }
    mEnded = true;
    mPageCanvas.reset();
    mPagePort.reset();
    if (mPainter != nullptr) {
        mPainter->end();
        mPainter.reset();
    }
}
