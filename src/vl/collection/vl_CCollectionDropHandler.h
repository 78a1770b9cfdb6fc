// vl_CCollectionDropHandler: what a collection box does with a drag of a format it does
// not know itself, one handler per format, and the program's registry of those handlers.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>
#include <memory>
#include <vector>

class bdl_CComponentReference;
class qel_CCommand;
class qel_CDragClient;
class qel_CReadStream;
class qel_CView;
class qel_MCommandOwner;
class qel_MDroppableView;

// A handler takes drags of one format onto a collection box and makes the command that
// turns the box's collection into what was dropped (a sample, a measures collection, an
// experiment...). Which boxes it accepts is set at construction:
//   acceptsNonEmpty    false: only a collection without cases takes the drop;
//   checksTargetOrigin true: the collection's origin must be replaceable (an ordinary
//                      collection's is, see AddReplaceableOriginID) or of originID's class.
// Handlers are shared: the registry keeps them from their registration (in the layers'
// start-up routines) until the program ends. Main thread.
class vl_CCollectionDropHandler {
public:
    vl_CCollectionDropHandler(qel_FourCC format, bool acceptsNonEmpty, bool checksTargetOrigin, qel_FourCC originID);
    virtual ~vl_CCollectionDropHandler();

    qel_FourCC GetFormat() const { return mFormat; }
    qel_FourCC GetOriginID() const { return mOriginID; }

    // 0 when the item does not offer the handler's format; else the format goes to
    // format and the answer is 1 when CanAccept agrees, -1 when it refuses.
    virtual int32_t Examine(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty,
                            qel_CDragClient& drag, int32_t item, qel_FourCC& format);
    // The format is the handler's and the target's origin and emptiness are accepted.
    virtual bool CanAccept(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty,
                           qel_CDragClient& drag, int32_t item, qel_FourCC format);
    // The command that carries out the drop read from stream (the item's bytes), to be done
    // on the command owner; null when the drop is refused or there is nothing to do. The
    // base makes none. May throw the stream's errors for malformed bytes.
    virtual qel_CCommand* MakeCommand(qel_MDroppableView& view, qel_MCommandOwner* owner, qel_CView* container,
                                      const bdl_CComponentReference& target, qel_CReadStream& stream);
    // Not checking the origin, or the id is replaceable or the handler's own origin class.
    virtual bool AcceptsTargetOrigin(qel_FourCC originID) const;
    virtual bool AcceptsEmptiness(bool targetIsEmpty) const;

    // --- The registry, in order of registration; no two handlers share a format.
    // Adds the handler unless one of its format is there; answers whether it was added.
    static bool Register(std::shared_ptr<vl_CCollectionDropHandler> handler);
    static bool HasHandlerFor(qel_FourCC format);
    // The handler of the format; null when none.
    static vl_CCollectionDropHandler* FindHandler(qel_FourCC format);
    // Whether some handler's CanAccept agrees.
    static bool AnyAccepts(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty,
                           qel_CDragClient& drag, int32_t item, qel_FourCC format);
    // The MakeCommand of the format's handler; null when no handler takes the format.
    static qel_CCommand* MakeDropCommand(qel_FourCC format, qel_MDroppableView& view, qel_MCommandOwner* owner,
                                         qel_CView* container, const bdl_CComponentReference& target,
                                         qel_CReadStream& stream);
    // Appends every handler's format.
    static void CollectFormats(std::vector<qel_FourCC>& formats);
    // Forgets every handler (start-up registers them again).
    static void ClearRegistry();

    // The origin classes a derived collection may replace; the ordinary collection's
    // default origin ('DCOr') is added at start-up.
    static void AddReplaceableOriginID(qel_FourCC originID);
    static bool IsReplaceableOriginID(qel_FourCC originID);

private:
    qel_FourCC mFormat;
    bool mAcceptsNonEmpty;
    bool mChecksTargetOrigin;
    qel_FourCC mOriginID;
};
