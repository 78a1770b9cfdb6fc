// qel_CToolTipList: the tool tips a view registers with its window, and the tool-tip
// service through which the platform shows them.
#pragma once

#include "qel_CRect.h"
#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CHostWindow;
class qel_CView;

// One tip as the platform holds it in a window: its hot rectangle (canvas coordinates; an
// empty one makes the tip inactive) and its text. Deleting it takes the tip out of the
// window.
class qel_MToolTipAttachment {
public:
    virtual ~qel_MToolTipAttachment() = default;
    virtual void SetHotRect(const qel_CRect& canvasRect) = 0;
};

// Where tips are shown; a service (qel_UServices.h): the platform layer installs one
// (tests install theirs). Main thread only.
class qel_MToolTipService {
public:
    virtual ~qel_MToolTipService() = default;
    // A tip in the window over the canvas rectangle, shown after the mouse rested in it for
    // delayTicks (1/60 s, as the platform manages). Null when the window cannot take tips.
    virtual std::unique_ptr<qel_MToolTipAttachment> Attach(qel_CHostWindow& window, const qel_CRect& canvasRect,
                                                           const qel_CString& text, int32_t delayTicks) = 0;

    // The installed service; without one, a service that attaches no tip (tips made then
    // have no attachment and show nowhere).
    static qel_MToolTipService& Get();
    // Installs the service (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static qel_MToolTipService* Install(qel_MToolTipService* service);
};

// The tips of one view, each with a rectangle in canvas coordinates, a text of at most 255
// characters and an id from one program-wide counter (unique, from 1). Owned by its view
// (qel_CView::SetToolTip makes it); deleting it removes its tips from the window. Main
// thread only.
class qel_CToolTipList {
public:
    struct STip {
        qel_CRect rect;
        qel_CString text;
        int32_t id = 0;
        // None when the view had no window or no service was installed when the tip was
        // made; SetTipRect attaches it later when it can.
        std::unique_ptr<qel_MToolTipAttachment> attachment;
    };

    // The delay given to every tip: 45 ticks.
    static constexpr int32_t kDelayTicks = 45;
    // The longest tip text, in characters; longer texts are cut.
    static constexpr size_t kMaxTextChars = 255;

    // An empty list for the view (borrowed: the view owns the list).
    static std::unique_ptr<qel_CToolTipList> Create(qel_CView& view);
    ~qel_CToolTipList();
    qel_CToolTipList(const qel_CToolTipList&) = delete;
    qel_CToolTipList& operator=(const qel_CToolTipList&) = delete;

    // The local rectangle converted to canvas coordinates, then AddTipInWindow with the
    // view's platform window (none outside a window). Returns the new tip's id.
    int32_t AddTip(const qel_CRect& localRect, const qel_CString& text);
    // Takes the next id, attaches the tip to the window (none: not attached) through the
    // installed service and lists it; returns the id.
    int32_t AddTipInWindow(qel_CHostWindow* window, const qel_CRect& canvasRect, const qel_CString& text);
    // Nothing when no tip has the id.
    void RemoveTip(int32_t id);
    // The tip's rectangle becomes the local rectangle in canvas coordinates, and so does its
    // attachment's hot rectangle. Nothing when no tip has the id.
    void SetTipRect(int32_t id, const qel_CRect& localRect);

    int32_t GetDelay() const { return kDelayTicks; }
    size_t CountTips() const { return mTips.size(); }
    // The tip with the id; null for none.
    const STip* FindTip(int32_t id) const;

private:
    explicit qel_CToolTipList(qel_CView& view) : mView(view) {}
    STip* Find(int32_t id);

    qel_CView& mView;
    std::vector<STip> mTips;
};
