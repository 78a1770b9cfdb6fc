// CHelpWindow: the program's help pages, read in a window of the program's own.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

// A window beside the main window that shows one HTML page of the Help folder at a time.
// A link to another page of the folder (relative, or a file URL inside it; a "#part"
// scrolls to that part) opens in the window, where Back and Forward step through the pages
// seen and Contents goes to the guide (QuarloHelp.html); a web or mail address goes to the
// desktop through the program's URL opener (qel_UURLOpening); any other link, and a page
// outside the folder or not there, is not followed. The window's title is the page's.
//
// One per main window: Show makes it the first time (a child of the owner that is a window
// of its own, so it goes with the owner) and later brings it forward. Main thread.
class CHelpWindow : public QWidget {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 600;

    // Shows the page (an absolute path inside helpFolder) in the owner's help window;
    // false, and nothing shown, when the page is not a file inside the folder.
    static bool Show(QWidget& owner, const QString& helpFolder, const QString& page);
    // The owner's help window; null before the first Show.
    static CHelpWindow* Find(const QWidget& owner);

    QTextBrowser& GetBrowser() const { return *mBrowser; }
    // The file shown now (an absolute path).
    QString GetPage() const;
    // Follows a link of the page shown, as a click on it does; false when it was not
    // followed (refused, or a page that is not there).
    bool FollowLink(const QUrl& link);

private:
    CHelpWindow(QWidget& owner, QString helpFolder);
    // The canonical path of a page inside the Help folder; empty for anything else.
    QString PageInFolder(const QString& path) const;
    bool ShowPage(const QString& page);

    QString mFolder;
    QTextBrowser* mBrowser;
    QToolButton* mBack;
    QToolButton* mForward;
};
