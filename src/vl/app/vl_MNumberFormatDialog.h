// vl_MNumberFormatDialog: the number format dialog as a service, and the question that every
// Format item of the program asks through it.
#pragma once

class qel_CHostWindow;
class qel_CPropertyList;
class qel_CString;
class qel_CSimplePropertyList;

// The dialog that chooses how numbers are shown: the notation (dynamic, fixed decimal places,
// scientific, engineering) with its digits from 0 to 15, and the date style, time style and
// order of date and time for values shown as dates. The dialog changes no model: the Format
// items read its choices and record the change themselves. The platform layer installs the
// program's dialog at start-up; tests install fakes. Main thread only.
class vl_MNumberFormatDialog {
public:
    virtual ~vl_MNumberFormatDialog() = default;
    // Shows the dialog modally over owner (null: the active window), titled with title,
    // filled from shown. On OK
    // writes the five choices ('BsFr', '#dig', 'DtFr', 'TmFr', 'CnFr') into chosen, adding
    // each property chosen lacks, and answers true; on Cancel answers false and leaves chosen
    // as it was. Other properties of chosen are left alone.
    virtual bool Run(qel_CHostWindow* owner, const qel_CString& title, const qel_CPropertyList& shown,
                     qel_CPropertyList& chosen) = 0;

    // The installed dialog; without one, a dialog that answers Cancel.
    static vl_MNumberFormatDialog& Get();
    // Installs the dialog (borrowed; null: none) and answers the one it replaces (null when
    // none was installed).
    static vl_MNumberFormatDialog* Install(vl_MNumberFormatDialog* dialog);
};

namespace vl_UNumberFormat {

// The question of a Format item: runs the installed dialog over owner with old, titled with
// the item's text (its mnemonic marker and a trailing ellipsis dropped: "Format Value..."
// titles it "Format Value"). On OK,
// edited becomes old with the dialog's choices written over it (properties the dialog does
// not set, such as the formatter id, are kept), and the answer is true when some registered
// formatter shows a number differently under the two lists. Cancel, or OK without a change
// that shows, answers false; edited is then not to be used.
bool AskForFormat(qel_CHostWindow* owner, const qel_CString& itemText, const qel_CPropertyList& old,
                  qel_CSimplePropertyList& edited);

} // namespace vl_UNumberFormat
