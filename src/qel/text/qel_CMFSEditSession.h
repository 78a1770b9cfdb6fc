// qel_CMFSEditSession: an edit of one styled math-text expression: an edit record on a
// copy of the expression's tree, fed with session key codes, typing, clicks, clipboard
// transfers and styles; closing puts the edited tree back in one exchange.
#pragma once

#include "qel_CMFSExpression.h"
#include "qel_UMFSEdit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Session key codes (bit 0x0800 set: insert the symbol of the low bits).
enum qel_EMFSSessionKey : int32_t {
    kMFSKeyLeft = 2,
    kMFSKeyRight = 3,
    kMFSKeyUp = 4,
    kMFSKeyDown = 5,
    kMFSKeyDeleteBackward = 6,
    kMFSKeyDeleteForward = 7,
    kMFSKeyNewLine = 8,
    kMFSKeySelectAll = 9,
    kMFSKeyHome = 10,
    kMFSKeyEnd = 11,
    kMFSKeyAlignLeft = 12,
    kMFSKeyAlignRight = 13,
    kMFSKeyAlignCenter = 14,
    kMFSKeyAlignCenter2 = 15,
    kMFSKeyWordRight = 16,
    kMFSKeyWordLeft = 17,
    kMFSKeyFraction = 18,
    kMFSKeyBrackets = 19,
    kMFSKeyParentheses = 20,
    kMFSKeyBraces = 21,
    kMFSKeySuperscript = 22,
    kMFSKeyRadical = 23,
    kMFSKeyBars = 24,
    kMFSKeySubscript = 25,
    kMFSKeySymbolBit = 0x0800,
};

// What an edit command saves with its snapshot.
struct qel_SMFSUndoState {
    int16_t originV = 0;
    int16_t originH = 0;
    int32_t start = -1;
    int32_t end = -1;
};

// Open edits a deep copy; the expression is not touched until Close (or an undo state
// swap). Memory exhaustion on Open throws qel_XMemoryError. The hooks are virtual so that
// the edit view can redraw and follow the style. Main thread only.
class qel_CMFSEditSession {
public:
    qel_CMFSEditSession() = default;
    qel_CMFSEditSession(const qel_CMFSEditSession&) = delete;
    qel_CMFSEditSession& operator=(const qel_CMFSEditSession&) = delete;
    // Closes an open session without the commit flag (the tree still goes back).
    virtual ~qel_CMFSEditSession();

    virtual void OnOpened() {}
    virtual void OnTrackStep() {}
    virtual void RefreshDisplay();
    virtual void OnSelectionStyleChanged(const qel_SMFSStyle&) {}
    virtual void OnClosing(bool) {}

    // startMode: 0 caret at the start, 2 everything selected.
    void Open(qel_CMFSExpression& expression, const qel_SMFSEnvironment& environment, const qel_SMFSRect& view, int startMode);
    void Close(bool commit);
    bool IsOpen() const { return mRecord != nullptr; }
    qel_CMFSExpression* GetExpression() const { return mExpression; }
    qel_SMFSEditRecord* GetRecord() const { return mRecord; }

    qel_SMFSNode* GetEditRoot() const;
    int32_t GetEditPositionCount() const;
    qel_SMFSRect GetViewRect() const;
    // Also wraps the copy to the rectangle's width (mode 0).
    void SetViewRect(const qel_SMFSRect& rect);
    qel_SMFSPoint GetScrollOffset() const;
    void SetScrollOffset(qel_SMFSPoint offset);
    qel_SMFSPoint GetScrollNeeded(const qel_SMFSRect& rect) const;

    void DoKey(int32_t code, bool extend);
    bool TypeText(std::string_view bytes);
    // One press at the point (a caret, or with extend a range from the fixed end); a
    // second press within 30 ticks and 5 pixels selects the word. dragTo, when given,
    // continues the selection to each further point as a drag does.
    void TrackMouse(qel_SMFSPoint point, bool extend, const std::vector<qel_SMFSPoint>& dragTo = {});
    bool CutText(std::string& encoded, std::string& plain);
    bool CopyText(std::string& encoded, std::string& plain);
    // Pastes the encoded form when there is one, else the plain form.
    bool PasteText(std::string_view encoded, std::string_view plain);
    void ClearSelection();
    void ApplyStyleToSelection(const qel_SMFSStyle& style);
    void ApplyStyleToEditRange(int32_t start, int32_t end, const qel_SMFSStyle& style);
    qel_SMFSStyle GetSelectionStyle() const;
    qel_SMFSStyle GetEditRangeStyle(int32_t start, int32_t end) const;
    std::pair<int32_t, int32_t> GetEditSize() const;
    void SetEnvironmentStyle(const qel_SMFSStyle& style);
    qel_SMFSUndoState GetUndoState() const;
    // Exchanges origin, tree and selection with the saved state and the expression.
    void SwapUndoState(qel_CMFSExpression& expression, qel_SMFSUndoState& state);
    int32_t GetEditAlignment() const;
    void SetEditAlignment(int32_t alignment);
    bool IsAllSelected() const;
    bool IsSelectionEmpty() const;

private:
    void MoveSelection(int32_t target, bool extend);
    void VerticalMove(bool down, bool extend);
    void HorizontalMove(bool right, bool extend);
    void WordMove(bool right, bool extend);
    void DeleteKey(bool forward);
    void NewLineKey(bool extend);
    void AlignKey(int32_t code);
    void InsertTemplateKey(int32_t code);
    void WithSnapshot();

    qel_CMFSExpression* mExpression = nullptr;
    qel_SMFSEditRecord* mRecord = nullptr;
    bool mLastVertical = false;
    uint32_t mDoubleClickDeadline = 0;
    qel_SMFSPoint mLastClick{-1000, -1000};
};
