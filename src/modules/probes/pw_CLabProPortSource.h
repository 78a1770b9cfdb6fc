// pw_CLabProPortSource: where the LabPro worker finds its device, the serial line saved
// by the port chooser or the LabPro's USB id, and the saved port's file.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class qel_CPlatformPort;

// The device a LabPro interface talks to. The worker asks it on its working thread each
// time it looks for the device; tests answer with a port to a simulated device.
class pw_MLabProPortSource {
public:
    virtual ~pw_MLabProPortSource() = default;
    // Working thread: the device's port, open; null when no device is there. Never throws.
    virtual std::unique_ptr<qel_CPlatformPort> OpenPort() = 0;
};

// The program's source: the serial device named in the saved-port file when there is one
// (a LabPro on a serial cable or a USB serial adapter, 38400 bits per second), otherwise
// the first USB device with the LabPro's vendor and product id. Access to either is the
// user's set-up (a udev rule giving the user's group the device). Reads the file on
// each look, so that a port chosen while the program runs is used at the next look.
class pw_CLabProPortSource : public pw_MLabProPortSource {
public:
    static constexpr int32_t kSerialBitsPerSecond = 38400;
    static constexpr const char* kSavedPortFile = "LabPro Port";
    // A longer name is no device name: the file is ignored.
    static constexpr size_t kMaxPortNameLength = 4096;

    // The file that holds the saved port's name; empty for none (USB only).
    explicit pw_CLabProPortSource(std::filesystem::path savedPortFile);

    std::unique_ptr<qel_CPlatformPort> OpenPort() override;

    // The saved device's path: the file's first line, without surrounding blanks; empty
    // when the file is missing, unreadable, too long, or names no absolute path.
    static std::string ReadSavedPortName(const std::filesystem::path& file);
    // Writes the name as the file's whole content (an empty name removes the file: USB
    // again). False when the file cannot be written.
    static bool SavePortName(const std::filesystem::path& file, const std::string& name);
    // The serial devices the chooser offers: /dev/ttyUSB*, /dev/ttyACM* and /dev/ttyS0 to
    // /dev/ttyS3 that exist, in name order.
    static std::vector<std::string> ListSerialDevices(const std::filesystem::path& deviceFolder = "/dev");

    const std::filesystem::path& GetSavedPortFile() const { return mSavedPortFile; }
    // Where the chooser looks for serial devices; "/dev" unless a test names another.
    void SetDeviceFolder(std::filesystem::path folder) { mDeviceFolder = std::move(folder); }
    // The chooser's serial devices: those of the device folder, and the saved port after
    // them when it is not among them (a link of the user's, say).
    std::vector<std::string> ListChoices() const;
    // The saved port: the serial device's path, or empty for USB.
    std::string GetSavedPort() const { return mSavedPortFile.empty() ? std::string() : ReadSavedPortName(mSavedPortFile); }
    // The chooser's choice: a serial device's path, or empty for USB. False when there is
    // no preferences folder or the file cannot be written.
    bool SavePort(const std::string& name) const
    {
        return !mSavedPortFile.empty() && SavePortName(mSavedPortFile, name);
    }

private:
    std::filesystem::path mSavedPortFile;
    std::filesystem::path mDeviceFolder = "/dev";
};
