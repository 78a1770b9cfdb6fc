// The page: a full redraw of 100 frames (text boxes and pictures), the placement of a new
// frame among them, and one step of dragging a frame across the others. Drawing goes to
// a 32-bit surface in memory (text is measured, not rendered), so the figures are the
// container's own work plus pixel filling.
#include "bdl_CComponentArchiver.h"
#include "bdl_CComponentContainer.h"
#include "bdl_CContainerInterface.h"
#include "bdl_CFrameArchiver.h"
#include "bdl_CFrameContainerView.h"
#include "bdl_COverlapFrameContainer.h"
#include "bdl_CTextComponent.h"
#include "bdl_MDocument.h"
#include "bdl_RegisterContainerClasses.h"
#include "bdl_CPictureComponent.h"

#include "qel_CHostWindow.h"
#include "qel_CPlatformPicture.h"

#include "bench_MeasuringPort.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A window without a screen: it paints into a port it holds itself, and its global and local
// coordinates are the same.
class CWindow : public qel_CHostWindow {
public:
    CWindow() : mPort(1200, 900) {}
    // The view goes here, while mPort and these overrides still exist; by the time the base
    // destructor runs, both are gone.
    ~CWindow() override { DeleteFrameView(); }
    qel_CGraphicsPort& GetWindowPort() override { return mPort; }
    qel_CPoint GlobalToLocal(const qel_CPoint& global) const override { return global; }
    qel_CPoint LocalToGlobal(const qel_CPoint& local) const override { return local; }
    bool IsFront() const override { return true; }
    void Select() override {}

protected:
    // Nothing repaints by itself: pending drawing waits for an explicit UpdateNow, which lets a
    // benchmark decide what falls inside its timing.
    void ScheduleUpdate() override {}

private:
    bench_CMeasuringPort mPort;
};

// A document whose page holds n frames, half text boxes, half pictures, placed as the
// program places new frames (the first free place), then some moved to overlap.
struct SPage {
    explicit SPage(int n) : document(bdl_CComponentContainer::AllocateOwnerID())
    {
        // Static because its address is installed for the whole process, beyond the life of any
        // one page; the lambda below runs once, however many pages are built.
        static bench_CMeasuringPortFactory factory;
        static const bool registered = [] {
            qel_MPortFactory::Install(&factory);
            bdl_RegisterContainerClasses();
            return true;
        }();
        (void)registered;
        document.ResetContentRoot();
        auto root = std::make_unique<bdl_CFrameContainerView>(&window, qel_CRect(0, 0, 1200, 900),
                                                              bdl_CFrameContainerView::kOverlap);
        // The raw pointer is taken before the window takes ownership, and is good until
        // DeleteFrameView.
        view = root.get();
        window.AdoptFrameView(std::move(root));
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, document.GetOwnerID());
        auto picture = std::make_unique<qel_CPicture>(qel_CRect(0, 0, 40, 30));
        picture->BeginRecording(nullptr);
        qel_CGraphicsPort* port = picture->GetHandle()->GetRecordingPort();
        // Pixels are offset from the port's own bounds, so the fill covers the 40 by 30 picture
        // wherever its origin lies.
        for (int32_t v = 0; v < 30; ++v)
            for (int32_t h = 0; h < 40; ++h)
                port->SetPixel(port->GetBounds().left + h, port->GetBounds().top + v, qel_CColor::From8Bit(200, 40, 40));
        picture->EndRecording();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < n; ++i) {
            const bool text = i % 2 == 0;
            const bdl_CStorageSpec storageSpec(0, 0, &document);
            std::unique_ptr<bdl_CComponent> made = bdl_CComponentArchiver::Get().Create(
                text ? bdl_CTextComponent::kClassID : bdl_CPictureComponent::kClassID, storageSpec);
            bdl_CComponent* component = document.AddNewComponent(std::move(made));
            // The casts rest on the class ID chosen from the same flag above.
            if (text)
                static_cast<bdl_CTextComponent*>(component)->GetTextContent()->SetText("Frame text, wrapped over lines");
            else
                static_cast<bdl_CPictureComponent*>(component)->GetPictureContent()->SetPicture(
                    std::make_unique<qel_CPicture>(*picture));
            // A NaN point gives no position, which leaves the container to find a free place. It
            // looks among the frames made so far, so each frame must be created before the next is
            // placed.
            const qel_CRect rect = Page().PlaceNewFrame(qel_CPoint(nan, nan), qel_CPoint(text ? 100 : 60, 45), false);
            Page().CreateFrame(component, &window, rect);
        }
        Page().SelectAll();
        // The first painting is done here, outside the timed loops.
        window.UpdateNow();
    }
    ~SPage()
    {
        // The window's binding is replaced with 0 and the view deleted while the document is still
        // alive, since members are destroyed only after this body.
        bdl_CDefContainerInterface::GetInstalled()->BindWindow(&window, 0);
        window.DeleteFrameView();
    }
    // The cast holds because the view was constructed with kOverlap.
    bdl_COverlapFrameContainer& Page() { return static_cast<bdl_COverlapFrameContainer&>(view->GetContainer()); }

    CWindow window;
    bdl_MDocument document;
    bdl_CFrameContainerView* view = nullptr;
};

void BM_PageRedraw(benchmark::State& state)
{
    SPage page(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // UpdateNow paints what is pending, so the whole view has to be marked again in each
        // iteration.
        page.view->Invalidate();
        page.window.UpdateNow();
    }
    state.counters["frames"] = static_cast<double>(page.Page().CountFrames());
}
BENCHMARK(BM_PageRedraw)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PlaceNewFrame(benchmark::State& state)
{
    SPage page(static_cast<int>(state.range(0)));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bdl_CStorageSpec storageSpec(0, 0, &page.document);
    // Made once, untimed: the iterations frame the same component again and again.
    bdl_CComponent* component = page.document.AddNewComponent(bdl_CComponentArchiver::Get().Create(bdl_CTextComponent::kClassID, storageSpec));
    for (auto _ : state) {
        const qel_CRect rect = page.Page().PlaceNewFrame(qel_CPoint(nan, nan), qel_CPoint(175, 50), true);
        bdl_CComponentFrame* frame = page.Page().CreateFrame(component, &page.window, rect);
        page.Page().SetTarget(frame);
        page.window.UpdateNow();
        // Taking the frame away gives the next iteration the same page to search. The removal and
        // the repaint after it are timed too.
        page.Page().RemoveFrame(frame);
        page.window.UpdateNow();
    }
}
BENCHMARK(BM_PlaceNewFrame)->Arg(100)->Unit(benchmark::kMillisecond);

// One step of a drag: the frame moves 5 units along a path across the page, and the
// window repaints what changed.
void BM_DragFrameStep(benchmark::State& state)
{
    SPage page(static_cast<int>(state.range(0)));
    bdl_CComponentFrame* frame = page.Page().GetFirstFrame();
    page.Page().SetTarget(frame);
    double x = 6;
    double dx = 5;
    for (auto _ : state) {
        x += dx;
        // The turn takes effect on the next step, so x runs from 1 to 1001: 996, 1001, then 996
        // again.
        if (x > 1000 || x < 6)
            dx = -dx;
        // The path is a diagonal that wraps: x 596 gives y 611, and x 601 gives y 16, so that one
        // step repaints two places far apart.
        page.Page().MoveFrame(frame, qel_CPoint(x, 15 + std::fmod(x, 600)), true);
        page.window.UpdateNow();
    }
}
BENCHMARK(BM_DragFrameStep)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
