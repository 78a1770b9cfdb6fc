// qel_UMFSEdit: editing styled math text: the structural edits (replace a range, insert a
// node, break a line, style and align a range, join wrapped lines) and the edit record
// that couples a tree with a port, a selection, a blinking caret and an undo snapshot.
#pragma once

#include "qel_UMFSLayout.h"
#include "qel_UMFSPositions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Structural edits. Each takes the caller's root by reference, since tidying may replace
// it, and answers false (the tree still complete) when memory runs out.
// Removes [start, end) (a caret range only inserts); inserts node at the start when given
// (it is owned by the tree then, or freed on failure); hands the removed part, tidied, to
// extracted when asked, else frees it. newPosition is where the range stood afterwards.
bool ReplaceRange(qel_SMFSNode*& root, int32_t start, int32_t end, const qel_SMFSEnvironment& environment, qel_SMFSNode* node,
                  qel_SMFSNode** extracted, int32_t* newPosition = nullptr);
// Inserts node at the position (freed when it cannot be placed).
bool InsertNodeAt(qel_SMFSNode*& root, int32_t position, const qel_SMFSEnvironment& environment, qel_SMFSNode* node,
                  bool relayout = true);
// Breaks the line at the position. Inside a fraction, an enclosure or a script this fails
// unless insideStructures is set, which turns that part into a stack of lines.
bool BreakLine(qel_SMFSNode*& root, int32_t position, const qel_SMFSEnvironment& environment, bool insideStructures);
// Wraps the leaves of the range whose style would change in styled groups.
void ApplyStyleToRange(qel_SMFSNode*& root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                       const qel_SMFSStyle& style);
// The style common to the range (0 in the fields that vary); a caret takes the position
// before it; an empty tree gives the environment's style.
qel_SMFSStyle GetRangeStyle(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end);
// Aligns every lines node the range touches; answers whether there was one.
bool SetAlignmentInRange(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                         int32_t alignment);
// Cuts the range out and answers its encoded and plain forms (false when empty or failed).
bool ExtractRangeText(qel_SMFSNode*& root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end,
                      std::string& encoded, std::string& plain);
// Joins the lines into one row (wrap characters put back); every lines node of the
// subtree not directly inside a structure.
qel_SMFSNode* UnwrapLines(qel_SMFSNode* lines, const qel_SMFSStyle& context);
qel_SMFSNode* UnwrapTree(qel_SMFSNode* node, const qel_SMFSStyle& context);
// The lines node at the root (through styled groups), or null.
qel_SMFSNode* FindRootLines(qel_SMFSNode* root);
// Wrap width and alignment of the root lines node (0 and 0 without one).
void GetLinesInfo(qel_SMFSNode* root, int32_t& wrapWidth, int32_t& alignment);
// Stores the wrap width and mode byte of the root lines node, making one when needed.
bool SetLinesMode(qel_SMFSNode*& root, int32_t wrapWidth, uint8_t mode);

// ---- the edit record ----

struct qel_SMFSEditRecord;

// Initial selections of NewEditRecord.
enum qel_EMFSInitialSelection : int { kMFSSelectStart = 0, kMFSSelectEnd = 1, kMFSSelectAll = 2 };

struct qel_SMFSUndoSnapshot {
    qel_SMFSNode* tree = nullptr;
    bool held = false;
    int32_t start = 0;
    int32_t end = 0;
};

// The record. It holds its root (the caller's tree, handed back by DisposeEditRecord),
// owns its undo snapshot, and calls the callbacks after changes. Main thread only.
struct qel_SMFSEditRecord {
    qel_SMFSEnvironment environment;
    qel_SMFSRect view;
    qel_SMFSNode* root = nullptr;
    int32_t start = 0;
    int32_t end = 0;
    qel_SMFSStyle selectionStyle;
    // Key handling of the edit session: which side of the selection stays fixed, the
    // remembered column of vertical moves.
    bool anchorAtStart = true;
    bool columnRemembered = false;
    qel_SMFSPoint column;
    bool caretShown = false;
    qel_SMFSCaret caret;
    uint32_t nextToggle = 0;
    std::function<void(qel_SMFSEditRecord&)> onSelectionChanged;
    std::function<void(const qel_SMFSStyle&, qel_SMFSEditRecord&)> onStyleChanged;
    std::function<void(qel_SMFSEditRecord&, bool)> onDispose;
    // Called after every change that needs the view redrawn.
    std::function<void(qel_SMFSEditRecord&)> onDisplayChanged;
    qel_SMFSUndoSnapshot snapshot;
    qel_SMFSStyle typingStyle;
    bool typingBoundary = true;

    bool IsCaret() const { return start == end; }
};

qel_SMFSEditRecord* NewEditRecord(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, const qel_SMFSRect& view,
                              int initialSelection);
// Calls the dispose callback, frees the snapshot and the record; answers the root.
qel_SMFSNode* DisposeEditRecord(qel_SMFSEditRecord* record, bool flag);
// Exchanges the record's tree and selection with the caller's (undo and redo).
void SwapTree(qel_SMFSEditRecord& record, qel_SMFSNode*& root, int32_t& start, int32_t& end);
void SetSelection(qel_SMFSEditRecord& record, int32_t start, int32_t end);
void SelectAll(qel_SMFSEditRecord& record);
bool InsertPlainText(qel_SMFSEditRecord& record, std::string_view bytes);
bool InsertText(qel_SMFSEditRecord& record, std::string_view bytes);
// Inserts a fragment at the selection; select is the node to select afterwards (null: a
// caret after the fragment).
bool InsertFragment(qel_SMFSEditRecord& record, qel_SMFSNode* fragment, qel_SMFSNode* select);
bool Paste(qel_SMFSEditRecord& record, std::string_view data, bool encoded);
bool CopySelection(qel_SMFSEditRecord& record, std::string& encoded, std::string& plain);
bool CutSelection(qel_SMFSEditRecord& record, std::string& encoded, std::string& plain);
void DeleteRange(qel_SMFSEditRecord& record, int32_t start, int32_t end);
// Takes the undo snapshot when the typing boundary is set or none is held.
void TakeSnapshot(qel_SMFSEditRecord& record);
void ReportStyle(qel_SMFSEditRecord& record);
void ShowCaret(qel_SMFSEditRecord& record);
void HideCaret(qel_SMFSEditRecord& record);
void BlinkCaret(qel_SMFSEditRecord& record);
void Redraw(qel_SMFSEditRecord& record);
// How far to scroll (horizontally, vertically) so that the selection shows in rect.
qel_SMFSPoint ScrollDeltaToShow(qel_SMFSEditRecord& record, const qel_SMFSRect& rect);
