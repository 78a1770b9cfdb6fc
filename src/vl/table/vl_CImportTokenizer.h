// vl_CImportTokenizer: the character scanner that text to be imported is read through,
// with its pre-scan of line statistics and keyword counts.
#pragma once

#include "qel_CString.h"
#include "qel_LPageAllocator.h"
#include "vl_CTextToken.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class qel_CSink;

// A window into the text: where reading starts and how much of the end is left out.
struct vl_STextRange {
    int32_t start = 0;        // offset of the first character
    int32_t endCut = 0;       // characters left out at the end
    int32_t firstLine = 0;    // first line of the window, among the pre-scan's lines
    int32_t endLinesCut = 0;  // lines left out at the end
    int32_t currentLine = 0;  // line number of the reading position
};

// Reads a whole text once at creation and decodes it to UTF-8: a UTF-8 byte-order mark is
// skipped, UTF-16 (with a byte-order mark, or recognised by its zero bytes) is converted,
// text that is not valid UTF-8 is read in the character set that a meta tag of a web page
// declares among its first 1024 bytes, or else as Windows-1252. Other text holding zero bytes is
// not plain text and is refused (qel_XFormatError), never cut at the first zero.
//
// Characters are the bytes of that UTF-8 text; line ends (CR, LF, and with folding CR LF)
// come back from GetChar as one LF. The look-ahead is unlimited. Prescan stores, for every
// line, its vl_CTextToken and counts the registered keywords; the scorers then read the
// statistics of the window, rewind and read again.
//
// Owned by whoever parses, for one parse; main thread (any one thread).
class vl_CImportTokenizer {
public:
    // Reads every byte the source holds from its position on. Throws qel_XFormatError for
    // text with zero bytes that is not UTF-16.
    vl_CImportTokenizer(qel_CSink& source, bool foldCRLF);
    // Over a copy of the bytes; decoded and checked as above.
    vl_CImportTokenizer(std::string_view bytes, bool foldCRLF);
    // Over the caller's bytes, read in place when they are valid UTF-8 (no copy of a large
    // text): the bytes must outlive the tokenizer.
    struct SInPlace {};
    vl_CImportTokenizer(std::string_view bytes, bool foldCRLF, SInPlace);
    ~vl_CImportTokenizer();
    vl_CImportTokenizer(const vl_CImportTokenizer&) = delete;
    vl_CImportTokenizer& operator=(const vl_CImportTokenizer&) = delete;

    // The decoded text (UTF-8).
    std::string_view GetText() const { return mText; }
    // For a tokenizer over the caller's bytes (SInPlace) that reads them in place: release
    // is called with a place in those bytes when a read of this parse will not look at
    // the bytes before it again (ReleaseTextBefore), so that the caller may let them go.
    // Text read from a decoded copy releases nothing.
    void SetPassedTextRelease(std::function<void(const char* upTo)> release);
    // The text before offset (of GetText) is read no more: the release set is called, on
    // the calling thread, when the text is the caller's bytes. Callers call it with
    // growing offsets, one thread at a time; nothing may read those bytes afterwards.
    void ReleaseTextBefore(size_t offset) const;
    // The pre-scan's lines let go: the window holds no stored lines until the next
    // Prescan, and the text is read on as before.
    void ForgetLines();
    // Whether CR LF is one line end.
    bool FoldsCRLF() const { return mFoldCRLF; }
    // Whether the text (all of it, the window or not) holds a double quote.
    bool HasQuotes() const { return mHasQuote; }
    // The offset of the first CR or LF in text; its size when there is none.
    static size_t FindLineBreak(std::string_view text);

    // To the range's start offset and first line; clears the quote flag.
    void Rewind();
    void GetRange(vl_STextRange& range) const { range = mRange; }
    // Offsets are clamped to the text, line numbers to 0 and above.
    void SetRange(const vl_STextRange& range);
    // The reading position into range.start and the current line number into firstLine.
    void GetPosition(vl_STextRange& range) const;
    // Characters not yet read into range.endCut, stored lines after the current one into
    // range.endLinesCut.
    void GetRemaining(vl_STextRange& range) const;

