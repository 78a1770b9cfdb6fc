// vl_qt_CImportUrlItemHandler: File > Import From URL: the cases of a text on the web in a
// new collection.
#pragma once

#include "qel_CMenuHandler.h"
#include "vl_UCommands.h"
#include "vl_UResourceIDs.h"

#include <string>

class QWidget;

class bdl_COverlapFrameContainer;
class qel_MCommandOwner;
class vl_CNewComponentCreator;
class vl_CURL;

// Enabled while nothing on the page is active (an import always makes a new collection).
// Obeying it asks for an internet location ("Enter Internet Location", at most 255
// characters), starting from the remembered location, then downloads the text there
// through the installed web transport, with a progress dialog whose Cancel stops the
// transfer, and imports its cases into a new collection at the page's free place, which
// remembers the location as its origin (vl_CInternetImportOrigin), all in one undo step.
//
// The remembered location is borrowed (the application keeps one for all its documents):
// every import sets it to the location's text, or to the empty string when the location is
// not well-formed. An ill-formed location gives the stop alert "The specified URL is not
// well-formed."; a download or import that fails gives "Cannot import from <location>".
// Neither, nor a cancelled prompt or download, leaves a collection or an undo step behind.
// The objects given are borrowed and outlive the handler. Main thread only.
class vl_qt_CImportUrlItemHandler : public qel_CMenuItemHandler {
public:
    static constexpr int32_t kCommand = vl_UCommands::kImportURL;
    // The prompt's string list and item, and the longest location it takes.
    static constexpr int16_t kPromptList = vl_UResourceIDs::kImportTextsList;
    static constexpr int32_t kPromptItem = 9;
    static constexpr int32_t kMaxLocationBytes = 255;

    vl_qt_CImportUrlItemHandler(qel_MCommandOwner& document, bdl_COverlapFrameContainer& page,
                                vl_CNewComponentCreator& creator, QWidget* dialogParent,
                                std::string& rememberedLocation);

    bool IsItemEnabled() override;
    bool DoCommand(const qel_CMenuEvent& event) override;
    // The import from one location, as DoCommand does after the prompt; answers whether
    // the cases were imported (false after a cancelled download too, without an alert).
    bool ImportFromURL(const vl_CURL& url);

private:
    qel_MCommandOwner& mDocument;
    bdl_COverlapFrameContainer& mPage;
    vl_CNewComponentCreator& mCreator;
    QWidget* mDialogParent;
    std::string& mRememberedLocation;
};
