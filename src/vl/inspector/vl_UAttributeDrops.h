// vl_UAttributeDrops: whether attributes dropped on a component may become its source, and
// the horizontal part of a text alignment.
#pragma once

#include <cstdint>

class qel_CTextAlignment;
class vl_CAttributeFormat;
class vl_CComponent;

// Whether the attributes of the format, dropped on the component, may go on (their first
// entry decides). False for an empty format. Attributes of the receiving component itself
// stand for the attributes of its source, when the source's node has one of that name:
// the first entry is rewritten to the source. A component derived from the receiver (a
// circular reference) is refused with the stop alert "Circular references among objects are
// not allowed." (21504); otherwise the receiver's content decides whether it can use the
// component as its source, and a refusal with a reason shows that reason as a stop alert.
// Main thread only.
bool vl_CheckAttributeDropSource(vl_CAttributeFormat& format, vl_CComponent& component);

// 1 or 2 for those horizontal modes of the alignment, 0 for any other.
int32_t vl_GetHorizontalAlignmentKind(const qel_CTextAlignment& alignment);
