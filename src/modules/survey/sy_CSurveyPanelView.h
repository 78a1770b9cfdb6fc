// sy_CSurveyPanelView: the inspector panel of a survey collection.
#pragma once

#include "vl_COriginPanelView.h"

#include <memory>

class qel_CCheckBoxView;
class qel_CEditTextScrollerView;
class qel_CPushButtonView;
class qel_CSimpleEditView;
class qel_CURLButtonView;
class sy_CFormatPopupHandler;
class sy_CSurveyListView;
class sy_CSurveyOrigin;

// From top to bottom: the question table, the label "Instructions" over the instructions
// box (the origin's instructions, set when the edit is accepted), "Replace Data On Site"
// with the "View Survey" link, and "Upload Survey" (or "Survey Uploaded", disabled, while
// the survey on the service is up to date) with "Download Results". A survey without an
// upload address (one made by a web import) shows neither the upload button nor the box;
// one without a view address no link. Download Results is enabled while the collection is
// not locked and the survey has an address. A button or the box ends a question edit in
// progress first. Owned by its super view; the origin is not owned. Main thread.
class sy_CSurveyPanelView : public vl_COriginPanelView {
public:
    static constexpr qel_FourCC kViewID = qel_FourChar("sypn");
    static constexpr qel_FourCC kUploadID = qel_FourChar("upld");
    static constexpr qel_FourCC kReplaceID = qel_FourChar("ulck");
    static constexpr qel_FourCC kDownloadID = qel_FourChar("dnld");
    static constexpr qel_FourCC kViewLinkID = qel_FourChar("vwsr");
    static constexpr qel_FourCC kInstructionsID = qel_FourChar("inst");
    static constexpr qel_FourCC kScrollerID = qel_FourChar("ScVw");

    sy_CSurveyPanelView(qel_CSuperView* superView, const qel_CRect& bounds, sy_CSurveyOrigin& origin);
    ~sy_CSurveyPanelView() override;

    void CreateSubviews() override;
    void InstallHandlers() override;
    void Draw(qel_CCanvas& canvas) override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Layout() override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // The controls' state from the origin and the collection.
    void Refresh();
    void UpdateUploadControls(bool hasUploadAddress, bool changed);

    sy_CSurveyOrigin* GetSurveyOrigin() const;
    qel_CPushButtonView* GetUploadButton() const { return mUpload; }
    qel_CCheckBoxView* GetReplaceBox() const { return mReplace; }
    qel_CPushButtonView* GetDownloadButton() const { return mDownload; }
    qel_CURLButtonView* GetViewLink() const { return mViewLink; }
    sy_CSurveyListView* GetQuestionList() const { return mQuestions; }
    qel_CSimpleEditView* GetInstructionsEdit() const { return mInstructions; }
    sy_CFormatPopupHandler* GetFormatHandler() const { return mFormatHandler; }

private:
    void HandleControl(qel_FourCC id);
    void EndQuestionEdit();

    qel_CPushButtonView* mUpload = nullptr;
    qel_CCheckBoxView* mReplace = nullptr;
    qel_CPushButtonView* mDownload = nullptr;
    qel_CURLButtonView* mViewLink = nullptr;
    sy_CSurveyListView* mQuestions = nullptr;
    qel_CSimpleEditView* mInstructions = nullptr;
    qel_CEditTextScrollerView* mScroller = nullptr;
    // Adopted by the panel's handler chain; replaced when the handlers are installed again.
    sy_CFormatPopupHandler* mFormatHandler = nullptr;
    bool mLaidOut = false;
};

// Registers the panel under the origin's class id 'SyOr' with the origin-view creators.
void sy_RegisterSurveyPanel();
