// Reads arbitrary bytes as a web server's reply to the program's transport: a server on
// 127.0.0.1 answers a GET with the bytes as they are and closes the connection, and the
// exchange runs to its end with a small size cap and short timeouts. Whatever the reply
// (an error or a redirect with a body, header lines of any length, a length that lies, a
// chunked body that breaks off), the exchange must end, never hold more of a body than
// the cap, hand over exactly the bytes it counted, and fail only with a message.
#include "qel_UHttpTransport.h"
#include "qel_qt_CHttpTransport.h"
#include "qel_qt_HttpTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

constexpr int64_t kSizeCap = 16 * 1024;
constexpr int kGuardMs = 5000;

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

std::string MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "fuzz_http_reply";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    static qel_qt_CHttpTransport transport;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    CHttpTestServer server([&reply](const CHttpTestServer::SRequest&) { return CHttpTestServer::SReply{reply}; });

    qel_SHttpTransfer transfer;
    transfer.scheme = "http";
    transfer.host = server.GetHost();
    transfer.method = "GET";
    transfer.path = "/";
    transfer.userAgent = "fuzz";
    transfer.sizeCap = kSizeCap;
    transfer.idleTimeoutMs = 1000;
    transfer.deadlineMs = 3000;
    const auto exchange = qel_UHttpTransport::Start(transfer);
    int64_t taken = 0;
    QElapsedTimer guard;
    guard.start();
    using EState = qel_MHttpExchange::EState;
    while (guard.elapsed() < kGuardMs) {
        exchange->WaitForChange(20);
        Require(exchange->CountWaiting() <= static_cast<size_t>(kSizeCap));
        char buffer[4096];
        while (const size_t n = exchange->TakeData(buffer, sizeof buffer))
            taken += static_cast<int64_t>(n);
        if (exchange->GetState() != EState::kRunning)
            break;
    }
    // The deadline ends every exchange well before the guard.
    Require(exchange->GetState() != EState::kRunning);
    Require(taken <= kSizeCap);
    switch (exchange->GetState()) {
    case EState::kComplete:
        Require(exchange->GetStatus() >= 200 && exchange->GetStatus() <= 299);
        Require(taken == exchange->GetReceivedCount());
        Require(exchange->GetError() == nullptr);
        break;
    case EState::kFailed:
        Require(exchange->CountWaiting() == 0);
        Require(!MessageOf(exchange->GetError()).empty());
        break;
    default:
        std::abort();
    }
    return 0;
}
