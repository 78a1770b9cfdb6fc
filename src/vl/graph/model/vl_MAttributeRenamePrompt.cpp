/*
 * Keeps one pointer to the rename prompt for the whole program and falls back on a prompt that
 * does nothing while it is null, so callers of Get need no null test.
 */
#include "vl_MAttributeRenamePrompt.h"

namespace {

class CNoRenamePrompt : public vl_MAttributeRenamePrompt {
public:
    bool AskAndRenameAttribute(qel_MCommandOwner*, vl_CCaseDataNode*, const vl_CAttributeReference&) override
    {
        return false;
    }
};

vl_MAttributeRenamePrompt* gInstalled = nullptr;

} // namespace

vl_MAttributeRenamePrompt& vl_MAttributeRenamePrompt::Get()
{
    static CNoRenamePrompt none;
    return gInstalled != nullptr ? *gInstalled : none;
}

vl_MAttributeRenamePrompt* vl_MAttributeRenamePrompt::Install(vl_MAttributeRenamePrompt* service)
{
    vl_MAttributeRenamePrompt* previous = gInstalled;
    gInstalled = service;
    return previous;
}
