/*
 * Backs a graphics port with a QImage and serves its text from two static caches that the ports
 * share. Construction, Resize and Reframe build a white image and pass it to TakePixels, which
 * refreshes the raw pointer and stride that GetScanLine computes rows from. A text call first
 * finds the font entry for its state, then the shaped text keyed by that entry's address.
 * Measuring and rendering fill separate parts of the shaped text, so whichever comes first pays
 * only for its own.
 */
#include "qel_qt_CImagePort.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_Exceptions.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace {

struct SFontEntry {
    QFont font;
    QFontMetrics metrics;
    qel_CFontMetrics frameworkMetrics;
};

QImage MakeWhiteImage(int32_t width, int32_t height)
{
    // A 0 x 0 port is legal; QImage cannot be empty and valid at once, so keep one pixel.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    // QImage reports a failed allocation by being null, so it is turned into an exception here,
    // before a caller has changed its port.
    if (image.isNull()) {
        throw qel_XPlatformError(kOffscreenAllocationError, "cannot allocate an offscreen image of " +
                                                                std::to_string(width) + " x " +
                                                                std::to_string(height) + " pixels");
    }
    image.fill(0xFFFFFFFFu);
    return image;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

qel_Fixed ToFixed(int value)
{
    // Whole pixels become 16.16 fixed point: 12 gives 786432.
    return static_cast<qel_Fixed>(value) * 65536;
}

// Fonts by (family name, face, size): making a QFont and its metrics costs more than a
// text, and drawing asks for the same few again and again.
const SFontEntry& GetFontEntry(const qel_STextState& state)
{
    using SKey = std::tuple<qel_CString, int32_t, int16_t>;
    static std::map<SKey, std::unique_ptr<SFontEntry>> cache;
    // Only the low three face bits enter the key, so states differing in higher bits share an
    // entry. The size is keyed as given: 0 and 12 get separate entries with equal fonts.
    SKey key(GetFontFamilyRegistry().GetFontName(state.font), state.face & 7, state.size);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font(ToQString(std::get<0>(key)));
        font.setPixelSize(state.size > 0 ? state.size : 12);
        font.setBold((state.face & kPortFaceBold) != 0);
        font.setItalic((state.face & kPortFaceItalic) != 0);
        font.setUnderline((state.face & kPortFaceUnderline) != 0);
        const QFontMetrics metrics(font);
        qel_CFontMetrics measured;
        measured.ascent = ToFixed(metrics.ascent());
        measured.descent = ToFixed(metrics.descent());
        measured.leading = ToFixed(std::max(metrics.leading(), 0));
        measured.widMax = ToFixed(metrics.maxWidth());
        auto widths = std::make_shared<qel_FontWidthTable>();
        for (size_t c = 0; c < widths->size(); ++c) {
            (*widths)[c] = ToFixed(metrics.horizontalAdvance(QChar(static_cast<char16_t>(c))));
        }
        measured.widths = std::move(widths);
        it = cache.emplace(key, std::make_unique<SFontEntry>(SFontEntry{font, metrics, measured})).first;
    }
    // The entry lives behind a unique_ptr and is not erased, so this reference outlasts later
    // insertions.
    return *it->second;
}

// Texts shaped and rendered, by font and text. Tables and lists draw the same cell texts
// again and again (each redraw of a scrolled table), and shaping a text through Qt costs
// far more than copying its coverage. A font entry is never freed, so its address names the
// font. Bounded: emptied when it holds too much, which only costs the shaping again.
struct SShapedText {
    // Negative means not measured yet.
    int32_t advance = -1;
    bool rendered = false;
    qel_STextMask mask;
};

struct SShapedKey {
    const SFontEntry* font;
    // An owned copy, since the caller's view may end before the entry does.
    std::string text;
    bool operator==(const SShapedKey&) const = default;
};

struct SShapedKeyHash {
    size_t operator()(const SShapedKey& key) const noexcept
    {
        return std::hash<std::string>()(key.text) ^ (std::hash<const void*>()(key.font) * 31u);
    }
};

constexpr size_t kShapedTextLimit = 8192;
constexpr size_t kShapedTextBytesLimit = 16u << 20;

class CShapedTextCache {
public:
    SShapedText& Get(const SFontEntry& font, std::string_view text)
    {
        SShapedKey key{&font, std::string(text)};
        auto it = mEntries.find(key);
        if (it != mEntries.end())
            return it->second;
        // Clearing ends every reference Get has handed out, so a caller must be done with one
        // entry before asking for the next. The limits are tested only when a new text comes in; a
        // large mask may pass the byte limit until then.
        if (mEntries.size() >= kShapedTextLimit || mBytes >= kShapedTextBytesLimit) {
            mEntries.clear();
            mBytes = 0;
        }
        // Counts the text and the fixed part only; RenderText adds the coverage once it is known.
        mBytes += text.size() + sizeof(SShapedText);
        return mEntries.emplace(std::move(key), SShapedText()).first->second;
    }
    void AddBytes(size_t bytes) { mBytes += bytes; }

private:
    std::unordered_map<SShapedKey, SShapedText, SShapedKeyHash> mEntries;
    size_t mBytes = 0;
};

CShapedTextCache& ShapedTexts()
{
    static CShapedTextCache cache;
    return cache;
}

