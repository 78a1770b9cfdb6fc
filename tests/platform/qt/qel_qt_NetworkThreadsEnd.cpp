// Qt Network serves each access manager's http exchanges on a thread of its own, which the
// manager's destructor asks to end and waits for. The wait returns once the thread's event
// loop has finished, before the thread itself has ended: OpenSSL still frees the random
// generators it keeps for the thread as it ends. A test program whose last test destroyed a
// manager could end while that thread was still freeing them, and the leak check at exit then
// counted what was about to be freed as lost (seen under load, about one run in six). The
// program waits at its end, within a guard, until every such thread has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace {

// The name the kernel keeps for the access manager's thread ("QNetworkAccessManager thread",
// cut to the fifteen characters a thread's name can hold).
constexpr const char* kNetworkThreadName = "QNetworkAccessM";

bool NetworkThreadRuns()
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind(kNetworkThreadName, 0) == 0)
            return true;
    }
    return false;
}

class CNetworkThreadsEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (NetworkThreadRuns() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new CNetworkThreadsEnd);

} // namespace
