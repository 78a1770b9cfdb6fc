// Helpers for styled math-text tests: trees from encoded text, held by a unique pointer.
#pragma once

#include "qel_SMFSNode.h"
#include "qel_UMFSCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

struct MFSTreeDeleter {
    void operator()(qel_SMFSNode* node) const { FreeTree(node); }
};
using MFSTree = std::unique_ptr<qel_SMFSNode, MFSTreeDeleter>;

// Decodes text that a test knows to be valid (fails the test otherwise).
inline MFSTree MFSParse(std::string_view text, uint16_t flags = kMFSDecodeKeepWrapWidths)
{
    qel_SMFSCodecOptions options;
    options.flags = flags;
    qel_SMFSDecodeResult result = DecodeMFS(text, &options);
    EXPECT_LE(result.code, 1) << text;
    return MFSTree(result.tree);
}

inline qel_SMFSStyle MFSBaseStyle(int16_t size = 12)
{
    qel_SMFSStyle style;
    style[qel_SMFSStyle::kFont] = 3;
    style[qel_SMFSStyle::kSize] = size;
    return style;
}