void Render(const SFontEntry& entry, std::string_view text, qel_STextMask& mask)
{
    const QString string = ToQString(text);
    // The glyphs' bounds may reach beyond the advance and the line (italics, accents), so
    // take both and a pixel more on each side.
    QRect bounds = entry.metrics.boundingRect(string);
    // This is the line's box relative to the baseline origin. With an advance of 30, ascent 11 and
    // height 14, and glyphs inside it, the widened bounds start at (-1, -12) and measure 32 x 16.
    bounds |= QRect(0, -entry.metrics.ascent(), entry.metrics.horizontalAdvance(string), entry.metrics.height());
    bounds.adjust(-1, -1, 1, 1);
    QImage coverage(bounds.size(), QImage::Format_Alpha8);
    if (coverage.isNull()) {
        // The mask stays as it was, and RenderText still marks the text as rendered, so it is not
        // tried again while the entry lives.
        return;
    }
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setFont(entry.font);
        painter.setPen(QColor(0, 0, 0, 255));
        // Puts the baseline origin at (-left, -top), so the mask's left and top are offsets from
        // the point where the text is drawn.
        painter.drawText(QPoint(-bounds.left(), -bounds.top()), string);
    }
    mask.left = bounds.left();
    mask.top = bounds.top();
    mask.width = bounds.width();
    mask.height = bounds.height();
    mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    // QImage pads its rows to four bytes while the mask is packed, so the rows are copied one by
    // one.
    for (int32_t row = 0; row < mask.height; ++row) {
        const uchar* line = coverage.constScanLine(row);
        std::copy(line, line + mask.width, mask.coverage.begin() + static_cast<ptrdiff_t>(row) * mask.width);
    }
}

} // namespace

QFont qel_qt_CImagePort::GetFont(const qel_STextState& state)
{
    return GetFontEntry(state).font;
}

qel_qt_CImagePort::qel_qt_CImagePort(int32_t width, int32_t height, int32_t depth)
    : qel_CGraphicsPort(width, height, depth)
{
    // The depth goes to the base class only; the image has 32-bit pixels whatever it is.
    TakePixels(MakeWhiteImage(width, height));
}

void qel_qt_CImagePort::TakePixels(QImage image)
{
    mImage = std::move(image);
    // The image must be in place first: bits() detaches shared data, and the pointer has to
    // address the memory mImage ends up with. Any replacement of mImage has to come through here,
    // or GetScanLine would use the old memory.
    mBits = mImage.bits();
    mStride = mImage.bytesPerLine();
}

qel_qt_CImagePort::~qel_qt_CImagePort() = default;

void qel_qt_CImagePort::Resize(int32_t width, int32_t height)
{
    // Made before any member changes, because this is the step that throws when allocation fails.
    QImage image = MakeWhiteImage(width, height);
    {
        QPainter painter(&image);
        painter.drawImage(0, 0, mImage);
    }
    TakePixels(std::move(image));
    SetPixelSize(width, height);
}

void qel_qt_CImagePort::Reframe(int16_t left, int16_t top, int32_t width, int32_t height)
{
    const qel_SPixelPoint was = GetOrigin();
    QImage image = MakeWhiteImage(width, height);
    {
        QPainter painter(&image);
        // The shift is the old origin minus the new one. Going from origin (0, 0) to (10, -5)
        // draws the old image at (-10, 5), so the pixel at local (10, 0) lands in column 0, row 5
        // of the new image.
        painter.drawImage(was.h - left, was.v - top, mImage);
    }
    TakePixels(std::move(image));
    SetPixelSize(width, height);
    SetOrigin(left, top);
}

uint32_t* qel_qt_CImagePort::GetScanLine(int32_t row)
{
    // The row must lie inside the image. The stride is in bytes, so it is applied before the cast
    // to 32-bit pixels.
    return reinterpret_cast<uint32_t*>(mBits + row * mStride);
}

const uint32_t* qel_qt_CImagePort::GetScanLine(int32_t row) const
{
    return reinterpret_cast<const uint32_t*>(mBits + row * mStride);
}

int32_t qel_qt_CImagePort::MeasureText(std::string_view text, const qel_STextState& state)
{
    const SFontEntry& entry = GetFontEntry(state);
    SShapedText& shaped = ShapedTexts().Get(entry, text);
    if (shaped.advance < 0)
        shaped.advance = entry.metrics.horizontalAdvance(ToQString(text));
    return shaped.advance;
}

qel_CFontMetrics qel_qt_CImagePort::MeasureFont(const qel_STextState& state)
{
    return GetFontEntry(state).frameworkMetrics;
}

void qel_qt_CImagePort::RenderText(std::string_view text, const qel_STextState& state, qel_STextMask& mask)
{
    const SFontEntry& entry = GetFontEntry(state);
    SShapedText& shaped = ShapedTexts().Get(entry, text);
    if (!shaped.rendered) {
        Render(entry, text, shaped.mask);
        shaped.rendered = true;
        ShapedTexts().AddBytes(shaped.mask.coverage.size());
    }
    // Copied out, so the caller's mask survives a later emptying of the cache.
    mask = shaped.mask;
}

std::unique_ptr<qel_CGraphicsPort> qel_qt_CPortFactory::MakeOffscreenPort(int32_t width, int32_t height,
                                                                          int32_t depth)
{
    return std::make_unique<qel_qt_CImagePort>(width, height, depth);
}
