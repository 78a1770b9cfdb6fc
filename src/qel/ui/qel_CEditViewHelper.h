// qel_CEditViewHelper: the text engine behind an edit view, as the view sees it, and the
// platform's factory that makes one.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <memory>

class qel_CCanvas;
class qel_CColor;
class qel_CEditView;
class qel_CGraphicsContext;
class qel_CTextStyle;

// The code a helper announces when an operation changed its selection.
inline constexpr qel_FourCC kNotifyEditSelectionChanged = qel_FourChar("EDsc");

// Everything an edit view does with its text goes through its helper: storage, line
// layout, caret and selection, drawing and clipboard transfer. Positions count characters
// (Unicode code points of the UTF-8 text) from 0; ranges are half-open [start, end).
// Rectangles and points are in the canvas coordinates of the view's window. Line breaks are
// carriage returns. Every operation that moves the selection (click, typing, setting it)
// announces 'EDsc' when the selection actually changed, also when it fails midway.
//
// The edit view owns its helper; the helper refers to its view (not owned), which outlives
// it. Main thread only.
class qel_CEditViewHelper : public qel_MNotifier {
public:
    ~qel_CEditViewHelper() override = default;

    // The view rectangle, the text (at most the max length of characters is kept), the font,
    // the alignment (0 left, 1 right, 2 centre) and the edit view's flags; the selection is
    // (0, 0) and the text unscrolled afterwards.
    virtual void Initialize(const qel_CRect& viewRect, const qel_CString& text, const qel_CTextStyle& font,
                            int32_t alignment, uint16_t flags) = 0;

    // Makes the style the whole text's font (a copy is kept).
    virtual void SetFont(const qel_CTextStyle& font) = 0;
    // Styled helpers apply a family and size, or style flags and a colour, to the
    // selection; single-style helpers ignore them (as here).
    virtual void SetRunFont(const qel_CString& family, double size);
    virtual void SetRunFace(int32_t face, const qel_CColor& colour);
    // The visible text rectangle; the scroll offset is kept and the lines recomputed.
    // Nothing when it is the current one.
    virtual void SetViewRect(const qel_CRect& rect) = 0;
    virtual void RecalcLines() = 0;
    // Whether the text may draw.
    virtual void SetVisible(bool visible) = 0;
    // Multi-line text wraps at the view's right edge; single-line text never wraps.
    virtual void SetMultiLine(bool multiLine) = 0;
    // Marks the text area for redraw (only while visible).
    virtual void InvalidateText(bool erase) = 0;
    // OnBeforeActivate, then ActivateEngine.
    virtual void Activate();
    // DeactivateEngine, then OnAfterDeactivate.
    virtual void Deactivate();
    // Show or hide the caret and the selection highlight.
    virtual void ActivateEngine() = 0;
    virtual void DeactivateEngine() = 0;
    virtual void OnBeforeActivate() {}
    virtual void OnAfterDeactivate() {}
    virtual bool IsActive() const = 0;
    // Erases the view rectangle and draws the text in it (only while visible).
    virtual void Draw(qel_CCanvas& canvas) = 0;

    virtual qel_CString GetText() const = 0;
    // Replaces the text by at most the max length of its characters; the selection
    // collapses to the end.
    virtual void SetText(const qel_CString& text) = 0;
    virtual int32_t GetLength() const = 0;
    virtual int32_t GetLineCount() const = 0;
    // 0 for a line beyond the last.
    virtual double GetLineHeight(int32_t line) const = 0;
    // The sum of the line heights.
    virtual double GetTextHeight() const;
    // The max length minus the length.
    virtual int32_t GetRemainingRoom() const;
    // 0 left, 1 right, 2 centre; setting it redraws.
    virtual int32_t GetAlignment() const = 0;
    virtual void SetAlignment(int32_t alignment) = 0;

    virtual void DeleteSelection() = 0;
    // Through the installed clipboard (qel_MClipboardService), as plain text 'Qtxt'.
    // Copy and Cut of an empty selection change nothing; Paste inserts like InsertText.
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    // Caret blinking; nothing here.
    virtual void Idle() {}
    // A mouse-down at the point: places the caret there, or extends the selection to it;
    // follows the mouse while the button is held. The second click of a double click
    // (clickCount 2 or more) selects the word at the point instead. Nothing here.
    virtual void Click(const qel_CPoint& point, bool extend, uint16_t clickCount);
    // Shows the text cursor; true.
    virtual bool AdjustCursor(const qel_CPoint& point);
    // Inserts one typed character in place of the selection: a printable ASCII character
    // or any character beyond ASCII; control characters are ignored. Takes no more room
    // than is left.
    virtual void TypeChar(char32_t c) = 0;
    virtual void GetSelection(int32_t& start, int32_t& end) const = 0;
    // Clamped to the text and ordered; nothing when it is the current selection.
    virtual void SetSelection(int32_t start, int32_t end) = 0;
    // SetSelection (0, max length), which the text clamps.
    virtual void SelectAll();
    // Replaces the selection by the text, inserting at most the room left after the
    // selection is gone.
    virtual void InsertText(const qel_CString& text) = 0;
    // Deletes the selection, applies the font and face, inserts the text.
    virtual void InsertStyledText(const qel_CString& text, const qel_CTextStyle& font, int32_t face);
    virtual int32_t GetMaxLength() const = 0;
    virtual void SetMaxLength(int32_t maxLength) = 0;
    // The text origin minus the view origin: (0, 0) unscrolled, negative when scrolled.
    virtual qel_CPoint GetScrollOrigin() const = 0;
    virtual void ScrollTo(const qel_CPoint& origin) = 0;
    // Scrolls so that the end of the selection is in view.
    virtual void ShowSelection() = 0;
    // The character offset nearest the point, and the point (the foot of the caret) of an
    // offset.
    virtual int32_t OffsetAtPoint(const qel_CPoint& point) const = 0;
    virtual qel_CPoint PointAtOffset(int32_t offset) const = 0;
    // Draws the whole text into a printing or picture context within the rectangle (the
    // context's coordinates), without caret or selection (only while visible).
    virtual void DrawForOutput(qel_CGraphicsContext& context, const qel_CRect& rect) = 0;
};

// Makes the text engines of edit views; a service (qel_UServices.h): the platform layer
// installs one at start-up.
class qel_MEditHelperFactory {
public:
    // The code of qel_XPlatformError when no factory is installed.
    static constexpr int32_t kNoTextEngineError = -101;

    virtual ~qel_MEditHelperFactory() = default;
    // A single-style helper for the view, not yet initialised.
    virtual std::unique_ptr<qel_CEditViewHelper> MakeSimpleHelper(qel_CEditView& view) = 0;

    // The installed factory. Throws qel_XPlatformError kNoTextEngineError, "No text engine
    // is available.", when none is installed.
    static qel_MEditHelperFactory& Get();
    // Installs a factory (borrowed; null uninstalls) and answers the one it replaces (null
    // when none was installed).
    static qel_MEditHelperFactory* Install(qel_MEditHelperFactory* factory);
};
