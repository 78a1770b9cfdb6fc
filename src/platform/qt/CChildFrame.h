// CChildFrame: the child window of the main window's document area that shows one
// document.
#pragma once

#include <QMdiSubWindow>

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<CVelmoraDoc> mDocument;
    CVelmoraView* mView;
};
