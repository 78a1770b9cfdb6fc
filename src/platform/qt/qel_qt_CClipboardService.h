// qel_qt_CClipboardService: the framework's clipboard on QClipboard.
#pragma once

#include "qel_MClipboardService.h"

// Puts formats on the application's clipboard as one QMimeData (qel_qt_UMimeData) and
// reads it back through qel_qt_CClipboardClient. Needs a QGuiApplication; install it
// after the application object exists. Main thread.
class qel_qt_CClipboardService : public qel_MClipboardService {
public:
    // The system error code of a copy the clipboard did not take whole.
    static constexpr int32_t kIncompleteCopyError = 5; // EIO

    // Converts every format first, so that a format that cannot be converted fails the
    // copy before the clipboard is touched. After setting the data it checks that the
    // clipboard offers every format; when it does not, the clipboard is cleared (no half
    // copy stays to be pasted) and qel_XPlatformError kIncompleteCopyError, "The clipboard
    // did not take all of the copied data.", is thrown. Without a QGuiApplication it throws
    // qel_XPlatformError kNoClipboardError.
    void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) override;
    std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const override;
};
