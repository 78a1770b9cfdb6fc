// vl_UAboutBox: the about box's and splash window's texts, hot spots and scrolling credits.
#pragma once

#include "qel_CPoint.h"
#include "qel_CRect.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace vl_UAboutBox {

// "left top width height" as four decimal integers separated by blanks, as the splash's
// hot spots are stored, into (left, top, left + width, top + height). Text that does not
// hold four integers, or a negative size, gives the empty rectangle (0, 0, 0, 0).
qel_CRect ReadHotSpot(const std::string& text);
// Whether a click at point hits the hot spot. Both edges count ("325 230 128 20" covers
// (325, 230) to (453, 250)); an empty hot spot (no width or no height) is never hit.
bool HotSpotContains(const qel_CRect& spot, const qel_CPoint& point);

// The signs that stored texts write as markers: "{(c)}" the copyright sign, "{(TM)}" the
// trade mark sign, "{(R)}" the registered sign (in UTF-8).
std::string ReplaceSignMarkers(const std::string& text);

// A sensor library's version for the about box: "version 1.2" (".3" more when third is
// positive), " (incompatible)" added for an incompatible one; "unavailable" when the
// library is absent.
std::string FormatLibraryVersion(int32_t major, int32_t minor, int32_t third, bool available, bool compatible);

} // namespace vl_UAboutBox

// The credits that scroll up through the about box, one pixel a step. Lines come from a
// source by number, from kFirstLine to kLastLine and round again, so the scrolling never
// ends while the box is open. A value of the about frame; main thread.
class vl_CAboutBoxMessage {
public:
    static constexpr int32_t kFirstLine = 5;
    static constexpr int32_t kLastLine = 58;
    static constexpr double kLineHeight = 16.5;

    // source gives the text of a line number (empty when it has none). The message starts
    // with line kFirstLine alone at the rectangle's bottom edge.
    explicit vl_CAboutBoxMessage(std::function<std::string(int32_t)> source);

    // The rectangle the credits scroll in: (8, 180, 298, 266).
    static qel_CRect GetRect() { return qel_CRect(8, 180, 298, 266); }
    // One step: scrolls by a pixel, drops the first line once it has left the rectangle
    // and adds the next one once the last has come fully into view.
    void Step();

    // The visible lines, oldest first, and where the first one is drawn.
    const std::deque<std::string>& GetLines() const { return mLines; }
    double GetFirstLineTop() const { return GetRect().bottom - mScroll; }

private:
    void AddNextLine();

    std::function<std::string(int32_t)> mSource;
    std::deque<std::string> mLines;
    int32_t mLastItem = kFirstLine - 1;
    double mScroll = 0;
};
