#include "qel_linux_CUSBPort.h"

#include "qel_CPort.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

// No device answers to these ids: the port is simply not open, and nothing throws.
TEST(QelUSBPort, MissingDeviceGivesAClosedPort)
{
    auto usb = std::make_unique<qel_linux_CUSBPort>(0xFFFF, 0xFFFE);
    EXPECT_FALSE(usb->IsOpen());
    uint8_t buffer[64];
    size_t size = sizeof buffer;
    EXPECT_FALSE(usb->Read(buffer, size, 10));
    EXPECT_EQ(size, 0u);
    try {
        usb->Write(buffer, 1);
        FAIL() << "wrote to a missing device";
    } catch (const qel_XPlatformError& e) {
        EXPECT_EQ(e.GetCode(), EBADF);
        EXPECT_STREQ(e.what(), "");
    }
    qel_CPort port(std::move(usb));
    EXPECT_FALSE(port.Open());
    EXPECT_FALSE(port.IsOpen());
}
