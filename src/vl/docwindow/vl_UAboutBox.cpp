/*
 * Turns stored text into hot spots and display strings for the about box, and runs its scrolling
 * credits. The text functions keep no state. The credits hold a queue of lines and a scroll
 * distance, which Step advances together: lines leave at the front and come in at the back through
 * AddNextLine.
 */
#include "vl_UAboutBox.h"

#include <sstream>

qel_CRect vl_UAboutBox::ReadHotSpot(const std::string& text)
{
    std::istringstream in(text);
    long long left = 0;
    long long top = 0;
    long long width = 0;
    long long height = 0;
    if (!(in >> left >> top >> width >> height) || width < 0 || height < 0)
        return qel_CRect();
    // Bounds the numbers before they are added, so the sums stay within 2^31, which long long and
    // double both hold exactly.
    constexpr long long kLimit = 1LL << 30;
    if (left < -kLimit || left > kLimit || top < -kLimit || top > kLimit || width > kLimit || height > kLimit)
        return qel_CRect();
    return qel_CRect(static_cast<double>(left), static_cast<double>(top), static_cast<double>(left + width),
                     static_cast<double>(top + height));
}

bool vl_UAboutBox::HotSpotContains(const qel_CRect& spot, const qel_CPoint& point)
{
    // Needed because both edges count below: without it a spot of zero size would still be hit at
    // its own corner.
    if (!(spot.right > spot.left) || !(spot.bottom > spot.top))
        return false;
    return point.x >= spot.left && point.x <= spot.right && point.y >= spot.top && point.y <= spot.bottom;
}

std::string vl_UAboutBox::ReplaceSignMarkers(const std::string& text)
{
    static const std::pair<const char*, const char*> kMarkers[] = {
        {"{(c)}", "\u00A9"}, {"{(TM)}", "\u2122"}, {"{(R)}", "\u00AE"}};
    std::string result = text;
    for (const auto& [marker, sign] : kMarkers) {
        const std::string from(marker);
        const std::string to(sign);
        // The search resumes behind the inserted sign, so replaced text is not scanned again.
        for (size_t at = result.find(from); at != std::string::npos; at = result.find(from, at + to.size()))
            result.replace(at, from.size(), to);
    }
    return result;
}

std::string vl_UAboutBox::FormatLibraryVersion(int32_t major, int32_t minor, int32_t third, bool available,
                                               bool compatible)
{
    if (!available)
        return "unavailable";
    std::string text = "version " + std::to_string(major) + "." + std::to_string(minor);
    if (third > 0)
        text += "." + std::to_string(third);
    if (!compatible)
        text += " (incompatible)";
    return text;
}

vl_CAboutBoxMessage::vl_CAboutBoxMessage(std::function<std::string(int32_t)> source) : mSource(std::move(source))
{
    AddNextLine();
}

void vl_CAboutBoxMessage::AddNextLine()
{
    ++mLastItem;
    if (mLastItem > kLastLine)
        mLastItem = kFirstLine;
    mLines.push_back(mSource ? mSource(mLastItem) : std::string());
}

void vl_CAboutBoxMessage::Step()
{
    const qel_CRect rect = GetRect();
    mScroll += 1;
    // With top 180 and bottom 266 this first holds at a scroll of 103 (163.5 > 163). Taking one
    // line height off the scroll, to 86.5, keeps the remaining lines where they were on screen.
    if (rect.top - kLineHeight > rect.bottom - mScroll && !mLines.empty()) {
        mLines.pop_front();
        mScroll -= kLineHeight;
    }
    const double n = static_cast<double>(mLines.size());
    // Amounts to mScroll > kLineHeight * n: with one line, the second is added at scroll 17.
    if (rect.bottom > rect.bottom - mScroll + kLineHeight * n)
        AddNextLine();
}
