// vl_CStatFrame: the frame that shows a test object on a page: its title bar, the filter
// formula bar and the result text; vl_CStatTestFrame and vl_CStatEstimateFrame, the frames
// of hypothesis tests and of estimates and models.
#pragma once

#include "bdl_CFrameMenu.h"
#include "qel_MNotifier.h"
#include "vl_CFilteredFrame.h"
#include "vl_UCommands.h"

#include <memory>

class qel_CControlTextView;
class qel_CMenu;
class qel_CMenuBar;
class vl_CStatComponent;
class vl_CStatContent;
class vl_CStatView;
class vl_CTitleBarPopupView;
class vl_CTitleBarView;

// Subviews: the title bar 'stit' along the top with the kind pop-up at its right, and the
// test's view 'stvw' (vl_CStatView: attribute panel, specific view, result text) below
// it, down to the filter bar. The object menu (3584, "&Test", "E&stimate" or "&Model")
// sits in the menu bar while the frame is selected and is its context menu; the handlers
// of that menu, of the pop-up and of "Collect Results As Measures" are in its chain.
// Layers 'stfr',
// 'staf' and 'stef' are empty: everything is rebuilt from the component. The component,
// its content and the views are not owned. Main thread.
class vl_CStatFrame : public vl_CFilteredFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stfr");
    static constexpr qel_FourCC kTitleBarID = qel_FourChar("stit");
    static constexpr qel_FourCC kTextViewID = qel_FourChar("stvw");
    static constexpr int16_t kObjectMenuID = 3584;
    static constexpr int16_t kPopupMenuID = 3585;
    // The object's own commands at the end of the context menu.
    static constexpr int16_t kObjectCommandsMenuID = kPopupMenuID;
    // The size of a new frame.
    static qel_CPoint DefaultSize() { return qel_CPoint(280.0, 310.0); }

    vl_CStatFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    // A frame to be read: its component comes with its layers.
    explicit vl_CStatFrame(qel_CHostWindow* window);
    ~vl_CStatFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // The base's, then remembers the component as a test object (null for any other).
    void SetComponent(bdl_CComponent* component) override;
    // The stored frame names a component that is not a test object (the placeholder of one
    // holding a test this build lacks): the frame is kept as a placeholder too.
    bool DeclinesStoredRecord() const override;
    // The filter bar, then the title bar and the test's view.
    void CreateSubviews() override;
    // The base's, then the menu handlers (the formula items of the result text's current
    // nugget among them); fills the kind pop-up and the object menu.
    void InstallHandlers() override;
    // A copy of the object menu; for a click on the test's view then the result text's
    // items (Cut 12, Copy 13, Paste 14 and Delete Text 15) and "Edit Formula" (7164), "Cut
    // Formula" (7165), "Copy Formula" (7168), "Paste Formula" (7166) and "Clear Formula"
    // (7167), after the attribute panel selected the role under the click; last, after a
    // separator, the object's own commands of menu 3585: "Inspect" (7204, named by the
    // frame's inspect item; a model object's alone), "View In Window" (2576), "Duplicate
    // Test" (2537) and "Delete Test" (2538).
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The chain's update, then the object's own commands take the state the page's
    // handlers give them for the frame (they are served there).
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;
    void SelectHook() override;
    void DeselectHook() override;
    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override;
    void RelayoutForFilter() override;

    // The rectangle of the result text.
    qel_CRect GetTextRect() const;
    vl_CTitleBarView* GetTitleBar() const;
    // The result text of the test's view.
    qel_CControlTextView* GetTextView() const;
    vl_CStatView* GetStatView() const { return mStatView; }
    vl_CStatContent* GetStatContent() const { return mContent; }
    // The object menu, wherever it is (in the menu bar while the frame is selected).
    qel_CMenu& GetObjectMenu() const;

private:
    void SetObjectMenuMaker();

    vl_CStatComponent* mComponent = nullptr;
    vl_CStatContent* mContent = nullptr;
    vl_CTitleBarPopupView* mTitleBar = nullptr;
    vl_CStatView* mStatView = nullptr;
    // In the menu bar while the frame is selected.
    bdl_CFrameMenu mObjectMenu;
    bool mHandlersInstalled = false;
};

class vl_CStatTestFrame : public vl_CStatFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("staf");
    using vl_CStatFrame::vl_CStatFrame;
    // The frame archiver's creator.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// A double click on the frame of a model object posts the inspect command (7204) to the
// application after the current event; estimates take clicks as any test frame does.
class vl_CStatEstimateFrame : public vl_CStatFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("stef");
    static constexpr int32_t kInspectCommand = vl_UCommands::kInspect;
    using vl_CStatFrame::vl_CStatFrame;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    // The frame archiver's creator.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }
};

// Enters the frame creators of test, estimate and model frames and the makers of new
// test objects, so that the tool shelf's tools make them on a page, and the test and
// estimate frames with the frame archiver.
void vl_RegisterStatFrameClasses();
