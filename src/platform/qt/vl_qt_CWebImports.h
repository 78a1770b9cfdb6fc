// vl_qt_CWebImports: downloads from the web with a progress dialog, and the collection
// boxes' imports of dropped web addresses.
#pragma once

#include "vl_MWebImports.h"

#include <cstdint>
#include <string>

class QWidget;
class qel_CHttpRequest;
class vl_CURL;

// The program's vl_MWebImports: the text at the address is downloaded (Download) and its
// cases imported through the collection imports into the collection, as one undoable
// command on the owner. A failed download or a text without cases gives the stop alert
// "Cannot import from <address>"; a cancelled download says nothing. Main thread only.
class vl_qt_CWebImports : public vl_MWebImports {
public:
    // The object name of the download's progress dialog.
    static constexpr const char* kProgressDialogName = "importProgress";

    bool ImportFromAddress(vl_CCollection& collection, qel_MCommandOwner* owner, const std::string& address,
                           bool replaceExisting) override;

    // Downloads the body at the location through the installed web transport into bytes,
    // with an application-modal progress dialog over the parent (shown once the transfer
    // takes half a second) whose Cancel stops the transfer. False when the user cancelled;
    // throws the transfer's error (a location the transport refuses throws
    // qel_XFormatError before anything is sent).
    static bool Download(const vl_CURL& url, std::string& bytes, QWidget* parent);
    // The same for a request as it stands: at most maxBytes of the body are taken (a longer
    // reply fails), redirects are followed or not, and status (when given) receives the
    // reply's HTTP status.
    static bool Download(const qel_CHttpRequest& request, std::string& bytes, QWidget* parent, int64_t maxBytes,
                         bool followRedirects, int32_t* status);
};
