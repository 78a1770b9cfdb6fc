// qel_USystemCursors: the process-wide cursors that views and trackers show.
#pragma once

#include "qel_CCursor.h"

#include <cstdint>

// Each accessor returns one cursor, made on first use (thread-safe one-time
// construction) and kept until exit. The cursor services must be installed before the
// first call; an accessor whose cursor resource is missing throws what qel_CCursor
// throws, and tries again on its next call. Cursors are named by encoded ids: the top
// bit (0x80000000) names the framework's cursors (the number in the low bits; 0x80000000
// itself is the system arrow), bit 30 (0x40000000) the application's.
namespace qel_USystemCursors {

// The resource id (qel_CCursor) an encoded id names: -n for framework cursor n, n for
// application cursor n; 0 for an id with neither bit.
int32_t ResourceIdFor(uint32_t encodedId);

// The platform's arrow, the default cursor (0x80000000). Setting it loads no resource.
const qel_CCursor& GetArrowCursor();
// Over editable text (0x80000001).
const qel_CCursor& GetFrameworkCursor1();
// While a long command is busy (0x80000004).
const qel_CCursor& GetFrameworkCursor4();
// Over something that can be dragged (0x40000080).
const qel_CCursor& GetAppCursor128();
// While dragging (0x40000081).
const qel_CCursor& GetAppCursor129();
// Resizing a frame: sideways, up and down, and along each diagonal (0x40000082 to
// 0x40000085).
const qel_CCursor& GetAppCursor130();
const qel_CCursor& GetAppCursor131();
const qel_CCursor& GetAppCursor132();
const qel_CCursor& GetAppCursor133();
// Over a choice (0x40000086).
const qel_CCursor& GetAppCursor134();
// Over numeric axes and plots: rescaling across and up and down (0x40000087, 0x40000088).
const qel_CCursor& GetAppCursor135();
const qel_CCursor& GetAppCursor136();
// Over a column divider (0x40000089) and a row divider (0x4000008a).
const qel_CCursor& GetAppCursor137();
const qel_CCursor& GetAppCursor138();
// Moving a frame (0x4000008b).
const qel_CCursor& GetAppCursor139();
// Over a clickable link or tool (0x4000008d).
const qel_CCursor& GetAppCursor141();

} // namespace qel_USystemCursors
