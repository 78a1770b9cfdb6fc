/*
 * Turns the saved-port file into an open port and serves the port chooser's reading, writing and
 * listing of that file. OpenPort reads the file anew on each call and goes to the serial line when
 * it yields a name, else to USB. ReadSavedPortName and SavePortName are static and keep no state,
 * so the file itself is the only link between a choice and the next look.
 */
#include "pw_CLabProPortSource.h"

#include "pw_ULabProProtocol.h"
#include "qel_linux_CSerialPort.h"
#include "qel_linux_CUSBPort.h"

#include <algorithm>
#include <fstream>
#include <system_error>

pw_CLabProPortSource::pw_CLabProPortSource(std::filesystem::path savedPortFile)
    : mSavedPortFile(std::move(savedPortFile))
{
}

std::unique_ptr<qel_CPlatformPort> pw_CLabProPortSource::OpenPort()
{
    if (!mSavedPortFile.empty()) {
        const std::string name = ReadSavedPortName(mSavedPortFile);
        if (!name.empty()) {
            auto serial = std::make_unique<qel_linux_CSerialPort>(name, kSerialBitsPerSecond);
            if (serial->Open())
                return serial;
            // A saved name that cannot be opened ends the look; there is no fall-back to USB while
            // a name is saved.
            return nullptr;
        }
    }
    auto usb = std::make_unique<qel_linux_CUSBPort>(pw_ULabProProtocol::kVendorId, pw_ULabProProtocol::kProductId);
    if (!usb->IsOpen())
        return nullptr;
    return usb;
}

std::string pw_CLabProPortSource::ReadSavedPortName(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    // One byte more than the limit is asked for, so a file of 4097 bytes or more shows as too long
    // while one of exactly 4096 passes.
    std::string text(kMaxPortNameLength + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxPortNameLength)
        return {};
    text = text.substr(0, text.find_first_of("\r\n"));
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.find('\0') != std::string::npos || !std::filesystem::path(text).is_absolute())
        return {};
    return text;
}

bool pw_CLabProPortSource::SavePortName(const std::filesystem::path& file, const std::string& name)
{
    std::error_code error;
    if (name.empty()) {
        std::filesystem::remove(file, error);
        // Removing a file that does not exist sets no error, so choosing USB twice succeeds twice.
        return !error;
    }
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << name;
    // Closing flushes the stream, so a write that fails only then still shows in the result.
    out.close();
    return static_cast<bool>(out);
}

std::vector<std::string> pw_CLabProPortSource::ListSerialDevices(const std::filesystem::path& deviceFolder)
{
    std::vector<std::string> devices;
    std::error_code error;
    for (std::filesystem::directory_iterator it(deviceFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool adapter = name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
        // The length test admits one digit only: "ttyS3" passes, "ttyS10" does not.
        const bool builtIn = name.size() == 5 && name.rfind("ttyS", 0) == 0 && name[4] >= '0' && name[4] <= '3';
        if (adapter || builtIn)
            devices.push_back(it->path().string());
    }
    std::sort(devices.begin(), devices.end());
    return devices;
}

std::vector<std::string> pw_CLabProPortSource::ListChoices() const
{
    std::vector<std::string> choices = ListSerialDevices(mDeviceFolder);
    const std::string saved = GetSavedPort();
    if (!saved.empty() && std::find(choices.begin(), choices.end(), saved) == choices.end())
        choices.push_back(saved);
    return choices;
}
