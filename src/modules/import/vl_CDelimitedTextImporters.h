// The importers of ordinary delimited text: tab, comma, CSV, space and single-attribute
// lists, each a line-based importer with its own score, delimiter and line tests.
#pragma once

#include "vl_CLineBasedTextImporter.h"

// Tab-separated text. Its score records the most frequent and the largest tab count of the
// window, which its column count and content test use: the chooser always scores an
// importer before it parses with it. A field that begins with a double quote runs to its
// closing quote, so values holding tabs or line breaks come back whole.
class vl_CTabDelimTextImporter : public vl_CLineBasedTextImporter {
public:
    vl_CTabDelimTextImporter() : vl_CLineBasedTextImporter(EQuotes::kLeading) {}

    double Score(vl_CImportTokenizer& tokenizer) override;
    int32_t GetColumnCount() override;
    bool IsContentLine(int32_t line) override;
    bool IsHeaderLine(int32_t line) override;
    bool IsDelimiter(char ch) const override { return ch == '\t' || IsLineEnd(ch); }
    char GetPlainDelimiter() const override { return '\t'; }
    virtual const char* GetName() const { return "TabDelimTextImporter"; }

protected:
    explicit vl_CTabDelimTextImporter(EQuotes quotes) : vl_CLineBasedTextImporter(quotes) {}
    double TabScore(vl_CImportTokenizer& tokenizer);
    // IsContentLine of the line when text (without its line break) is its text.
    bool IsTabContentText(int32_t line, std::string_view text) const;
    // Whether the importer splits fields as this class does (IsDelimiter), so that its tab
    // score of a text is the one every such importer gives: the score of a text is then
    // worked out once for all of them, with the comma, CSV and space scores, and kept by the
    // tokenizer until its next pre-scan.
    virtual bool SharesTabScore() const { return false; }

private:
    int32_t mModeTabs = 0;
    int32_t mMaxTabs = 0;
};

// The registered form of the tab importer.
class vl_CPlainTabTextImporter : public vl_CTabDelimTextImporter {
public:
    double Score(vl_CImportTokenizer& tokenizer) override { return TabScore(tokenizer); }
    bool ReadsCaseLinesAlike() const override { return true; }
    bool IsContentText(int32_t line, std::string_view text) override { return IsTabContentText(line, text); }
    bool TestsContentTextOnThreads() const override { return true; }

protected:
    bool SharesTabScore() const override { return true; }
};

// Comma-separated text; every comma separates.
class vl_CCommaDelimTextImporter : public vl_CLineBasedTextImporter {
public:
    vl_CCommaDelimTextImporter() : vl_CLineBasedTextImporter(EQuotes::kNone) {}

    double Score(vl_CImportTokenizer& tokenizer) override;
    int32_t GetColumnCount() override;
    bool IsContentLine(int32_t line) override;
    bool IsContentText(int32_t line, std::string_view text) override { return IsCommaContentText(line, text); }
    bool TestsContentTextOnThreads() const override { return true; }
    bool IsHeaderLine(int32_t line) override;
    bool IsDelimiter(char ch) const override { return ch == ',' || IsLineEnd(ch); }
    char GetPlainDelimiter() const override { return ','; }
    bool ReadsCaseLinesAlike() const override { return true; }
    virtual const char* GetName() const { return "CommaDelimTextImporter"; }

protected:
    explicit vl_CCommaDelimTextImporter(EQuotes quotes) : vl_CLineBasedTextImporter(quotes) {}
    // IsContentLine of the line when text (without its line break) is its text: blanks
    // are not all it holds, and a comma separates (outside quotes, where they count).
    bool IsCommaContentText(int32_t line, std::string_view text) const;
    // The counter that counts this importer's commas (8 all, 9 outside quotes).
    virtual int32_t CommaCounter() const { return 8; }
    // Whether the score takes the lines a quoted field's line break joins as one line,
    // with the commas outside quotes.
    virtual bool JoinsQuotedLines() const { return false; }
    double CommaScore(vl_CImportTokenizer& tokenizer);
};

// CSV: commas inside double quotes do not separate, line breaks inside them continue the
// line; scored on the commas outside quotes.
class vl_CCSVTextImporter : public vl_CCommaDelimTextImporter {
public:
    vl_CCSVTextImporter() : vl_CCommaDelimTextImporter(EQuotes::kAll) {}

    double Score(vl_CImportTokenizer& tokenizer) override { return CommaScore(tokenizer); }
    const char* GetName() const override { return "CSVTextImporter"; }

protected:
    int32_t CommaCounter() const override { return 9; }
    // Lines joined where a quoted field holds a line break, so that such a record scores as
    // the one line it is; commas counted outside quotes.
    bool JoinsQuotedLines() const override { return true; }
};

// Space-separated text: a base of the column-aligned importer, never registered alone.
class vl_CSpaceDelimTextImporter : public vl_CLineBasedTextImporter {
public:
    vl_CSpaceDelimTextImporter() : vl_CLineBasedTextImporter(EQuotes::kNone) {}

    double Score(vl_CImportTokenizer& tokenizer) override;
    int32_t GetColumnCount() override;
    bool IsContentLine(int32_t line) override;
    bool IsHeaderLine(int32_t line) override;
    bool IsDelimiter(char ch) const override { return ch == ' ' || IsLineEnd(ch); }
    virtual const char* GetName() const { return "PlainSpaceTextImporter"; }
    // The space score of the tokenizer's window, as Score gives it (worked out once with
    // the other delimited scores of the window).
    static double SpaceScore(vl_CImportTokenizer& tokenizer);

protected:
    int32_t mMaxSpaces = 0;
    double mAverageSpaces = 0;
};

// One value per line. Scores 0.5 for any text with a line, so it takes what no delimited
// importer claims; a first line that is mostly not digits, followed by more lines, names
// the attribute. Leading lines without content are dropped, not kept as notes. A value that
// begins with a double quote runs to its closing quote (a doubled quote inside stands for
// one), line breaks included, as a CSV file of one column writes it.
class vl_CSingleAttributeImporter : public vl_CLineBasedTextImporter {
public:
    vl_CSingleAttributeImporter() : vl_CLineBasedTextImporter(EQuotes::kLeading) {}

    double Score(vl_CImportTokenizer& tokenizer) override;
    int32_t GetColumnCount() override { return 1; }
    bool KeepsPreambleAsComment(int32_t /*line*/) override { return false; }
    bool IsHeaderLine(int32_t line) override;
};
