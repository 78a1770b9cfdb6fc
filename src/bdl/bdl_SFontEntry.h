// bdl_SFontEntry: a font as a component names it, which the document's font table lists.
#pragma once

#include "qel_CString.h"

#include <cstdint>

// A font as a component names it: its family name and its text encoding (base, kind).
struct bdl_SFontEntry {
    qel_CString name;
    uint16_t encodingBase = 0;
    uint16_t encodingKind = 1;
    bool operator==(const bdl_SFontEntry&) const = default;
};

