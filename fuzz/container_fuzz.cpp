// Reads arbitrary bytes as the container's part of a document file: the content root with
// the components block, then the frames of the page, into a document on a window. What
// was read must write back, and the written bytes must read again and write the same.
//
// Input: the document content and the frames object, big-endian, as a document holds them.
#include "bdl_CFrameContainerView.h"
#include "bdl_CContainerInterface.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"

#include "qel_CDequeSink.h"
#include "qel_CGraphicsPort.h"
#include "qel_CHostWindow.h"
#include "qel_CMemorySink.h"
#include "qel_CReadStream.h"
#include "qel_CWriteStream.h"
#include "qel_Exceptions.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class CPort : public qel_CGraphicsPort {
public:
    CPort(int32_t width = kWidth, int32_t height = kHeight)
        : qel_CGraphicsPort(width, height, 32), mWidth(width), mPixels(static_cast<size_t>(width) * height, 0xFFFFFFFFu)
    {
    }

protected:
    uint32_t* GetScanLine(int32_t row) override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    const uint32_t* GetScanLine(int32_t row) const override { return mPixels.data() + static_cast<size_t>(row) * mWidth; }
    int32_t MeasureText(std::string_view text, const qel_STextState&) override
    {
        return static_cast<int32_t>(text.size()) * 6;
    }
    qel_CFontMetrics MeasureFont(const qel_STextState&) override { return qel_CFontMetrics(); }
    void RenderText(std::string_view, const qel_STextState&, qel_STextMask& mask) override { mask = {}; }

private:
    static constexpr int32_t kWidth = 320;
    static constexpr int32_t kHeight = 240;
    int32_t mWidth;
    std::vector<uint32_t> mPixels;
};

// Offscreen surfaces (pictures, bitmaps) in memory.
class CPortFactory : public qel_MPortFactory {
public:
    std::unique_ptr<qel_CGraphicsPort> MakeOffscreenPort(int32_t width, int32_t height, int32_t) override
    {
        return std::make_unique<CPort>(width, height);
    }
};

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
    CPort mPort;
};

// A document on its own window with an overlap page. Both documents of a run take the same
// owner id (one after the other), since frames store their document's run-time id.
struct SDocument {
    static constexpr uint32_t kOwnerID = 0x51;
    SDocument() : document(kOwnerID)
    {
        document.ResetContentRoot();
        auto root = std::make_unique<bdl_CFrameContainerView>(&window, qel_CRect(0, 0, 320, 240),
                                                              bdl_CFrameContainerView::kOverlap);
        view = root.get();
        window.AdoptFrameView(std::move(root));
        bdl_CDefContainerInterface::GetInstalled()
            ->BindWindow(&window, document.GetOwnerID());
    }
    ~SDocument()
    {
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, 0);
        window.DeleteFrameView();
    }

    // False when the bytes were refused (nothing more to check).
    bool Read(qel_CReadStream& in)
    {
        const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind, &document);
        try {
            document.ReadDocumentContent(in, storageSpec);
            bdl_CStreamableFrames frames(view->GetContainer());
            frames.Read(in);
        } catch (const qel_XIOError&) {
            return false;
        } catch (const qel_XErrorReport&) {
            return false;
        }
        return true;
    }

    std::vector<unsigned char> Write()
    {
        qel_CDequeSink sink;
        qel_CWriteStream out(sink, true);
        const bdl_CStorageSpec storageSpec(1, bdl_CStorageSpec::kDocumentKind);
        document.WriteDocumentContent(out, storageSpec);
        bdl_CStreamableFrames frames(view->GetContainer());
        if (frames.GetStreamedSize() < 0)
            std::abort();
        frames.Write(out);
        return std::vector<unsigned char>(sink.GetBytes().begin(), sink.GetBytes().end());
    }

    CWindow window;
    bdl_MDocument document;
    bdl_CFrameContainerView* view = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CPortFactory factory;
    static const bool registered = [] {
        qel_MPortFactory::Install(&factory);
        bdl_RegisterContainerClasses();
        return true;
    }();
    (void)registered;
    if (size > 0x100000)
        return 0;
    std::vector<unsigned char> input(data, data + size);
    std::vector<unsigned char> written;
    {
        SDocument first;
        qel_CMemorySink sink(input.data(), static_cast<int32_t>(input.size()), static_cast<int32_t>(input.size()));
        qel_CReadStream in(sink, true);
        if (!first.Read(in))
            return 0;
        written = first.Write();
    }
    SDocument second;
    qel_CMemorySink sink(written.data(), static_cast<int32_t>(written.size()), static_cast<int32_t>(written.size()));
    qel_CReadStream in(sink, true);
    if (!second.Read(in))
        std::abort();
    if (second.Write() != written)
        std::abort();
    return 0;
}
