#include "qel_CToolTipList.h"

#include "ViewTestSupport.h"

#include "qel_CFrameView.h"
#include "qel_CView.h"
#include "qel_UServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// "left top right bottom", whole numbers.
std::string Text(const qel_CRect& r)
{
    const auto n = [](double v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + " " + n(r.top) + " " + n(r.right) + " " + n(r.bottom);
}

// What the platform holds: each attachment made, with its window, hot rectangle, text and
// delay, and whether it is still alive.
struct SHeldTip {
    qel_CHostWindow* window = nullptr;
    qel_CRect hot;
    std::string text;
    int32_t delay = 0;
    bool alive = true;
};

class CRecordingTips : public qel_MToolTipService {
public:
    std::unique_ptr<qel_MToolTipAttachment> Attach(qel_CHostWindow& window, const qel_CRect& rect,
                                                   const qel_CString& text, int32_t delay) override
    {
        held.push_back(std::make_unique<SHeldTip>(SHeldTip{&window, rect, text, delay, true}));
        return std::make_unique<CAttachment>(*held.back());
    }

    // The rectangles of the live tips, oldest first; "-" for an inactive one.
    std::vector<std::string> Live() const
    {
        std::vector<std::string> live;
        for (const auto& tip : held) {
            if (tip->alive) {
                live.push_back(tip->hot.IsEmpty() ? tip->text + " -" : tip->text + " " + Text(tip->hot));
            }
        }
        return live;
    }

    std::vector<std::unique_ptr<SHeldTip>> held;

private:
    class CAttachment : public qel_MToolTipAttachment {
    public:
        explicit CAttachment(SHeldTip& tip) : mTip(tip) {}
        ~CAttachment() override { mTip.alive = false; }
        void SetHotRect(const qel_CRect& rect) override { mTip.hot = rect; }

    private:
        SHeldTip& mTip;
    };

    qel_StInstalled<qel_MToolTipService> mInstalled{this};
};

using Tips = std::vector<std::string>;

// A window whose root lies at (10, 5) on the canvas, with a panel at (20, 10) in it and a
// view at (5, 5) in the panel, so the view's local origin is (35, 20) on the canvas.
class QelToolTipList : public ::testing::Test {
protected:
    QelToolTipList()
    {
        window.AdoptFrameView(std::make_unique<qel_CFrameView>(&window, qel_CRect(10, 5, 190, 115)));
        panel = new qel_CSuperView(window.GetFrameView(), qel_CRect(20, 10, 120, 80), 0);
        view = new qel_CView(panel, qel_CRect(5, 5, 45, 25), 0);
    }

    CRecordingTips tips;
    CTestWindow window{200, 120};
    qel_CSuperView* panel = nullptr;
    qel_CView* view = nullptr;
};

} // namespace