    // The character n places ahead (0 = next); qel_XUnderflowError past the window's end.
    unsigned char Peek(int32_t n) const;
    // Consumes one character; every line end comes back as '\n'. qel_XUnderflowError at the
    // end.
    unsigned char GetChar();
    bool AtEndOfInput() const { return mPos >= End(); }
    // The next characters equal text, ignoring ASCII letter case; consumes nothing.
    bool MatchesAhead(std::string_view text) const;
    // Consumes through the first GetChar result equal to c, or to the end.
    void SkipThrough(unsigned char c);
    // Appends at most max characters, stopping after a '\n'; returns the count appended.
    int32_t ReadLine(std::string& out, int32_t max);
    // Reads until the delimiter matches ahead (the delimiter is then skipped, uncounted, and
    // the answer is true), until max characters are taken or the input ends (false). out may
    // be null; taken says how many characters were read.
    bool ReadUntil(std::string_view delimiter, std::string* out, int32_t max, int32_t& taken);
    // ReadUntil without a limit, appending to text.
    bool ReadUntilText(std::string_view delimiter, std::string& text);
    // Consumes the characters before the first c (not a line end) of the window, or to its
    // end, appending them to out when it is given (line ends as GetChar gives them); c
    // itself stays unread. Answers whether c was found. A run without line ends moves in
    // one piece.
    bool ReadUpTo(unsigned char c, std::string* out);

    // Keywords are counted by Prescan, without regard to ASCII letter case; registering an
    // existing one sets its count back to 0. An empty text is ignored.
    void RegisterKeyword(std::string_view text);
    void AddSearchString(std::string_view text) { RegisterKeyword(text); }
    uint32_t GetKeywordCount(std::string_view text) const;

    // One pass over the window: every line's statistics and the keyword counts. Leaves the
    // reading position at the end; callers rewind.
    void Prescan();
    // Stored lines of the window (less the range's first line and lines cut at the end).
    int32_t GetUsableLineCount() const
    {
        const int32_t n = static_cast<int32_t>(mLineCount) - mRange.firstLine - mRange.endLinesCut;
        return n > 0 ? n : 0;
    }
    int32_t GetLineCount() const { return GetUsableLineCount(); }
    // The record of usable line i with its text; a fresh record outside the lines.
    void GetLine(int32_t i, vl_CTextToken& record) const;
    void GetLineStats(int32_t i, vl_CTextToken& record) const { GetLine(i, record); }
    // Counter k of usable line i without copying the text; 0 outside the lines.
    uint32_t GetLineCount(int32_t i, int32_t k) const
    {
        if (i < 0 || i >= GetUsableLineCount() || k < 0 || k >= vl_CTextToken::kCounterCount)
            return 0;
        return StoredCount(static_cast<size_t>(mRange.firstLine + i), static_cast<size_t>(k));
    }
    // The text of usable line i without copying it (valid while the tokenizer's text is);
    // empty outside the lines. Inline: the scorers read every line's.
    std::string_view GetLineText(int32_t i) const
    {
        if (i < 0 || i >= GetUsableLineCount())
            return {};
        return StoredText(static_cast<size_t>(mRange.firstLine + i));
    }
    // Whether the text of usable line i holds an odd number of double quotes (a read from
    // outside quotes ends inside them); false outside the lines. Kept while the lines are,
    // read from several threads at once like the counters.
    bool LineHasOddQuotes(int32_t i) const
    {
        if (i < 0 || i >= GetUsableLineCount())
            return false;
        return (mQuoteMarks[static_cast<size_t>(mRange.firstLine + i)] & kOddQuotes) != 0;
    }
    // Whether two double quotes stand side by side in the text of usable line i; false
    // outside the lines. Kept and read as LineHasOddQuotes.
    bool LineHasDoubledQuote(int32_t i) const
    {
        if (i < 0 || i >= GetUsableLineCount())
            return false;
        return (mQuoteMarks[static_cast<size_t>(mRange.firstLine + i)] & kDoubledQuote) != 0;
    }
    // Where usable line i starts in the text, for i from 0 to the usable line count (the
    // one past the last line: where a line after it would start); -1 otherwise. Kept while
    // the lines are.
    int32_t GetLineStart(int32_t i) const
    {
        if (i < 0 || i > GetUsableLineCount() || static_cast<size_t>(mRange.firstLine + i) >= mLineStarts.size())
            return -1;
        return mLineStarts[static_cast<size_t>(mRange.firstLine + i)];
    }
    // Every counter of usable line i in counts (all 0 outside the lines), with one look-up
    // of its chunk.
    void GetLineCounters(int32_t i, std::array<uint32_t, vl_CTextToken::kCounterCount>& counts) const;

