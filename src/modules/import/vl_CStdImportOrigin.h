// vl_CConfigurationOrigin, vl_CStdImportOrigin: the origin of a collection that an import
// module fills: the module's description, the user's choices and the state of the request.
#pragma once

#include "qel_CTreeViewApproxState.h"
#include "qel_MNotifier.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CImportInterface.h"
#include "vl_CSavedChoiceMap.h"

#include <cstdint>
#include <memory>

class qel_CCommand;
class qel_MCommandOwner;

// What every module origin keeps: the file name of its description (inside a module
// folder, vl_UImportModules), the state of the request it sends, and how the outline's
// tree was expanded. Every change of the request state announces 'rqsc'. The operations
// of the module panels answer nothing here; vl_CStdImportOrigin gives them bodies, a
// concrete module origin sends the request (SubmitRequest). Main thread.
//
// Streamed after 'ClOr' with a 'CnOr' layer: int32 request state, the file name as a
// string, the tree state as a nested object. A loaded origin is idle whatever state was
// stored; a file name loads the module again (LoadConfiguration).
class vl_CConfigurationOrigin : public vl_CCollectionOrigin, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("CnOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CConfigurationOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr qel_FourCC kRequestStateChanged = qel_FourChar("rqsc");

    enum ERequestState : int32_t {
        kIdle = 0,
        kSubmitting = 1,
        kInProgress = 2,
        kDownloading = 3,
        kReceived = 4,
        kCancelled = 5, // also a request that failed
    };

    // The controls the module panels ask about by code.
    static constexpr qel_FourCC kSubmitButton = qel_FourChar("SbBt");
    static constexpr qel_FourCC kCreditText = qel_FourChar("Crdt");
    static constexpr qel_FourCC kCreditURL = qel_FourChar("Crul");
    static constexpr qel_FourCC kStatusText = qel_FourChar("CsCn");
    static constexpr qel_FourCC kCreditURLText = qel_FourChar("Cult");
    static constexpr qel_FourCC kRequestSummary = qel_FourChar("RqSm");

    explicit vl_CConfigurationOrigin(vl_CCaseDataNode* collection) : vl_CCollectionOrigin(collection) {}

    // The inspector shows the origin's panel.
    int32_t GetPanelCount() const override { return 1; }

    // Stores the name and loads the module.
    void SetConfigurationFile(const qel_CString& name);
    // The "type" of the description's "import-origin", given by the Import menu right after
    // the origin is made; a module whose requests come in kinds keeps it, others ignore it.
    virtual void SetOriginType(int32_t /*type*/) {}
    const qel_CString& GetConfigurationFile() const { return mConfigurationFile; }

    ERequestState GetRequestState() const { return mRequestState; }
    // Submitting, in progress or downloading.
    bool IsBusy() const;
    // Idle, received or cancelled.
    bool IsIdle() const { return !IsBusy(); }
    // Submitting or downloading.
    bool IsTransferring() const;
    // Nothing when equal; otherwise stores it and announces 'rqsc'.
    virtual void SetRequestState(ERequestState state);
    qel_CTreeViewApproxState& GetTreeState() { return mTreeState; }

    virtual bool IsControlEnabled(qel_FourCC /*code*/) const { return false; }
    // Clears the text; answers whether the code is one the origin knows.
    virtual bool GetControlText(qel_FourCC code, qel_CString& text);
    virtual void DoToEachOutlineElement(vl_CDoToEachOutlineElementFunc& /*func*/) {}
    virtual vl_COutlineElement* FindOutlineElement(vl_CTestOneOutlineElementFunc& /*test*/) { return nullptr; }
    virtual void SetCurrentOutlineElement(vl_COutlineElement* /*element*/) {}
    virtual vl_COutlineElement* GetCurrentOutlineElement() const { return nullptr; }
    virtual vl_CImportChoice* NextChoiceAfter(const vl_CImportChoice* /*choice*/) { return nullptr; }
    // Sends the request the choices make; the concrete module's work.
    virtual bool SubmitRequest(qel_MCommandOwner* owner) = 0;
    virtual void LoadConfiguration() {}
    virtual void ReceiveChoiceChange(qel_CNotification& /*notification*/) {}
    virtual void GetRequestSummary(qel_CString& text) { text.clear(); }
    virtual void GetStatusText(qel_CString& text) { text.clear(); }
    virtual void GetCreditText(qel_CString& text) { text.clear(); }
    virtual void GetSubmitTitle(qel_CString& text) { text.clear(); }
    virtual std::unique_ptr<qel_CCommand> MakeDeleteAllCasesCommand();

    void ReceiveNotification(qel_CNotification& notification) override { ReceiveChoiceChange(notification); }

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    qel_CString mConfigurationFile;
    ERequestState mRequestState = kIdle;
    qel_CTreeViewApproxState mTreeState;
};

