// qel_qt_CHttpTransport: the framework's web transport on Qt Network.
#pragma once

#include "qel_UHttpTransport.h"

#include <memory>

class QNetworkAccessManager;

// While it lives it is the installed transport (qel_UHttpTransport). Each transfer is one
// QNetworkAccessManager request over http or https, through the system's proxy settings
// (never for a loopback host), asking for the body without content coding so that its
// length is the one announced. Host and Content-Length are written by Qt from the address
// and the content; the other fields of the header block and the user agent go as given.
// The path goes as written, except that Qt writes escapes of letters, digits and "-._~"
// as the characters themselves, which address normalisation allows ("%41" arrives as "A").
//
// The reply's status is judged when its status line and header fields have come, before
// any of its body: an error status fails the exchange and a redirect is followed or
// refused at once, and the reply is dropped, so that an endless body behind it is never
// read. Qt keeps at most 1 MB of an accepted body before the exchange takes it, and the
// exchange keeps no more than the size cap. The deadline of the transfer runs from Start
// to the end of the last reply.
//
// Redirects are followed here rather than by Qt, so that their rules hold whatever Qt's
// defaults: at most qel_SHttpTransfer::kMaxRedirects, only to http and https addresses,
// never from https to plain http, never carrying an account in the address. 301 and 302
// after POST, and 303, continue as a GET without the form; 307 and 308 keep the method
// and the form, and a form (which may hold an account and its password) is only ever sent
// to the scheme, host and port it was written for: such a redirect elsewhere fails the
// exchange instead.
//
// Needs a QCoreApplication; the exchanges run on its event loop (WaitForChange runs a
// nested one). Exchanges must not outlive the transport. Main thread only.
class qel_qt_CHttpTransport : public qel_MHttpTransport {
public:
    qel_qt_CHttpTransport();
    ~qel_qt_CHttpTransport() override;
    qel_qt_CHttpTransport(const qel_qt_CHttpTransport&) = delete;
    qel_qt_CHttpTransport& operator=(const qel_qt_CHttpTransport&) = delete;

    // Throws qel_XFormatError when Qt cannot make an address of the scheme, host and path.
    std::unique_ptr<qel_MHttpExchange> Start(const qel_SHttpTransfer& transfer) override;

private:
    std::unique_ptr<QNetworkAccessManager> mManager;
    qel_MHttpTransport* mPrevious;
};
