// vl_CCollectionOrigin: where a collection's cases come from and how they are made again;
// the default origin, the origin of collections derived from another one, and the origin
// archiver.
#pragma once

#include "qel_CString.h"
#include "qel_LArchiver.h"
#include "qel_LStreamableClass.h"
#include "qel_MNotifier.h"

#include <cstdint>
#include <vector>

class bdl_CComponentReference;
class vl_CCaseDataNode;
class vl_CCollectionOrigin;

// Creates origins by class id; concrete origins register at start-up. An origin of a class
// without creator is read through the fallback creator when one is registered, else
// skipped (null).
using vl_CCollectionOriginArchiver = qel_LArchiver<vl_CCollectionOrigin>;

// The platform's look for the cancel keystroke during long regenerations; a service
// (qel_UServices.h). Main thread only.
class vl_MCancelRequestCheck {
public:
    virtual ~vl_MCancelRequestCheck() = default;
    // Whether the user has asked to cancel since the last look.
    virtual bool IsCancelRequested() = 0;

    // The installed check; without one, a check that never finds a request.
    static vl_MCancelRequestCheck& Get();
    // Installs the check (borrowed; null for none) and answers the one it replaces (null
    // when none was installed).
    static vl_MCancelRequestCheck* Install(vl_MCancelRequestCheck* check);
};

// Every collection has an origin: a collection the user types into has the default one,
// a derived collection (a sample, a scramble, collected measures, a stack) one that
// watches its source. The collection's content owns the origin; the origin refers to the
// collection's node without owning it. An origin whose own state changes announces 'OSch'.
// Main thread.
//
// Streamed with a 'ClOr' layer: whether made cases replace the existing ones, one byte.
class vl_CCollectionOrigin : public qel_LArchivable<vl_CCollectionOrigin>, public qel_MNotifier {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("ClOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CCollectionOrigin, qel_MStreamable>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The icons of the collection box and of its cases, by resource id.
    static constexpr int16_t kEmptyCollectionIcon = 257;
    static constexpr int16_t kFullCollectionIcon = 258;
    static constexpr int16_t kDefaultCaseIcon = 128;
    // Announced when the origin's collection icon changes (an animated one, say).
    static constexpr qel_FourCC kIconChanged = qel_FourChar("COic");

    explicit vl_CCollectionOrigin(vl_CCaseDataNode* collection);
    ~vl_CCollectionOrigin() override;

    virtual qel_FourCC GetClassID() const = 0;
    qel_FourCC GetArchiveID() const override { return GetClassID(); }
    // Its cases are made from other objects; false here.
    virtual bool IsDerived() const { return false; }
    // True here when an attribute of the collection has a formula (composites included).
    virtual bool CanRegenerate() const;
    // Clears the cancel flag when asked to, then MakeCases.
    virtual void Regenerate(int32_t a, int32_t b, bool resetCancel);
    // The origin's work of (re)making its cases; nothing here.
    virtual void MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/) {}
    virtual vl_CCollectionOrigin* GetSourceOrigin() const { return nullptr; }
    virtual bool ContentQuery() const { return false; }
    virtual void ContentHook() {}
    virtual void Update(int32_t a, int32_t b, bool c) { MakeCases(a, b, c); }
    // The empty icon for a collection without cases, else the full one.
    virtual int16_t GetIconID() const;
    virtual int16_t GetFullIconID() const { return kFullCollectionIcon; }
    virtual int16_t GetEmptyIconID() const { return kEmptyCollectionIcon; }
    virtual int16_t GetDefaultCaseIconID() const { return kDefaultCaseIcon; }
    // Empty here.
    virtual void GetRegenerateCommandText(qel_CString& text) const;
    // A name made from the origin's source; false here.
    virtual bool GetDefaultCollectionName(qel_CString& /*name*/) const { return false; }
    // The collection's content joined the document with the owner id (purpose 1: a
    // document read or a snapshot); origins that follow another component find it here.
    // Nothing here.
    virtual void AttachToDocument(uint32_t /*ownerId*/, int16_t /*purpose*/) {}
    // The collection is a copy just pasted or duplicated (after AttachToDocument): what
    // belonged to the original only is dropped here. Nothing here.
    virtual void AfterPaste() {}
    // Refers to the collection from now on and records this origin's class id in it.
    virtual void AttachToCollection(vl_CCaseDataNode* collection);
    // The collection leaves its document, or this origin leaves the collection (a command
    // may keep either for undo): work the origin has running for it stops. Nothing here.
    virtual void Withdraw() {}
    bool HasPanels() const { return GetPanelCount() > 0; }
    virtual int32_t GetPanelCount() const { return 0; }
    virtual qel_FourCC GetPanelViewID() const { return qel_FourChar("OrPn"); }
    virtual void GetPanelTitle(int32_t /*panel*/, qel_CString& title) const { title.clear(); }
    virtual void GetPanelSize(double& width, double& height) const;
    // A query the collection's content passes on; derived origins answer false.
    virtual bool IsIndependent() const { return true; }
    virtual void ContentUpdated() {}
    // Whether the collection's content may hold several sources for it; false here.
    virtual bool TakesSeveralSources() const { return false; }
    // The content's sources after a change (added: the one just added, else empty), and
    // once when the origin is attached. Nothing here.
    virtual void SourcesChanged(const std::vector<bdl_CComponentReference>& /*sources*/,
                                const bdl_CComponentReference& /*added*/)
    {
    }

