#include "qel_CFontAndStyleInterface.h"

#include "qel_CFontRegistryIOHelper.h"
#include "qel_Exceptions.h"
#include "qel_UMFSCodec.h"

namespace {

// The encoder's font hook has no context of its own: the walk in progress is kept here
// (main thread only, and the encoder never nests another encode inside the hook).
struct SFontWalk {
    qel_CFontRegistryIOHelper* helper = nullptr;
    bool failed = false;
};
SFontWalk* gWalk = nullptr;

int32_t EnterFont(int32_t font)
{
    if (gWalk != nullptr && !gWalk->failed) {
        try {
            AddFont(*gWalk->helper, font);
        } catch (...) {
            // The encoder cannot carry an exception through its passes; the failure is
            // reported once the walk is over.
            gWalk->failed = true;
        }
    }
    return font;
}

} // namespace

bool qel_CFontAndStyleInterface::GetFontAndStyle(qel_SMFSStyle&) const
{
    return false;
}

void qel_CFontAndStyleInterface::SetFontAndStyle(const qel_SMFSStyle&) {}

void qel_CFontAndStyleInterface::AddFonts(qel_CFontRegistryIOHelper&) const {}

void AddFontsOfMFSTree(qel_CFontRegistryIOHelper& helper, const qel_SMFSNode* root)
{
    if (root == nullptr)
        return;
    SFontWalk walk{&helper, false};
    SFontWalk* const previous = gWalk;
    gWalk = &walk;
    qel_SMFSCodecOptions options;
    options.fontToStored = EnterFont;
    EncodeMFS(root, nullptr, &options);
    gWalk = previous;
    if (walk.failed)
        throw qel_XMemoryError("Not enough memory to list the fonts of a text.");
}
