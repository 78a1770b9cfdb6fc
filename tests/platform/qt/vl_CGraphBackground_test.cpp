// A graph's background picture through the running program's Edit menu and the system
// clipboard: pasted from an image on the clipboard, drawn behind the plot, cut back onto
// the clipboard and brought back by undo.
#include "CQuarloAppFixture.h"
#include "bdl_COverlapFrameContainer.h"
#include "vl_CGraphContent.h"
#include "vl_CGraphFrame.h"
#include "vl_CGraphLayout.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class VlGraphBackgroundOnPage : public CQuarloAppFixture {
protected:
    // The item of the Edit menu whose text (without its mnemonic) starts with item, after
    // the menu's update pass; null when there is none.
    QAction* EditItem(const QString& item)
    {
        for (QAction* title : mApp->GetMainFrame().menuBar()->actions()) {
            if (title->text().remove(QLatin1Char('&')) != QStringLiteral("Edit") || title->menu() == nullptr)
                continue;
            emit title->menu()->aboutToShow();
            for (QAction* action : title->menu()->actions())
                if (QString(action->text()).remove(QLatin1Char('&')).startsWith(item))
                    return action;
        }
        return nullptr;
    }
    // The number of pixels of the colour inside the rectangle of the page.
    int Count(const QRect& rect, const QColor& colour)
    {
        QApplication::processEvents();
        const QImage image = Page().grab().toImage();
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += image.pixelColor(x, y) == colour ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(VlGraphBackgroundOnPage, PastesCutsAndUndoesThroughTheClipboard)
{
    ASSERT_TRUE(Content().CreateComponent(qel_FourChar("graf"), 40, 40));
    bdl_COverlapFrameContainer& page = Content().GetPage();
    auto* frame = dynamic_cast<vl_CGraphFrame*>(page.GetFirstFrame());
    ASSERT_NE(frame, nullptr);
    page.SetTarget(frame);
    vl_CGraphLayout& layout = frame->GetGraphContent()->GetLayout();
    const qel_CRect box = frame->GetFrameInCanvas();
    const QRect inside(static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - box.left),
                       static_cast<int>(box.bottom - box.top));
    const QColor orange(255, 128, 0);
    EXPECT_EQ(Count(inside, orange), 0);

    QApplication::clipboard()->clear();
    QAction* paste = EditItem(QStringLiteral("Paste Graph Background"));
    EXPECT_TRUE(paste == nullptr || !paste->isEnabled()) << "nothing to paste";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(orange);
    // As another program offers a picture: PNG bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    auto* offered = new QMimeData;
    offered->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(offered);
    paste = EditItem(QStringLiteral("Paste Graph Background"));
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_TRUE(layout.HasBackground());
    // Stretched over the plot, the picture covers far more than its own 1200 pixels.
    EXPECT_GT(Count(inside, orange), 5000);

    QApplication::clipboard()->clear();
    QAction* cut = EditItem(QStringLiteral("Cut Graph Background"));
    ASSERT_NE(cut, nullptr);
    ASSERT_TRUE(cut->isEnabled());
    cut->trigger();
    EXPECT_FALSE(layout.HasBackground());
    EXPECT_EQ(Count(inside, orange), 0);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/png")));
    const QImage cutImage = QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG");
    EXPECT_EQ(cutImage.size(), QSize(40, 30));
    EXPECT_EQ(cutImage.pixelColor(20, 15), orange);

    Key(Page(), Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"));
    EXPECT_TRUE(layout.HasBackground());
    EXPECT_GT(Count(inside, orange), 5000);
    EXPECT_TRUE(mAlerts.texts.empty());
}
