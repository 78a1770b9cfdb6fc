/*
 * Keeps the installed dialog in one pointer and puts the question of a Format item to it.
 * AskForFormat looks the dialog up through Get on each call, so a newly installed one serves the
 * next question.
 */
#include "vl_MNumberFormatDialog.h"

#include "qel_CFormatRegistry.h"
#include "qel_CPropertyList.h"
#include "qel_CString.h"

namespace {
vl_MNumberFormatDialog* gInstalledDialog = nullptr;
} // namespace

vl_MNumberFormatDialog& vl_MNumberFormatDialog::Get()
{
    class CCancelled : public vl_MNumberFormatDialog {
    public:
        bool Run(qel_CHostWindow*, const qel_CString&, const qel_CPropertyList&, qel_CPropertyList&) override
        {
            return false;
        }
    };
    static CCancelled cancelled;
    return gInstalledDialog != nullptr ? *gInstalledDialog : cancelled;
}

vl_MNumberFormatDialog* vl_MNumberFormatDialog::Install(vl_MNumberFormatDialog* dialog)
{
    vl_MNumberFormatDialog* previous = gInstalledDialog;
    gInstalledDialog = dialog;
    return previous;
}

bool vl_UNumberFormat::AskForFormat(qel_CHostWindow* owner, const qel_CString& itemText, const qel_CPropertyList& old,
                                    qel_CSimplePropertyList& edited)
{
    qel_CString title;
    for (const char c : itemText)
        if (c != '&')
            title += c;
    if (title.size() >= 3 && title.compare(title.size() - 3, 3, "...") == 0)
        title.resize(title.size() - 3);
    // The old list goes in first because the dialog writes only its own choices; the other
    // properties come from this copy.
    edited.Assign(old);
    if (!vl_MNumberFormatDialog::Get().Run(owner, title, old, edited))
        return false;
    // OK alone is not enough: lists that every registered formatter treats as equal count as no
    // change.
    return !GetFormatRegistry().AllFormattersConsiderEqual(old, edited);
}
