// vl_MImportFileChooser: how a collection box asks for the text file to import.
#pragma once

#include "qel_CString.h"

// Asks the user for a text file to import; a service (qel_UServices.h). The platform layer,
// which has the open dialog, installs it at start-up; tests install fakes. Main thread only.
class vl_MImportFileChooser {
public:
    virtual ~vl_MImportFileChooser() = default;
    // Whether a file can be asked for at all; the box's Import item is offered only then.
    virtual bool CanChoose() const = 0;
    // The absolute path of the file the user chose; false when the user cancelled.
    virtual bool ChooseImportFile(qel_CString& path) = 0;

    // The installed service; without one, a service that cannot ask.
    static vl_MImportFileChooser& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MImportFileChooser* Install(vl_MImportFileChooser* service);
};
