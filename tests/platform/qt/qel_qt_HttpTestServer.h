// A tiny HTTP server for the transport tests: it listens on 127.0.0.1 on a port the system
// picks, records the bytes of every request, and answers each with what the test's
// responder returns.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Serves one connection at a time on a thread of its own, only on the loopback address.
// It stops when destroyed, and by itself after kLifetime, so that a test that goes wrong
// cannot leave it running. Each reply closes its connection ("Connection: close"), unless
// the responder asks to hold it open, in which case the server waits for the client to
// close it (as a cancelled download does) and notes that it did. A reply may also go on
// after its bytes: the responder's stream gives more bytes, a piece at a time (with a
// pause between pieces when asked), until it gives none, the client closes the connection
// or the server stops; the server counts what it sent of every reply.
class CHttpTestServer {
public:
    static constexpr std::chrono::seconds kLifetime{30};

    struct SRequest {
        std::string requestLine;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string body;

        // The values of the fields with the name (compared without regard to case).
        std::vector<std::string> Fields(const std::string& name) const
        {
            std::vector<std::string> values;
            for (const auto& [n, v] : fields) {
                if (Lower(n) == Lower(name))
                    values.push_back(v);
            }
            return values;
        }
    };

    struct SReply {
        std::string bytes;
        bool holdOpen = false;
        // More of the reply after its bytes: each call gives the next piece; an empty piece
        // ends the reply.
        std::function<std::string()> stream = nullptr;
        // The pause before each piece of the stream.
        int pauseMs = 0;
    };

    using CResponder = std::function<SReply(const SRequest&)>;

    explicit CHttpTestServer(CResponder responder) : mResponder(std::move(responder))
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (mListener < 0)
            throw std::runtime_error("socket failed");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mListener, 8) != 0 ||
            ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(mListener);
            throw std::runtime_error("cannot listen on 127.0.0.1");
        }
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { Run(); });
    }

    ~CHttpTestServer()
    {
        mStop = true;
        mThread.join();
        ::close(mListener);
    }

    CHttpTestServer(const CHttpTestServer&) = delete;
    CHttpTestServer& operator=(const CHttpTestServer&) = delete;

    uint16_t GetPort() const { return mPort; }
    // "127.0.0.1:<port>", as a Host field names it.
    std::string GetHost() const { return "127.0.0.1:" + std::to_string(mPort); }
    std::string Url(const std::string& path) const { return "http://" + GetHost() + path; }

    std::vector<SRequest> GetRequests() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    int CountConnections() const { return mConnections; }
    // The bytes sent of all replies so far.
    int64_t CountSentBytes() const { return mSent; }

    // Waits, at most timeoutMs (a guard only), until a client has closed a connection the
    // server held open.
    bool WaitForClientClose(int timeoutMs)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mClosed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mClientClosed; });
    }

    // A whole reply: status line, the fields, Connection: close, and the body, with a
    // Content-Length unless withLength is false (the body then ends with the connection).
    static std::string Reply(int status, const std::string& reason, const std::string& body,
                             const std::string& fields = "", bool withLength = true)
    {
        std::string reply = "HTTP/1.1 " + std::to_string(status) + (reason.empty() ? "" : " " + reason) + "\r\n" + fields;
        if (withLength)
            reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return reply + "Connection: close\r\n\r\n" + body;
    }

    static std::string Lower(std::string text)
    {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }

private:
    bool Expired() const { return mStop || std::chrono::steady_clock::now() >= mEnd; }

    // Waits up to 20 ms for the socket to become readable; false when it did not.
    static bool Readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

    void Run()
    {
        while (!Expired()) {
            if (!Readable(mListener))
                continue;
            const int fd = ::accept(mListener, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++mConnections;
            Serve(fd);
            ::close(fd);
        }
    }

    void Serve(int fd)
    {
        std::string bytes;
        size_t headEnd = std::string::npos;
        size_t bodyLength = 0;
        while (!Expired() && bytes.size() < (size_t{4} << 20)) {
            if (headEnd != std::string::npos && bytes.size() >= headEnd + 4 + bodyLength)
                break;
            if (!Readable(fd))
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            bytes.append(buffer, static_cast<size_t>(n));
            if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos)
                bodyLength = ContentLength(bytes.substr(0, headEnd));
        }
        if (headEnd == std::string::npos)
            return;
        SRequest request = Parse(bytes.substr(0, headEnd));
        request.body = bytes.substr(headEnd + 4);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(request);
        }
        const SReply reply = mResponder(request);
        if (!Send(fd, reply.bytes))
            return;
        while (reply.stream) {
            if (reply.pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
            const std::string piece = reply.stream();
            if (piece.empty())
                break;
            if (!Send(fd, piece))
                return;
        }
        if (!reply.holdOpen)
            return;
        while (!Expired()) {
            if (!Readable(fd))
                continue;
            char buffer[256];
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0) {
                NoteClientClosed();
                return;
            }
        }
    }

    void NoteClientClosed()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mClientClosed = true;
        mClosed.notify_all();
    }

    // Sends the bytes, waiting while the client does not take them; false when the client
    // closed the connection (noted) or the server stops first.
    bool Send(int fd, const std::string& bytes)
    {
        for (size_t sent = 0; sent < bytes.size();) {
            if (Expired())
                return false;
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            if ((p.revents & (POLLERR | POLLHUP)) != 0) {
                NoteClientClosed();
                return false;
            }
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (n <= 0) {
                NoteClientClosed();
                return false;
            }
            sent += static_cast<size_t>(n);
            mSent += n;
        }
        return true;
    }

    static SRequest Parse(const std::string& head)
    {
        SRequest request;
        size_t start = 0;
        bool first = true;
        while (start <= head.size()) {
            size_t end = head.find("\r\n", start);
            if (end == std::string::npos)
                end = head.size();
            const std::string line = head.substr(start, end - start);
            start = end + 2;
            if (first) {
                request.requestLine = line;
                first = false;
                continue;
            }
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ')
                ++value;
            request.fields.emplace_back(line.substr(0, colon), line.substr(value));
        }
        return request;
    }

    static size_t ContentLength(const std::string& head)
    {
        for (const std::string& value : Parse(head).Fields("Content-Length"))
            return static_cast<size_t>(std::stoul(value));
        return 0;
    }

    CResponder mResponder;
    int mListener = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mStop{false};
    const std::chrono::steady_clock::time_point mEnd = std::chrono::steady_clock::now() + kLifetime;
    std::atomic<int> mConnections{0};
    std::atomic<int64_t> mSent{0};
    mutable std::mutex mMutex;
    std::condition_variable mClosed;
    std::vector<SRequest> mRequests;
    bool mClientClosed = false;
    std::thread mThread;
};
