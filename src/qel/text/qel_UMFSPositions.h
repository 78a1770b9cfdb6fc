// qel_UMFSPositions: caret positions of a styled math-text tree: numbering, caret points,
// the position under a point and the word around a position.
#pragma once

#include "qel_UMFSLayout.h"

#include <cstdint>

// A node covers its start through start + positions. Numbering by kind: a text run of n
// bytes s..s+n; a symbol or choice s, s+1; rows and styled groups their children in turn;
// lines one extra position between two lines; an enclosure s before, s+1..s+1+c inside,
// s+c+2 after; a fraction s before, s+1..s+1+n the numerator, s+n+2..s+n+2+d the
// denominator, s+n+d+3 after; a script s..s+b the base, s+b+1..s+b+1+r the script,
// s+b+r+2 after.

// The start of child relative to the start of node.
int32_t MFSChildOffset(const qel_SMFSNode* node, const qel_SMFSNode* child);
// The absolute start of node in its tree.
int32_t MFSNodeStart(const qel_SMFSNode* node);

struct qel_SMFSCaret {
    qel_SMFSPoint top;
    qel_SMFSPoint bottom;
};
// The caret's two points at a position (lays out first). Positions past the end are
// taken as the end.
qel_SMFSCaret CaretPoints(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t position);

struct qel_SMFSHit {
    int32_t position = 0;
    const qel_SMFSNode* leaf = nullptr;
    bool atEnd = false;
};
// The position under a point (clamped into the tree's box first).
qel_SMFSHit PixelToPosition(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, qel_SMFSPoint point);

// The word around a position: bytes between white space, continued across neighbouring
// runs and symbols of one flow; a structure (enclosure, fraction, script, choice) whole.
// With fromLeft the position before it is used.
void WordRange(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t position, bool fromLeft,
               int32_t& start, int32_t& end);
