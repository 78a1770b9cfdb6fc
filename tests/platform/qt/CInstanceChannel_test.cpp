// Handing documents to the running program: the message's bytes, what the listening side
// accepts and refuses, a stale socket, and the documents opening in the real application.
#include "CInstanceChannel.h"

#include "CQuarloAppFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray UInt32(quint32 value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    return QByteArray(bytes, 4);
}

// A message with each field given: the tag, the body's length (as counted unless given),
// the path count (as counted unless given) and the paths' raw bytes.
QByteArray Message(const QList<QByteArray>& paths, qint64 count = -1, qint64 bodyLength = -1,
                   const QByteArray& tag = "QOPN")
{
    QByteArray body = UInt32(static_cast<quint32>(count < 0 ? paths.size() : count));
    for (const QByteArray& path : paths)
        body += UInt32(static_cast<quint32>(path.size())) + path;
    return tag + UInt32(static_cast<quint32>(bodyLength < 0 ? body.size() : bodyLength)) + body;
}

// Runs work on a thread of its own while this thread's event loop serves the listening
// side, as a second start of the program would; the answer is work's.
template <class Work>
auto OnOtherThread(Work work)
{
    auto result = std::async(std::launch::async, work);
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return result.get();
}

// Serves events until done holds; false when it did not within a generous bound.
bool ServeUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

sockaddr_un SocketAddress(const QString& socketPath)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(),
                std::min(static_cast<size_t>(path.size()), sizeof address.sun_path - 1));
    return address;
}

// Sends raw bytes as a stranger might and gives back the answer (empty when the
// listening side closed without one). closeEarly: the sender goes away after its bytes
// without waiting. then: what it sends after the answer before it goes.
QByteArray SendRaw(const QString& socketPath, const QByteArray& bytes, bool closeEarly, const QByteArray& then = {})
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(socketPath);
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return "not connected";
    }
    const auto sendAll = [socket](const QByteArray& what) {
        // The listening side may close before all is sent (a flood); what it answered is
        // read all the same.
        for (qsizetype sent = 0; sent < what.size();) {
            const ssize_t written =
                ::send(socket, what.constData() + sent, static_cast<size_t>(what.size() - sent), MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent += written;
        }
    };
    sendAll(bytes);
    QByteArray answer;
    if (!closeEarly) {
        pollfd ready{socket, POLLIN, 0};
        char buffer[16];
        if (::poll(&ready, 1, 10000) > 0) {
            const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
            if (got > 0)
                answer.append(buffer, got);
        }
        sendAll(then);
    }
    ::close(socket);
    return answer;
}

class CInstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() /
                  (std::string("quarlo-channel-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                   "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        std::filesystem::permissions(mFolder, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    QString SocketPath() const { return QString::fromStdString((mFolder / "q.socket").string()); }
    // A listening side that records the paths of each message it accepted.
    bool Listen(CInstanceChannel& channel)
    {
        return channel.Listen([this](const QStringList& paths) { received.push_back(paths); });
    }

    std::filesystem::path mFolder;
    std::vector<QStringList> received;
};

TEST_F(CInstanceChannelTest, WritesTheMessageBytes)
{
    const QByteArray expected = QByteArray("QOPN") +
                                QByteArray::fromHex("00000011"   // body length: 17
                                                    "00000002"   // two paths
                                                    "00000002") + // "/a"
                                "/a" + QByteArray::fromHex("00000003") + "/\xC3\xA9"; // "/é" in UTF-8
    EXPECT_EQ(CInstanceChannel::EncodeMessage({QStringLiteral("/a"), QStringLiteral("/\u00E9")}).toHex(),
              expected.toHex());
}

TEST_F(CInstanceChannelTest, EncodesOnlyWhatTheOtherSideAccepts)
{
    // Rows: no paths, each bound and one past it, and the paths a message may not carry.
    const QString longest = QLatin1Char('/') + QString(CInstanceChannel::kMaxPathBytes - 1, QLatin1Char('x'));
    const QStringList most(CInstanceChannel::kMaxPaths, QStringLiteral("/doc.qro"));
    struct Row {
        const char* name;
        QStringList paths;
        bool encodes;
    };
    const std::vector<Row> rows{
        {"no paths", {}, false},
        {"one path", {QStringLiteral("/home/u/a b.qro")}, true},
        {"longest path", {longest}, true},
        {"one byte too long", {longest + QLatin1Char('x')}, false},
        {"a two-byte character past the bound", {longest.chopped(1) + QStringLiteral("\u00E9")}, false},
        {"most paths", most, true},
        {"one path too many", most + QStringList{QStringLiteral("/x")}, false},
        {"relative path", {QStringLiteral("/a"), QStringLiteral("doc.qro")}, false},
        {"empty path", {QString()}, false},
        {"NUL in a path", {QStringLiteral("/a") + QChar(0) + QStringLiteral("b")}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray message = CInstanceChannel::EncodeMessage(row.paths);
        EXPECT_EQ(!message.isEmpty(), row.encodes);
        if (row.encodes) {
            QStringList decoded;
            EXPECT_EQ(CInstanceChannel::DecodeMessage(message, &decoded), CInstanceChannel::EDecoded::kComplete);
            EXPECT_EQ(decoded, row.paths);
        }
    }
    EXPECT_EQ(CInstanceChannel::HandOff(SocketPath(), {QStringLiteral("doc.qro")}),
              CInstanceChannel::EHandOff::kRefused)
        << "what cannot be encoded is not sent";
}

TEST_F(CInstanceChannelTest, HandsOverOnlyDocumentsToOpen)
{
    // Rows: starts that open documents (relative and absolute paths, with "-f"), and the
    // starts that always run on their own.
    const QString here = QDir::currentPath();
    struct Row {
        const char* name;
        QStringList arguments;
        QStringList expected;
    };
    const std::vector<Row> rows{
        {"no words", {}, {}},
        {"relative path", {QStringLiteral("a.qro")}, {here + QStringLiteral("/a.qro")}},
        {"absolute paths", {QStringLiteral("/d/a.qro"), QStringLiteral("/d/../e/b.zb")},
         {QStringLiteral("/d/a.qro"), QStringLiteral("/e/b.zb")}},
        {"folder and document", {QStringLiteral("-f"), QStringLiteral("/d"), QStringLiteral("c.qro")},
         {here + QStringLiteral("/c.qro")}},
        {"folder only", {QStringLiteral("-f"), QStringLiteral("/d")}, {}},
        {"print", {QStringLiteral("-p"), QStringLiteral("a.qro")}, {}},
        {"print to", {QStringLiteral("-pt"), QStringLiteral("a.qro"), QStringLiteral("out.pdf")}, {}},
        {"register", {QStringLiteral("-Register")}, {}},
        {"unregister", {QStringLiteral("-Unregister")}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CInstanceChannel::GetDocumentsToHandOff(row.arguments), row.expected);
    }
}

TEST_F(CInstanceChannelTest, ReadsAMessageOnlyWhenWhole)
{
    const QByteArray message = CInstanceChannel::EncodeMessage({QStringLiteral("/a.qro"), QStringLiteral("/b c.qro")});
    for (qsizetype length = 0; length < message.size(); ++length) {
        SCOPED_TRACE(length);
        QStringList paths{QStringLiteral("untouched")};
        EXPECT_EQ(CInstanceChannel::DecodeMessage(message.left(length), &paths),
                  CInstanceChannel::EDecoded::kIncomplete);
        EXPECT_EQ(paths, QStringList{QStringLiteral("untouched")});
    }
    QStringList paths;
    EXPECT_EQ(CInstanceChannel::DecodeMessage(message, &paths), CInstanceChannel::EDecoded::kComplete);
    EXPECT_EQ(paths, (QStringList{QStringLiteral("/a.qro"), QStringLiteral("/b c.qro")}));
    EXPECT_EQ(CInstanceChannel::DecodeMessage(message + "x", &paths), CInstanceChannel::EDecoded::kMalformed)
        << "bytes after the message";
}

TEST_F(CInstanceChannelTest, RefusesMalformedMessages)
{
    // Rows: each field wrong on its own (tag, body length, count, path length, path text).
    // A wrong tag or an oversized length is refused from the header alone.
    const QByteArray longPath = "/" + QByteArray(CInstanceChannel::kMaxPathBytes, 'x');
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Row> rows{
        {"wrong first byte", "X"},
        {"wrong tag", Message({"/a"}, -1, -1, "QOPX")},
        {"body length 0", Message({}, -1, 0).left(8)},
        {"body length 3", Message({}, -1, 3).left(11)},
        {"body over the bound", QByteArray("QOPN") + UInt32(CInstanceChannel::kMaxMessageBytes + 1)},
        {"body length past its paths", Message({"/a"}, -1, 11) + QByteArray(1, '\0')},
        {"no paths", Message({})},
        {"count over the bound", Message({"/a"}, CInstanceChannel::kMaxPaths + 1)},
        {"count past the bytes", Message({"/a"}, 2)},
        {"count past the paths", Message({"/abcdefgh"}, 2)},
        {"path length 0", Message({"", "/abcd"})},
        {"path over the bound", Message({longPath})},
        {"path length past the end", QByteArray("QOPN") + UInt32(10) + UInt32(1) + UInt32(5) + "/a"},
        {"relative path", Message({"a.qro"})},
        {"NUL in a path", Message({QByteArray("/a\0b", 4)})},
        {"invalid UTF-8", Message({"/a\xC3"})},
        {"lone continuation byte", Message({"/\x80"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList paths{QStringLiteral("untouched")};
        EXPECT_EQ(CInstanceChannel::DecodeMessage(row.bytes, &paths), CInstanceChannel::EDecoded::kMalformed);
        EXPECT_EQ(paths, QStringList{QStringLiteral("untouched")});
    }
}

TEST_F(CInstanceChannelTest, HandsPathsToTheListeningProgram)
{
    CInstanceChannel channel(SocketPath());
    ASSERT_TRUE(Listen(channel));
    struct stat info {};
    ASSERT_EQ(::stat(SocketPath().toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const QStringList first{QStringLiteral("/data/one.qro"), QStringLiteral("/data/tw\u00F6.qro")};
    const QStringList second{QStringLiteral("/data/three.qro")};
    for (const QStringList& paths : {first, second}) {
        EXPECT_EQ(OnOtherThread([&] { return CInstanceChannel::HandOff(SocketPath(), paths); }),
                  CInstanceChannel::EHandOff::kHandedOver);
    }
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0], first);
    EXPECT_EQ(received[1], second);
}

TEST_F(CInstanceChannelTest, BadOrPartialMessagesHaveNoEffect)
{
    CInstanceChannel channel(SocketPath());
    ASSERT_TRUE(Listen(channel));
    const QByteArray good = CInstanceChannel::EncodeMessage({QStringLiteral("/data/good.qro")});
    // Rows: refused messages (the answer says so and the connection closes), senders that
    // go away before their message is whole or before the answer, and accepted messages
    // without their confirmation: nothing of them opens.
    struct Row {
        const char* name;
        QByteArray bytes;
        bool closeEarly;
        QByteArray answer;
        QByteArray then;
    };
    const std::vector<Row> rows{
        {"a stranger's bytes", "GET / HTTP/1.0\r\n\r\n", false, "N", {}},
        {"oversized, header only", QByteArray("QOPN") + UInt32(64u << 20), false, "N", {}},
        {"a flood past the bound",
         QByteArray("QOPN") + UInt32(CInstanceChannel::kMaxMessageBytes) +
             QByteArray(CInstanceChannel::kMaxMessageBytes + 64, 'x'),
         false, "N", {}},
        {"relative path", Message({"doc.qro"}), false, "N", {}},
        {"two messages in one", good + good, false, "N", {}},
        {"header only, then gone", good.left(8), true, {}, {}},
        {"cut in the last path, then gone", good.chopped(1), true, {}, {}},
        // A sender that gave up before the answer came (the program was busy).
        {"whole, then gone", good, true, {}, {}},
        {"accepted, never confirmed", good, false, "Y", {}},
        {"a wrong confirmation", good, false, "Y", "X"},
        {"the confirmation and more", good, false, "Y", "CC"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(OnOtherThread([&] { return SendRaw(SocketPath(), row.bytes, row.closeEarly, row.then); }),
                  row.answer);
    }
    // The channel still serves, and only the confirmed message opened anything.
    EXPECT_EQ(OnOtherThread([&] { return SendRaw(SocketPath(), good, false, "C"); }), "Y");
    ASSERT_TRUE(ServeUntil([&] { return !received.empty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], QStringList{QStringLiteral("/data/good.qro")});
}

TEST_F(CInstanceChannelTest, TakesOverAStaleSocket)
{
    // A program that ended without closing leaves its socket file behind.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(stale, 0);
    const sockaddr_un address = SocketAddress(SocketPath());
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    ASSERT_TRUE(QFileInfo::exists(SocketPath()));

    EXPECT_EQ(CInstanceChannel::HandOff(SocketPath(), {QStringLiteral("/a.qro")}),
              CInstanceChannel::EHandOff::kNoProgram);
    CInstanceChannel channel(SocketPath());
    QString error;
    ASSERT_TRUE(channel.Listen([this](const QStringList& paths) { received.push_back(paths); }, &error))
        << error.toStdString();
    EXPECT_EQ(OnOtherThread([&] { return CInstanceChannel::HandOff(SocketPath(), {QStringLiteral("/a.qro")}); }),
              CInstanceChannel::EHandOff::kHandedOver);
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 1; }));
}

TEST_F(CInstanceChannelTest, LeavesTheSocketToTheProgramThatAnswers)
{
    auto first = std::make_unique<CInstanceChannel>(SocketPath());
    ASSERT_TRUE(Listen(*first));
    CInstanceChannel second(SocketPath());
    QString error;
    EXPECT_FALSE(second.Listen([](const QStringList&) {}, &error));
    EXPECT_EQ(error, QStringLiteral("Another program listens at \"%1\".").arg(SocketPath()));
    EXPECT_FALSE(second.IsListening());
    EXPECT_EQ(OnOtherThread([&] { return CInstanceChannel::HandOff(SocketPath(), {QStringLiteral("/a.qro")}); }),
              CInstanceChannel::EHandOff::kHandedOver);
    ASSERT_TRUE(ServeUntil([&] { return received.size() == 1; }));

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(SocketPath())) << "the socket goes with its program";
}

TEST_F(CInstanceChannelTest, ASilentProgramCountsAsNone)
{
    // A socket that takes the connection but never answers: the new start goes its own way.
    const int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = SocketAddress(SocketPath());
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    EXPECT_EQ(CInstanceChannel::HandOff(SocketPath(), {QStringLiteral("/a.qro")}, 200),
              CInstanceChannel::EHandOff::kNoProgram);
    ::close(silent);
    EXPECT_EQ(CInstanceChannel::HandOff(QString(), {QStringLiteral("/a.qro")}), CInstanceChannel::EHandOff::kNoProgram);
}

TEST_F(CInstanceChannelTest, FindsAPrivateSocketForTheDisplay)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QString folder = QString::fromStdString(mFolder.string());
    ::unsetenv("WAYLAND_DISPLAY");
    // Rows: the runtime folder with displays whose names need care, and runtime folders
    // that cannot be used (the fallback is the user's private folder in the temp folder).
    const QString fallback = QDir::tempPath() + QStringLiteral("/quarlo-") + QString::number(::geteuid());
    std::filesystem::create_directories(mFolder / "open");
    std::filesystem::permissions(mFolder / "open", std::filesystem::perms::all);
    struct Row {
        const char* name;
        QString runtime;
        const char* display;
        QString expected;
    };
    const std::vector<Row> rows{
        {"display :82", folder, ":82", folder + QStringLiteral("/quarlo-:82.socket")},
        {"display with screen", folder, ":0.1", folder + QStringLiteral("/quarlo-:0.1.socket")},
        {"slashes in a display", folder, "host/x:1", folder + QStringLiteral("/quarlo-host_x:1.socket")},
        {"no display", folder, "", folder + QStringLiteral("/quarlo-none.socket")},
        {"relative runtime folder", QStringLiteral("run"), ":1", fallback + QStringLiteral("/quarlo-:1.socket")},
        {"runtime folder open to others", folder + QStringLiteral("/open"), ":1",
         fallback + QStringLiteral("/quarlo-:1.socket")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        qputenv("XDG_RUNTIME_DIR", row.runtime.toLocal8Bit());
        qputenv("DISPLAY", row.display);
        EXPECT_EQ(CInstanceChannel::DefaultSocketPath(), row.expected);
    }
    struct stat info {};
    ASSERT_EQ(::stat(fallback.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", runtime}, std::pair{"DISPLAY", display},
                                      std::pair{"WAYLAND_DISPLAY", wayland}}) {
        if (value.isNull())
            ::unsetenv(name);
        else
            qputenv(name, value);
    }
}

// The real program on the listening side: the documents open as with File > Open.
class CInstanceChannelApp : public CQuarloAppFixture {};

TEST_F(CInstanceChannelApp, HandedOverDocumentsOpenInTheRunningProgram)
{
    const QString socketPath = QString::fromStdString((mFolder / "q.socket").string());
    CInstanceChannel channel(socketPath);
    ASSERT_TRUE(channel.Listen([this](const QStringList& paths) { mApp->OpenHandedOverDocuments(paths); }));
    const QString sample = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/Plant Heights.qro");
    const QString missing = QString::fromStdString((mFolder / "gone.qro").string());
    ASSERT_EQ(OnOtherThread([&] { return CInstanceChannel::HandOff(socketPath, {sample, missing}); }),
              CInstanceChannel::EHandOff::kHandedOver);
    ASSERT_TRUE(ServeUntil([&] { return mAlerts.texts.size() == 1; }));

    const std::vector<CVelmoraDoc*> documents = mApp->GetDocuments();
    ASSERT_EQ(documents.size(), 2u) << "the untitled page and the sample";
    const CVelmoraDoc& opened = mApp->GetMainFrame().GetActiveChild()->GetDocument();
    EXPECT_EQ(QString::fromStdString(opened.GetDocument().GetFile().GetPath().string()),
              QFileInfo(sample).absoluteFilePath());
    // The missing file is told as File > Open tells it, and neither leaves another window
    // in front.
    EXPECT_EQ(mApp->OpenDocument(missing), nullptr);
    ASSERT_EQ(mAlerts.texts.size(), 2u);
    EXPECT_EQ(mAlerts.texts[0], mAlerts.texts[1]);
    EXPECT_EQ(mAlerts.texts[0].rfind("The specified file could not be found.", 0), 0u) << mAlerts.texts[0];
    EXPECT_EQ(&mApp->GetMainFrame().GetActiveChild()->GetDocument(), &opened);
    mApp->OpenHandedOverDocuments({missing});
    ASSERT_EQ(mAlerts.texts.size(), 3u);
    EXPECT_EQ(&mApp->GetMainFrame().GetActiveChild()->GetDocument(), &opened);
}

TEST_F(CInstanceChannelApp, HandedOverDocumentsWaitForAModalDialog)
{
    const QString sample = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/Town Weather.qro");
    QDialog dialog(&mApp->GetMainFrame());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    mApp->OpenHandedOverDocuments({sample});
    QCoreApplication::processEvents();
    EXPECT_EQ(mApp->GetDocuments().size(), 1u) << "nothing opens behind the dialog";
    dialog.hide();
    // As a closed dialog gives the activation back to its window.
    mApp->GetMainFrame().activateWindow();
    ASSERT_TRUE(ServeUntil([&] { return mApp->GetDocuments().size() == 2; }));
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
