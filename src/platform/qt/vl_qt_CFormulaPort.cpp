/*
 * Carries out the formula engine's drawing and measuring calls. The setters only store font, pen,
 * colour and position; line, text and fill calls then copy these into the target's state, draw,
 * and put that state back. Drawing text and measuring both go through Font(), which finds or makes
 * a record in one process-wide table with the QFont, its metrics and the widths measured so far.
 * Ports hold these records by plain pointer, and a shared count of dropped records tells a port
 * when its pointer must be looked up again.
 */
#include "vl_qt_CFormulaPort.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CGraphicsPort.h"
#include "qel_CStdColors.h"
#include "qel_UUtf8.h"
#include "qel_qt_CImagePort.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <string>
#include <unordered_map>

// The first four fields are the key that FindRecord compares; the rest is derived from them once,
// when the record is made, so a key field must not change afterwards.
struct vl_qt_CFormulaPort::SFontRecord {
    int16_t engineFont = 0;
    int32_t size = 0;
    bool bold = false, italic = false;
    qel_STextState state;
    QFont font;
    QFontMetricsF metrics{QFont()};
    MEFixed ascent = 0, descent = 0;
    // Widths of the characters below 256, -1 until measured, and of the texts measured
    // lately (dropped all at once when there are too many).
    std::array<MEFixed, 256> narrow{};
    std::unordered_map<char32_t, MEFixed> wide;
    std::unordered_map<std::string, MEFixed> texts;
};

namespace {

using SFontRecord = vl_qt_CFormulaPort::SFontRecord;

constexpr size_t kTextCacheSize = 512;

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Pixels to 16.16 fixed point: 7.25 becomes 475136.
MEFixed ToFixed(double pixels) { return static_cast<MEFixed>(std::lround(pixels * 65536.0)); }

// Adding half before the shift rounds to the nearest pixel, with halves going up: 2.5 gives 3 and
// -2.5 gives -2.
int32_t RoundPixels(MEFixed v) { return (v + 32768) >> 16; }

qel_CColor ToColor(MERGB c) { return qel_CColor(c.red, c.green, c.blue); }

// The process-wide table of fonts, most recently used first, and the number of records
// it has dropped so far (a port's record stays valid while that number has not changed).
std::list<SFontRecord>& Table()
{
    // A list, because ports keep pointers to records: adding or reordering nodes leaves the other
    // records at their addresses, which a vector would not.
    static std::list<SFontRecord> table;
    return table;
}
uint64_t gDropped = 0;

qel_FontFamily FamilyNumber()
{
    // Looked up once per process; the exact family name is preferred, and FindFont's answer is
    // used only when there is none.
    static const qel_FontFamily family = [] {
        const qel_FontFamily exact = GetFontFamilyRegistry().FindFontByName(vl_qt_UFormulaFonts::kFamily);
        return exact != kNoFontFamily ? exact : GetFontFamilyRegistry().FindFont(vl_qt_UFormulaFonts::kFamily);
    }();
    return family;
}

SFontRecord& FindRecord(int16_t engineFont, int32_t size, bool bold, bool italic)
{
    std::list<SFontRecord>& table = Table();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->engineFont == engineFont && it->size == size && it->bold == bold && it->italic == italic) {
            // Moves the node itself, so the record's address and its cached widths survive.
            table.splice(table.begin(), table, it);
            return table.front();
        }
    }
    // Room is made before the insertion, so the table stays within kTableSize. The last record is
    // the one looked up longest ago; a port reusing its kept pointer does not move the record
    // forward, so a record still in use can be dropped, and the raised count makes that port
    // search again.
    if (table.size() >= vl_qt_UFormulaFonts::kTableSize) {
        table.pop_back();
        ++gDropped;
    }
    SFontRecord& record = table.emplace_front();
    record.engineFont = engineFont;
    record.size = size;
    record.bold = bold;
    record.italic = italic;
    record.state.font = FamilyNumber();
    // The state's size is 16 bits wide, so it is clamped here, while the key keeps the size that
    // was asked for.
    record.state.size = static_cast<int16_t>(std::clamp(size, 1, 32767));
    record.state.face = (bold ? kPortFaceBold : 0) | (italic ? kPortFaceItalic : 0);
    record.state.mode = 1;
    record.font = qel_qt_CImagePort::GetFont(record.state);
    record.metrics = QFontMetricsF(record.font);
    record.ascent = ToFixed(record.metrics.ascent());
    record.descent = ToFixed(record.metrics.descent());
    // Zero is a valid width, so a negative value marks the characters not yet measured.
    record.narrow.fill(-1);
    return record;
}

// Sets the target's state for a call and puts it back afterwards.
class StTargetState {
public:
    explicit StTargetState(qel_CGraphicsPort& port) : mPort(port), mSaved(port.GetState()) {}
    ~StTargetState() { mPort.GetState() = mSaved; }
    StTargetState(const StTargetState&) = delete;
    StTargetState& operator=(const StTargetState&) = delete;

private:
    qel_CGraphicsPort& mPort;
    qel_SPortState mSaved;
};

