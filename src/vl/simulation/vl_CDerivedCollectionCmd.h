// vl_CDerivedCollectionCmd: the undoable commands that turn an existing collection into one
// derived from another component (a drop of a collection or a measure onto its box).
#pragma once

#include "qel_CCommand.h"
#include "vl_CCollectionDropHandler.h"

#include "bdl_CComponent.h"
#include "qel_CString.h"

#include <memory>
#include <vector>

class vl_CCollection;
class vl_CCollectionContent;
class vl_CCollectionOrigin;
class vl_CFormula;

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
    // The target's content; null when the target is gone.
    vl_CCollectionContent* GetTargetContent() const;

private:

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

// Registers the drop handlers that make a collection box without cases a sample of a
// dropped collection ('DCrf', a vl_CDataSourceFormat), or a measures collection of a
// dropped measure prototype ('Dpmf', a vl_CProtoMeasureFormat: entry 0's component and
// formula). The box's origin must be replaceable or of the handler's kind (a sampler, a
// measures model); the drag must come from this process and the same document, and not
// from the box itself. A source that is the box's collection or already derives from it is
// refused with note alert 21528 (sample) or 21529 (measures) and makes no command; so is a
// prototype without entries, without a component or with an empty formula. Called once at
// start-up.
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

// A measure prototype (a formula offered with the component it is computed over, such as a
// graph's plotted value) made the measures of a collection, as one undo step: the
// collection of the source component (the source's own collection, or the collection it
// shows) gets the formula as a measure named after the prototype, then the target becomes a
// measures collection of the source, which records that measure at each run. A measure of
// that name and the same formula text is used as it is; a name taken by another attribute
// of the collection's measures gets the next free suffix ("PlottedValue_2"). Undo takes the
// target back as vl_CDerivedCollectionCmd does and removes the measure the command added,
// so both collections are as they were; Redo adds it again under the same name. The texts
// are those of the measures collection. Without a collection behind the source the command
// changes nothing.
class vl_CBecomeProtoMeasuresCollectionCmd final : public vl_CDerivedCollectionCmd {
public:
    vl_CBecomeProtoMeasuresCollectionCmd(qel_MCommandOwner* owner, const bdl_CComponentReference& target,
                                         const bdl_CComponentReference& source, const qel_CString& name,
                                         const vl_CFormula& formula);
    ~vl_CBecomeProtoMeasuresCollectionCmd() override;

    void DoIt() override;
    void UndoIt() override;
    void RedoIt() override;

    // The name of the measure the prototype became; empty before the first Do.
    const qel_CString& GetMeasureName() const { return mMeasureName; }

protected:
    std::unique_ptr<vl_CCollectionOrigin> MakeOrigin() const override;

private:
    vl_CCollection* GetSourceCollection() const;

    qel_CString mName;
    std::unique_ptr<vl_CFormula> mFormula;
    qel_CString mMeasureName;
    // Whether Do added the measure (false when one of the same name and formula was there).
    bool mAdded = false;
};