    // What the scorers of one pre-scan work out once for several importers, kept by the
    // tokenizer until the next Prescan: each kind of memo a class of its own, found by its
    // type. The tokenizer owns it.
    class CScanMemo {
    public:
        virtual ~CScanMemo();
    };
    // The memo of type T kept since the last Prescan, or null.
    template <class T>
    T* FindScanMemo() const
    {
        for (const std::unique_ptr<CScanMemo>& memo : mMemos)
            if (auto* found = dynamic_cast<T*>(memo.get()))
                return found;
        return nullptr;
    }
    // Keeps a memo until the next Prescan (replacing one of the same type); answers it.
    template <class T>
    T& KeepScanMemo(std::unique_ptr<T> memo)
    {
        T& kept = *memo;
        for (std::unique_ptr<CScanMemo>& old : mMemos)
            if (dynamic_cast<T*>(old.get()) != nullptr) {
                old = std::move(memo);
                return kept;
            }
        mMemos.push_back(std::move(memo));
        return kept;
    }
    // The counters of every line at hand again (a read that went on forgets those it
    // passed), so that until the next read the counters and texts of the lines are read
    // without any change to the tokenizer, from several threads at once.
    void RecallCounters() const;
    uint32_t GetLongestLine() const { return mLongestLine; }
    uint32_t GetLongestLineLength() const { return mLongestLine; }

private:
    // The counters of one line in a byte each. Counter 0 is at least every other, so a line
    // whose counter 0 reaches kLongLine keeps its full counters among the long lines.
    using SCompactCounts = std::array<uint8_t, vl_CTextToken::kCounterCount>;
    // Pages whose plain values a resize leaves unwritten, for the arrays that the
    // pre-scan sizes from the line count and then writes line by line: zeroed first, each
    // of their pages was written twice, and taken from the system by the zeroing rather
    // than by the value that stays there.
    template <class T>
    class LUnfilledPages : public qel_LPageAllocator<T> {
    public:
        using value_type = T;
        template <class U>
        struct rebind {
            using other = LUnfilledPages<U>;
        };
        LUnfilledPages() = default;
        template <class U>
        LUnfilledPages(const LUnfilledPages<U>& /*other*/) noexcept
        {
        }
        template <class U>
        void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>)
        {
            ::new (static_cast<void*>(at)) U;
        }
        template <class U, class... Args>
        void construct(U* at, Args&&... args)
        {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    template <class T>
    using LUnfilledVector = std::vector<T, LUnfilledPages<T>>;
    // The pre-scan's large arrays are pages of their own, so that their memory goes back
    // to the system when the lines are forgotten.
    using CLineCounts = LUnfilledVector<SCompactCounts>;
    static constexpr uint8_t kLongLine = 255;
    using SCounts = std::array<uint32_t, vl_CTextToken::kCounterCount>;

    void Decode(std::string_view bytes);
    int32_t End() const { return static_cast<int32_t>(mText.size()) - mRange.endCut; }
    [[noreturn]] static void ThrowPastEnd();
    void EndLine();
    // The counters of stored line j (of all the lines, not of the window).
    uint32_t StoredCount(size_t j, size_t k) const
    {
        const CLineCounts& chunk = mChunks[j / kChunkLines];
        if (chunk.empty()) [[unlikely]]
            Recount(j / kChunkLines);
        const SCompactCounts& compact = chunk[j % kChunkLines];
        return compact[0] != kLongLine ? compact[k] : LongLineCount(j, k);
    }
    uint32_t LongLineCount(size_t j, size_t k) const;
    // The compact counters of stored line j worked out again from the text (with the line
    // before it), as the pre-scan counted them.
    SCompactCounts CountStoredLine(size_t j) const;
    // A forgotten chunk of counters counted again.
    void Recount(size_t chunk) const;
    // While reading on (not pre-scanning): the chunks of counters of the lines more than a
    // chunk behind the reading line go.
    void ForgetPassedLines();
    // FindLineBreak, with a single search when the text holds no CR.
    size_t NextLineBreak(std::string_view text) const;
    // The text of stored line j without its line end.
    std::string_view StoredText(size_t j) const
    {
        const auto start = static_cast<size_t>(mLineStarts[j]);
        auto end = static_cast<size_t>(mLineStarts[j + 1]);
        if (end > start && mText[end - 1] == '\n') {
            --end;
            if (mFoldCRLF && end > start && mText[end - 1] == '\r')
                --end;
        } else if (end > start && mText[end - 1] == '\r') {
            --end;
        }
        return mText.substr(start, end - start);
    }
    // The occurrences of every keyword that start in [from, to), each read on up to end, in
    // counts (one a keyword, in the order of mKeywords), added to them.
    void CountKeywords(int32_t from, int32_t to, int32_t end, std::vector<uint32_t>& counts) const;
    // What the pre-scan finds in a stretch of whole lines: each line's counters, start,
    // quote marks and full counters when it is long (numbered within the stretch), the
    // longest line; and, where the text ends without a line end, that last line's counters,
    // start and quote marks (else openStart is the stretch's end), with the line before it
    // (previousStart and previousLength, as mPrevStart and mPrevLength hold them). A
    // stretch whose place among all the lines is known before it is counted (direct, the
    // number of its first line) writes its lines' counters, starts and quote marks straight
    // into the tokenizer's, leaving its own lists empty; count is its lines, either way.
    struct SScanned {
        CLineCounts lines;
        LUnfilledVector<int32_t> starts;
        LUnfilledVector<uint8_t> quoteMarks;
        uint8_t openQuoteMarks = 0;
        size_t direct = SIZE_MAX;
        size_t count = 0;
        std::vector<std::pair<int32_t, SCounts>> longLines;
        uint32_t longest = 0;
        SCounts open{};
        int32_t openStart = 0;
        int32_t previousStart = 0;
        int32_t previousLength = 0;
    };
    // Texts of this size and more are pre-scanned on several threads.
    static constexpr int32_t kThreadedScanBytes = 1 << 20;
    // Counts the lines of [from, end), which starts a line, after the line at previousStart
    // of previousLength characters; reads only the text, and writes only the lines of a
    // direct stretch, which no other stretch writes (any thread).
    void ScanLines(int32_t from, int32_t end, int32_t previousStart, int32_t previousLength, SScanned& out);
    // Prescan's steps. Where the stretches of the window (of end characters) begin, each
    // after a line feed, and end: one stretch unless the text is large.
    std::vector<int32_t> StretchBorders(int32_t end) const;
    // In a text without carriage returns, each stretch's first line, from its line feeds
    // (firstLines[k], and the count after the last), and room for every line's counters,
    // start and parity, which the stretches then write in place.
    void PlaceStretchLines(const std::vector<int32_t>& borders, std::vector<SScanned>& stretches,
                           std::vector<size_t>& firstLines);
    // Every stretch's lines and keywords counted (on threads for several), the keyword
    // counts added up.
    void ScanStretches(const std::vector<int32_t>& borders, std::vector<SScanned>& stretches);
    // The stretches' lines, their long lines and the longest, in order among the
    // tokenizer's own (those placed in place already there).
    void GatherStretchLines(std::vector<SScanned>& stretches, std::vector<size_t>& firstLines, bool direct);
    // The reading position at the window's end, a last line without a line end stored,
    // and the start after the last line.
    void EndPrescan(const SScanned& last, int32_t end);
    // The start and length (without its line end) of the line before the line at start,
    // which follows a line feed, looking back no further than first.
    void LineBefore(int32_t first, int32_t start, int32_t& lineStart, int32_t& length) const;

    // The text read: the caller's bytes, the bytes read from the source, or the decoded
    // text in mStorage.
    std::string_view mText;
    std::function<void(const char*)> mRelease;
    // Whether mText lies in the caller's bytes.
    bool mCallersBytes = false;
    std::string mRead;
    std::string mStorage;
    bool mFoldCRLF;
    bool mHasCR = true;
    bool mHasQuote = true;
    bool mRecording = false;
    bool mQuote = false;
    int32_t mPos = 0;
    vl_STextRange mRange;
    // While recording: where the current and previous lines start in the text.
    int32_t mLineStart = 0;
    int32_t mPrevStart = 0;
    int32_t mPrevLength = 0;
    vl_CTextToken mRecord;
    uint32_t mLongestLine = 0;
    std::map<std::string, uint32_t> mKeywords;
    // The pre-scan's lines: their counters, where each starts in the text (and, last, where
    // the line after the last would start: a line's text runs to the next start, less its
    // line end) and the full counters of the long lines, in line order. The counters come
    // in chunks of kChunkLines lines; a read that goes on through the text forgets the
    // chunks it has passed (counted again from the text when asked for), so that a large
    // text does not hold the counters of every line while its cases are made: a million
    // short lines take 4 MB and a chunk 0.8 MB.
    static constexpr size_t kChunkLines = size_t{1} << 16;
    mutable std::vector<CLineCounts> mChunks;
    size_t mLineCount = 0;
    size_t mFirstKeptChunk = 0;
    LUnfilledVector<int32_t> mLineStarts;
    // Per stored line: kOddQuotes when its text holds an odd number of double quotes,
    // kDoubledQuote when two of them stand side by side.
    static constexpr uint8_t kOddQuotes = 1;
    static constexpr uint8_t kDoubledQuote = 2;
    LUnfilledVector<uint8_t> mQuoteMarks;
    std::vector<std::unique_ptr<CScanMemo>> mMemos;
    std::vector<std::pair<int32_t, SCounts>> mLongLines;
};
