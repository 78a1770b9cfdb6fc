// vl_CCollectionFrame: the collection box on the page: title bar with the origin's action
// button, the corral of case icons in a scroller, the filter bar, and the collection's
// counts in the status line.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_MDroppable.h"
#include "vl_CFilteredFrame.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class bdl_CComponentReference;
class qel_CCorneredScrollerView;
class qel_CInterchangeFormatData;
class vl_CCollection;
class vl_CCollectionAnimHandler;
class vl_CCollectionComponent;
class vl_CCollectionContent;
class vl_CCorralView;
class vl_CTitleBarButtonView;

// The collection frame's default size on the page, for the frame creator.
struct vl_CCollectionPublic {
    static qel_CPoint DefaultSize() { return qel_CPoint(60.0, 56.0); }
};

// The frame of a collection component (class id 'ColF', an empty layer after its bases').
// Knows the component, its content, the collection and the filter without owning them;
// forgets the last three when they announce their end (-102). Geometry in the frame's own
// coordinates, width W, height H, F the filter bar's height while shown:
//   title bar (0, 0, W, 22); scroller and corral (1, 23, W - 1, H - F - 1); size box the
//   15 by 15 square whose top-left corner is the corral's bottom-right corner.
// The title bar's button performs the origin's action (not for a collection whose lock
// flags hold 0x02). While the mouse is over the frame the status line shows the counts.
//
// Drops: a file ('Qfil') or text ('Qtxt') dropped on the box is imported into its
// collection (vl_MCollectionImports); the formats of the collection drop handlers
// (vl_CCollectionDropHandler) go to their handlers. Dragged cases go to the corral.
// Main thread only.
class vl_CCollectionFrame : public vl_CFilteredFrame, public qel_MDroppableView {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ColF");
    static constexpr int16_t kStatusTexts = 579;
    static constexpr double kTitleBarHeight = 22;
    static constexpr double kSizeBox = 15;
    static constexpr int32_t kResizeCornerPart = 8;

    explicit vl_CCollectionFrame(qel_CHostWindow* window);
    vl_CCollectionFrame(bdl_CComponent* component, qel_CHostWindow* window, const qel_CRect& bounds);
    ~vl_CCollectionFrame() override;

    // The frame archiver's creator: an empty frame that a document's frames fill.
    static std::unique_ptr<bdl_CComponentFrame> Create(qel_CHostWindow* window);
    static const qel_MStreamable::CClassNode& ClassNode();
    const qel_MStreamable::CClassNode& GetFrameClassNode() const override { return ClassNode(); }
    void WriteLayer(qel_CWriteStream&) const {}
    void ReadLayer(qel_CReadStream&) {}
    int32_t GetLayerSize() const { return 0; }
    qel_FourCC GetArchiveID() const override { return kClassID; }

    // The rectangles of the layout for a frame of the size, a filter bar of the height and
    // a title bar of the height (one row unless given).
    static qel_CRect TitleBarRect(const qel_CPoint& size, double titleBarHeight = kTitleBarHeight);
    static qel_CRect ScrollerRect(const qel_CPoint& size, double filterBarHeight,
                                  double titleBarHeight = kTitleBarHeight);
    static qel_CRect SizeBoxRect(const qel_CPoint& size, double filterBarHeight,
                                 double titleBarHeight = kTitleBarHeight);
    // The title bar's height: one row, or two while the action button cannot sit beside
    // the collection's name (vl_CTitleBarButtonView::HoldsButtonBesideName), the button
    // in the second; the scroller starts below it.
    double GetTitleBarHeight() const;
    vl_CTitleBarButtonView* GetTitleBar() const { return mTitleBar; }

    void SetComponent(bdl_CComponent* component) override;
    void CreateSubviews() override;
    // The filtered frame's handlers, then the collection menu handler
    // (vl_CCollectionMenuHandler), then the title button's state, then the handler that
    // connects the box to its origin's animation (vl_CCollectionAnimHandler).
    void InstallHandlers() override;
    // Null before the handlers are installed.
    vl_CCollectionAnimHandler* GetAnimHandler() const { return mAnimHandler.get(); }
    void Draw(qel_CCanvas& canvas) override;
    // The frame takes the size, then the title bar the rows the new width needs.
    void RequestSize(const qel_CPoint& size) override;
    void ReceiveNotification(qel_CNotification& notification) override;
    // The collection's icon and name (vl_CCollapsedCollectionView); the base's face
    // without a collection component.
    qel_CCollapsedView* MakeCollapsedView() override;
    bool UpdateStatusText(const qel_CPoint& point) override;
    // 8, the bottom-right resize corner, for a window point in the size box of an expanded
    // frame; 0 otherwise, and the page tests its own handles.
    int32_t GetHandlePartAt(const qel_CPoint& point) const override;

    vl_CCaseDataFilter* GetFilter() const override;
    vl_CCaseDataFilter* GetFilterState() const override { return GetFilter(); }
    void RelayoutForFilter() override;

    // Tab (the frame being the window's) asks for a new name of the collection; other keys
    // are not handled.
    bool HandleVirtualKeyDown(const qel_CVirtualKeyEvent& event) override;
    // The menu of resource kContextMenuID, whose item handlers name and enable its items,
    // collapsed or open; in an open box the click first selects as in the corral
    // (SelectOnClick).
    std::unique_ptr<qel_CPopupMenu> CreateContextMenu(const qel_CMouseEvent& event) override;
    static constexpr int16_t kContextMenuID = 2560;
    // The frame's own handlers set their items; View In Window, Duplicate and Delete
    // Collection are the page's, enabled exactly as the Object menu enables them.
    void UpdateContextMenu(const qel_CMouseEvent& event, qel_CMenuBar& menuBar, qel_CPopupMenu& menu) override;
    // Over the size box the resize cursor (application cursor 132); elsewhere the base's.
    bool AdjustCursor(const qel_CPoint& point) override;
    static constexpr int32_t kSizeBoxCursor = 132;

