// vl_CDerivedCollectionCmd: the undoable commands that turn an existing collection into one
// derived from another component (a drop of a collection or a measure onto its box).
#pragma once

#include "qel_CCommand.h"
#include "vl_CCollectionDropHandler.h"

#include "bdl_CComponent.h"

#include <memory>
#include <vector>

class vl_CCollectionContent;
class vl_CCollectionOrigin;

// Makes the target collection a derived collection of the source, as one undo step. Doing
// it points the collection at the source (its only source), installs the kind's origin (the
// collection takes the origin's name), sets the inspector to the origin's panel when the
// origin has panels, runs the origin once with the cancel flag cleared, plays sound 257 and
// asks for the collection's inspector (vl_MSimulationRunUI::PostOpenInspector).
//
// Undo puts back the origin it replaced, the collection's sources, its inspector panel and
// the collection itself (attributes, cases, name) as they were before: nothing of the derived
// collection stays behind. Redo installs the same derived origin again and runs it.
//
// The target and source are kept by reference: the command works while both components are
// in the document; when the target is gone, Do, Undo and Redo change nothing. The command
// owner is not owned. Main thread.
class vl_CDerivedCollectionCmd : public qel_CCommand {
public:
    ~vl_CDerivedCollectionCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    const bdl_CComponentReference& GetSourceReference() const { return mSource; }
    const bdl_CComponentReference& GetTargetReference() const { return mTarget; }

protected:
    // The undo and redo texts are items undoItem and undoItem + 1 of string list 581.
    vl_CDerivedCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                             const bdl_CComponentReference& source, int32_t undoItem);

    // The kind's origin, made once, on the first Do.
    virtual std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const = 0;

private:
    vl_CCollectionContent* GetTargetContent() const;

    bdl_CComponentReference mTarget;
    bdl_CComponentReference mSource;
    // The derived origin while not installed, the replaced one while it is.
    std::unique_ptr<vl_CCollectionOrigin> mHeldOrigin;
    bool mMadeOrigin = false;
    // What the target was before the first Do.
    std::vector<bdl_CComponentReference> mOldSources;
    std::vector<unsigned char> mOldCollection;
    qel_FourCC mOldPanel = 0;
};

// The base of the handlers of drops that make the box a collection derived from what was
// dragged: besides the base's test, the drag must come from this process and the same
// document, and not from the box itself.
class vl_CDerivedCollectionDropHandler : public vl_CCollectionDropHandler {
public:
    using vl_CCollectionDropHandler::vl_CCollectionDropHandler;

    bool CanAccept(qel_MDroppableView& view, qel_FourCC targetOriginID, bool targetIsEmpty, qel_CDragClient& drag,
                   int32_t item, qel_FourCC format) override;

protected:
    // True, after the note alert of the text resource, when the source is the target or
    // already derives from it (the derived collection would feed itself).
    static bool RefuseCircularDrop(const bdl_CComponentReference& source, const bdl_CComponentReference& target,
                                   int32_t alert);
};

// Registers the drop handler that makes a collection box without cases a sample of a
// dropped collection ('DCrf', a vl_CDataSourceFormat). The box's origin must be replaceable
// or a sampler; the drag must come from this process and the same document, and not from
// the box itself. A source that is the box's collection or already derives from it is
// refused with note alert 21528 and makes no command. Called once at start-up.
void vl_RegisterDerivedCollectionDropHandlers();

// "&Undo Create Sample Collection" / "&Redo Create Sample Collection".
class vl_CBecomeSampleCollectionCmd final : public vl_CDerivedCollectionCmd {
public:
    vl_CBecomeSampleCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                  const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};

// "&Undo Create Scrambled Collection" / "&Redo Create Scrambled Collection".
class vl_CBecomeScrambleCollectionCmd final : public vl_CDerivedCollectionCmd {
public:
    vl_CBecomeScrambleCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                    const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};

// "&Undo Create Measures Collection" / "&Redo Create Measures Collection".
class vl_CBecomeMeasuresCollectionCmd final : public vl_CDerivedCollectionCmd {
public:
    vl_CBecomeMeasuresCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                    const bdl_CComponentReference& source);

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;
};
