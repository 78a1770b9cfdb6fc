// vl_CLineBasedTextImporter: the engine under every importer that reads one case per line.
#pragma once

#include "vl_CAttributeNameSet.h"
#include "vl_CTextImporterImp.h"

#include "qel_LPageAllocator.h"
#include "vl_CAttributeReference.h"
#include "vl_CImportTokenizer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class vl_CHomoCaseArray;
class vl_CImportColumns;
class vl_CTextToken;

// Reads the tokenizer's window line by line: leading lines without content are the preamble
// (kept as the collection's notes), the first content line makes the attributes and may
// name them, every further content line becomes a case. A text that gives attributes but
// no case hands over its attributes alone (the results then hold no data). Subclasses supply the score, the
// delimiter, the content-line and name-line tests and the column count; the engine fixes
// the order of the calls.
//
// Quotes: with EQuotes::kAll (CSV) every double quote toggles the inside-quotes state and
// a delimiter inside quotes does not end a field; with kLeading a field that begins with a
// double quote runs to its closing quote (a doubled quote inside stands for one), which the
// case text writer relies on for values holding a tab or a line break. In both modes a
// line break inside quotes continues the line, when the quote closes later in the text,
// and a doubled quote inside a wholly quoted field reads as one quote.
//
// Past the first case line of a large text, an importer that reads its case lines alike
// (ReadsCaseLinesAlike) finds the rest of its lines in stretches of the text on several
// threads (FindRestLines; in order on this thread where the quotes do not allow it),
// tests them, then splits them and converts their cells on several threads, a chunk of
// lines each, into the columns' places (a column whose kind a chunk changes is joined from
// the chunks' parts): the cases are those the read line by line gives. The text before the
// first chunk still to be read is let go as the chunks are done
// (vl_CImportTokenizer::ReleaseTextBefore), so that a large file's text shrinks as its
// columns grow.
//
// One instance serves one parse at a time; main thread (the threads of the chunked read
// are its own, and end before Parse returns).
class vl_CLineBasedTextImporter : public vl_CTextImporterImp {
public:
    enum class EQuotes { kNone, kAll, kLeading };

    explicit vl_CLineBasedTextImporter(EQuotes quotes);
    ~vl_CLineBasedTextImporter() override;

    void Reset(vl_CImportTokenizer& tokenizer) override;
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool stripTags) override;

    virtual bool HonoursQuotes() const { return mQuotes == EQuotes::kAll; }
    virtual void BeginParse();
    virtual void EndParse();
    virtual int32_t GetColumnCount() = 0;
    virtual void CreateAttributes(int32_t n);
    virtual bool HandlePreambleLine(int32_t line);
    virtual void HandleDataLine(int32_t line);
    virtual bool IsPreambleLine(int32_t line);
    virtual bool IsContentLine(int32_t line);
    // IsContentLine of the line when text (without its line break) is its text, for a read
    // that has not put the line into the line buffer; this one puts it there first.
    virtual bool IsContentText(int32_t line, std::string_view text);
    // Whether IsContentText reads nothing but the tokenizer's counters, the text given and
    // what the score set, so that the chunked read may ask it on several threads at once.
    virtual bool TestsContentTextOnThreads() const { return false; }
    virtual void KeepPreambleLine(int32_t line);
    virtual bool KeepsPreambleAsComment(int32_t line);
    virtual bool IsHeaderLine(int32_t line);
    virtual bool ReadHeaderLine(int32_t line);
    virtual bool MakeUniqueAttributeName(std::string& name);
    virtual void ReadCaseLine();
    virtual int32_t ReadNextLine();
    // The next field, trimmed (and, in kLeading mode, unquoted); answers the character that
    // ended it.
    virtual char ReadField(std::string& text);
    virtual char NextChar();
    virtual char ScanField(int32_t& start, int32_t& length);
    virtual void TrimField(int32_t start, int32_t length, std::string& text);
    // Non-empty fields of the text.
    virtual int32_t CountFields(std::string_view text);
    virtual bool EndsField(std::string_view text, int32_t offset, int32_t length);
    virtual bool IsDelimiter(char ch) const { return IsLineEnd(ch); }
    virtual bool IsLineEnd(char ch) const { return ch == '\r' || ch == '\n'; }
    // A delimiter that alone ends fields, so that a case line without double quotes (any
    // line, where quotes are not honoured) splits at it directly (fields trimmed of blanks,
    // as ReadField trims them), and a one-line record with quotes where every quote toggles
    // splits at it outside quotes; 0 here: every field goes through ReadField.
    virtual char GetPlainDelimiter() const { return 0; }

    // Whether the case lines after the first may be split and converted apart from the
    // line tests, in chunks on several threads: true only for an importer whose case lines
    // go through ReadCaseLine as this class reads them.
    virtual bool ReadsCaseLinesAlike() const { return false; }
    // Case lines per chunk of that read; 0 (the default) gives one chunk per thread, and
    // none below kChunkedReadBytes of text. A setting for tests, which put a border everywhere:
    // it is also the lines per stretch of a score read in stretches (LineStretches), and
    // any setting puts a stretch border after every line feed where the lines are found
    // in stretches.
    static void SetCaseLinesPerChunk(size_t lines);
    // The text left after the first case line from which, with the default chunks, the rest
    // is read in chunks: kChunkedReadBytes unless set; a setting for tests (SIZE_MAX reads
    // every text line by line). The chunked read (one chunk on one thread for a text under
    // a quarter megabyte) splits the lines where they stand in the text, where the read
    // line by line copies each out first: from tens of kilobytes on it is the cheaper.
    static constexpr size_t kChunkedReadBytes = size_t{1} << 16;
    static void SetChunkedReadBytes(size_t bytes);
    // Borders of the stretches of lines [0, lines) that a score reads on several threads,
    // first 0 and last lines: one stretch below 2^16 lines, else pieces of 2^14 lines or
    // more, as many as vl_UTextThreads::PieceCount at most.
    static std::vector<int32_t> LineStretches(int32_t lines);

    // Items of text between runs of the separator, and how many are valid names as they
    // stand or, unwrapped, once trimmed of blanks and of one enclosing pair of double quotes.
    static void CountNameItems(std::string_view text, char separator, int32_t& valid, int32_t& count,
                               bool unwrapped = false);
    // LeavesLeadingQuoteOpen (below) of an importer whose delimiters isDelimiter tells.
    static bool LeavesLeadingQuoteOpen(std::string_view text, bool inQuotes,
                                       const std::function<bool(char)>& isDelimiter);

