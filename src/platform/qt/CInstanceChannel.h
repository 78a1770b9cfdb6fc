// CInstanceChannel: hands the documents of a new start to the program that already runs.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalSocket;

// When the program starts with documents to open while another of the same user and
// display runs, the new start gives it their paths over a local socket and ends, and the
// running program opens them (the double-clicked document appears in the window that is
// already there).
//
// The socket's name is private to the user: $XDG_RUNTIME_DIR/quarlo-<display>.socket, or,
// without a usable runtime folder, <temp>/quarlo-<uid>/ (made 0700 and used only when it
// belongs to the user). The socket file has mode 0600, and each side checks that its peer
// runs under the same user id.
//
// A message carries paths only:
//   4 bytes  'QOPN'
//   4 bytes  the length of what follows (big-endian), at most kMaxMessageBytes
//   4 bytes  the number of paths, 1 to kMaxPaths
//   then per path: 4 bytes its length in bytes (1 to kMaxPathBytes) and its UTF-8 text,
//   an absolute path without NUL.
// Nothing may follow the last path. The answer is one byte: kRefused for anything else,
// after which the connection closes, or kAccepted once the message was read whole and
// well-formed. The sender then gives the one byte kConfirmed, and only that makes the
// paths open: a sender that gave up waiting (the program was busy) and runs on its own
// leaves nothing behind. A connection that has not finished within kConnectionTimeoutMs
// is closed, and what it sent has no effect.
//
// One object is either the listening side (Listen) or not used at all: the handing side
// is the static HandOff, which blocks and may run on any thread. The listening side lives
// on the main thread; its callback runs there from the event loop, after the answer went
// out. Closing (or destroying) the object removes the socket file.
class CInstanceChannel : public QObject {
public:
    static constexpr qsizetype kMaxMessageBytes = 1 << 20;
    static constexpr quint32 kMaxPaths = 1024;
    static constexpr quint32 kMaxPathBytes = 4096;
    static constexpr int kConnectionTimeoutMs = 5000;
    // How long a new start waits for the running program to take the documents.
    static constexpr int kHandOffTimeoutMs = 3000;
    static constexpr char kAccepted = 'Y';
    static constexpr char kRefused = 'N';
    static constexpr char kConfirmed = 'C';

    enum class EDecoded { kIncomplete, kComplete, kMalformed };
    enum class EHandOff {
        // The running program took the paths.
        kHandedOver,
        // No program answered in time (none runs, the socket is stale, or it is busy).
        kNoProgram,
        // The paths cannot be sent (see EncodeMessage), or the program refused them.
        kRefused,
    };

    // The socket for the user's programs on this display ($WAYLAND_DISPLAY, else $DISPLAY;
    // characters other than letters, digits and ".:_-" become '_'). Empty when no private
    // folder can be had.
    static QString DefaultSocketPath();
    // True when the environment sets QUARLO_NO_HANDOFF to anything but empty or "0": the
    // program then neither hands documents over nor listens (tests and scripted runs).
    static bool IsDisabled();

    // What a start with these command-line words (without the program's name) hands to a
    // running program: the documents to open, as absolute paths (relative ones taken from
    // the current folder). Empty for a start without documents, for printing ("-p",
    // "-pt") and for the desktop entries ("-Register", "-Unregister"), which run on their
    // own.
    static QStringList GetDocumentsToHandOff(const QStringList& arguments);

    // The message for the paths; empty when there are none or too many, or one is not
    // absolute, is longer than kMaxPathBytes in UTF-8, or holds a NUL.
    static QByteArray EncodeMessage(const QStringList& paths);
    // Reads the bytes received so far. kIncomplete while they are a proper beginning of a
    // well-formed message; kComplete with the paths once they are one whole message;
    // kMalformed as soon as they can be no such beginning (wrong tag, a length past the
    // bounds, a bad path, bytes after the end).
    static EDecoded DecodeMessage(const QByteArray& bytes, QStringList* paths);

    // Sends the paths to the program listening at the socket and waits up to timeoutMs
    // for its answer.
    static EHandOff HandOff(const QString& socketPath, const QStringList& paths, int timeoutMs = kHandOffTimeoutMs);

    explicit CInstanceChannel(QString socketPath, QObject* parent = nullptr);
    ~CInstanceChannel() override;
    CInstanceChannel(const CInstanceChannel&) = delete;
    CInstanceChannel& operator=(const CInstanceChannel&) = delete;

    // Starts listening; openFiles gets the paths of each accepted message. A socket file
    // that no program answers is stale: it is removed and taken over. False, with the
    // reason in error, when another program answers there or the socket cannot be made.
    bool Listen(std::function<void(const QStringList&)> openFiles, QString* error = nullptr);
    bool IsListening() const;
    const QString& GetSocketPath() const { return mSocketPath; }

private:
    struct SImpl;
    void Accept();
    void Receive(QLocalSocket* socket);

    QString mSocketPath;
    std::unique_ptr<SImpl> mImpl;
};
