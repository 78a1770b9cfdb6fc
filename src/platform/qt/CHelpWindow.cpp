/*
 * Shows local HTML pages in a top-level window and decides where each clicked link may lead. Show
 * finds or makes the owner's window and hands the page to ShowPage; clicks arrive through the
 * browser's anchorClicked signal in FollowLink. Both pass file paths through PageInFolder before
 * they reach setSource, and setSource in turn drives the history buttons and the title by signals.
 */
#include "CHelpWindow.h"

#include "CMainFrame.h"
#include "qel_CString.h"
#include "qel_UURLOpening.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kGuidePage = QStringLiteral("QuarloHelp.html");
} // namespace

CHelpWindow::CHelpWindow(QWidget& owner, QString helpFolder)
    : QWidget(&owner, Qt::Window), mFolder(std::move(helpFolder)), mBrowser(new QTextBrowser(this)),
      mBack(new QToolButton(this)), mForward(new QToolButton(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Quarlo Help"));
    mBrowser->setObjectName(QStringLiteral("HelpPage"));
    // Every link goes through FollowLink, which keeps the window inside the Help folder.
    mBrowser->setOpenLinks(false);
    mBrowser->setOpenExternalLinks(false);
    mBack->setText(QStringLiteral("Back"));
    mForward->setText(QStringLiteral("Forward"));
    auto* contents = new QToolButton(this);
    contents->setText(QStringLiteral("Contents"));
    mBack->setEnabled(false);
    mForward->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mBack);
    buttons->addWidget(mForward);
    buttons->addWidget(contents);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(mBrowser);
    // Back and Forward use the browser's own history, which the setSource calls in ShowPage and
    // FollowLink fill; they don't pass through PageInFolder again.
    connect(mBack, &QToolButton::clicked, mBrowser, &QTextBrowser::backward);
    connect(mForward, &QToolButton::clicked, mBrowser, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] { ShowPage(QDir(mFolder).filePath(kGuidePage)); });
    connect(mBrowser, &QTextBrowser::backwardAvailable, mBack, &QToolButton::setEnabled);
    connect(mBrowser, &QTextBrowser::forwardAvailable, mForward, &QToolButton::setEnabled);
    connect(mBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
    connect(mBrowser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = mBrowser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Quarlo Help") : title);
    });

    // Beside the main window, on the screen.
    QRect place(owner.geometry().topLeft() + QPoint(40, 40), QSize(kDefaultWidth, kDefaultHeight));
    // With an available area of 1920x1040 at the origin and the owner at (1500, 700), the wanted
    // corner (1540, 740) moves to (1200, 440), so the whole 720x600 fits.
    if (QScreen* screen = owner.screen())
        place = CMainFrame::FitInto(place, screen->availableGeometry());
    setGeometry(place);
}

// Closing the window only hides it, so a hidden one is found too and keeps its history.
CHelpWindow* CHelpWindow::Find(const QWidget& owner)
{
    // The class has no meta-object of its own: findChild could not tell it from other
    // widgets.
    for (QObject* child : owner.children())
        if (auto* window = dynamic_cast<CHelpWindow*>(child))
            return window;
    return nullptr;
}

// helpFolder counts only when the window is made; later calls keep the first folder. A refused
// page leaves an existing window as it was.
bool CHelpWindow::Show(QWidget& owner, const QString& helpFolder, const QString& page)
{
    CHelpWindow* window = Find(owner);
    if (window == nullptr)
        window = new CHelpWindow(owner, QFileInfo(helpFolder).absoluteFilePath());
    if (!window->ShowPage(page))
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

QString CHelpWindow::GetPage() const
{
    return mBrowser->source().toLocalFile();
}

QString CHelpWindow::PageInFolder(const QString& path) const
{
    // Both sides are canonical, so symbolic links and ".." are resolved before the comparison. The
    // added '/' matters: without it "/a/help-old/x.html" would pass as lying in "/a/help".
    const QString folder = QFileInfo(mFolder).canonicalFilePath();
    const QFileInfo page(path);
    const QString canonical = page.canonicalFilePath();
    // Links are the pages' own, but a page may still name a file anywhere ("../../x"):
    // only a file that really lies in the folder is shown.
    if (folder.isEmpty() || canonical.isEmpty() || !page.isFile() || !canonical.startsWith(folder + QLatin1Char('/')))
        return {};
    return canonical;
}

bool CHelpWindow::ShowPage(const QString& page)
{
    const QString file = PageInFolder(page);
    if (file.isEmpty())
        return false;
    mBrowser->setSource(QUrl::fromLocalFile(file));
    return true;
}

bool CHelpWindow::FollowLink(const QUrl& link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return qel_UURLOpening::OpenAddress(qel_CString(link.toString(QUrl::FullyEncoded).toStdString()));
    // An empty scheme means a relative link, which is resolved below.
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return false;
    // On "/h/a.html", the link "b.html#pen" becomes "/h/b.html" with fragment "pen", and "#pen"
    // alone stays on "/h/a.html".
    const QUrl target = mBrowser->source().resolved(link);
    const QString file = PageInFolder(target.toLocalFile());
    if (file.isEmpty())
        return false;
    QUrl shown = QUrl::fromLocalFile(file);
    // toLocalFile dropped the fragment, so it is put back for the browser to scroll to.
    shown.setFragment(target.fragment());
    mBrowser->setSource(shown);
    return true;
}
