// vl_CNewComponentCreator: turns a request for a component of a kind at a place on the
// page into the creation command of that kind, runs it and hands back the new component;
// and the registry of the commands that make components of each kind.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"
#include "qel_CString.h"
#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>

class bdl_CComponent;
class bdl_CComponentContainer;
class bdl_CFrameContainer;
class bdl_CNewComponentCommand;
class qel_MCommandOwner;

// What a creation command is made with: the kind, the command owner, the document's
// component container, the frame container of the new frame, the frame's bounds, the
// component's default name (a base for a numbered name; may be empty) and option bits
// (bit 0 a collection's flag, as the creator passes it).
struct vl_SNewComponentRequest {
    qel_FourCC kind = 0;
    qel_MCommandOwner* commandOwner = nullptr;
    bdl_CComponentContainer* container = nullptr;
    bdl_CFrameContainer* frameOwner = nullptr;
    qel_CRect bounds;
    qel_CString defaultName;
    uint32_t flags = 0;
};

// The makers of creation commands by kind, filled at start-up by the layers that own the
// kinds (tests and estimates, case tables, sliders...), plus the default maker, registered
// under kDefaultMaker by the engine's generic new-component command, for kinds without a
// maker of their own. A maker answers a command not yet run (null: it declines). Main
// thread only.
namespace vl_UNewComponentCommands {
using Maker = std::unique_ptr<bdl_CNewComponentCommand> (*)(const vl_SNewComponentRequest& request);
inline constexpr qel_FourCC kDefaultMaker = 0;

// A later maker of the same kind replaces the earlier; null removes it.
void RegisterComponentCommandMaker(qel_FourCC kind, Maker maker);
bool HasComponentCommandMaker(qel_FourCC kind);
// The command of the request's kind's maker; null when the kind has none or it declines.
std::unique_ptr<bdl_CNewComponentCommand> MakeRegisteredComponentCommand(const vl_SNewComponentRequest& request);
// The command of the default maker for the request (its kind unchanged); null without one.
std::unique_ptr<bdl_CNewComponentCommand> MakeDefaultComponentCommand(const vl_SNewComponentRequest& request);
}  // namespace vl_UNewComponentCommands

// Made by the document window for its document (command owner and component
// container), the page's frame container and a fourth value of the application's creator
// (the document window); none of them owned, all outliving the creator.
//
// Kinds, with the default frame size, default name and command:
//   'DCol' collection      60 x 56                  "Collection"     by kind (CreateCollection)
//   'StTb' summary table  250 x 150                 "Summary Table"  by kind
//   'graf' graph          frame class 'GrpF' size   "Graph"          by kind
//   'TblC' case table     frame class 'CTbF' size   none             MakeNewCaseTableCommand
//   'slid' slider         frame class 'SldF' size   none             the 'slid' maker
//   'text' text box       175 x 50                  none             by kind
//   'stts' test           frame class 'staf' size   none             the 'stts' maker
//   'stes', 'stmd'        frame class 'stef' size   none             the kind's maker
//     (estimate, model)
//   'MtrC' meter          frame class 'MtrF' size   none             by kind
// "By kind" is the kind's registered maker, else the default maker. A frame class's size
// is its frame creator's default size (300 x 245 without one). The frame is placed by the
// page's rule for new frames, adjusted to the window for every kind but the slider; a
// location with a zero coordinate lets the page choose the place.
//
// Creation never throws: a failure shows the stop alert "An unknown error occurred during
// creation of the specified component." and gives null; a kind not in the table, or a
// command that declines or is not made, gives null without an alert. Main thread only.
class vl_CNewComponentCreator {
public:
    static constexpr qel_FourCC kCollection = qel_FourChar("DCol");
    static constexpr qel_FourCC kSummaryTable = qel_FourChar("StTb");
    static constexpr qel_FourCC kGraph = qel_FourChar("graf");
    static constexpr qel_FourCC kCaseTable = qel_FourChar("TblC");
    static constexpr qel_FourCC kSlider = qel_FourChar("slid");
    static constexpr qel_FourCC kTextBox = qel_FourChar("text");
    static constexpr qel_FourCC kMeter = qel_FourChar("MtrC");

    vl_CNewComponentCreator(qel_MCommandOwner* commandOwner, bdl_CComponentContainer* container,
                            bdl_CFrameContainer* frameOwner, void* extra);
    virtual ~vl_CNewComponentCreator();
    vl_CNewComponentCreator(const vl_CNewComponentCreator&) = delete;
    vl_CNewComponentCreator& operator=(const vl_CNewComponentCreator&) = delete;

    // The component the executed command made, or null (above).
    virtual bdl_CComponent* CreateComponent(qel_FourCC kind, const qel_CPoint& location);
    // The case table's command, made by the 'TblC' maker (the case table layer's).
    virtual std::unique_ptr<bdl_CNewComponentCommand> MakeNewCaseTableCommand(qel_MCommandOwner* commandOwner,
                                                                              bdl_CComponentContainer* container,
                                                                              bdl_CFrameContainer* frameOwner,
                                                                              const qel_CRect& bounds);
    // A collection at the location; flag goes to the command's option bit 0.
    virtual bdl_CComponent* CreateCollection(const qel_CPoint& location, bool flag);

    // The bounds the page gives a new frame of the size at the location.
    qel_CRect PlaceFrame(const qel_CPoint& location, const qel_CPoint& size, bool adjust) const;

    qel_MCommandOwner* GetCommandOwner() const { return mCommandOwner; }
    bdl_CComponentContainer* GetContainer() const { return mContainer; }
    bdl_CFrameContainer* GetFrameOwner() const { return mFrameOwner; }
    void* GetExtra() const { return mExtra; }

private:
    bdl_CComponent* Create(qel_FourCC kind, const qel_CPoint& location, uint32_t flags);

    qel_MCommandOwner* mCommandOwner;
    bdl_CComponentContainer* mContainer;
    bdl_CFrameContainer* mFrameOwner;
    void* mExtra;
};
