// vl_CContainerContent: the content of a document whose page is the component container:
// text boxes, pictures and the placeholders of classes this build does not have.
#pragma once

#include "vl_MDocumentContent.h"

#include <cstdint>
#include <memory>

class bdl_CFrameContainerView;
class bdl_COverlapFrameContainer;
class bdl_MDocument;
class qel_CHostWindow;
class qel_CRect;

// The components of one document (a bdl_MDocument, owned) and the page that shows their
// frames (a bdl_COverlapFrameContainer). Written, the content root is
//   'bdDC': coordinator ('bdCC', 'vlCC' holding the axis links 'axcr'), then
//           the font table 'FnTb' of the fonts the components use;
//   'DcCn': the icon table of the document's icons, then the unit table of the installed
//           numbering (vl_CDocumentContent);
// then the components block of the container and, as the frames object, 'SFms' of the
// page. Components and frames of unknown classes read as placeholders that write their
// bytes back unchanged.
//
// Until a window shows it, the page lies on a window of the content's own that is never
// drawn (its surface comes from the installed qel_MPortFactory, which must exist when
// the content is made). ShowOn moves the frames onto a real window's page, which from
// then on is the page that is read, written and edited; Unshow (or the content's end)
// moves them back. Frames keep their places, their stacking and their stored state across
// the move; the selection and the keyboard target do not travel.
//
// Commands on the page (new components, text changes, moves, deletions) are recorded in
// the undo history of the command owner given with SetCommandOwner (the document), and
// every change of the container marks that owner changed; without one they stay in the
// container's own history. The command owner is not owned and must outlive the content
// or be unset first. Main thread.
class vl_CContainerContent : public vl_MDocumentContent {
public:
    // The default frame size of a component that came without one.
    static constexpr double kMissingFrameWidth = 300;
    static constexpr double kMissingFrameHeight = 245;

    vl_CContainerContent();
    // Moves nothing back: a shown page loses its frames, the windows are unbound.
    ~vl_CContainerContent() override;
    vl_CContainerContent(const vl_CContainerContent&) = delete;
    vl_CContainerContent& operator=(const vl_CContainerContent&) = delete;

    void SetCommandOwner(qel_MCommandOwner* owner) override;
    // The container answers it as its document's file (GetDocumentFile).
    void SetDocumentFile(const qel_CFileSpec& file) override;
    // Text boxes being edited take their new text (one undoable text command each) and
    // stop editing.
    void FinishEditing() override;

    void WriteContent(qel_CWriteStream& stream) const override;
    // Placeholders for unknown classes; a partly read block throws the partial-read
    // report (what was read stays).
    void ReadContent(qel_CReadStream& stream) override;
    void WriteFrames(qel_CWriteStream& stream) const override;
    void ReadFrames(qel_CReadStream& stream) override;
    int32_t CountComponents() const override;
    int32_t CountFrames() const override;
    // The right and bottom of the frames' union in page coordinates; 0 by 0 without frames.
    void GetContentSize(double& width, double& height) const override;
    // Frames of 300 by 245 at the first free places, as for new frames.
    void AddMissingFrames() override;
    void Clear() override;
    // Text boxes ('text') and pictures ('pict') through the undoable new-component
    // command, the new frame at its default size and made the page's target; the
    // engine's kinds through vl_CNewComponentCreator (its frame placed and fitted to the
    // window); false for a class nothing can make (nothing changes).
    bool CreateComponent(qel_FourCC classID, double h, double v) override;

    // Makes the window's root view a page (a bdl_CFrameContainerView over rect) unless it
    // is an overlap page already (left empty by a content before this one: it is kept
    // with its handlers), moves the frames onto it and binds the window to the document;
    // answers the view, which the window owns. A page shown elsewhere is unshown first.
    bdl_CFrameContainerView& ShowOn(qel_CHostWindow& window, const qel_CRect& rect);
    // Moves the frames back to the content's own page and unbinds the window; the window
    // keeps its (now empty) root view. Nothing when not shown.
    void Unshow();
    // The window showing the page, or null.
    qel_CHostWindow* GetShownWindow() const;

    bdl_MDocument& GetComponents() const;
    // The page in use: the shown one, else the content's own.
    bdl_COverlapFrameContainer& GetPage() const;
    uint32_t GetOwnerID() const;

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