// Saturates instead of wrapping: 40000 becomes 32767, not -25536, so a far coordinate stays on its
// own side.
int16_t To16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Takes h first, but the pixel point is filled v first.
qel_SPixelPoint Point(int32_t h, int32_t v) { return qel_SPixelPoint{To16(v), To16(h)}; }

} // namespace

vl_qt_CFormulaPort::vl_qt_CFormulaPort(qel_CGraphicsPort* target) : mTarget(target) {}

vl_qt_CFormulaPort::~vl_qt_CFormulaPort()
{
    // A clip left pushed goes back to what the target had.
    if (mTarget && !mSavedClips.empty())
        mTarget->SetClip(mSavedClips.front());
}

// The drop count is compared before any field of the record is read, since after a drop the
// pointer may lead to a freed record.
SFontRecord& vl_qt_CFormulaPort::Font()
{
    // The record is kept while the table has dropped none since it was found.
    if (!mRecord || mRecordDrops != gDropped || mRecord->engineFont != mFont || mRecord->size != mSize
        || mRecord->bold != mBold || mRecord->italic != mItalic) {
        mRecord = &FindRecord(mFont, mSize, mBold, mItalic);
        // Read after FindRecord, which may itself drop a record; an earlier value would force
        // another search on the next call.
        mRecordDrops = gDropped;
    }
    return *mRecord;
}

void vl_qt_CFormulaPort::MoveTo(int32_t h, int32_t v) { mH = h, mV = v; }
void vl_qt_CFormulaPort::Move(int32_t dh, int32_t dv) { mH += dh, mV += dv; }
void vl_qt_CFormulaPort::Line(int32_t dh, int32_t dv) { LineTo(mH + dh, mV + dv); }

void vl_qt_CFormulaPort::LineTo(int32_t h, int32_t v)
{
    if (mTarget) {
        StTargetState saved(*mTarget);
        qel_SPortState& state = mTarget->GetState();
        state.pen.SetNormal();
        state.pen.width = To16(mPenWidth);
        state.pen.height = To16(mPenHeight);
        // Modes 9 and 10 pass through; any other, the initial 8 included, draws as a plain copy.
        state.pen.mode = mPenMode == 9 || mPenMode == 10 ? mPenMode : kPenCopy;
        state.foreColor = ToColor(mColour);
        mTarget->DrawLine(Point(mH, mV), Point(h, v));
    }
    // The position moves without a target too, so a port that only measures follows the same path.
    mH = h, mV = v;
}

void vl_qt_CFormulaPort::PenSize(int32_t width, int32_t height)
{
    mPenWidth = std::max(1, width);
    mPenHeight = std::max(1, height);
}

int32_t vl_qt_CFormulaPort::SetPenMode(int32_t mode) { return std::exchange(mPenMode, mode); }
void vl_qt_CFormulaPort::SetTextMode(int32_t mode) { mTextMode = mode; }

void vl_qt_CFormulaPort::Text(std::string_view text)
{
    if (mTarget && !text.empty()) {
        StTargetState saved(*mTarget);
        qel_SPortState& state = mTarget->GetState();
        state.text = Font().state;
        // Replaces the mode stored in the record: 0 stays 0 and anything else becomes 1.
        state.text.mode = mTextMode == 0 ? 0 : 1;
        state.foreColor = ToColor(mColour);
        mTarget->DrawText(text, Point(mH, mV));
    }
    // The width is rounded once per call: three characters of 7.4 pixels advance 22 as one string,
    // but 21 when drawn one by one.
    mH += RoundPixels(StringWidth(text));
}

void vl_qt_CFormulaPort::DrawChar(char32_t c)
{
    std::string text;
    qel_UUtf8::Append(text, c);
    Text(text);
}

