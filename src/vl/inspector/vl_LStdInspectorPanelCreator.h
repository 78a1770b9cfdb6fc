// vl_LStdInspectorPanelCreator: the panel creator of a panel kind whose model is made on the
// inspector state and whose view on the model.
#pragma once

#include "qel_CView.h"
#include "vl_CInspectorPanelModel.h"

#include <memory>
#include <type_traits>

class qel_CFrameView;

// MakeModel makes a Model(state). MakeView makes a View(superView, bounds, model), or
// View(superView, bounds, model, owner) when the view takes the owner (the inspected
// component's frame view, or null). The view is made inside the super view, so it is
// already listed there: a caller that gives a super view hands the ownership on to it by
// releasing the pointer. The view's contents are not built yet (BuildContents). A model of
// another class gives no view. Main thread only.
template <class Model, class View>
class vl_LStdInspectorPanelCreator : public vl_CInspectorPanelCreator {
public:
    std::unique_ptr<qel_CView> MakeView(qel_CView* superView, const qel_CRect& bounds, vl_CInspectorPanelModel& model,
                                        void* owner) override
    {
        auto* typed = dynamic_cast<Model*>(&model);
        if (typed == nullptr)
            return nullptr;
        auto* super = dynamic_cast<qel_CSuperView*>(superView);
        if constexpr (std::is_constructible_v<View, qel_CSuperView*, const qel_CRect&, Model&, qel_CFrameView*>)
            return std::make_unique<View>(super, bounds, *typed, static_cast<qel_CFrameView*>(owner));
        else
            return std::make_unique<View>(super, bounds, *typed);
    }

    std::unique_ptr<vl_CInspectorPanelModel> MakeModel(vl_CInspectorState& state) override
    {
        return std::make_unique<Model>(state);
    }
};
