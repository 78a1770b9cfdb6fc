#include "CInstanceChannel.h"

#include "QuarloCommandLineInfo.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace {

constexpr char kTag[4] = {'Q', 'O', 'P', 'N'};
constexpr qsizetype kHeaderBytes = 8;

void PutUInt32(QByteArray& bytes, quint32 value)
{
    char field[4];
    qToBigEndian(value, field);
    bytes.append(field, 4);
}

quint32 GetUInt32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The peer of a connected local socket runs under our user id. The socket's mode already
// keeps other users out; this also covers a socket of another user put where ours is
// looked for.
bool PeerIsThisUser(const QLocalSocket& socket)
{
    const qintptr descriptor = socket.socketDescriptor();
    if (descriptor < 0)
        return false;
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// A folder of ours that no other user can enter.
bool IsPrivateFolder(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

QString DisplayTag()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("none");
    for (QChar& c : display) {
        const bool kept = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                          c == QLatin1Char(':') || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!kept)
            c = QLatin1Char('_');
    }
    // A display path (as some Wayland setups give) must not make the socket's name too
    // long for the socket address.
    return display.right(32);
}

struct SConnection {
    QByteArray received;
    bool accepted = false;
    QStringList paths;
};

} // namespace

struct CInstanceChannel::SImpl {
    // Each open connection: what it has sent so far, and once its message was accepted,
    // the paths that wait for its confirmation. Declared before the server, whose
    // connections drop their entries as they are destroyed with it.
    std::unordered_map<QLocalSocket*, SConnection> connections;
    QLocalServer server;
    std::function<void(const QStringList&)> openFiles;
};

QString CInstanceChannel::DefaultSocketPath()
{
    const QString name = QStringLiteral("quarlo-") + DisplayTag() + QStringLiteral(".socket");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateFolder(runtime))
        return QDir(runtime).filePath(name);
    const QString folder = QDir::tempPath() + QStringLiteral("/quarlo-") + QString::number(::geteuid());
    // mkdir fails when the folder exists; whoever made it, it is used only when it is ours
    // and closed to others.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    if (!IsPrivateFolder(folder))
        return {};
    return folder + QLatin1Char('/') + name;
}

bool CInstanceChannel::IsDisabled()
{
    const QByteArray value = qgetenv("QUARLO_NO_HANDOFF");
    return !value.isEmpty() && value != "0";
}

QStringList CInstanceChannel::GetDocumentsToHandOff(const QStringList& arguments)
{
    QuarloCommandLineInfo commandLine;
    commandLine.Parse(arguments);
    if (commandLine.GetShellCommand() != QuarloCommandLineInfo::EShellCommand::kOpen)
        return {};
    QStringList paths;
    for (const QString& file : commandLine.GetFiles())
        paths.push_back(QFileInfo(file).absoluteFilePath());
    return paths;
}

QByteArray CInstanceChannel::EncodeMessage(const QStringList& paths)
{
    if (paths.isEmpty() || paths.size() > static_cast<qsizetype>(kMaxPaths))
        return {};
    QByteArray body;
    PutUInt32(body, static_cast<quint32>(paths.size()));
    for (const QString& path : paths) {
        const QByteArray text = path.toUtf8();
        if (!path.startsWith(QLatin1Char('/')) || text.isEmpty() || text.size() > static_cast<qsizetype>(kMaxPathBytes) ||
            text.contains('\0'))
            return {};
        PutUInt32(body, static_cast<quint32>(text.size()));
        body += text;
    }
    if (body.size() > kMaxMessageBytes)
        return {};
    QByteArray message(kTag, 4);
    PutUInt32(message, static_cast<quint32>(body.size()));
    return message + body;
}

CInstanceChannel::EDecoded CInstanceChannel::DecodeMessage(const QByteArray& bytes, QStringList* paths)
{
    // The tag is checked on what has come so far, so that a stranger is turned away at
    // its first bytes.
    if (std::memcmp(bytes.constData(), kTag, static_cast<size_t>(std::min<qsizetype>(bytes.size(), 4))) != 0)
        return EDecoded::kMalformed;
    if (bytes.size() < kHeaderBytes)
        return EDecoded::kIncomplete;
    const quint32 bodyBytes = GetUInt32(bytes, 4);
    if (bodyBytes < 4 || bodyBytes > static_cast<quint32>(kMaxMessageBytes))
        return EDecoded::kMalformed;
    const qsizetype end = kHeaderBytes + static_cast<qsizetype>(bodyBytes);
    if (bytes.size() > end)
        return EDecoded::kMalformed;
    if (bytes.size() < end)
        return EDecoded::kIncomplete;

    qsizetype at = kHeaderBytes;
    const quint32 count = GetUInt32(bytes, at);
    at += 4;
    // Each path takes at least five bytes: its length and one byte of text.
    if (count == 0 || count > kMaxPaths || count > static_cast<quint32>((end - at) / 5))
        return EDecoded::kMalformed;
    QStringList result;
    for (quint32 i = 0; i < count; ++i) {
        if (end - at < 4)
            return EDecoded::kMalformed;
        const quint32 length = GetUInt32(bytes, at);
        at += 4;
        if (length == 0 || length > kMaxPathBytes || length > static_cast<quint32>(end - at))
            return EDecoded::kMalformed;
        const QByteArray text = bytes.mid(at, length);
        at += length;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8(text);
        if (utf8.hasError() || text.contains('\0') || !path.startsWith(QLatin1Char('/')))
            return EDecoded::kMalformed;
        result.push_back(path);
    }
    if (at != end)
        return EDecoded::kMalformed;
    if (paths != nullptr)
        *paths = std::move(result);
    return EDecoded::kComplete;
}

