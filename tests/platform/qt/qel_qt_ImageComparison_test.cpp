// The picture comparison's tolerance: shading within it passes, a mark moved by a pixel,
// a changed size or a missing picture fails and leaves the picture taken for a look.
#include "qel_qt_ImageComparison.h"

#include "qel_qt_DrawingTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// 60 x 40 white with a grey 6 x 6 square at (x, y).
QImage Square(int x, int y, QSize size = QSize(60, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(x, y, 6, 6), QColor(160, 160, 164));
    return image;
}

class QelQtImageComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureDrawingPlatform();
        mFolder = std::filesystem::temp_directory_path() / ("quarlo-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        ASSERT_TRUE(Square(20, 10).save(QString::fromStdString((mFolder / "square.png").string()), "PNG"));
        // A failed comparison leaves the picture taken in the working folder: each test
        // process works in its own, so that tests run side by side do not meet there.
        mWorkingFolder = std::filesystem::current_path();
        std::filesystem::create_directories(mFolder / "taken");
        std::filesystem::current_path(mFolder / "taken");
    }
    void TearDown() override
    {
        std::filesystem::current_path(mWorkingFolder);
        std::filesystem::remove_all(mFolder);
    }
    std::filesystem::path mFolder;
    std::filesystem::path mWorkingFolder;
};

} // namespace

TEST_F(QelQtImageComparison, PassesWithinTheToleranceOnly)
{
    struct SRow {
        const char* name;
        QImage shown;
        bool matches;
    };
    QImage shaded = Square(20, 10);
    // Edge shading: every pixel of the square's border a little lighter.
    for (int i = 0; i < 6; ++i) {
        shaded.setPixelColor(20 + i, 10, QColor(160 + kImageChannelTolerance, 160, 164));
        shaded.setPixelColor(20 + i, 15, QColor(160, 160 - kImageChannelTolerance, 164));
    }
    QImage speck = Square(20, 10);
    for (int i = 0; i < kImageDifferingPixels; ++i)
        speck.setPixelColor(i, 0, Qt::black);
    QImage specks = speck;
    specks.setPixelColor(kImageDifferingPixels, 0, Qt::black);
    const SRow rows[] = {
        {"the same", Square(20, 10), true},
        {"shading within the tolerance", shaded, true},
        {"stray pixels up to the limit", speck, true},
        {"one stray pixel more", specks, false},
        {"moved one pixel (12 pixels differ)", Square(21, 10), false},
        {"one pixel lighter than the tolerance", [] {
             QImage image = Square(20, 10);
             for (int i = 0; i <= kImageDifferingPixels; ++i)
                 image.setPixelColor(20 + i, 12, QColor(160, 160, 164 + kImageChannelTolerance + 1));
             return image;
         }(), false},
        {"another size", Square(20, 10, QSize(61, 40)), false},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::filesystem::path actual = std::filesystem::current_path() / "square.actual.png";
        std::filesystem::remove(actual);
        EXPECT_EQ(static_cast<bool>(MatchesPicture(row.shown, "square", mFolder)), row.matches);
        EXPECT_EQ(std::filesystem::exists(actual), !row.matches) << "the picture taken is left only on a failure";
        if (!row.matches) {
            EXPECT_EQ(QImage(QString::fromStdString(actual.string())).convertToFormat(QImage::Format_RGB32),
                      row.shown.convertToFormat(QImage::Format_RGB32));
        }
    }
}

TEST_F(QelQtImageComparison, NamesWhatDiffersInItsMessage)
{
    const std::string moved = MatchesPicture(Square(22, 10), "square", mFolder).message();
    EXPECT_NE(moved.find("24 of 2400 pixels differ from " + (mFolder / "square.png").string()), std::string::npos)
        << moved;
    const std::string sized = MatchesPicture(Square(20, 10, QSize(61, 40)), "square", mFolder).message();
    EXPECT_NE(sized.find("the picture is 61 x 40, " + (mFolder / "square.png").string() + " is 60 x 40"),
              std::string::npos)
        << sized;
    const std::string missing = MatchesPicture(Square(20, 10), "missing", mFolder).message();
    EXPECT_NE(missing.find("no picture " + (mFolder / "missing.png").string()), std::string::npos) << missing;
    EXPECT_NE(missing.find("missing.actual.png"), std::string::npos) << missing;
}
