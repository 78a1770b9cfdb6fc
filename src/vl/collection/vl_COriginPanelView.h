// vl_COriginPanelView: the base of the panels that show a collection origin's settings in
// the collection's inspector.
#pragma once

#include "qel_CColor.h"
#include "qel_CPen.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

class qel_CFrameView;
class vl_CCollectionOrigin;

// A super view with the controls of one origin. It neither owns its origin nor the frame
// it belongs to (the owner, null until SetOwner); it forgets the origin when the origin is
// destroyed and then reports itself locked. Owned by its super view like any view.
// Subclasses make their controls in CreateSubviews and place them in Layout. Main thread.
class vl_COriginPanelView : public qel_CSuperView, public qel_MReceiver {
public:
    // The panels' background, (242, 230, 191).
    static qel_CColor GetPanelBackgroundColor();
    // Black text on the panel background.
    static qel_CPenColors GetPanelTextColours();

    vl_COriginPanelView(qel_CSuperView* superView, const qel_CRect& bounds, qel_CFrameView* owner,
                        vl_CCollectionOrigin* origin);
    ~vl_COriginPanelView() override;

    // Fills the bounds with the panel background.
    void Draw(qel_CCanvas& canvas) override;
    // The display preferences changed: Layout.
    void OnPreferencesChanged() override;
    // Places the controls; nothing here.
    virtual void Layout() {}
    vl_CCollectionOrigin* GetOrigin() const { return mOrigin; }
    virtual void SetOwner(qel_CFrameView* owner) { mOwner = owner; }
    qel_CFrameView* GetOwner() const { return mOwner; }

    // Without an origin, or while the origin's collection holds lock flag 0x02.
    bool IsLocked() const;
    // 1.8 times the default text font's size, to the nearest whole unit.
    static double GetStandardControlHeight();

    // Forgets the origin when it announces its end; after FollowLock, calls LockChanged when
    // the collection's lock changes or the collection goes. Subclasses pass on what they do
    // not handle.
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // Listens to the origin's collection for 'Tlkc' and its end.
    void FollowLock();
    // The lock may have changed; nothing here.
    virtual void LockChanged() {}

private:
    qel_CFrameView* mOwner;
    vl_CCollectionOrigin* mOrigin;
    qel_MNotifier* mCollection = nullptr;
};
