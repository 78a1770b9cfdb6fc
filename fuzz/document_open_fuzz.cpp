// Opens arbitrary bytes as a document file the way the program's File > Open does: every
// class the program registers at start-up, its texts and standard units, a text engine for
// its edit views (one that keeps the text and draws nothing), the page content it makes,
// vl_CDocument::Open on a file. The page is shown on a window, sized to its content as the
// document view sizes it, and drawn; the document is saved, the saved file
// opened again, drawn, and its counts and saved bytes compared with the first.
//
// Input: a whole document file.
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "qel_BoxTextPort.h"
#include "qel_CDequeSink.h"
#include "qel_CFileSpec.h"
#include "qel_CHostWindow.h"
#include "qel_IconTestSupport.h"
#include "qel_PlainTextEngine.h"
#include "quarlo_Resources.h"
#include "vl_CContainerContent.h"
#include "vl_CDocument.h"
#include "vl_CStdUnitRegistryHelper.h"
#include "vl_UDocumentFile.h"
#include "vl_UProgramClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "document open fuzz: %s\n", what.c_str());
    std::abort();
}

// The visible part of the program's document window at its first size.
constexpr int32_t kWindowWidth = 640;
constexpr int32_t kWindowHeight = 480;

class CWindow : public qel_CHostWindow {
public:
    ~CWindow() override { DeleteFrameView(); }
    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override { return global; }
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override { return local; }
    bool IsFront() const override { return true; }
    void Select() override {}

protected:
    void ScheduleUpdate() override {}

private:
    qel_CBoxTextPort mPort{kWindowWidth, kWindowHeight};
};

// The program's icons are those of its resource folder; art of one colour stands in for
// their pictures. An id without art is none, as in the program.
class CResourceIcons : public qel_MIconSource {
public:
    std::shared_ptr<const qel_MPlatformIcon> LoadIcon(int32_t id) override
    {
        const std::filesystem::path folder = std::filesystem::path(QUARLO_RESOURCE_DIR) / "icons";
        for (const int side : {16, 32, 48}) {
            if (std::filesystem::exists(folder / (std::to_string(id) + "-" + std::to_string(side) + ".png")))
                return std::make_shared<CSolidIcon>(0xFF336699u);
        }
        return nullptr;
    }
};

void RegisterProgram()
{
    // As the program's start-up registers them.
    quarlo_RegisterResources();
    vl_RegisterProgramClasses();
    static auto* const units =
        new vl_CStdUnitRegistryHelper(vl_CStdUnitRegistryHelper::StandardUnitsFile(QUARLO_RESOURCE_DIR));
    vl_CUnitRegistryHelper::Install(units);
    static qel_CBoxTextPortFactory ports;
    qel_MPortFactory::Install(&ports);
    static CResourceIcons icons;
    qel_MIconSource::Install(&icons);
    // The program's edit views take their text engine from the platform; a test's
    // statement and a text box have one when they are laid out.
    static CPlainEngine textEngine;
    vl_CDocument::SetContentFactory([] { return std::make_unique<vl_CContainerContent>(); });
}

// A folder of the process's own for the files, removed at exit (kept for the whole run).
const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path* const folder = [] {
        auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                               ("quarlo-open-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(WorkFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What Save writes to the document's file. (Save itself also waits until the file is on
// the disk, which would make a run of the fuzzer wait on the disk.)
std::string Saved(vl_CDocument& document)
{
    document.GetContent().FinishEditing();
    qel_CDequeSink sink;
    vl_UDocumentFile::WriteDocumentFile(sink, document.GetContent(), nullptr);
    return std::string(sink.GetBytes().begin(), sink.GetBytes().end());
}

bool HoldsID(const std::string& bytes, size_t at, uint32_t id)
{
    if (at + 4 > bytes.size())
        return false;
    uint32_t big = 0;
    uint32_t little = 0;
    for (size_t k = 0; k < 4; ++k) {
        const auto byte = static_cast<uint8_t>(bytes[at + k]);
        big = (big << 8) | byte;
        little |= static_cast<uint32_t>(byte) << (8 * k);
    }
    return big == id || little == id;
}

// The two saves are the same but where the documents' run-time owner ids stand (component
// references store them): every byte that differs lies in four bytes that hold the first
// document's id in the first save and the second's in the second, in either byte order.
bool SameSaveButOwnerIDs(const std::string& first, uint32_t firstID, const std::string& second, uint32_t secondID)
{
    if (first.size() != second.size())
        return false;
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] == second[i])
            continue;
        bool explained = false;
        for (size_t k = i >= 3 ? i - 3 : 0; k <= i && !explained; ++k) {
            if (HoldsID(first, k, firstID) && HoldsID(second, k, secondID)) {
                explained = true;
                i = k + 3;
            }
        }
        if (!explained)
            return false;
    }
    return true;
}

// One open document on a window of its own, its page laid out and drawn.
struct SOpened {
    explicit SOpened(const std::filesystem::path& file) : result(document.Open(qel_CFileSpec(file)))
    {
        if (!result.opened)
            return;
        auto& content = dynamic_cast<vl_CContainerContent&>(document.GetContent());
        bdl_CFrameContainerView& page = content.ShowOn(window, qel_CRect(0, 0, kWindowWidth, kWindowHeight));
        // The document view makes the page its content's size and one window more.
        double width = 0;
        double height = 0;
        content.GetContentSize(width, height);
        const double limit = bdl_COverlapFrameContainer::kMaxPageExtent;
        if (!(width >= 0 && width <= limit && height >= 0 && height <= limit))
            Fail("the page's content is " + std::to_string(width) + " by " + std::to_string(height));
        page.RequestSize(qel_CPoint(width + kWindowWidth, height + kWindowHeight));
        window.InvalidateCanvasRect(qel_CRect(0, 0, kWindowWidth, kWindowHeight));
        window.UpdateNow();
    }
    ~SOpened()
    {
        if (auto* content = dynamic_cast<vl_CContainerContent*>(&document.GetContent()))
            content->Unshow();
    }
    uint32_t GetOwnerID() const { return dynamic_cast<const vl_CContainerContent&>(document.GetContent()).GetOwnerID(); }
    int32_t CountComponents() const { return document.GetContent().CountComponents(); }
    int32_t CountFrames() const { return document.GetContent().CountFrames(); }

    CWindow window;
    vl_CDocument document;
    vl_CDocument::SOpenResult result;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterProgram(), true);
    (void)registered;
    if (size > 0x40000)
        return 0;
    const std::filesystem::path input = WorkFolder() / "input.qro";
    const std::filesystem::path saved = WorkFolder() / "saved.qro";
    WriteFile(input, std::string(reinterpret_cast<const char*>(data), size));
    std::string first;
    uint32_t firstID = 0;
    int32_t components = 0;
    int32_t frames = 0;
    {
        SOpened opened(input);
        if (!opened.result.opened)
            return 0;
        // Whatever opened saves: a partly read document as what it kept.
        first = Saved(opened.document);
        WriteFile(saved, first);
        components = opened.CountComponents();
        frames = opened.CountFrames();
        firstID = opened.GetOwnerID();
    }
    SOpened reopened(saved);
    if (!reopened.result.opened || !reopened.result.message.empty())
        Fail("the saved document does not open whole: " + reopened.result.message);
    if (reopened.CountComponents() != components || reopened.CountFrames() != frames)
        Fail("the saved document opens with other counts");
    if (!SameSaveButOwnerIDs(first, firstID, Saved(reopened.document), reopened.GetOwnerID()))
        Fail("the saved document saves other bytes");
    return 0;
}
