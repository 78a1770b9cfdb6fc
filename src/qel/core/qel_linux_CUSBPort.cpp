#include "qel_linux_CUSBPort.h"

#include <libusb.h>

#include <algorithm>
#include <cerrno>
#include <vector>

struct qel_linux_CUSBPort::SImpl {
    libusb_context* context = nullptr;
    libusb_device_handle* device = nullptr;
    int interfaceNumber = -1;  // claimed when not -1
    uint8_t inEndpoint = 0;    // 0: none
    uint8_t outEndpoint = 0;
    bool inIsInterrupt = false;
    bool outIsInterrupt = false;

    ~SImpl()
    {
        if (device != nullptr) {
            if (interfaceNumber >= 0) {
                if (inEndpoint != 0)
                    libusb_clear_halt(device, inEndpoint);
                if (outEndpoint != 0)
                    libusb_clear_halt(device, outEndpoint);
                libusb_release_interface(device, interfaceNumber);
            }
            libusb_close(device);
        }
        if (context != nullptr)
            libusb_exit(context);
    }

    // Selects the first configuration, claims its first interface and finds the first in
    // and out endpoints. False leaves what was claimed for the destructor to give back.
    bool Configure()
    {
        libusb_device* const usbDevice = libusb_get_device(device);
        libusb_config_descriptor* config = nullptr;
        if (libusb_get_config_descriptor(usbDevice, 0, &config) != 0 || config == nullptr)
            return false;
        bool ok = false;
        int current = -1;
        if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0
            && libusb_get_configuration(device, &current) == 0
            && (current == config->bConfigurationValue
                || libusb_set_configuration(device, config->bConfigurationValue) == 0)) {
            const libusb_interface_descriptor& setting = config->interface[0].altsetting[0];
            libusb_set_auto_detach_kernel_driver(device, 1);
            if (libusb_claim_interface(device, setting.bInterfaceNumber) == 0) {
                interfaceNumber = setting.bInterfaceNumber;
                FindEndpoints(setting);
                ok = true;
            }
        }
        libusb_free_config_descriptor(config);
        return ok;
    }

    void FindEndpoints(const libusb_interface_descriptor& setting)
    {
        for (int i = 0; i < setting.bNumEndpoints; ++i) {
            const libusb_endpoint_descriptor& endpoint = setting.endpoint[i];
            const int type = endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
            if (type != LIBUSB_TRANSFER_TYPE_BULK && type != LIBUSB_TRANSFER_TYPE_INTERRUPT)
                continue;
            const bool isIn = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
            if (isIn && inEndpoint == 0) {
                inEndpoint = endpoint.bEndpointAddress;
                inIsInterrupt = type == LIBUSB_TRANSFER_TYPE_INTERRUPT;
            } else if (!isIn && outEndpoint == 0) {
                outEndpoint = endpoint.bEndpointAddress;
                outIsInterrupt = type == LIBUSB_TRANSFER_TYPE_INTERRUPT;
            }
        }
    }

    int Transfer(uint8_t endpoint, bool interrupt, uint8_t* data, int length, int& done, int32_t timeoutMs)
    {
        const unsigned int timeout = static_cast<unsigned int>(std::max(timeoutMs, 1));
        done = 0;
        return interrupt ? libusb_interrupt_transfer(device, endpoint, data, length, &done, timeout)
                         : libusb_bulk_transfer(device, endpoint, data, length, &done, timeout);
    }
};

qel_linux_CUSBPort::qel_linux_CUSBPort(uint16_t vendorId, uint16_t productId)
    : mImpl(std::make_unique<SImpl>())
{
    if (libusb_init(&mImpl->context) != 0) {
        mImpl->context = nullptr;
        return;
    }
    mImpl->device = libusb_open_device_with_vid_pid(mImpl->context, vendorId, productId);
    if (mImpl->device != nullptr && !mImpl->Configure())
        mImpl = std::make_unique<SImpl>();
}

qel_linux_CUSBPort::~qel_linux_CUSBPort() = default;

bool qel_linux_CUSBPort::IsOpen() const
{
    return mImpl->device != nullptr && mImpl->interfaceNumber >= 0;
}

bool qel_linux_CUSBPort::Read(uint8_t* buffer, size_t& size, int32_t timeoutMs)
{
    const int wanted = static_cast<int>(std::min(size, kMaxPacketSize));
    size = 0;
    if (!IsOpen() || mImpl->inEndpoint == 0)
        return false;
    int done = 0;
    const int result = mImpl->Transfer(mImpl->inEndpoint, mImpl->inIsInterrupt, buffer, wanted, done, timeoutMs);
    size = static_cast<size_t>(std::max(done, 0));
    if (result == LIBUSB_ERROR_TIMEOUT && done == 0)
        throw qel_XCommTimeoutError(ETIMEDOUT);
    if (result != 0 && result != LIBUSB_ERROR_TIMEOUT)
        throw qel_XPlatformError(result);
    return true;
}

int32_t qel_linux_CUSBPort::Write(const uint8_t* bytes, size_t length)
{
    if (!IsOpen() || mImpl->outEndpoint == 0)
        throw qel_XPlatformError(EBADF);
    // The library wants a writable buffer even for sending.
    std::vector<uint8_t> copy(bytes, bytes + length);
    size_t sent = 0;
    while (sent < length) {
        const int chunk = static_cast<int>(std::min<size_t>(length - sent, 1 << 20));
        int done = 0;
        const int result = mImpl->Transfer(mImpl->outEndpoint, mImpl->outIsInterrupt, copy.data() + sent, chunk,
                                           done, kWriteTimeoutMs);
        if (result == LIBUSB_ERROR_TIMEOUT && done == 0)
            throw qel_XCommTimeoutError(ETIMEDOUT);
        if (result != 0 && result != LIBUSB_ERROR_TIMEOUT)
            throw qel_XPlatformError(result);
        sent += static_cast<size_t>(done);
    }
    return 0;
}

void qel_linux_CUSBPort::GetLibraryVersion(uint16_t& major, uint16_t& minor, uint16_t& micro)
{
    const libusb_version* version = libusb_get_version();
    major = version->major;
    minor = version->minor;
    micro = version->micro;
}