    vl_CCaseDataNode* GetCollection() const { return mCollection; }
    bool GetReplaceExistingCases() const { return mReplaceExistingCases; }
    void SetReplaceExistingCases(bool replace) { mReplaceExistingCases = replace; }

    // Marks every formula value stale and recomputes them, then announces 'Tvch' and
    // 'Ccvl' over every case from the collection, in one change batch.
    void RecomputeCollection();

    // The program-wide cancel flag of long regenerations. IsCancelled also asks the
    // installed check (vl_MCancelRequestCheck) whether the user has asked to cancel, and
    // then cancels too.
    static bool IsCancelled();
    // The flag alone, without asking the check.
    static bool IsCancelFlagSet();
    // Sets the flag and cancels every cancellable idle task.
    static void Cancel();

    int32_t GetLayerSize() const { return 1; }
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CCaseDataNode* mCollection;
    bool mReplaceExistingCases = true;
};

// The origin of collections the user types into: regenerating recomputes their formulas.
//
// Streamed after 'ClOr' with an empty 'DCOr' layer.
class vl_CDefaultCollectionOrigin final : public vl_CCollectionOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DCOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDefaultCollectionOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CCollectionOrigin::vl_CCollectionOrigin;
    // The archiver's creator: no collection until the content attaches one.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    qel_FourCC GetClassID() const override { return kClassID; }
    void MakeCases(int32_t /*a*/, int32_t /*b*/, bool /*resetCancel*/) override { RecomputeCollection(); }
    // "Rerandomize" when CanRegenerate, else empty.
    void GetRegenerateCommandText(qel_CString& text) const override;

    int32_t GetLayerSize() const { return 0; }
    void WriteLayer(qel_CWriteStream& /*stream*/) const {}
    void ReadLayer(qel_CReadStream& /*stream*/) {}
};

// The origin of a collection made from another one: it watches its source node and makes
// its cases again once after each relevant change of the source, or once at the end of a
// change batch in which relevant changes came. It listens to at most one source at a time
// and forgets it when the source dies. Main thread.
//
// Streamed after 'ClOr' with a 'DrCO' layer: the first source reference as a nested
// component reference. The content restores its source references itself, so reading
// only skips it.
class vl_CDerivedCollectionOrigin : public vl_CCollectionOrigin, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("DrCO");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CDerivedCollectionOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    using vl_CCollectionOrigin::vl_CCollectionOrigin;
    ~vl_CDerivedCollectionOrigin() override;

    bool IsDerived() const override { return true; }
    bool CanRegenerate() const override { return true; }
    bool IsIndependent() const override { return false; }

    // Whether source changes regenerate; true here.
    virtual bool ReactsToSource() const { return true; }
    void ReceiveNotification(qel_CNotification& notification) override;
    // 'Cacr', 'Ccin', 'Ccrm', 'Ccvl', 'Csch', 'Csin', 'Csrm', 'Tain', 'Tanc' and 'Tarm'.
    virtual bool IsRelevantChange(const qel_CNotification& notification) const;
    virtual bool IsBatchEnd(const qel_CNotification& notification) const;
    // Listens to the node's notifier for what the regeneration needs; nothing for null.
    virtual void WatchSource(vl_CCaseDataNode* node);

    vl_CCaseDataNode* GetSource() const { return mSource; }
    // Watches the node (the output node of the first source component) instead of the
    // current source; nothing when it is the current one.
    void SetSource(vl_CCaseDataNode* node);

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    vl_CCaseDataNode* mSource = nullptr;
    bool mChangePending = false;
    bool mRegenerating = false;
};
