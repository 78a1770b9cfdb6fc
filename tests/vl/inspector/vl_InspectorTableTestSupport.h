// The inspector's table tests: the case table's document fixture (a collection, texts,
// clicks and keys on a test window) with a page on that window whose views make their
// commands for the fixture's undo target.
#pragma once

#include "qel_CFrameView.h"
#include "vl_CaseTableViewTestSupport.h"
#include "vl_UInspectorTableClasses.h"

#include <memory>
#include <vector>

// The page a table view sits on: it answers the undo target of the commands its views make.
class COwnerPage : public qel_CSuperView {
public:
    COwnerPage(qel_CSuperView* superView, const qel_CRect& frame, qel_MCommandOwner* owner)
        : qel_CSuperView(superView, frame, 0), mOwner(owner)
    {
    }
    qel_MCommandOwner* GetCommandOwner() const override { return mOwner; }

private:
    qel_MCommandOwner* mOwner;
};

class CInspectorTableFixture : public CTableViewFixture {
protected:
    void SetUp() override
    {
        CTableViewFixture::SetUp();
        vl_RegisterInspectorTableClasses();
        // The case table's texts and the inspector's titles and alerts.
        texts.reset();
        texts.emplace(std::initializer_list<int16_t>{138, 515, 519, 577, 578, 1152, 1155, 1167, 1171, 640, 641, 643,
                                                     644, 775, 1344, 1408, 514, 1169, 1088},
                      std::initializer_list<int32_t>{21504, 21505, 21506, 21508, 21509, 21525, 21526, 21527, 21536,
                                                     21537});
        auto root = std::make_unique<qel_CFrameView>(window.get(), qel_CRect(0, 0, 320, 260));
        page = new COwnerPage(root.get(), qel_CRect(0, 0, 320, 260), &owner);
        window->AdoptFrameView(std::move(root));
    }
    // Presses at local and drags by each offset in turn before releasing.
    bool Drag(qel_CTableView& view, const qel_CPoint& local, const std::vector<qel_CPoint>& offsets)
    {
        std::vector<qel_CPoint> points;
        for (const qel_CPoint& offset : offsets)
            points.push_back(view.LocalToCanvas(qel_CPoint(local.x + offset.x, local.y + offset.y)));
        CScriptedMouse mouse(points);
        return view.HandleMouseDown(Press(view, local));
    }

    COwnerPage* page = nullptr;
    CNumberedCursorServices cursors;
};
