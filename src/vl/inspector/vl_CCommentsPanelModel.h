// vl_CCommentsPanelModel: the Comments panel of a collection's inspector, which reads and
// writes the collection's comment.
#pragma once

#include "qel_MNotifier.h"
#include "vl_CInspectorPanelModel.h"

class vl_CThing;

// The comment owner is the thing that the state's case-data source offers for its own
// values (a collection's complex thing), taken once when the model is made; it is not
// owned and is forgotten when it goes. The comment lives in that thing and is saved with
// the collection, so the panel streams nothing. Panel id 'CmPn', title "Comments" (string
// list 1088 item 4). Main thread only.
class vl_CCommentsPanelModel : public vl_CInspectorPanelModel, public qel_MReceiver {
public:
    static constexpr qel_FourCC kPanelID = qel_FourChar("CmPn");

    explicit vl_CCommentsPanelModel(vl_CInspectorState& state);
    ~vl_CCommentsPanelModel() override;

    qel_FourCC GetPanelID() const override { return kPanelID; }
    void GetTitle(qel_CString& title) const override;

    // The thing's comment; empty without one (also without a comment owner).
    void GetComment(qel_CString& text) const;
    // The thing stores the text when it differs from its comment and then announces
    // 'Thcc'; nothing without a comment owner.
    void SetComment(const qel_CString& text);
    // Null when the source offers none or it has gone.
    vl_CThing* GetCommentOwner() const { return mThing; }

    void ReceiveNotification(qel_CNotification& notification) override;

private:
    vl_CThing* mThing = nullptr;
};

// Registers the Comments panel's creator under 'CmPn' with the inspector's panel creators;
// part of the inspector layer's start-up registration.
void vl_RegisterCommentsPanel();
