// qel_UMFSLayout: the styled math-text walk context, layout with line wrapping, and
// drawing with the highlight and the caret.
#pragma once

#include "qel_MMFSPort.h"
#include "qel_SMFSNode.h"

#include <cstdint>

// What every engine call that lays out, draws or walks receives: the port, the base style
// (font and size must be set) and the origin, the baseline-left point of the tree.
struct qel_SMFSEnvironment {
    qel_MMFSPort* port = nullptr;
    qel_SMFSStyle style;
    int16_t originV = 0;
    int16_t originH = 0;
};

// The context a pass carries down the tree.
struct qel_SMFSWalk {
    qel_MMFSPort* port = nullptr;
    qel_SMFSStyle style;
    int32_t originV = 0;
    int32_t originH = 0;
};

// Layout constants of fractions (set at start-up; these are their values).
struct qel_SMFSLayoutConstants {
    int32_t thinBar = 1;
    int32_t sideMargin = 2;
    int32_t gap = 3;
};
qel_SMFSLayoutConstants& GetMFSLayoutConstants();

qel_SMFSWalk MakeMFSWalk(const qel_SMFSEnvironment& environment);
// Sets the port from the walk style: font, effective size, face, colour when R is set.
void ApplyMFSStyle(const qel_SMFSWalk& walk);
qel_SMFSPortStyle MakeMFSPortStyle(const qel_SMFSStyle& style);

// Lays out what is dirty in the tree.
void UpdateLayout(qel_SMFSNode* root, const qel_SMFSEnvironment& environment);
// Lays out a dirty node with the walk's style (the style in force at the node); answers
// whether its box changed.
bool LayoutNode(qel_SMFSNode* node, qel_SMFSWalk& walk);
// The process-wide wrapping switch (initially on); answers the previous value.
bool SetWrappingEnabled(bool on);
bool IsWrappingEnabled();
// Re-breaks a lines node to its wrap width.
void Rewrap(qel_SMFSNode* lines, qel_SMFSWalk& walk);
// Splits one line for wrapping into two new pieces (the line is left as it is); answers
// false when it cannot be split at that width. breakChar is the character taken out.
bool SplitLine(const qel_SMFSNode* line, int32_t width, bool preferLast, qel_SMFSWalk& walk, qel_SMFSNode*& first,
               qel_SMFSNode*& second, uint8_t& breakChar);
// The room a text's over-decoration takes above it.
int32_t MFSDecorationRoom(int32_t decoration, int32_t size, int32_t width);

// Drawing.
void DrawTree(qel_SMFSNode* root, const qel_SMFSEnvironment& environment);
// Paints the highlight of positions start to end.
void HighlightRange(qel_SMFSNode* root, const qel_SMFSEnvironment& environment, int32_t start, int32_t end);