protected:
    vl_CImportTokenizer& Tokenizer() const { return *mTokenizer; }
    vl_CImportResults& Results() const { return *mResults; }
    // Counter k of window line i (0 past the lines); inline, as the content tests ask it
    // several times a line.
    uint32_t Stat(int32_t line, int32_t k) const { return mTokenizer->GetLineCount(line, k); }
    int32_t LineCount() const;
    const std::string& LineBuffer() const { return mLine; }
    int32_t LineIndex() const { return mLineIndex; }
    // The line without its final line feed.
    std::string GetLineText() const;
    bool LineContains(std::string_view text) const { return mLine.find(text) != std::string::npos; }
    // Whether a field that began with a double quote is still open at the end of the text,
    // starting inside one when inQuotes is set (a doubled quote inside stands for one).
    bool LeavesLeadingQuoteOpen(std::string_view text, bool inQuotes) const;
    void StripBracketed(char open, char close);
    void AppendLineToComment();
    vl_CAttributeReference AddAttributes(int32_t n);
    void SetReadPosition(int32_t position) { mRead = position; }
    int32_t ReadPosition() const { return mRead; }
    bool& HeaderChecked() { return mHeaderChecked; }
    const std::vector<vl_CAttributeReference>& References() const { return mReferences; }
    vl_CHomoCaseArray& CaseArray() const { return *mCases; }
    void SetLineIndex(int32_t line) { mLineIndex = line; mPhysicalLine = line + 1; }
    // Names the i-th attribute (when there is one) with the name made unique
    // (MakeUniqueAttributeName).
    void NameAttribute(size_t i, std::string name);
    // Names the first attributes from a header's names, in order (names past the last
    // attribute are dropped): each made legal (MakeAttributeName), and a name already given
    // (to an earlier column, or an attribute past the header) takes the first suffix "_2",
    // "_3"... that leaves it unique and is no name of the header.
    void NameAttributes(std::vector<std::string> names);

