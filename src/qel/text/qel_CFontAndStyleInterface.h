// qel_CFontAndStyleInterface: the optional interface through which a component reports
// the fonts it uses and gives and takes its text style.
#pragma once

#include "qel_COptionalInterface.h"
#include "qel_SMFSStyle.h"
#include "qel_FourCharCode.h"

class qel_CFontRegistryIOHelper;
struct qel_SMFSNode;

// A component that has text of its own answers QueryInterface(kInterfaceID) with a
// pointer to one of these (as qel_CFontAndStyleInterface*), which the component owns and
// keeps for its lifetime. Before a document is written every such object enters its fonts
// into the document's font table; the base answers no style, takes none and uses no font.
// Main thread only.
class qel_CFontAndStyleInterface : public qel_COptionalInterface {
public:
    static constexpr qel_FourCC kInterfaceID = qel_FourChar("FnSt");

    // Copies the component's base style into style; false (style untouched) when it has
    // none.
    virtual bool GetFontAndStyle(qel_SMFSStyle& style) const;
    // Makes style the component's base style.
    virtual void SetFontAndStyle(const qel_SMFSStyle& style);
    // Enters every font number the component uses into the helper's used list.
    virtual void AddFonts(qel_CFontRegistryIOHelper& helper) const;
};

// Enters into the helper every font that a styled node of the tree sets (font 0, "not
// set", is passed over); a null tree adds nothing. When entering a font fails (memory),
// no further font is entered and qel_XMemoryError is thrown after the walk.
void AddFontsOfMFSTree(qel_CFontRegistryIOHelper& helper, const qel_SMFSNode* root);
