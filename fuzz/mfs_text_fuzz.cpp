// Fuzz target: the styled math-text decoder over arbitrary bytes, with every option, and the
// encoder and plain-text writer over what it reads.
#include "qel_SMFSNode.h"
#include "qel_UMFSCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (uint16_t flags = 0; flags < 4; ++flags) {
        SMFSCodecOptions options;
        options.flags = flags;
        SMFSDecodeResult result = DecodeMFS(text, &options);
        if (result.code > kMFSDecodeReplaced) {
            if (result.tree != nullptr)
                __builtin_trap(); // a failed read hands back no tree
            continue;
        }
        if (result.tree == nullptr || result.consumed >= size || text[result.consumed] != '>')
            __builtin_trap();
        // What was read writes back to a form that reads again into an equal tree.
        const std::string encoded = EncodeMFS(result.tree);
        SMFSCodecOptions keep;
        keep.flags = kMFSDecodeKeepWrapWidths;
        SMFSDecodeResult again = DecodeMFS(encoded, &keep);
        if (again.code != kMFSDecodeOK || EncodeMFS(again.tree) != encoded)
            __builtin_trap();
        WriteMFSPlain(result.tree);
        SMFSNode* copy = CopyTree(result.tree);
        if (copy != nullptr) {
            copy->needsTidy = 1;
            SMFSNode* tidied = TidyTree(copy, SMFSStyle());
            RecountPositions(tidied);
            FreeTree(tidied);
        }
        FreeTree(again.tree);
        FreeTree(result.tree);
    }
    return 0;
}