CInstanceChannel::EHandOff CInstanceChannel::HandOff(const QString& socketPath, const QStringList& paths, int timeoutMs)
{
    const QByteArray message = EncodeMessage(paths);
    if (message.isEmpty())
        return EHandOff::kRefused;
    if (socketPath.isEmpty())
        return EHandOff::kNoProgram;
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())) || !PeerIsThisUser(socket))
        return EHandOff::kNoProgram;
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return EHandOff::kNoProgram;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return EHandOff::kNoProgram;
    }
    char answer = 0;
    socket.getChar(&answer);
    if (answer != kAccepted)
        return EHandOff::kRefused;
    // Only now, with the program known to answer, the documents are given for good: a
    // program that answered too late finds no confirmation and opens nothing, so they
    // never open twice.
    // The confirmation may already have gone out with the write, so its wait is only for
    // what is left; a program that answered is given a moment more for it.
    socket.putChar(kConfirmed);
    const QDeadlineTimer confirmDeadline(std::max<qint64>(deadline.remainingTime(), 1000));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(static_cast<int>(confirmDeadline.remainingTime())))
            return EHandOff::kNoProgram;
    }
    return EHandOff::kHandedOver;
}

CInstanceChannel::CInstanceChannel(QString socketPath, QObject* parent)
    : QObject(parent), mSocketPath(std::move(socketPath)), mImpl(std::make_unique<SImpl>())
{
    QObject::connect(&mImpl->server, &QLocalServer::newConnection, this, [this] { Accept(); });
}

CInstanceChannel::~CInstanceChannel()
{
    mImpl->server.close();
}

bool CInstanceChannel::IsListening() const
{
    return mImpl->server.isListening();
}

bool CInstanceChannel::Listen(std::function<void(const QStringList&)> openFiles, QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error != nullptr)
            *error = reason;
        return false;
    };
    if (mSocketPath.isEmpty())
        return fail(QStringLiteral("There is no private folder for the program's socket."));
    QLocalServer& server = mImpl->server;
    // A plain listen, so that a socket file already there makes it fail: the access
    // options would bind elsewhere and rename the new socket over a living program's. The
    // socket's folder is private (DefaultSocketPath), so nobody else can reach it before
    // its mode is set below.
    if (!server.listen(mSocketPath)) {
        if (server.serverError() != QAbstractSocket::AddressInUseError)
            return fail(QStringLiteral("Cannot listen at \"%1\": %2").arg(mSocketPath, server.errorString()));
        QLocalSocket probe;
        probe.connectToServer(mSocketPath);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return fail(QStringLiteral("Another program listens at \"%1\".").arg(mSocketPath));
        }
        // Left by a program that ended without closing it.
        QLocalServer::removeServer(mSocketPath);
        if (!server.listen(mSocketPath))
            return fail(QStringLiteral("Cannot listen at \"%1\": %2").arg(mSocketPath, server.errorString()));
    }
    // Reading and writing are all a connection needs.
    ::chmod(QFile::encodeName(mSocketPath).constData(), 0600);
    mImpl->openFiles = std::move(openFiles);
    return true;
}

void CInstanceChannel::Accept()
{
    while (QLocalSocket* socket = mImpl->server.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QObject::connect(socket, &QObject::destroyed, this, [this, socket] { mImpl->connections.erase(socket); });
        QObject::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        // A connection that stalls is closed; what it sent is dropped with it.
        QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] { socket->abort(); });
        Receive(socket);
    }
}

void CInstanceChannel::Receive(QLocalSocket* socket)
{
    SConnection& connection = mImpl->connections[socket];
    if (connection.accepted) {
        // The sender's confirmation, one byte and nothing else, makes the documents open.
        connection.received += socket->read(2 - connection.received.size());
        if (connection.received.isEmpty())
            return;
        if (connection.received.size() == 1 && connection.received[0] == kConfirmed) {
            QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
            // The documents open from the event loop, not inside the socket's notification:
            // opening may show an alert with a loop of its own.
            QTimer::singleShot(0, this, [this, paths = connection.paths] {
                if (mImpl->openFiles)
                    mImpl->openFiles(paths);
            });
            socket->disconnectFromServer();
        } else {
            socket->abort();
        }
        return;
    }
    // Never more than one whole message is read, so a flood stops at the bound.
    connection.received += socket->read(kHeaderBytes + kMaxMessageBytes + 1 - connection.received.size());
    switch (DecodeMessage(connection.received, &connection.paths)) {
    case EDecoded::kIncomplete:
        return;
    case EDecoded::kMalformed:
        QObject::disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        socket->write(&kRefused, 1);
        socket->disconnectFromServer();
        return;
    case EDecoded::kComplete:
        connection.accepted = true;
        connection.received.clear();
        socket->write(&kAccepted, 1);
        return;
    }
}