// The view's tip covers its bounds on the canvas and follows it as it moves, resizes,
// hides and shows, also when its super view does; replacing and removing the text
// replaces and removes the platform's tip.
TEST_F(QelToolTipList, TheViewsTipFollowsTheView)
{
    view->SetToolTip("Mean");
    EXPECT_EQ(tips.Live(), (Tips{"Mean 35 20 75 40"}));
    EXPECT_EQ(tips.held[0]->window, &window);
    EXPECT_EQ(tips.held[0]->delay, 45);

    struct SStep {
        const char* name;
        std::function<void()> change;
        Tips expected;
    };
    const SStep steps[] = {
        {"moved", [&] { view->SetLocation(qel_CPoint(15, 5)); }, {"Mean 45 20 85 40"}},
        {"resized", [&] { view->SetSize(qel_CPoint(10, 10)); }, {"Mean 45 20 55 30"}},
        {"super view moved", [&] { panel->SetLocation(qel_CPoint(30, 10)); }, {"Mean 55 20 65 30"}},
        {"hidden", [&] { view->SetShown(false); }, {"Mean -"}},
        {"shown", [&] { view->SetShown(true); }, {"Mean 55 20 65 30"}},
        {"super view hidden", [&] { panel->SetShown(false); }, {"Mean -"}},
        {"shown inside a hidden super view", [&] {
             view->SetShown(false);
             view->SetShown(true);
         }, {"Mean -"}},
        {"super view shown", [&] { panel->SetShown(true); }, {"Mean 55 20 65 30"}},
        {"moved out of the super view's frame", [&] { view->SetLocation(qel_CPoint(500, 5)); }, {"Mean -"}},
        {"moved back", [&] { view->SetLocation(qel_CPoint(15, 5)); }, {"Mean 55 20 65 30"}},
        {"text replaced", [&] { view->SetToolTip("Median"); }, {"Median 55 20 65 30"}},
        {"text removed", [&] { view->SetToolTip(""); }, {}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(tips.Live(), step.expected);
    }
    EXPECT_EQ(view->GetToolTipID(), -1);
    EXPECT_EQ(view->GetToolTipList()->CountTips(), 0u);
}

// Ids come from one counter for the whole program: unique and rising. Unknown ids change
// nothing; deleting the view takes its tips out of the window.
TEST_F(QelToolTipList, KeepsTipsByProgramWideIds)
{
    view->SetToolTip("one");
    const int32_t first = view->GetToolTipID();
    auto* other = new qel_CView(panel, qel_CRect(0, 40, 10, 50), 0);
    other->SetToolTip("two");
    EXPECT_GT(first, 0);
    EXPECT_EQ(other->GetToolTipID(), first + 1);

    qel_CToolTipList& list = *view->GetToolTipList();
    const int32_t extra = list.AddTip(qel_CRect(0, 0, 5, 5), "corner");
    EXPECT_EQ(extra, first + 2);
    EXPECT_EQ(tips.Live(), (Tips{"one 35 20 75 40", "two 30 55 40 65", "corner 35 20 40 25"}));

    list.SetTipRect(extra + 100, qel_CRect(0, 0, 1, 1));
    list.RemoveTip(extra + 100);
    EXPECT_EQ(list.CountTips(), 2u);
    list.SetTipRect(extra, qel_CRect(1, 1, 2, 2));
    EXPECT_EQ(Text(list.FindTip(extra)->rect), "36 21 37 22");
    list.RemoveTip(extra);
    EXPECT_EQ(list.FindTip(extra), nullptr);
    EXPECT_EQ(tips.Live(), (Tips{"one 35 20 75 40", "two 30 55 40 65"}));

    delete other;
    EXPECT_EQ(tips.Live(), (Tips{"one 35 20 75 40"}));
}

// Texts are cut to 255 characters, counted as characters, not bytes.
TEST_F(QelToolTipList, CutsLongTextsTo255Characters)
{
    struct SRow {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::string e = "\xC3\xA9"; // é, two bytes
    std::string e255;
    for (int i = 0; i < 255; ++i) {
        e255 += e;
    }
    const SRow rows[] = {
        {"255 plain", std::string(255, 'x'), std::string(255, 'x')},
        {"256 plain", std::string(256, 'x'), std::string(255, 'x')},
        {"255 two-byte", e255, e255},
        {"256 two-byte", e255 + e, e255},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        view->SetToolTip(row.text);
        EXPECT_EQ(std::string(view->GetToolTipList()->FindTip(view->GetToolTipID())->text), row.expected);
        EXPECT_EQ(tips.held.back()->text, row.expected);
    }
}

// A view outside any window, or a tip made before a service was installed, has no
// attachment; it is attached once it is placed where it can show.
TEST_F(QelToolTipList, AttachesTipsThatCouldNotBeAttachedOnceTheyShow)
{
    auto loose = std::make_unique<qel_CSuperView>(nullptr, qel_CRect(0, 0, 10, 10), 0);
    loose->SetToolTip("loose");
    EXPECT_TRUE(tips.held.empty());
    EXPECT_EQ(loose->GetToolTipList()->CountTips(), 1u);

    {
        const qel_StInstalled<qel_MToolTipService> none(nullptr);
        view->SetToolTip("early");
        EXPECT_TRUE(tips.held.empty());
    }
    view->SetLocation(qel_CPoint(6, 5));
    EXPECT_EQ(tips.Live(), (Tips{"early 36 20 76 40"}));
}
