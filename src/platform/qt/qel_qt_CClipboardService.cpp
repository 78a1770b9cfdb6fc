/*
 * Copying turns the given formats into one QMimeData, hands it to Qt's clipboard and reads the
 * offer back before the copy counts as done. Pasting starts from a client built on whatever the
 * clipboard holds at that moment. Both reach the clipboard through one accessor, which throws when
 * there is none.
 */
#include "qel_qt_CClipboardService.h"

#include "qel_Exceptions.h"
#include "qel_qt_CMimeDataClient.h"
#include "qel_qt_UMimeData.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

namespace {

QClipboard& GetClipboard()
{
    // A plain QCoreApplication has no clipboard, so it fails this cast and ends in the throw
    // below.
    QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
                                ? QGuiApplication::clipboard()
                                : nullptr;
    if (clipboard == nullptr)
        throw qel_XPlatformError(qel_MClipboardService::kNoClipboardError, "No clipboard is available.");
    return *clipboard;
}

} // namespace

void qel_qt_CClipboardService::PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats)
{
    QClipboard& clipboard = GetClipboard();
    if (formats.empty()) {
        clipboard.clear();
        return;
    }
    std::unique_ptr<QMimeData> data = qel_qt_UMimeData::MakeMimeData(formats);
    // The names are read now because setMimeData takes the object over.
    const QStringList expected = data->formats();
    clipboard.setMimeData(data.release());
    const QMimeData* held = clipboard.mimeData();
    for (const QString& format : expected) {
        if (held == nullptr || !held->hasFormat(format)) {
            clipboard.clear();
            throw qel_XPlatformError(kIncompleteCopyError, "The clipboard did not take all of the copied data.");
        }
    }
}

std::unique_ptr<qel_CInterchangeClient> qel_qt_CClipboardService::MakeClipboardClient() const
{
    return std::make_unique<qel_qt_CClipboardClient>(GetClipboard().mimeData());
}
