// qel_MClipboardService: the platform's clipboard, as the framework asks for it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class qel_CInterchangeClient;
class qel_CInterchangeFormatData;

// A service (qel_UServices.h): the platform layer installs its clipboard at start-up (on
// Linux one built on QClipboard); tests install their own. Process-wide and borrowed;
// install and use it on the main thread.
class qel_MClipboardService {
public:
    // The code of qel_XPlatformError when no clipboard is installed.
    static constexpr int32_t kNoClipboardError = -100;

    virtual ~qel_MClipboardService() = default;

    // Replaces everything on the clipboard by the formats (none: the clipboard is
    // cleared). All or nothing: when one format cannot be put on the clipboard, or the
    // clipboard does not hold every format afterwards, it throws (qel_XPlatformError with
    // the system's code, qel_XFormatError for a format whose bytes cannot be converted) and
    // the clipboard keeps what it held before. A copy is never reported done with part of
    // its formats missing.
    virtual void PutFormats(const std::vector<const qel_CInterchangeFormatData*>& formats) = 0;
    // A client over what the clipboard holds now (one item); it keeps what it has read
    // even if the clipboard changes afterwards.
    virtual std::unique_ptr<qel_CInterchangeClient> MakeClipboardClient() const = 0;

    // The installed clipboard. Throws qel_XPlatformError kNoClipboardError, "No clipboard
    // is available.", when none is installed.
    static qel_MClipboardService& Get();
    // Installs a clipboard (borrowed; null uninstalls) and answers the one it replaces (null
    // when none was installed).
    static qel_MClipboardService* Install(qel_MClipboardService* service);
};
