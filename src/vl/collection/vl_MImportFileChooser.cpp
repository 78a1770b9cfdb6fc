/*
 * Gives callers the installed file chooser, a borrowed pointer, or while that is null a stand-by
 * that can never ask.
 */
#include "vl_MImportFileChooser.h"

namespace {

vl_MImportFileChooser* gInstalled = nullptr;

class CNoImportFileChooser : public vl_MImportFileChooser {
public:
    bool CanChoose() const override { return false; }
    // Leaves path untouched, as a cancelled dialog does.
    bool ChooseImportFile(qel_CString& /*path*/) override { return false; }
};

} // namespace

vl_MImportFileChooser& vl_MImportFileChooser::Get()
{
    static CNoImportFileChooser none;
    return gInstalled != nullptr ? *gInstalled : none;
}

vl_MImportFileChooser* vl_MImportFileChooser::Install(vl_MImportFileChooser* service)
{
    vl_MImportFileChooser* previous = gInstalled;
    gInstalled = service;
    return previous;
}
