// qel_qt_CPrintJob: prints pages that the framework draws onto a Qt paged device: a
// printer set up by the print dialog, or a PDF file.
#pragma once

#include "qel_CPoint.h"

#include <QPageLayout>
#include <QString>

#include <cstdint>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class qel_CPrintCanvas;
class qel_qt_CImagePort;

// Each page is drawn on a print canvas (qel_CPrintCanvas) over a white surface the size of
// the page's printable area in points (1 point = 1 pixel, the 72 dots per inch of every
// canvas; its local coordinates start at (0, 0)); ending the page puts the surface on the
// device's page, scaled to the printable area. The device is opened when the first page
// ends, so a job without pages writes nothing. Main thread only; needs a QGuiApplication.
class qel_qt_CPrintJob {
public:
    // Prints on printer (not owned; it outlives the job), with its page layout.
    explicit qel_qt_CPrintJob(QPrinter& printer);
    qel_qt_CPrintJob(const qel_qt_CPrintJob&) = delete;
    qel_qt_CPrintJob& operator=(const qel_qt_CPrintJob&) = delete;
    // Ends the job (see End).
    ~qel_qt_CPrintJob();

    // A job writing a PDF file at path with the layout's pages.
    static std::unique_ptr<qel_qt_CPrintJob> ToPdfFile(const QString& path, const QPageLayout& layout);

    // The printable area's width and height in points.
    qel_CPoint GetPageSize() const;
    // Starts a page and answers its canvas, valid until EndPage. Throws std::logic_error
    // when a page is open or the job has ended, and what making the surface throws.
    qel_CPrintCanvas& BeginPage();
    // Puts the open page on the device. Throws std::logic_error when no page is open, and
    // qel_XIOError ("Cannot print to ...") when the device cannot be opened.
    void EndPage();
    // Finishes the device (a PDF file is complete afterwards); an open page is dropped.
    // Nothing when already ended.
    void End();
    // The pages put on the device so far.
    int32_t GetPageCount() const { return mPageCount; }

private:
    qel_qt_CPrintJob(std::unique_ptr<QPagedPaintDevice> device, const QString& name);

    std::unique_ptr<QPagedPaintDevice> mOwnedDevice;
    QPagedPaintDevice& mDevice;
    QString mName;
    std::unique_ptr<QPainter> mPainter;
    std::unique_ptr<qel_qt_CImagePort> mPagePort;
    std::unique_ptr<qel_CPrintCanvas> mPageCanvas;
    int32_t mPageCount = 0;
    bool mEnded = false;
};