MEFixed vl_qt_CFormulaPort::CharWidth(char32_t c)
{
    SFontRecord& record = Font();
    if (c < 256) {
        MEFixed& width = record.narrow[c];
        if (width < 0)
            width = ToFixed(record.metrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
        return width;
    }
    const auto it = record.wide.find(c);
    if (it != record.wide.end())
        return it->second;
    const MEFixed width = ToFixed(record.metrics.horizontalAdvance(QString::fromUcs4(&c, 1)));
    record.wide.emplace(c, width);
    return width;
}

void vl_qt_CFormulaPort::DrawString(std::string_view text) { Text(text); }

// Measures the text as a whole, so kerning can make the result differ from the sum of CharWidth.
MEFixed vl_qt_CFormulaPort::StringWidth(std::string_view text)
{
    if (text.empty())
        return 0;
    SFontRecord& record = Font();
    const std::string key(text);
    const auto it = record.texts.find(key);
    if (it != record.texts.end())
        return it->second;
    if (record.texts.size() >= kTextCacheSize)
        record.texts.clear();
    const MEFixed width = ToFixed(record.metrics.horizontalAdvance(ToQString(text)));
    record.texts.emplace(key, width);
    return width;
}

// Returns a count of characters, not bytes. With boundaries at 0, 7 and 14 pixels, x = 10 has
// distances 10, 3 and 4 and gives 1; on a tie the earlier boundary stays.
int32_t vl_qt_CFormulaPort::OffsetAtPixel(std::string_view text, MEFixed x)
{
    // The character boundary nearest to x.
    int32_t best = 0;
    // Boundary 0 is the first candidate, so empty text or a negative x gives 0. The distances are
    // 64-bit so that the subtraction cannot overflow.
    int64_t bestDistance = std::abs(int64_t{x});
    int32_t index = 0;
    for (size_t pos = 0; pos < text.size();) {
        qel_UUtf8::DecodeNext(text, pos);
        ++index;
        const MEFixed width = StringWidth(text.substr(0, pos));
        const int64_t distance = std::abs(int64_t{width} - x);
        if (distance < bestDistance) {
            best = index;
            bestDistance = distance;
        }
        if (width > x)
            break;
    }
    return best;
}

MEFixed vl_qt_CFormulaPort::FontAscent() { return Font().ascent; }
MEFixed vl_qt_CFormulaPort::FontDescent() { return Font().descent; }

void vl_qt_CFormulaPort::SetFont(int16_t font) { mFont = font; }
void vl_qt_CFormulaPort::SetTextSize(int32_t points) { mSize = std::max(1, points); }

void vl_qt_CFormulaPort::SetFace(bool bold, bool italic)
{
    mBold = bold;
    mItalic = italic;
}

MERGB vl_qt_CFormulaPort::SetForeColor(MERGB colour) { return std::exchange(mColour, colour); }

void vl_qt_CFormulaPort::PaintRoundRect(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t radius)
{
    // An empty or inverted rectangle paints nothing, in either mode.
    if (!mTarget || right <= left || bottom <= top)
        return;
    const qel_SPixelRect rect{To16(top), To16(left), To16(bottom), To16(right)};
    if (mPenMode != 50) {
        StTargetState saved(*mTarget);
        qel_SPortState& state = mTarget->GetState();
        state.pen.SetNormal();
        state.foreColor = ToColor(mColour);
        mTarget->PaintRoundRect(rect, 2 * radius, 2 * radius);
        return;
    }
    // The highlight: the white pixels of the rectangle inside the clip and the surface
    // take the highlight colour.
    const qel_CColor hilite = GetColorScheme().GetHiliteColor();
    // Only exact white matches, so the blended edge pixels of text keep their colour.
    const qel_CColor white(0xFFFF, 0xFFFF, 0xFFFF);
    const qel_SPixelRect bounds = mTarget->GetBounds();
    const qel_CRegion& clip = mTarget->GetClip();
    // Limiting the loops to the surface keeps the cost down for a rectangle far larger than it.
    for (int32_t v = std::max<int32_t>(top, bounds.top); v < std::min<int32_t>(bottom, bounds.bottom); ++v)
        for (int32_t h = std::max<int32_t>(left, bounds.left); h < std::min<int32_t>(right, bounds.right); ++h)
            if (clip.ContainsPixel(h, v) && mTarget->GetPixel(h, v) == white)
                mTarget->SetPixel(h, v, hilite);
}

void vl_qt_CFormulaPort::PushClip(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    if (!mTarget)
        return;
    mSavedClips.push_back(mTarget->GetClip());
    // Intersecting with the current clip means a nested push can only narrow it.
    qel_CRegion clip = mTarget->GetClip();
    clip.Intersect(qel_CRegion::FromPixelRect(qel_SPixelRect{To16(top), To16(left), To16(bottom), To16(right)}));
    mTarget->SetClip(clip);
}

void vl_qt_CFormulaPort::PopClip()
{
    // Without a target PushClip saved nothing, so there is nothing to give back; a surplus pop is
    // ignored as well.
    if (!mTarget || mSavedClips.empty())
        return;
    mTarget->SetClip(mSavedClips.back());
    mSavedClips.pop_back();
}

void vl_qt_CFormulaPort::EraseRect(int32_t top, int32_t left, int32_t bottom, int32_t right)
{
    if (!mTarget)
        return;
    StTargetState saved(*mTarget);
    qel_SPortState& state = mTarget->GetState();
    state.pen.SetNormal();
    // Erasing is painting in the target's own background colour; the saved state brings the
    // foreground back.
    state.foreColor = state.backColor;
    mTarget->PaintRect(qel_SPixelRect{To16(top), To16(left), To16(bottom), To16(right)});
}

std::unique_ptr<MEPlatform> vl_qt_CFormulaPortFactory::MakePort(qel_CGraphicsPort* target)
{
    return std::make_unique<vl_qt_CFormulaPort>(target);
}

namespace vl_qt_UFormulaFonts {

size_t GetRecordCount() { return Table().size(); }

void ReleaseTable()
{
    Table().clear();
    // One step is enough however many records went, because ports only test whether the count
    // differs. Without it they would go on using pointers to freed records.
    ++gDropped;
}

} // namespace vl_qt_UFormulaFonts
