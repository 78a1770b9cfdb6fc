#include "qel_linux_CSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

bool SpeedCode(int32_t bitsPerSecond, speed_t& code)
{
    switch (bitsPerSecond) {
    case 1200: code = B1200; return true;
    case 2400: code = B2400; return true;
    case 4800: code = B4800; return true;
    case 9600: code = B9600; return true;
    case 19200: code = B19200; return true;
    case 38400: code = B38400; return true;
    case 57600: code = B57600; return true;
    case 115200: code = B115200; return true;
    case 230400: code = B230400; return true;
    default: return false;
    }
}

// Waits for the descriptor to become ready for the events; false when the time ran out.
// A hang-up or error on the line raises.
bool WaitFor(int fd, short events, int32_t timeoutMs)
{
    pollfd entry{fd, events, 0};
    for (;;) {
        const int ready = poll(&entry, 1, timeoutMs > 0 ? timeoutMs : 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            throw qel_XPlatformError(errno);
        if (ready == 0)
            return false;
        if ((entry.revents & events) != 0)
            return true;
        // POLLHUP or POLLERR without the event: the other end is gone.
        throw qel_XPlatformError(EIO);
    }
}

} // namespace

qel_linux_CSerialPort::qel_linux_CSerialPort(std::string path, int32_t bitsPerSecond)
    : mPath(std::move(path)), mBitsPerSecond(bitsPerSecond)
{
}

qel_linux_CSerialPort::~qel_linux_CSerialPort()
{
    Close();
}

bool qel_linux_CSerialPort::Open()
{
    if (IsOpen())
        return true;
    speed_t speed = B0;
    if (!SpeedCode(mBitsPerSecond, speed))
        return false;
    // Non-blocking, so that a line without carrier does not hold up the open; reads and
    // writes wait with poll instead.
    const int fd = open(mPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        close(fd);
        return false;
    }
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, speed) != 0 || cfsetospeed(&settings, speed) != 0
        || tcsetattr(fd, TCSANOW, &settings) != 0) {
        close(fd);
        return false;
    }
    mFd = fd;
    return true;
}

void qel_linux_CSerialPort::Close()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}

bool qel_linux_CSerialPort::Read(uint8_t* buffer, size_t& size, int32_t timeoutMs)
{
    const size_t wanted = size;
    size = 0;
    if (!IsOpen())
        return false;
    if (wanted == 0)
        return true;
    if (!WaitFor(mFd, POLLIN, timeoutMs))
        throw qel_XCommTimeoutError(ETIMEDOUT);
    for (;;) {
        const ssize_t got = read(mFd, buffer, wanted);
        if (got > 0) {
            size = static_cast<size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            throw qel_XCommTimeoutError(ETIMEDOUT);
        // Readable but nothing to read is the end of the line.
        throw qel_XPlatformError(got == 0 ? EIO : errno);
    }
}

int32_t qel_linux_CSerialPort::Write(const uint8_t* bytes, size_t length)
{
    if (!IsOpen())
        throw qel_XPlatformError(EBADF);
    while (length > 0) {
        const ssize_t put = write(mFd, bytes, length);
        if (put > 0) {
            bytes += put;
            length -= static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            throw qel_XPlatformError(errno);
        if (!WaitFor(mFd, POLLOUT, kWriteTimeoutMs))
            throw qel_XCommTimeoutError(ETIMEDOUT);
    }
    return 0;
}

void qel_linux_CSerialPort::Purge()
{
    if (IsOpen())
        tcflush(mFd, TCIOFLUSH);
}
