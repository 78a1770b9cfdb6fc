#include "qel_qt_CHttpTransport.h"

#include "qel_Exceptions.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The system's proxies, except for loopback hosts: a proxy cannot reach this machine's
// own servers, and nothing meant for them should leave it.
class CProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QString host = query.peerHostName();
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int DefaultPort(const QString& scheme)
{
    return scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// The same scheme, host and port: a form written for https://srv is not sent to http://srv,
// where anyone on the way could read it.
bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(DefaultPort(a.scheme())) == b.port(DefaultPort(b.scheme()));
}

bool IsHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// What Qt keeps of a reply's body before the exchange takes it: the body moves on as it
// comes, and a reply that is not read waits in no more than this.
constexpr qint64 kReadBufferBytes = 1 << 20;

std::string HostText(const QUrl& url)
{
    return url.authority(QUrl::FullyEncoded | QUrl::RemoveUserInfo).toStdString();
}

bool EqualsNoCase(const qel_CString& a, const char* b)
{
    return QString::fromStdString(a).compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

class CQtHttpExchange : public qel_MHttpExchange {
public:
    CQtHttpExchange(QNetworkAccessManager& manager, const qel_SHttpTransfer& transfer, const QUrl& url)
        : mManager(&manager), mTransfer(transfer), mOriginalUrl(url), mUrl(url), mMethod(transfer.method),
          mContent(transfer.content)
    {
        if (transfer.deadlineMs > 0) {
            // One deadline for the whole transfer, its redirects included.
            mDeadline.setSingleShot(true);
            QObject::connect(&mDeadline, &QTimer::timeout, &mContext, [this] {
                Fail(std::make_exception_ptr(qel_UHttpTransport::MakeDeadlineError(HostText(mUrl), mTransfer.deadlineMs)));
            });
            mDeadline.start(transfer.deadlineMs);
        }
        Send();
    }

    ~CQtHttpExchange() override { DropReply(); }

    EState GetState() const override { return mState; }

    size_t TakeData(char* buffer, size_t capacity) override
    {
        const size_t n = std::min(capacity, CountWaiting());
        if (n > 0) {
            std::memcpy(buffer, mData.data() + mTaken, n);
            mTaken += n;
        }
        // Compacted now and then, so that a long transfer read as it comes keeps little.
        if (mTaken == mData.size() || mTaken > (size_t{1} << 20)) {
            mData.erase(0, mTaken);
            mTaken = 0;
        }
        return n;
    }

    size_t CountWaiting() const override { return mData.size() - mTaken; }
    int64_t GetReceivedCount() const override { return mReceived; }
    int64_t GetExpectedLength() const override { return mExpected; }
    int32_t GetStatus() const override { return mStatus; }
    qel_CString GetRedirectTarget() const override { return mRedirectTarget; }
    std::exception_ptr GetError() const override { return mError; }

    void WaitForChange(int32_t timeoutMs) override
    {
        if (mState != EState::kRunning)
            return;
        QEventLoop loop;
        QEventLoop* const outer = mWaitLoop;
        mWaitLoop = &loop;
        QTimer::singleShot(std::max(timeoutMs, 0), &loop, &QEventLoop::quit);
        loop.exec();
        mWaitLoop = outer;
    }

    void Abort() override
    {
        if (mState != EState::kRunning)
            return;
        mState = EState::kAborted;
        mDeadline.stop();
        ClearData();
        DropReply();
        Wake();
    }

private:
    void Send()
    {
        QNetworkRequest request(mUrl);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(std::max(mTransfer.idleTimeoutMs, 1));
        request.setRawHeader("User-Agent", QByteArray::fromStdString(mTransfer.userAgent));
        request.setRawHeader("Accept-Encoding", "identity");
        const bool withContent = mMethod == "POST";
        if (withContent) {
            // The fields go only with the form they describe; Qt writes Host and
            // Content-Length itself, so that the length is always the content's own.
            for (const auto& [name, value] : qel_UHttpTransport::ParseHeaderBlock(mTransfer.headerBlock)) {
                if (EqualsNoCase(name, "Host") || EqualsNoCase(name, "Content-Length"))
                    continue;
                request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
            }
        }
        mStatus = 0;
        mExpected = -1;
        mReply = withContent ? mManager->post(request, QByteArray::fromStdString(mContent)) : mManager->get(request);
        mReply->setReadBufferSize(kReadBufferBytes);
        QObject::connect(mReply, &QNetworkReply::metaDataChanged, &mContext, [this] { OnMetaData(); });
        QObject::connect(mReply, &QNetworkReply::readyRead, &mContext, [this] { OnReadyRead(); });
        QObject::connect(mReply, &QNetworkReply::finished, &mContext, [this] { OnFinished(); });
        // Qt refuses a certificate it does not trust (nothing here ignores its errors);
        // the errors are kept to say why.
        QObject::connect(mReply, &QNetworkReply::sslErrors, &mContext, [this](const QList<QSslError>& errors) {
            for (const QSslError& error : errors)
                mCertificateErrors.push_back(error.errorString().toStdString());
        });
    }

    // Whether the reply now being received is the one whose body the caller gets.
    bool IsAccepted(int status) const
    {
        return (status >= 200 && status <= 299) || (!mTransfer.followRedirects && status >= 300 && status <= 399);
    }

    int ReplyStatus() const { return mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    // The status and the header fields have come: an error or a redirect is dealt with now,
    // before Qt receives any of its body (which may never end).
    void OnMetaData()
    {
        const int status = ReplyStatus();
        if ((IsRedirect(status) && mTransfer.followRedirects) || (!IsAccepted(status) && status != 0)) {
            // Qt is still inside the reply's own processing, which an abort must not cut
            // (it would report the reply's end twice): the reply is let go of now and
            // stopped when the event loop deletes it. Until then Qt keeps no more of its
            // body than the read buffer holds.
            mInMetaData = true;
            if (IsRedirect(status) && mTransfer.followRedirects)
                Redirect(status);
            else
                FailWithStatus(status);
            mInMetaData = false;
            return;
        }
        if (!IsAccepted(status))
            return;
        mStatus = status;
        bool known = false;
        const qlonglong length = mReply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        mExpected = known ? length : -1;
        // Refused before any of the body is kept.
        if (known && length > mTransfer.sizeCap)
            Fail(std::make_exception_ptr(qel_UHttpTransport::MakeSizeCapError(HostText(mUrl), mTransfer.sizeCap)));
    }

    void OnReadyRead()
    {
        if (!IsAccepted(ReplyStatus())) {
            // The body of a redirect or of an error reply: nobody reads it.
            mReply->readAll();
            return;
        }
        KeepArrived();
        Wake();
    }

    // Moves what the reply holds into the data, within the cap.
    void KeepArrived()
    {
        while (mState == EState::kRunning && mReply->bytesAvailable() > 0) {
            const QByteArray bytes = mReply->read(64 * 1024);
            if (mReceived + bytes.size() > mTransfer.sizeCap) {
                Fail(std::make_exception_ptr(qel_UHttpTransport::MakeSizeCapError(HostText(mUrl), mTransfer.sizeCap)));
                return;
            }
            mData.append(bytes.constData(), static_cast<size_t>(bytes.size()));
            mReceived += bytes.size();
        }
    }

    void OnFinished()
    {
        if (mState != EState::kRunning)
            return;
        const int status = ReplyStatus();
        const QNetworkReply::NetworkError error = mReply->error();
        if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError) {
            // Only the transfer timeout cancels a reply behind this exchange's back: Abort
            // and Fail let go of the reply before they stop it.
            Fail(std::make_exception_ptr(qel_XPlatformError(
                static_cast<int32_t>(error), "The server at " + HostText(mUrl) + " sent nothing for " +
                                                 std::to_string(mTransfer.idleTimeoutMs) + " ms.")));
        } else if (IsRedirect(status) && mTransfer.followRedirects) {
            Redirect(status);
        } else if (IsAccepted(status)) {
            mStatus = status;
            if (status >= 300)
                mRedirectTarget = mReply->rawHeader("Location").toStdString();
            KeepArrived();
            if (mState != EState::kRunning)
                return;
            if (error != QNetworkReply::NoError) {
                Fail(std::make_exception_ptr(
                    qel_XPlatformError(static_cast<int32_t>(error), "The transfer from " + HostText(mUrl) +
                                                                       " broke off after " + std::to_string(mReceived) +
                                                                       " bytes: " + mReply->errorString().toStdString() + ".")));
                return;
            }
            mState = EState::kComplete;
            mDeadline.stop();
            DropReply();
        } else if (status != 0) {
            FailWithStatus(status);
        } else if (error == QNetworkReply::SslHandshakeFailedError && !mCertificateErrors.empty()) {
            std::string reasons;
            for (const std::string& reason : mCertificateErrors)
                reasons += (reasons.empty() ? "" : "; ") + reason;
            Fail(std::make_exception_ptr(qel_XPlatformError(
                static_cast<int32_t>(error), "The certificate of " + HostText(mUrl) +
                                                 " is not trusted, so nothing was sent to it: " + reasons + ".")));
        } else {
            Fail(std::make_exception_ptr(qel_XPlatformError(
                static_cast<int32_t>(error), "Unable to reach " + HostText(mUrl) + ": " + mReply->errorString().toStdString() + ".")));
        }
        Wake();
    }

    void FailWithStatus(int status)
    {
        mStatus = status;
        const QString reason = mReply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        Fail(std::make_exception_ptr(qel_UHttpTransport::MakeStatusError(status, reason.toStdString())));
    }

    void Redirect(int status)
    {
        const std::string from = HostText(mUrl);
        const QByteArray location = mReply->rawHeader("Location");
        if (location.isEmpty()) {
            FailWithStatus(status);
            return;
        }
        if (mRedirects >= qel_SHttpTransfer::kMaxRedirects) {
            Fail(std::make_exception_ptr(qel_XErrorReport("The server at " + from + " redirected the request more than " +
                                                          std::to_string(qel_SHttpTransfer::kMaxRedirects) + " times.")));
            return;
        }
        QUrl target = mUrl.resolved(QUrl::fromEncoded(location, QUrl::TolerantMode));
        target.setUserInfo(QString());
        target.setFragment(QString());
        const QString scheme = target.scheme().toLower();
        if (!target.isValid() || target.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            Fail(std::make_exception_ptr(qel_XErrorReport("The server at " + from + " redirected the request to \"" +
                                                          target.toDisplayString().toStdString() +
                                                          "\", which is not an http or https address.")));
            return;
        }
        // Nothing asks for a step down from https: the form, the address and the reply would
        // all travel where anyone on the way can read and change them.
        if (IsHttps(mUrl) && scheme == QLatin1String("http")) {
            Fail(std::make_exception_ptr(qel_XErrorReport("The server at " + from + " redirected the request from https to \"" +
                                                          target.toDisplayString().toStdString() +
                                                          "\", which is not encrypted; the redirect is not followed.")));
            return;
        }
        if (status == 303 || ((status == 301 || status == 302) && mMethod == "POST")) {
            mMethod = "GET";
            mContent.clear();
        } else if (!mContent.empty() && !SameOrigin(target, mOriginalUrl)) {
            Fail(std::make_exception_ptr(qel_XErrorReport(
                "The server at " + from + " redirected a form to " + HostText(target) +
                "; a form is only sent to the host it was written for.")));
            return;
        }
        ++mRedirects;
        mUrl = target;
        DropReply();
        Send();
    }

    void Fail(std::exception_ptr error)
    {
        if (mState != EState::kRunning)
            return;
        mState = EState::kFailed;
        mError = std::move(error);
        mDeadline.stop();
        ClearData();
        DropReply();
        Wake();
    }

    void ClearData()
    {
        mData.clear();
        mTaken = 0;
    }

    // Lets go of the reply: no more of its signals reach this exchange, and a transfer
    // still running is stopped.
    void DropReply()
    {
        if (mReply == nullptr)
            return;
        QObject::disconnect(mReply, nullptr, &mContext, nullptr);
        if (mInMetaData) {
            // Deleting the reply stops its transfer without reporting an end of its own, which
            // would clash with the end Qt may already have on its way.
            mReply->deleteLater();
            mReply = nullptr;
            return;
        }
        if (mReply->isRunning())
            mReply->abort();
        mReply->deleteLater();
        mReply = nullptr;
    }

    void Wake()
    {
        if (mWaitLoop != nullptr)
            mWaitLoop->quit();
    }

    QPointer<QNetworkAccessManager> mManager;
    const qel_SHttpTransfer mTransfer;
    const QUrl mOriginalUrl;
    QUrl mUrl;
    qel_CString mMethod;
    qel_CString mContent;
    // The receiver of the reply's signals; its end disconnects them.
    QObject mContext;
    QTimer mDeadline;
    QPointer<QNetworkReply> mReply;
    EState mState = EState::kRunning;
    std::string mData;
    size_t mTaken = 0;
    int64_t mReceived = 0;
    int64_t mExpected = -1;
    int32_t mStatus = 0;
    int32_t mRedirects = 0;
    qel_CString mRedirectTarget;
    std::vector<std::string> mCertificateErrors;
    std::exception_ptr mError;
    QEventLoop* mWaitLoop = nullptr;
    // While the reply's status and fields are being judged, inside its signal.
    bool mInMetaData = false;
};

} // namespace

qel_qt_CHttpTransport::qel_qt_CHttpTransport()
    : mManager(std::make_unique<QNetworkAccessManager>()), mPrevious(qel_UHttpTransport::Install(this))
{
    mManager->setProxyFactory(new CProxyFactory);
}

qel_qt_CHttpTransport::~qel_qt_CHttpTransport()
{
    qel_UHttpTransport::Install(mPrevious);
}

std::unique_ptr<qel_MHttpExchange> qel_qt_CHttpTransport::Start(const qel_SHttpTransfer& transfer)
{
    const QByteArray text = QByteArray::fromStdString(transfer.scheme + "://" + transfer.host + transfer.path);
    const QUrl url = QUrl::fromEncoded(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        throw qel_XFormatError("The address \"" + text.toStdString() + "\" cannot be opened: " +
                               url.errorString().toStdString() + ".");
    return std::make_unique<CQtHttpExchange>(*mManager, transfer, url);
}