    // Busy-marks the content and lets its origin act (a default origin recomputes the
    // formulas, a derived one makes its cases again). The action is not undoable and
    // changes the values earlier steps recorded, so the component's (the document's) undo
    // history is cleared and the document marked changed, as the page's Rerandomize does.
    void PerformOriginAction() override;
    // The origin's action title ("Rerandomize" when the collection has formulas); false
    // when it is empty.
    bool GetActionTitle(qel_CString& title) const override;
    void UpdateTitleButton();

    // "Cases: <1>    Selected: <2>    Filtered: <3>    Attributes: <4>" with the case
    // count, the selected count, the count of cases that pass the filter and the count of
    // attributes that are not standard attributes; false (text unchanged) without a
    // collection or a filter.
    bool GetStatusText(qel_CString& text) const;
    // Puts GetStatusText into the status bar; nothing when it answers false.
    void ShowStatusText();
    // Whether the mouse is over the frame now; the counts follow a change of the collection
    // only then, so that the bar keeps showing the box the mouse is over, not the last one
    // it passed.
    bool IsMouseOverFrame() const;

    // --- Drops.
    static constexpr int32_t kNotImportableFileText = 21517;
    static constexpr int32_t kNoImportableDataText = vl_UResourceIDs::kNoImportableDataText;
    static constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;
    // The drop handlers' formats, then 'Qfil' and 'Qtxt'.
    void GetAcceptableFormats(std::vector<qel_FourCC>& codes) override;
    // An item that carries an attribute ('DCar') is refused; a handler's format only when
    // a handler accepts this drop on this collection (its origin, whether it is empty).
    bool FindAcceptableFormat(qel_CDragClient& drag, int32_t item, qel_FourCC& code) override;
    // Refuses the collection's own data-source reference ('DCrf') or measure ('DCla')
    // dragged from this very frame.
    bool CanAcceptDrag(qel_CDragClient& drag) override;
    // 'Qfil': DropFile; 'Qtxt': DropText; a handler's format: its command, done.
    void ReceiveItem(qel_CDragClient& drag, int32_t item) override;
    // The command of the format's drop handler for this collection; null when none.
    qel_CCommand* MakeDropCommand(qel_CReadStream& stream, qel_FourCC code) override;
    // The corral's area; the whole frame while collapsed.
    qel_CRect GetFeedbackRect() const override;
    void GetTargetRecord(qel_SDragSourceRecord& record) const override;
    qel_MCommandOwner* GetCommandOwner() const override;

    // One dropped file: a ".txt" or ".csv" file is imported into the collection, so is the
    // local file a ".url" shortcut names (its "URL=file://..." line), and the collection
    // remembers the file as its origin, in the same undo step; any other file shows
    // the alert "This file could not be imported..." (text 21517); a file that cannot be
    // read, or is too long to import, says so in a stop alert. Answers whether cases were
    // imported.
    bool DropFile(const qel_CInterchangeFormatData& holder);
    // The text file the user chose to import: its cases go into the collection, and the
    // collection remembers the file as its origin (Import Again), as one undo step. A file
    // too long to be held gives the stop alert of vl_UCollectionImports::CheckImportableSize
    // (what it holds, what can be imported); one that cannot be read or holds no importable
    // data gives "Cannot import from <file name>". Either changes nothing. Answers whether
    // cases were imported.
    bool ImportChosenFile(const qel_CString& path);
    // The same into the collection of the component, wherever the command came from (its
    // box or a case table that shows it).
    static bool ImportChosenFile(vl_CCollectionComponent& component, const qel_CString& path);
    vl_CCollectionComponent* GetCollectionComponent() const { return mComponent; }
    // The text up to its first zero byte, imported after the drag has finished (a deferred
    // call); false when there is no collection to import into.
    bool DropText(const std::string& bytes);
    // A "file://" URL imports that file; any other text goes to the text importers. Text
    // without importable data shows the alert "No importable data found." (text 21518).
    // Nothing when the component has gone. Answers whether cases were imported.
    static bool ImportDroppedText(const bdl_CComponentReference& component, const std::string& text);

    vl_CCollectionContent* GetCollectionContent() const { return mContent; }
    vl_CCollection* GetCollection() const { return mCollection; }
    vl_CCorralView* GetCorralView() const { return mCorral; }
    qel_CCorneredScrollerView* GetScroller() const { return mScroller; }

private:
    void ForgetModels();
    // Gives the title bar the height its button's place needs and the scroller the rest;
    // follows the collection's name from then on.
    void LayoutTitleBar();

    vl_CCollectionComponent* mComponent = nullptr;
    vl_CCollectionContent* mContent = nullptr;
    vl_CCollection* mCollection = nullptr;
    vl_CCaseDataFilter* mFilter = nullptr;
    vl_CTitleBarButtonView* mTitleBar = nullptr;
    qel_CCorneredScrollerView* mScroller = nullptr;
    vl_CCorralView* mCorral = nullptr;
    std::unique_ptr<vl_CCollectionAnimHandler> mAnimHandler;
    bool mLayingOutTitleBar = false;
};
