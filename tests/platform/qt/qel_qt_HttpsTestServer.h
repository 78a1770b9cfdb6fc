// A tiny HTTPS server for the transport tests: it listens on 127.0.0.1 with the test
// certificate of data/ (made for 127.0.0.1 and localhost), records every request and
// answers each with what the responder returns, as CHttpTestServer does over plain http.
#pragma once

#include "qel_qt_HttpTestServer.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Runs on the thread's event loop (the main thread's, where the transport's exchanges wait),
// not on a thread of its own. Each reply closes its connection.
class CHttpsTestServer {
public:
    explicit CHttpsTestServer(CHttpTestServer::CResponder responder) : mResponder(std::move(responder))
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(Certificate());
        configuration.setPrivateKey(Key());
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        mServer.setSslConfiguration(configuration);
        QObject::connect(&mServer, &QTcpServer::pendingConnectionAvailable, &mServer, [this] { TakeConnections(); });
        QObject::connect(&mServer, &QSslServer::errorOccurred, &mServer,
                         [this](QSslSocket*, QAbstractSocket::SocketError) { ++mFailedHandshakes; });
        if (!mServer.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
    }

    CHttpsTestServer(const CHttpsTestServer&) = delete;
    CHttpsTestServer& operator=(const CHttpsTestServer&) = delete;

    // The certificate the server shows; a client that is to trust it adds it to its
    // certificate authorities.
    static QSslCertificate Certificate()
    {
        QFile file(QStringLiteral(QUARLO_TEST_DATA_DIR "/loopback_tls_cert.pem"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no test certificate");
        return QSslCertificate(file.readAll(), QSsl::Pem);
    }

    std::string GetHost() const { return "127.0.0.1:" + std::to_string(mServer.serverPort()); }
    std::string Url(const std::string& path) const { return "https://" + GetHost() + path; }
    std::vector<CHttpTestServer::SRequest> GetRequests() const { return mRequests; }
    // Connections whose handshake failed (the client refused the certificate).
    int CountFailedHandshakes() const { return mFailedHandshakes; }

private:
    static QSslKey Key()
    {
        QFile file(QStringLiteral(QUARLO_TEST_DATA_DIR "/loopback_tls_key.pem"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("no test key");
        return QSslKey(file.readAll(), QSsl::Rsa, QSsl::Pem);
    }

    void TakeConnections()
    {
        while (QTcpSocket* next = mServer.nextPendingConnection()) {
            auto* socket = qobject_cast<QSslSocket*>(next);
            auto buffer = std::make_shared<std::string>();
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
                const QByteArray bytes = socket->readAll();
                buffer->append(bytes.constData(), static_cast<size_t>(bytes.size()));
                Answer(*socket, *buffer);
            });
            QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // Answers once the request's head and its announced body have come.
    void Answer(QSslSocket& socket, std::string& bytes)
    {
        const size_t headEnd = bytes.find("\r\n\r\n");
        if (headEnd == std::string::npos)
            return;
        CHttpTestServer::SRequest request;
        size_t start = 0;
        for (bool first = true; start < headEnd; first = false) {
            size_t end = bytes.find("\r\n", start);
            const std::string line = bytes.substr(start, end - start);
            start = end + 2;
            if (first) {
                request.requestLine = line;
                continue;
            }
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                request.fields.emplace_back(line.substr(0, colon), line.substr(line.find_first_not_of(' ', colon + 1)));
        }
        size_t length = 0;
        for (const std::string& value : request.Fields("Content-Length"))
            length = std::stoul(value);
        if (bytes.size() < headEnd + 4 + length)
            return;
        request.body = bytes.substr(headEnd + 4, length);
        bytes.clear();
        mRequests.push_back(request);
        const CHttpTestServer::SReply reply = mResponder(request);
        socket.write(reply.bytes.data(), static_cast<qint64>(reply.bytes.size()));
        socket.disconnectFromHost();
    }

    CHttpTestServer::CResponder mResponder;
    QSslServer mServer;
    std::vector<CHttpTestServer::SRequest> mRequests;
    int mFailedHandshakes = 0;
};

// While it lives, new requests trust the test certificate (as a user's own certificate
// authority would be trusted).
class StTrustTestCertificate {
public:
    StTrustTestCertificate() : mBefore(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = mBefore;
        trusting.addCaCertificate(CHttpsTestServer::Certificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~StTrustTestCertificate() { QSslConfiguration::setDefaultConfiguration(mBefore); }
    StTrustTestCertificate(const StTrustTestCertificate&) = delete;
    StTrustTestCertificate& operator=(const StTrustTestCertificate&) = delete;

private:
    QSslConfiguration mBefore;
};
