// vl_MCollectionEditHandlers: the Edit-menu handlers of a collection box, which the case
// table layer makes (pasting text as cases needs its text parsers and import command).
#pragma once

class qel_MCommandOwner;
class vl_CCollection;
class vl_CCollectionFrame;

// A service (qel_UServices.h): the case table layer installs one at registration; the
// collection frame asks it for its Edit-menu handlers when it installs its own. Main
// thread only.
class vl_MCollectionEditHandlers {
public:
    virtual ~vl_MCollectionEditHandlers() = default;
    // Adopts the frame's handlers of Cut, Copy, Paste, Delete and Select All into the
    // frame; they find the frame's collection anew at each event.
    virtual void InstallEditHandlers(vl_CCollectionFrame& frame, vl_CCollection& collection,
                                     qel_MCommandOwner* commandOwner) = 0;

    // The installed service; without one, a service that installs nothing (a box without
    // the case table layer has no Edit items).
    static vl_MCollectionEditHandlers& Get();
    // Installs the service (borrowed; null: none) and answers the one it replaces (null
    // when none was installed).
    static vl_MCollectionEditHandlers* Install(vl_MCollectionEditHandlers* service);
};
