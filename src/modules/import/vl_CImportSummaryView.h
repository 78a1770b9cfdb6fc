// vl_CImportSummaryView: the bottom pane of an import module's panel: what the choices ask
// for, the data provider's credit link, and the strip with the request's progress, status
// and button.
#pragma once

#include "qel_CView.h"
#include "qel_MNotifier.h"

#include <cstdint>

class qel_CAsyncProgressView;
class qel_CPushButtonView;
class qel_CStaticTextView;
class qel_CURLButtonView;
class vl_CStdImportOrigin;

// The request strip: the progress indicator (16 by 16 at the left, running while the
// request is busy), the status text ('CsCn') after it, and the button ('SbBt') 20 from the
// right. The button's title is the origin's 'SbBt' text; it is enabled while the origin
// allows it and the collection's values are not locked. A click submits the request when
// it is not busy (a failure says why in a stop alert and leaves the request cancelled) and
// cancels it (state 5) while it is. It follows the request state ('rqsc') and the lock
// ('Tlkc'). Main thread.
class vl_CMakeRequestView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kSubmitButtonID = qel_FourChar("SbBt");
    static constexpr qel_FourCC kProgressID = qel_FourChar("RqPr");

    vl_CMakeRequestView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin);

    void CreateSubviews() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Places and enables the button, shows or hides the indicator, redraws the status.
    void Update();
    // What the strip shows as status now.
    qel_CString GetStatusText() const;
    qel_CPushButtonView* GetButton() const { return mButton; }
    qel_CAsyncProgressView* GetProgress() const { return mProgress; }

private:
    void Press();

    vl_CStdImportOrigin* mOrigin;
    qel_MNotifier* mCollection = nullptr;
    qel_CPushButtonView* mButton = nullptr;
    qel_CAsyncProgressView* mProgress = nullptr;
};

// From the top: the request's text ('RqSm', shown as plain text, its line breaks made
// " - " when it would not fit, and cut after the last word that fits, with an ellipsis,
// when it still would not), the credit link ('Crdt', 'Cult', opening 'Crul' only when
// clicked; no line at all without an address), and the request strip
// (vl_CMakeRequestView), 32 high at the bottom. It follows
// the choices ('csch') and the collection's cases ('Ccin', 'Ccrm'). The origin is borrowed
// and forgotten when it goes. Main thread.
class vl_CImportSummaryView : public qel_CSuperView, public qel_MReceiver {
public:
    static constexpr qel_FourCC kRequestTextID = qel_FourChar("RqSm");
    static constexpr qel_FourCC kCreditID = qel_FourChar("Crdt");

    vl_CImportSummaryView(qel_CSuperView* superView, const qel_CRect& bounds, vl_CStdImportOrigin& origin);

    void CreateSubviews() override;
    void InstallHandlers() override;
    void SizeChanged(const qel_CPoint& oldSize) override;
    void Draw(qel_CCanvas& canvas) override;
    void ReceiveNotification(qel_CNotification& notification) override;

    // Lays the three parts out and shows the request's text again.
    void Layout();
    void RefreshRequestText();

    qel_CStaticTextView* GetRequestText() const { return mRequestText; }
    qel_CURLButtonView* GetCredit() const { return mCredit; }
    vl_CMakeRequestView* GetRequestStrip() const { return mStrip; }

private:
    vl_CStdImportOrigin* mOrigin;
    qel_MNotifier* mCollection = nullptr;
    qel_CStaticTextView* mRequestText = nullptr;
    qel_CURLButtonView* mCredit = nullptr;
    vl_CMakeRequestView* mStrip = nullptr;
};
