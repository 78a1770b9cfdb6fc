// sy_CSurveyOrigin: the origin of a collection that is a web survey: its questions are the
// attributes' questions, its answers come back from the survey service as cases.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CCollectionOrigin.h"
#include "vl_CURL.h"

#include <memory>
#include <string>

class qel_CHostWindow;
class qel_CHttpRequest;
class qel_MCommandOwner;
class sy_CSurveyTableModel;
class vl_CAttributeReference;
class vl_CCaseTextWriter;
class vl_CCollection;

// Holds the survey's addresses (uploads go to the upload address, the survey's page is the
// view address with "?id=" and the id, answers are read from the survey address), its id
// on the service, the account (the password only in memory, never streamed, shown or
// logged; the user name and password only ever travel over https, and only to the service
// the settings file names: the addresses are the document's, and a document may come from
// anyone; sy_USurveyTransfers::CheckAccountAddress), the instructions for
// the respondents, "Replace Data On Site" and whether the survey on the service is out of
// date (changed). It listens to its collection: a rename, an attribute added, removed or
// renamed, a question, a category set, the collection's name or comment set 'changed'.
// It owns the question table's model that the survey panel shows. Every change of its own
// state that the panel shows is announced as 'symc'.
//
// Transfers go through sy_MSurveyTransfers, every reply bounded in size and read as text:
// an upload's reply must be one well-formed address with an id after its last '='.
//
// Streamed after 'ClOr' with a 'SyOr' layer: the upload address's text, the survey
// address's text, the survey id, the user name (strings), replaceData (bool), the view
// address's text, the instructions (strings), changed (bool), the server name (string),
// downloadWithAccount (bool). A layer that ends early leaves the rest at the defaults.
// Owned by the collection's content. Main thread.
class sy_CSurveyOrigin final : public vl_CCollectionOrigin, public qel_MReceiver {
public:
    static constexpr qel_FourCC kClassID = qel_FourChar("SyOr");
    static const CClassNode& ClassNode()
    {
        return qel_LStreamableClass<sy_CSurveyOrigin, vl_CCollectionOrigin>::Instance();
    }
    const CClassNode& GetClassNode() const override { return ClassNode(); }

    // The origin's state as the panel shows it changed.
    static constexpr qel_FourCC kNotifyChanged = qel_FourChar("symc");
    // The inspector panel that shows the origin.
    static constexpr qel_FourCC kPanelID = qel_FourChar("SvPn");
    // The attribute whose answers the service fills in itself.
    static constexpr const char* kTimeTakenName = "Time_Taken_";
    static constexpr int16_t kFullIcon = 383;
    static constexpr int16_t kEmptyIcon = 382;

    // Text resources.
    static constexpr int32_t kUnknownErrorText = 29698;
    static constexpr int32_t kUserNameRequiredText = 29700;
    static constexpr int32_t kNoResponsesText = 29701;
    static constexpr int32_t kReplaceQuestionText = 29702;
    static constexpr int32_t kFirstErrorTableText = 29703;

    // The archiver's creator: no collection, the defaults.
    static std::unique_ptr<vl_CCollectionOrigin> Create(const void* context);

    sy_CSurveyOrigin();
    // A survey of the collection with the addresses and the service's name; the command
    // owner (the collection's component, not owned) is the target of the question table's
    // commands. The instructions start as the collection's comment.
    sy_CSurveyOrigin(qel_MCommandOwner* commandOwner, vl_CCaseDataNode* collection, const vl_CURL& uploadAddress,
                     const vl_CURL& viewAddress, const vl_CURL& surveyAddress, const std::string& serverName);
    ~sy_CSurveyOrigin() override;

    qel_FourCC GetClassID() const override { return kClassID; }
    bool CanRegenerate() const override { return HasSurveyAddress(); }
    // Downloads the results when the survey has an address (the title button's action).
    void MakeCases(int32_t a, int32_t b, bool resetCancel) override;
    int16_t GetFullIconID() const override { return kFullIcon; }
    int16_t GetEmptyIconID() const override { return kEmptyIcon; }
    // "Download Results" when the survey has an address, else empty.
    void GetRegenerateCommandText(qel_CString& text) const override;
    void AttachToCollection(vl_CCaseDataNode* collection) override;
    // Finds the collection's component, the command owner from now on, and rebuilds the
    // question table; a pasted copy (purpose 4) becomes a survey the service does not know.
    void AttachToDocument(uint32_t ownerId, int16_t purpose) override;
    // A pasted or duplicated survey is one the service does not know yet.
    void AfterPaste() override { ResetForCopy(); }
    int32_t GetPanelCount() const override { return 1; }
    qel_FourCC GetPanelViewID() const override { return kPanelID; }
    // "Survey".
    void GetPanelTitle(int32_t panel, qel_CString& title) const override;
    // Wide enough for the question table's three columns (75, 75 and 350).
    void GetPanelSize(double& width, double& height) const override;
    void ReceiveNotification(qel_CNotification& notification) override;

