// vl_CValueObjectFrame: the frame of a slider or meter on the page, the common part of both.
#pragma once

#include "bdl_CFrameMenu.h"
#include "qel_UCommands.h"
#include "vl_CComponentFrame.h"
#include "vl_UCommands.h"

#include <cstdint>
#include <memory>

class qel_CMenu;
class vl_CValueObjectComponent;
class vl_CValueObjectContent;
class vl_CValueObjectView;

// Shows one value object through its view (made by the concrete frame's CreateSubviews).
// While the frame is selected its own menu (3842, "Format Value...") sits first in the menu
// bar. A double click anywhere sends Inspect (7204); Tab, or command 2539, starts editing
// the value in the label. The frame's height follows its view's preferred height (unless
// the frame was made to keep its size), and a value object never collapses. It draws its
// background in the colour scheme's second colour and a grow box in GetGrowBoxArea. Layer
// 'VObF' is empty. The component, content and view are not owned. Main thread only.
class vl_CValueObjectFrame : public vl_CComponentFrame {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("VObF");
    static constexpr int16_t kFrameMenuID = 3842;
    static constexpr int32_t kFormatValueCommand = vl_UCommands::kFormatValue;
    static constexpr int32_t kEditValueCommand = qel_UCommands::kBeginTextEditing;
    static constexpr int32_t kInspectCommand = vl_UCommands::kInspect;
    static constexpr double kInset = 5.0;
    static constexpr double kDefaultWidth = 210.0;
    static constexpr double kGrowBoxSize = 15.0;

    explicit vl_CValueObjectFrame(qel_CHostWindow* window);
    vl_CValueObjectFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CValueObjectFrame() override;

    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }

    // The base's, then keeps the content and makes the frame menu titled with the frame's
    // title.
    void SetComponent(bdl_CComponent* component) override;
    // The Inspect item and the Format Value handler, then the base's.
    void InstallHandlers() override;
    bool ObeyCommand(const qel_CMenuEvent& event) override;
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void Draw(qel_CCanvas& canvas) override;
    void SelectHook() override;
    void DeselectHook() override;
    // The view asking for another height resizes the frame to its preferred height.
    void OnSubviewPreferredSizeChanged(qel_CView* view) override;
    bool CanCollapse(int32_t /*part*/) const override { return false; }
    void CollapseSubviews() override {}
    void ExpandSubviews(const qel_CPoint& /*size*/) override {}
    // At least GetMinimumSize; exactly its height, as the frame fits its rows' height.
    void GetSizeLimits(qel_CPoint& minimum, qel_CPoint& maximum) const override;

    // Wide enough for the label's left inset and the plug, plus 10 (whatever the label's
    // text); the concrete frames say how high.
    virtual qel_CPoint GetMinimumSize() const;
    // The frame height that shows the whole view.
    virtual double GetPreferredFrameHeight() const;
    // Where the grow box is drawn: the content bounds here.
    virtual qel_CRect GetGrowBoxArea() const;
    // The frame's title ("Slider", "Meter").
    virtual qel_CString GetFrameTitle() const = 0;
    // The menu resource of the frame's context menu (3840 sliders, 3841 meters).
    virtual int16_t GetContextMenuID() const = 0;
    // The context menu resource, then, after a separator, the label's text items; none
    // without a content or when the resources lack the menu.
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    // The chain's update, then View In Window, Duplicate and Delete take the state the
    // page's handlers give them for this frame (they are served there).
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;

    // Starts editing the value's text: the label takes the keyboard and selects the value.
    void EditValueText();
    // Resizes the frame (through its container) to its width and the preferred height.
    void FitHeight();

    vl_CValueObjectContent* GetValueObjectContent() const { return mContent; }
    vl_CValueObjectComponent* GetValueObjectComponent() const;
    vl_CValueObjectView* GetValueObjectView() const { return mView; }
    qel_CMenu* GetFrameMenu() const { return mFrameMenu.GetMenu(); }

protected:
    // The size a new frame takes: kDefaultWidth wide, tall enough for the axis, a label
    // line of labelHeight and the thumb's row, inset by kInset.
    static qel_CPoint DefaultSizeFor(double labelHeight);
    void SetValueObjectView(vl_CValueObjectView* view) { mView = view; }
    // The local bounds inset by kInset on every side.
    qel_CRect GetContentBounds() const;

private:
    vl_CValueObjectContent* mContent = nullptr;
    vl_CValueObjectView* mView = nullptr;
    bdl_CFrameMenu mFrameMenu;
    bool mHandlersInstalled = false;
    bool mFitting = false;
};
