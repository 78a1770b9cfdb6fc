// Comparisons of what a window shows with small PNG pictures committed in the tests' data
// folder. When a picture differs (or is missing), the picture taken is written next to the
// build, into the test's working folder as <name>.actual.png, for a look and, when the
// change is meant, for committing in place of the old one.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The tolerance, for every comparison: two pixels agree when no channel of theirs differs
// by more than kImageChannelTolerance (of 255); two pictures agree when they have the same
// size and at most kImageDifferingPixels pixels disagree. The channel tolerance absorbs
// the text rasteriser's edge shading; a dot, tick or line moved by one pixel changes more
// pixels than the count allows and fails.
inline constexpr int kImageChannelTolerance = 24;
inline constexpr int kImageDifferingPixels = 4;

// The picture is data/<name>.png of the test folder unless another folder is given.
inline ::testing::AssertionResult MatchesPicture(const QImage& shown, const std::string& name,
                                                 const std::filesystem::path& folder = QUARLO_TEST_DATA_DIR)
{
    const std::filesystem::path expectedPath = folder / (name + ".png");
    const std::filesystem::path actualPath = std::filesystem::current_path() / (name + ".actual.png");
    const QImage actual = shown.convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(QString::fromStdString(expectedPath.string())).convertToFormat(QImage::Format_RGB32);
    std::string failure;
    if (expected.isNull()) {
        failure = "no picture " + expectedPath.string();
    } else if (expected.size() != actual.size()) {
        failure = "the picture is " + std::to_string(actual.width()) + " x " + std::to_string(actual.height()) +
                  ", " + expectedPath.string() + " is " + std::to_string(expected.width()) + " x " +
                  std::to_string(expected.height());
    } else {
        int differing = 0;
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                const QRgb a = actual.pixel(x, y);
                const QRgb e = expected.pixel(x, y);
                if (std::abs(qRed(a) - qRed(e)) > kImageChannelTolerance ||
                    std::abs(qGreen(a) - qGreen(e)) > kImageChannelTolerance ||
                    std::abs(qBlue(a) - qBlue(e)) > kImageChannelTolerance)
                    ++differing;
            }
        }
        const long long total = static_cast<long long>(actual.width()) * actual.height();
        if (differing <= kImageDifferingPixels)
            return ::testing::AssertionSuccess() << differing << " of " << total << " pixels differ";
        failure = std::to_string(differing) + " of " + std::to_string(total) + " pixels differ from " +
                  expectedPath.string();
    }
    actual.save(QString::fromStdString(actualPath.string()), "PNG");
    return ::testing::AssertionFailure() << failure << "; the picture taken is " << actualPath.string();
}