private:
    // Whether the line so far leaves a quoted field open (and a closing quote follows later
    // in the text, so that joining the next line can close it).
    bool LeavesQuoteOpen() const;
    void UpdateQuote(char c);
    // ReadCaseLine for a line split at every plain delimiter.
    void ReadPlainCaseLine(char delimiter);
    // With every quote toggling (EQuotes::kAll), a one-line record with quotes split at the
    // delimiters outside quotes, each field as ReadField gives it; false (nothing read) for
    // a line this does not cover: a carriage return, or a line break before the end.
    bool ReadQuotedCaseLine(char delimiter);
    // After the first case line: whether the rest goes in chunks (ReadsCaseLinesAlike, a
    // plain delimiter, and text enough), and that read, to the end of the text.
    bool ReadsRestInChunks(bool stripTags) const;
    void ReadRestInChunks();
    // A line of the text after the first case line: where its text starts and ends (its
    // last line break left out). As a case line of the chunked read whose fields are split
    // apart from the text, its start is the largest value and its end the index of its
    // fields. Eight bytes, since a large text holds a million of them while its cells are
    // read.
    struct SFoundLine {
        uint32_t start;
        uint32_t end;
    };
    // A line of a stretch joined over line breaks inside quotes: its index among the
    // stretch's lines, its line number and the line breaks inside it.
    struct SJoinedLine {
        size_t index;
        int32_t line;
        uint32_t breaks;
    };
    // The lines found in a stretch of the text, in order: the first one's line number,
    // every line after the one before it but for the joined lines, which say theirs.
    struct SFoundStretch {
        qel_LPageVector<SFoundLine> lines;
        int32_t firstLine = 0;
        std::vector<SJoinedLine> joined;
    };
    // The lines after the first case line to the end of the text, as ReadNextLine reads
    // them, found on several threads, a stretch of the text each, in order; false
    // (nothing found) for a text whose lines only ReadNextLine finds: quotes that open a
    // field only at its start.
    bool FindRestLines(std::vector<SFoundStretch>& found) const;
    // FindRestLines from the pre-scan's lines, where they are those of the text from from
    // (the next line's start) to end; false (nothing found) otherwise. quoted and lastQuote
    // as FindRestLines works them out.
    bool FindRestLinesOfScan(size_t from, size_t end, bool quoted, size_t lastQuote,
                             std::vector<SFoundStretch>& found) const;
    // The case lines of the chunked read, a list per stretch of the text, and the fields of
    // those split apart from the text (splitFields, each line's end among them in
    // splitEnds).
    struct SRestLines {
        std::vector<SFoundStretch> stretches;
        std::vector<std::string> splitFields;
        std::vector<uint32_t> splitEnds;
    };
    // The case lines after the first to the end of the text, found (on several threads
    // where FindRestLines finds them, else line by line) and tested in order, as the serial
    // read finds and tests them.
    void TakeRestLines(SRestLines& rest);
    // The line in the line buffer, when a content line, into taken: where it lies in the
    // text (from start), or its fields split into rest; false for a line without content.
    bool TakeCaseLine(int32_t start, SFoundLine& taken, SRestLines& rest);
    // Where the text each chunk of perChunk case lines reads starts (textEnd past the last
    // chunk), firstLines being where each stretch's case lines start among all of them.
    static std::vector<size_t> ChunkTextStarts(const SRestLines& rest, const std::vector<size_t>& firstLines,
                                               size_t perChunk, size_t textEnd);
    // A chunk of the chunked read: the store its cells go into, its longest line's fields,
    // its cells, and whether the conversion every thread may run read all of them.
    struct SChunk;
    // Case lines [first, end) of rest (firstLines: where each stretch's case lines start
    // among all of them) split and their cells stored into the chunk's store, placed in the
    // columns' room: with convert, each through the importer's own conversion (main
    // thread), else through the shared one, stopping at a cell only the importer's reads.
    void ReadChunk(SChunk& chunk, const SRestLines& rest, const std::vector<size_t>& firstLines, size_t first,
                   size_t end, bool convert);
    // Field k of the current case line, counted, with an attribute added for a field past
    // the last.
    void StoreCaseField(size_t k, std::string_view text);
    // The cell of a column in the current case line, kept until the parse ends.
    void StoreCell(size_t column, std::string_view text);
    // Gives the case array the cases read, column by column (EndParse).
    void FlushColumns();

    vl_CImportTokenizer* mTokenizer = nullptr;
    vl_CImportResults* mResults = nullptr;
    std::unique_ptr<vl_CHomoCaseArray> mCases;
    std::vector<vl_CAttributeReference> mReferences;
    // The names of the attributes made so far.
    vl_CAttributeNameSet mNames;
    std::string mLine;
    int32_t mLineIndex = -1;
    int32_t mPhysicalLine = 0;
    int32_t mRead = 0;
    bool mPreambleDone = false;
    bool mAttributesCreated = false;
    bool mHeaderChecked = false;
    int64_t mCellCount = 0;
    EQuotes mQuotes;
    bool mInQuotes = false;
    bool mFieldStart = true;
    // The values read so far, column by column.
    std::unique_ptr<vl_CImportColumns> mColumns;
};