    sy_CSurveyTableModel* GetQuestionTable() const;
    qel_MCommandOwner* GetCommandOwner() const;
    const vl_CURL& GetUploadAddress() const;
    const vl_CURL& GetViewAddress() const;
    const vl_CURL& GetSurveyAddress() const;
    bool HasSurveyAddress() const;
    const std::string& GetSurveyID() const;
    const std::string& GetServerName() const;
    const std::string& GetUserName() const;
    bool HasPassword() const;
    const std::string& GetInstructions() const;
    bool IsChanged() const;
    bool GetReplaceData() const;
    bool GetDownloadWithAccount() const;

    // Each sets 'changed' and announces 'symc' when the value really changes.
    void SetReplaceData(bool replace);
    void SetInstructions(const std::string& text);

    // The survey page's address: the view address, "?id=" and the id; empty until the
    // survey has an id and the view address a host.
    std::string GetViewLink() const;

    // True when a password is known. Otherwise asks through the account dialog ("Quarlo
    // Surveys Account Info"; its message the service's name from the settings file and, in
    // parentheses, the host of the destination the account is for): Cancel answers false
    // and changes nothing; OK without a user name shows "A username is required." and asks
    // again, storing nothing; OK with one stores both and answers true.
    bool EnsureAccount(qel_CHostWindow* window, const vl_CURL& destination = vl_CURL());

    // Reads the answers into the collection, replacing its cases, as one undoable import on
    // the owner: 0 done, -1 failed (the user was told why; an address the account may not
    // go to is refused before the account is asked for), -2 the service moved the survey
    // (the address must be repaired), -3 the account was refused or not given.
    int32_t Download(qel_CHostWindow* window, qel_MCommandOwner* owner);
    // Download; on -2 the address is repaired and the download tried once more with the
    // account; a download that leaves no cases says "The survey you requested has no
    // responses."; a refused account forgets the password.
    void DownloadResults(qel_CHostWindow* window, qel_MCommandOwner* owner);
    // The survey address rebuilt from its id and the settings file's download path.
    bool RepairSurveyAddress();

    // Publishes the survey: the check of the upload address (refused, with the reason in a
    // stop alert, before the account is asked for), the account, the question whether to
    // replace the answers on the site (with Replace Data On Site), the upload. Success
    // stores the reply's address and id, clears 'changed', sets downloadWithAccount and
    // marks the owner changed; failure tells the user (a transfer that failed with no
    // message of the service's: the unknown-error text and the transfer's reason) and
    // forgets the password.
    void Upload(qel_CHostWindow* window, qel_MCommandOwner* owner);
    // Sends the upload and checks the reply; the reply (the survey's address) or
    // qel_XErrorReport with the service's message. A cancelled transfer throws
    // sy_XTransferCancelled.
    std::string SendUpload();
    // The attribute parameters of the upload, and the attributes for the case writer.
    void AddAttributeFields(vl_CCollection& collection, qel_CHttpRequest& request, vl_CCaseTextWriter* writer) const;
    // The service's error as the user reads it: the error table's text for a known code,
    // with the collection's name, else the message as it came.
    std::string GetUploadErrorText(const std::string& message) const;
    void ShowUploadError(qel_CHostWindow* window, const std::string& message) const;
    // One more upload against the addresses of the settings file as it is now, when the
    // survey was never published and they differ from the stored ones.
    bool RetryWithConfiguredServer(qel_CHostWindow* window);

    static bool FindTimeTakenAttribute(const vl_CCollection& collection, vl_CAttributeReference& out);
    static bool IsTimeTakenAttribute(const vl_CAttributeReference& ref);
    // The error table: code and text of each entry, read once.
    static const std::string* FindErrorText(int32_t code);

    // The copy made by pasting knows no survey on the service.
    void ResetForCopy();

    int32_t GetLayerSize() const;
    void WriteLayer(qel_CWriteStream& stream) const;
    void ReadLayer(qel_CReadStream& stream);

    // What an upload sends (the instructions, the replace choice, the collection's name,
    // each attribute's name, question and category set), as one text to compare.
    std::string GetUploadedState() const;

private:
    void MarkChanged();
    // The survey on the service is what the collection holds now.
    void MarkSynced();
    void ListenToCollection();
    void StopListeningToCollection();
    void RebuildQuestionTable();
    vl_CCollection* GetCollectionObject() const;
    void ForgetPassword();
    void ApplyUploadReply(const std::string& reply);

    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};

// A transfer the user cancelled: nothing more is done and nothing is shown.
class sy_XTransferCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};
