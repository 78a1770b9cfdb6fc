// CChildFrame: the child window of the main window's document area that shows one
// document.
#pragma once

#include <QMdiSubWindow>
#include <QRect>

#include <memory>

class CVelmoraDoc;
class CVelmoraView;
class qel_CMenuBar;
class vl_CToolbarWindow;

// Owns its document and the document's view; the view fills the whole frame. Closing it
// asks the document whether it may close (the save question) and refuses when the user
// cancels. The frame is deleted when it closes. Minimum size 200 by 150. Main thread.
class CChildFrame : public QMdiSubWindow {
public:
    static constexpr int kMinimumWidth = 200;
    static constexpr int kMinimumHeight = 150;

    CChildFrame(std::unique_ptr<CVelmoraDoc> document, vl_CToolbarWindow& toolShelf, qel_CMenuBar* menuBar);
    ~CChildFrame() override;

    CVelmoraDoc& GetDocument() const { return *mDocument; }
    CVelmoraView& GetView() const { return *mView; }
    // The window's place and size as a normal window: at once when it is one, else when it
    // is next restored from maximised or minimised.
    void SetNormalGeometry(const QRect& rect);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CVelmoraDoc> mDocument;
    CVelmoraView* mView;
    // Where a restore puts the window (invalid: where the area puts it).
    QRect mNormalGeometry;
};