// The module origin with the module's interface (its outline of panels and choices), the
// choices the user made (saved by identifier) and the texts of the module panels. Loading
// the module reads its description from the module folders; a name that is not a plain
// file name, or a file that is missing, unreadable or too large, leaves the interface
// empty. Every
// change of a choice is recorded and announced again from the origin ('csch'); a new
// current outline element announces 'OESC'. Main thread.
//
// Streamed after 'CnOr' with a 'StOr' layer: the interface as a nested object, int32 0 (a
// count of older identifiers, each then a string), the request file name as a string,
// then the chosen entries of the saved choices (vl_CSavedChoiceMap). Reading gives the
// saved values back to the choices that still exist; other choices keep their defaults.
class vl_CStdImportOrigin : public vl_CConfigurationOrigin {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("StOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<vl_CStdImportOrigin, vl_CConfigurationOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    static constexpr qel_FourCC kOutlineElementChanged = qel_FourChar("OESC");
    // A larger description is not read: the interface stays empty.
    static constexpr std::uintmax_t kMaxDescriptionBytes = 16u * 1024 * 1024;

    explicit vl_CStdImportOrigin(vl_CCaseDataNode* collection);
    ~vl_CStdImportOrigin() override;

    // The module's "title".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // 300 by 325.
    void GetPanelSize(double& width, double& height) const override;

    vl_CImportInterface& GetInterface() { return *mInterface; }
    const vl_CSavedChoiceMap& GetSavedChoices() const { return mSavedChoices; }
    // The request file the service named; the concrete module sets it.
    const qel_CString& GetRequestFileName() const { return mRequestFileName; }
    void SetRequestFileName(const qel_CString& name) { mRequestFileName = name; }
    // The owner of the command that deletes all cases (borrowed; null for none).
    void SetCommandOwner(qel_MCommandOwner* owner) { mCommandOwner = owner; }

    // The submit button: enabled unless submitting or downloading.
    bool IsControlEnabled(qel_FourCC code) const override;
    bool GetControlText(qel_FourCC code, qel_CString& text) override;
    void DoToEachOutlineElement(vl_CDoToEachOutlineElementFunc& func) override;
    vl_COutlineElement* FindOutlineElement(vl_CTestOneOutlineElementFunc& test) override;
    void SetCurrentOutlineElement(vl_COutlineElement* element) override;
    vl_COutlineElement* GetCurrentOutlineElement() const override;
    vl_CImportChoice* NextChoiceAfter(const vl_CImportChoice* choice) override;
    void LoadConfiguration() override;
    void ReceiveChoiceChange(qel_CNotification& notification) override;
    // "Current request: " and the titles of the choices that are on, "; " between them.
    void GetRequestSummary(qel_CString& text) override;
    // While busy, the interface's text of the state; else the case count, " case in
    // collection" or " cases in collection".
    void GetStatusText(qel_CString& text) override;
    void GetCreditText(qel_CString& text) override;
    // "download-text", or "cancel-text" while in progress or downloading.
    void GetSubmitTitle(qel_CString& text) override;
    // Null for a collection without cases; else the deletion of all of them.
    std::unique_ptr<qel_CCommand> MakeDeleteAllCasesCommand() override;

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

private:
    const qel_CString& GetInterfaceText(const char* name);

    qel_MCommandOwner* mCommandOwner = nullptr;
    std::unique_ptr<vl_CImportInterface> mInterface;
    vl_CSavedChoiceMap mSavedChoices;
    qel_CString mRequestFileName;
};
