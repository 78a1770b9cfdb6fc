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
bool ReplaceRange(SMFSNode*& root, int32_t start, int32_t end, const SMFSEnvironment& environment, SMFSNode* node,
                  SMFSNode** extracted, int32_t* newPosition = nullptr);
// Inserts node at the position (freed when it cannot be placed).
bool InsertNodeAt(SMFSNode*& root, int32_t position, const SMFSEnvironment& environment, SMFSNode* node,
                  bool relayout = true);
// Breaks the line at the position. Inside a fraction, an enclosure or a script this fails
// unless insideStructures is set, which turns that part into a stack of lines.
bool BreakLine(SMFSNode*& root, int32_t position, const SMFSEnvironment& environment, bool insideStructures);
// Wraps the leaves of the range whose style would change in styled groups.
void ApplyStyleToRange(SMFSNode*& root, const SMFSEnvironment& environment, int32_t start, int32_t end,
                       const SMFSStyle& style);
// The style common to the range (0 in the fields that vary); a caret takes the position
// before it; an empty tree gives the environment's style.
SMFSStyle GetRangeStyle(SMFSNode* root, const SMFSEnvironment& environment, int32_t start, int32_t end);
// Aligns every lines node the range touches; answers whether there was one.
bool SetAlignmentInRange(SMFSNode* root, const SMFSEnvironment& environment, int32_t start, int32_t end,
                         int32_t alignment);
// Cuts the range out and answers its encoded and plain forms (false when empty or failed).
bool ExtractRangeText(SMFSNode*& root, const SMFSEnvironment& environment, int32_t start, int32_t end,
                      std::string& encoded, std::string& plain);
// Joins the lines into one row (wrap characters put back); every lines node of the
// subtree not directly inside a structure.
SMFSNode* UnwrapLines(SMFSNode* lines, const SMFSStyle& context);
SMFSNode* UnwrapTree(SMFSNode* node, const SMFSStyle& context);
// The lines node at the root (through styled groups), or null.
SMFSNode* FindRootLines(SMFSNode* root);
// Wrap width and alignment of the root lines node (0 and 0 without one).
void GetLinesInfo(SMFSNode* root, int32_t& wrapWidth, int32_t& alignment);
// Stores the wrap width and mode byte of the root lines node, making one when needed.
bool SetLinesMode(SMFSNode*& root, int32_t wrapWidth, uint8_t mode);

// ---- the edit record ----

struct SMFSEditRecord;

// Initial selections of NewEditRecord.
enum EMFSInitialSelection : int { kMFSSelectStart = 0, kMFSSelectEnd = 1, kMFSSelectAll = 2 };

struct SMFSUndoSnapshot {
    SMFSNode* tree = nullptr;
    bool held = false;
    int32_t start = 0;
    int32_t end = 0;
};

// The record. It holds its root (the caller's tree, handed back by DisposeEditRecord),
// owns its undo snapshot, and calls the callbacks after changes. Main thread only.
struct SMFSEditRecord {
    SMFSEnvironment environment;
    SMFSRect view;
    SMFSNode* root = nullptr;
    int32_t start = 0;
    int32_t end = 0;
    SMFSStyle selectionStyle;
    // Key handling of the edit session: which side of the selection stays fixed, the
    // remembered column of vertical moves.
    bool anchorAtStart = true;
    bool columnRemembered = false;
    SMFSPoint column;
    bool caretShown = false;
    SMFSCaret caret;
    uint32_t nextToggle = 0;
    std::function<void(SMFSEditRecord&)> onSelectionChanged;
    std::function<void(const SMFSStyle&, SMFSEditRecord&)> onStyleChanged;
    std::function<void(SMFSEditRecord&, bool)> onDispose;
    // Called after every change that needs the view redrawn.
    std::function<void(SMFSEditRecord&)> onDisplayChanged;
    SMFSUndoSnapshot snapshot;
    SMFSStyle typingStyle;
    bool typingBoundary = true;

    bool IsCaret() const { return start == end; }
};

SMFSEditRecord* NewEditRecord(SMFSNode* root, const SMFSEnvironment& environment, const SMFSRect& view,
                              int initialSelection);
// Calls the dispose callback, frees the snapshot and the record; answers the root.
SMFSNode* DisposeEditRecord(SMFSEditRecord* record, bool flag);
// Exchanges the record's tree and selection with the caller's (undo and redo).
void SwapTree(SMFSEditRecord& record, SMFSNode*& root, int32_t& start, int32_t& end);
void SetSelection(SMFSEditRecord& record, int32_t start, int32_t end);
void SelectAll(SMFSEditRecord& record);
bool InsertPlainText(SMFSEditRecord& record, std::string_view bytes);
bool InsertText(SMFSEditRecord& record, std::string_view bytes);
// Inserts a fragment at the selection; select is the node to select afterwards (null: a
// caret after the fragment).
bool InsertFragment(SMFSEditRecord& record, SMFSNode* fragment, SMFSNode* select);
bool Paste(SMFSEditRecord& record, std::string_view data, bool encoded);
bool CopySelection(SMFSEditRecord& record, std::string& encoded, std::string& plain);
bool CutSelection(SMFSEditRecord& record, std::string& encoded, std::string& plain);
void DeleteRange(SMFSEditRecord& record, int32_t start, int32_t end);
// Takes the undo snapshot when the typing boundary is set or none is held.
void TakeSnapshot(SMFSEditRecord& record);
void ReportStyle(SMFSEditRecord& record);
void ShowCaret(SMFSEditRecord& record);
void HideCaret(SMFSEditRecord& record);
void BlinkCaret(SMFSEditRecord& record);
void Redraw(SMFSEditRecord& record);
// How far to scroll (horizontally, vertically) so that the selection shows in rect.
SMFSPoint ScrollDeltaToShow(SMFSEditRecord& record, const SMFSRect& rect);
