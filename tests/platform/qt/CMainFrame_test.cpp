#include "CMainFrame.h"

#include "CQuarloAppFixture.h"
#include "qel_CStatusBar.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CMainFrameStatusBar = CQuarloAppFixture;

// The framework's status texts reach the main window's bar two blanks in; an empty or
// missing text shows the program's name; a caption already shown is not set again (the
// bar announces no change). Rows run in order, each after the one before.
TEST_F(CMainFrameStatusBar, ShowsTextsTwoBlanksInAndLeavesAnUnchangedCaption)
{
    QStatusBar& bar = *mApp->GetMainFrame().statusBar();
    int changes = 0;
    QObject::connect(&bar, &QStatusBar::messageChanged, [&changes] { ++changes; });
    struct Row {
        const char* name;
        const char* text;
        std::string caption;
        int changes;
    };
    const std::vector<Row> rows = {
        {"a text", "Cases: 3", "  Cases: 3", 1},
        {"the same text again", "Cases: 3", "  Cases: 3", 0},
        {"another text", "Cases: 4", "  Cases: 4", 1},
        {"an empty text", "", "  Quarlo", 1},
        {"no text, the default already shown", nullptr, "  Quarlo", 0},
        {"a text that begins with blanks", "  x", "    x", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        changes = 0;
        qel_CStatusBar::Get().SetText(nullptr, row.text);
        EXPECT_EQ(bar.currentMessage().toStdString(), row.caption);
        EXPECT_EQ(changes, row.changes);
    }
    // The default text, twice: shown once.
    changes = 0;
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    qel_CStatusBar::Get().ShowDefaultText(nullptr);
    EXPECT_EQ(bar.currentMessage().toStdString(), "  Quarlo");
    EXPECT_EQ(changes, 1);
}

using CMainFrameFileDrop = CQuarloAppFixture;

// Files dropped on the main window outside a page open as documents; a drop that holds no
// local file (a web address, text) is refused and opens nothing.
TEST_F(CMainFrameFileDrop, OpensDroppedDocumentsAndRefusesOtherDrops)
{
    CMainFrame& frame = mApp->GetMainFrame();
    const QString folder = QStringLiteral(QUARLO_RESOURCE_DIR "/Sample Documents/");
    // Rows: what is dropped, whether the drop is taken, and the titles open afterwards.
    struct Row {
        const char* name;
        QList<QUrl> urls;
        QString text;
        bool accepted;
        std::vector<std::string> titles;
    };
    const std::vector<Row> rows = {
        {"a web address", {QUrl(QStringLiteral("https://example.org/a.qro"))}, {}, false, {"Untitled"}},
        {"text", {}, QStringLiteral("/tmp/a.qro"), false, {"Untitled"}},
        {"two documents",
         {QUrl::fromLocalFile(folder + QStringLiteral("Plant Heights.qro")),
          QUrl::fromLocalFile(folder + QStringLiteral("Town Weather.qro"))},
         {},
         true,
         {"Untitled", "Plant Heights.qro", "Town Weather.qro"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QMimeData data;
        if (!row.urls.isEmpty())
            data.setUrls(row.urls);
        if (!row.text.isEmpty())
            data.setText(row.text);
        const QPoint at(frame.width() / 2, frame.height() - 40);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        EXPECT_EQ(enter.isAccepted(), row.accepted);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        drop.setAccepted(false);
        QApplication::sendEvent(&frame, &drop);
        EXPECT_EQ(drop.isAccepted(), row.accepted);
        std::vector<std::string> titles;
        for (CVelmoraDoc* document : mApp->GetDocuments())
            titles.push_back(document->GetDocument().GetTitle());
        EXPECT_EQ(titles, row.titles);
    }
    EXPECT_TRUE(mAlerts.texts.empty());
}

} // namespace
