// qel_CMFSView: a view that shows one styled math-text expression in a rectangle, wrapped
// to its width; and qel_CMFSEditView, the same view edited in place.
#pragma once

#include "qel_CMFSEditSession.h"
#include "qel_CMFSExpression.h"
#include "qel_CScroller.h"
#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <memory>
#include <string>

class qel_CCanvas;

// Shows the watched expression (not owned), or a private copy of it with the copy flag.
// The style record is the creator's (a text box's style), read for every layout and
// changed in place by SetStyle. The view listens to the expression for 'ExCh' and 'LyCh'
// and redraws; its preferred size is the text's size. Main thread only.
class qel_CMFSView : public qel_CView, public qel_MReceiver {
public:
    qel_CMFSView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style, qel_CMFSExpression* expression,
                 bool copy, qel_FourCC viewId);
    ~qel_CMFSView() override;

    void SetExpression(qel_CMFSExpression* expression);
    qel_CMFSExpression& GetDisplayedExpression();
    qel_SMFSStyle* GetStyleRecord() const;
    void SetMargins(double left, double top, double right, double bottom);

    virtual qel_SMFSNode* GetRoot();
    virtual bool IsEmpty();
    virtual int32_t GetPositionCount();
    virtual void SetStyle(const qel_SMFSStyle& style);
    virtual qel_SMFSStyle GetSelectionStyle();
    virtual void ApplyStyleToSelection(const qel_SMFSStyle& style);
    virtual int32_t GetAlignment();
    virtual void SetAlignment(int32_t alignment);
    virtual qel_SMFSStyle GetStyleOfRange(int32_t start, int32_t end);
    virtual void ApplyStyleToTextRange(int32_t start, int32_t end, const qel_SMFSStyle& style);
    // The view's rectangle (0, 0, width, height) inset by the margins: where the text is
    // laid out, in local coordinates. Scrolling does not move it.
    virtual qel_CRect GetTextRect() const;
    // The part of the view that shows (its local bounds, which scrolling moves) inset by
    // the margins: where the text is drawn.
    qel_CRect GetShownTextRect() const;
    virtual void DrawContent(qel_CCanvas& canvas);
    virtual std::pair<double, double> GetTextSize();
    virtual void UpdateImageSize();
    virtual double GetWrapWidth() const;

    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void ReceiveNotification(qel_CNotification& notification) override;

protected:
    // An environment on the shared measuring canvas with the view's style.
    qel_SMFSEnvironment MeasuringEnvironment();

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// A view that shows a private copy of its expression turned a quarter, for labels along
// vertical axes: the text wraps along the view's height. When anything fails while
// drawing, the view shows its plain background.
class qel_CRotatedMFSView : public qel_CMFSView {
public:
    qel_CRotatedMFSView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style,
                        qel_CMFSExpression* expression, qel_FourCC viewId);
    // Clockwise when set, anticlockwise when clear (the start).
    void SetRotation(bool clockwise);
    bool GetRotation() const { return mClockwise; }

    void Draw(qel_CCanvas& canvas) override;
    std::pair<double, double> GetTextSize() override;
    double GetWrapWidth() const override;

private:
    bool mClockwise = false;
};

// The view edited in place: becoming the keyboard target opens an edit session on the
// displayed expression; resigning closes it and the edited tree replaces the
// expression's in one exchange. Drawing goes through the window's canvas in Draw; edits
// invalidate the view. The commands and handlers of the text box drive it through the
// Edit wrappers. Inside a scroller (which it hears of as a scrollable) the scroller
// brings the caret into view after each edit; without one the session scrolls the text.
class qel_CMFSEditView : public qel_CMFSView, public qel_MScrollable {
public:
    qel_CMFSEditView(qel_CSuperView* superView, const qel_CRect& frame, qel_SMFSStyle* style,
                     qel_CMFSExpression* expression, qel_FourCC viewId);
    ~qel_CMFSEditView() override;

    bool IsEditing() const;
    qel_CMFSEditSession& GetSession();
    bool GetTypingOpen() const;
    void SetTypingOpen(bool open);
    // Alive while the view is: commands hold it weakly to know whether the view is gone.
    std::weak_ptr<void> GetLifeToken() const;

    void EditKey(int32_t code, bool extend);
    void EditInsertText(std::string_view bytes);
    void EditInsertChar(char32_t character);
    void EditCut(std::string& encoded, std::string& plain);
    void EditCopy(std::string& encoded, std::string& plain);
    void EditPaste(std::string_view encoded, std::string_view plain);
    void EditClear();
    void EditSelectAll();
    void EditApplyStyle(const qel_SMFSStyle& style);
    void SwapWithSnapshot(qel_CMFSExpression& snapshot, qel_SMFSUndoState& state);
    // Blinks the caret (the idle pass calls it).
    void BlinkStep();

    virtual int32_t GetEditAlignment();
    virtual void SetEditAlignment(int32_t alignment);

    bool CanBeTarget() const override;
    bool HandleMouseDown(const qel_CMouseEvent& event) override;
    void OnBecameTarget(bool notify) override;
    void OnResignedTarget() override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    qel_SMFSNode* GetRoot() override;
    int32_t GetPositionCount() override;
    void SetStyle(const qel_SMFSStyle& style) override;
    qel_SMFSStyle GetSelectionStyle() override;
    void ApplyStyleToSelection(const qel_SMFSStyle& style) override;
    int32_t GetAlignment() override;
    void SetAlignment(int32_t alignment) override;
    qel_SMFSStyle GetStyleOfRange(int32_t start, int32_t end) override;
    void ApplyStyleToTextRange(int32_t start, int32_t end, const qel_SMFSStyle& style) override;
    std::pair<double, double> GetTextSize() override;

    // A click at a point of the view's local coordinates (mouse down without tracking).
    void ClickAt(const qel_CPoint& local, bool extend);

private:
    void BeginEditing(bool selectAll);
    void EndEditing();
    void AfterEdit(bool fit);
    void ScrollCaretIntoView(bool fit);

    struct SEditImpl;
    std::unique_ptr<SEditImpl> mEdit;
};
