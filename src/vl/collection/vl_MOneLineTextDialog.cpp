#include "vl_MOneLineTextDialog.h"

namespace {

class CCancellingDialog final : public vl_MOneLineTextDialog {
public:
    bool Ask(qel_CWindow* /*window*/, const qel_CString& /*prompt*/, qel_CString& /*text*/,
             int32_t /*maxChars*/) override
    {
        return false;
    }
};

vl_MOneLineTextDialog* gInstalled = nullptr;

} // namespace

vl_MOneLineTextDialog& vl_MOneLineTextDialog::Get()
{
    static CCancellingDialog cancelling;
    return gInstalled != nullptr ? *gInstalled : cancelling;
}

vl_MOneLineTextDialog* vl_MOneLineTextDialog::Install(vl_MOneLineTextDialog* dialog)
{
    vl_MOneLineTextDialog* previous = gInstalled;
    gInstalled = dialog;
    return previous;
}
