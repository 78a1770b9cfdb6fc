// Helpers for styled math-text tests: trees from encoded text, held by a unique pointer.
#pragma once

#include "qel_SMFSNode.h"
#include "qel_UMFSCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

struct MFSTreeDeleter {
    void operator()(SMFSNode* node) const { FreeTree(node); }
};
using MFSTree = std::unique_ptr<SMFSNode, MFSTreeDeleter>;

// Decodes text that a test knows to be valid (fails the test otherwise).
inline MFSTree MFSParse(std::string_view text, uint16_t flags = kMFSDecodeKeepWrapWidths)
{
    SMFSCodecOptions options;
    options.flags = flags;
    SMFSDecodeResult result = DecodeMFS(text, &options);
    EXPECT_LE(result.code, 1) << text;
    return MFSTree(result.tree);
}

inline SMFSStyle MFSBaseStyle(int16_t size = 12)
{
    SMFSStyle style;
    style[SMFSStyle::kFont] = 3;
    style[SMFSStyle::kSize] = size;
    return style;
}
