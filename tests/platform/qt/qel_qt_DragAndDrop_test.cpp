#include "qel_qt_CWindow.h"

#include "qel_qt_ControlTestSupport.h"
#include "qel_qt_CMimeDataClient.h"
#include "qel_qt_UMimeData.h"

#include "DropTestSupport.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A window whose root takes drops.
struct SDropWindow {
    SDropWindow()
    {
        window.AdoptFrameView(std::make_unique<CDropFrame>(&window, qel_CRect(0, 0, 160, 100)));
        window.show();
        QApplication::processEvents();
    }
    CDropFrame* Frame() const { return static_cast<CDropFrame*>(window.GetFrameView()); }

    qel_qt_CWindow window{160, 100};
};

class QelQtDragAndDrop : public CDrawingTest {
protected:
    QelQtDragAndDrop()
    {
        first = std::make_unique<SDropWindow>();
        second = std::make_unique<SDropWindow>();
        left = new CDropView(first->Frame(), qel_CRect(0, 0, 60, 60), "left", {kDragTestFormat}, log);
        source = new CDragView(left, qel_CRect(0, 40, 20, 60));
        right = new CDropView(first->Frame(), qel_CRect(80, 0, 140, 60), "right", {kDragTestFormat}, log);
        far = new CDropView(second->Frame(), qel_CRect(0, 0, 60, 60), "far", {kDragTestFormat}, log);
        for (CDropView* target : {left, right, far}) {
            target->onEnter = [this, target](qel_CDragClient& drag) {
                answers.push_back(std::string(target->IsDragFromSameSource(drag) ? "source" : "-") + " " +
                                  (target->IsDragFromSameView(drag) ? "view" : "-") + " " +
                                  (target->IsDragFromSameViewOrSubview(drag) ? "sub" : "-"));
            };
        }
    }

    // Drags from the source as the platform would: its formats become MIME data.
    void StartDrag()
    {
        tracker.onTrack = [this](const qel_CDragReference& drag) { data = qel_qt_UMimeData::MakeMimeData(drag.GetFlavors()); };
        const qel_CPoint start(5, 45);
        const qel_CPoint global = first->window.LocalToGlobal(start);
        qel_SEventRecord record;
        record.whereH = static_cast<int16_t>(global.x);
        record.whereV = static_cast<int16_t>(global.y);
        const qel_CMouseEvent event(kEventMouseDown, record, &first->window, 1);
        CScriptedMouse mouse({{8, 48}});
        ASSERT_TRUE(qel_MDraggableView::TrackDrag(*source, event));
        ASSERT_NE(data, nullptr);
    }

    // The drag enters the window, moves to the point and is dropped there.
    bool DropOn(qel_qt_CWindow& window, const QPointF& point)
    {
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        return drop.isAccepted();
    }

    std::unique_ptr<SDropWindow> first;
    std::unique_ptr<SDropWindow> second;
    CDropView* left = nullptr;
    CDragView* source = nullptr;
    CDropView* right = nullptr;
    CDropView* far = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> answers;
    CCapturingTracker tracker;
    std::unique_ptr<QMimeData> data;
};

} // namespace

// A drag made in one window is dropped on views of that window and of another: every
// drop reaches its target's reading, and the same-source answers come from the identities
// in the drag's record.
TEST_F(QelQtDragAndDrop, DropsReachTheirTargetsWithTheSameSourceAnswer)
{
    StartDrag();
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-quarlo-Qdrg")));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-quarlo-TEST")));
    ASSERT_TRUE(tracker.record.has_value());
    EXPECT_EQ(tracker.record->view, source->GetIdentity());
    EXPECT_NE(tracker.record->view, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(source)))
        << "an identity, never the address";

    EXPECT_TRUE(DropOn(first->window, QPointF(30, 30)));
    EXPECT_TRUE(DropOn(first->window, QPointF(100, 30)));
    EXPECT_TRUE(DropOn(second->window, QPointF(30, 30)));
    EXPECT_EQ(answers, (std::vector<std::string>{"source - sub", "source - -", "- - -"}));
    EXPECT_EQ(first->Frame()->model, (std::vector<std::string>{"payload", "payload"}));
    EXPECT_EQ(second->Frame()->model, (std::vector<std::string>{"payload"}));
    EXPECT_EQ(log.back(), "far end true");

    // Outside every target the drop is refused.
    EXPECT_FALSE(DropOn(first->window, QPointF(150, 90)));
    EXPECT_EQ(first->Frame()->model.size(), 2u);
}

// A record that claims another process never counts as the same source.
TEST_F(QelQtDragAndDrop, RecordsOfAnotherProcessAreNeverTheSameSource)
{
    StartDrag();
    qel_SDragSourceRecord foreign = *tracker.record;
    foreign.processLow ^= 1;
    const auto bytes = foreign.ToBytes();
    data->setData(QStringLiteral("application/x-quarlo-Qdrg"),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), qel_SDragSourceRecord::kSize));
    EXPECT_TRUE(DropOn(first->window, QPointF(30, 30)));
    EXPECT_EQ(answers, (std::vector<std::string>{"- - -"}));
}

// The drag's client is marked when it is dropped: not while it enters, but by the time
// the target reads what was dropped.
TEST_F(QelQtDragAndDrop, DropMarksTheClientBeforeTheTargetReads)
{
    StartDrag();
    const qel_qt_CMimeDataClient* client = nullptr;
    std::vector<uint32_t> marks;
    left->onEnter = [&](qel_CDragClient& drag) {
        client = dynamic_cast<const qel_qt_CMimeDataClient*>(&drag);
        ASSERT_NE(client, nullptr);
        marks.push_back(client->GetDropMark());
    };
    left->onRead = [&](qel_CReadStream&) { marks.push_back(client->GetDropMark()); };
    EXPECT_TRUE(DropOn(first->window, QPointF(30, 30)));
    EXPECT_EQ(marks, (std::vector<uint32_t>{0, 1}));
}
