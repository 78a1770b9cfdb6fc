#include "vl_CHtmlTextParser.h"

#include "vl_CImportResults.h"
#include "vl_UCaseTextImport.h"
#include "vl_UHtmlText.h"

#include <algorithm>
#include <vector>

namespace {

using vl_UHtmlText::TagNameEquals;

constexpr std::string_view kSurveyMarker = "<!-- Survey Questions";

// Where blocks end: the text's offsets and lines, so that a block's window covers the
// lines its content lies on (a line that goes on after the block's end included).
class CBlockEnds {
public:
    explicit CBlockEnds(vl_CImportTokenizer& tokenizer) : mTokenizer(tokenizer)
    {
        vl_STextRange position;
        vl_STextRange remaining;
        tokenizer.GetPosition(position);
        tokenizer.GetRemaining(remaining);
        tokenizer.GetRange(mWindow);
        mLines = remaining.endLinesCut + position.firstLine;
    }

    // A window from the position on, to the end of the whole window.
    vl_STextRange From(const vl_STextRange& position) const
    {
        vl_STextRange range = mWindow;
        range.start = position.start;
        range.firstLine = position.firstLine;
        range.currentLine = position.firstLine;
        return range;
    }

    // The range ended at the position.
    void End(vl_STextRange& range, const vl_STextRange& position) const
    {
        const std::string_view text = mTokenizer.GetText();
        const auto end = static_cast<size_t>(std::clamp<int32_t>(position.start, 0, static_cast<int32_t>(text.size())));
        range.endCut = static_cast<int32_t>(text.size() - end);
        const bool atLineStart = end == 0 || text[end - 1] == '\n' || text[end - 1] == '\r';
        range.endLinesCut = std::max(0, mLines - position.firstLine - (atLineStart ? 0 : 1));
    }

private:
    vl_CImportTokenizer& mTokenizer;
    vl_STextRange mWindow;
    int32_t mLines = 0;
};

} // namespace

void vl_CHtmlTextParser::Reset(vl_CImportTokenizer& tokenizer)
{
    for (const char* keyword : {"<table", "</table", "<tr", "</tr", "<td", "<th", "<pre", "</pre"})
        tokenizer.AddSearchString(keyword);
    mTableImporter.Reset(tokenizer);
}

double vl_CHtmlTextParser::Score(vl_CImportTokenizer& tokenizer)
{
    const bool tables = tokenizer.GetKeywordCount("<table") > 0 && tokenizer.GetKeywordCount("</table") > 0 &&
                        tokenizer.GetKeywordCount("<tr") > 0;
    return tables || tokenizer.GetKeywordCount("<pre") > 0 ? 0.75 : 0;
}

void vl_CHtmlTextParser::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    std::deque<SBlock> blocks;
    std::string text;
    SplitIntoBlocks(tokenizer, blocks, text);
    // A survey's page is its questions, which go to the attributes, and its comment,
    // which its table's reading makes the notes.
    if (tokenizer.GetKeywordCount(kSurveyMarker) == 0)
        results.AppendNotes(text);
    ParseBlocks(tokenizer, blocks, results);
}

void vl_CHtmlTextParser::SplitIntoBlocks(vl_CImportTokenizer& tokenizer, std::deque<SBlock>& blocks,
                                         std::string& text)
{
    const CBlockEnds ends(tokenizer);
    // The blocks not yet ended, innermost last; a table nested too deep has no block of
    // its own (-1) but is still counted, so that end tags pair as they should.
    struct SOpen {
        int64_t block;
        EBlockKind kind;
    };
    std::vector<SOpen> open;
    const auto close = [&](const vl_STextRange& at) {
        if (open.back().block >= 0)
            ends.End(blocks[static_cast<size_t>(open.back().block)].range, at);
        open.pop_back();
    };
    // Ends the innermost open block of the kind and those inside it; a stray end tag
    // ends nothing.
    const auto closeKind = [&](EBlockKind kind, const vl_STextRange& inner, const vl_STextRange& at) {
        const auto match = std::find_if(open.rbegin(), open.rend(), [&](const SOpen& o) { return o.kind == kind; });
        if (match == open.rend())
            return;
        const auto depth = static_cast<size_t>(open.rend() - match);
        while (open.size() > depth)
            close(inner);
        close(at);
    };
    const auto opens = [&](EBlockKind kind, const vl_STextRange& at) {
        if (open.size() >= static_cast<size_t>(kMaxBlockDepth)) {
            open.push_back({-1, kind});
            return;
        }
        blocks.push_back({ends.From(at), kind});
        open.push_back({static_cast<int64_t>(blocks.size()) - 1, kind});
    };

    std::string tag;
    std::string piece;
    vl_STextRange tagStart;
    vl_STextRange after;
    for (;;) {
        piece.clear();
        const bool collecting = open.empty();
        const bool more = vl_UHtmlText::ReadHtmlTag(tokenizer, tag, collecting ? &piece : nullptr, &tagStart);
        if (collecting)
            text += piece;
        if (!more)
            break;
        tokenizer.GetPosition(after);
        if (TagNameEquals(tag, "<head")) {
            while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, nullptr) && !TagNameEquals(tag, "</head")) {
            }
            continue;
        }
        if (TagNameEquals(tag, "<title")) {
            // The title is not the collection's name: the caption of its table or the
            // file's is.
            while (vl_UHtmlText::ReadHtmlTag(tokenizer, tag, nullptr) && !TagNameEquals(tag, "</title")) {
            }
            continue;
        }
        if (collecting && !text.empty() && text.back() != '\r' && vl_UHtmlText::IsLineBreakTag(tag)) {
            text.push_back('\r');
            continue;
        }
        if (TagNameEquals(tag, "<table"))
            opens(EBlockKind::kTable, tagStart);
        else if (TagNameEquals(tag, "</table"))
            closeKind(EBlockKind::kTable, tagStart, after);
        else if (TagNameEquals(tag, "<pre"))
            opens(EBlockKind::kPre, after);
        else if (TagNameEquals(tag, "</pre"))
            closeKind(EBlockKind::kPre, tagStart, tagStart);
        else if (TagNameEquals(tag, "<html"))
            // A new page inside the text closes what the old one left open.
            while (!open.empty())
                close(tagStart);
    }
    // What is still open runs to the window's end.
}

void vl_CHtmlTextParser::ParseBlocks(vl_CImportTokenizer& tokenizer, const std::deque<SBlock>& blocks,
                                     vl_CImportResults& results)
{
    vl_STextRange whole;
    tokenizer.GetRange(whole);
    for (const SBlock& block : blocks) {
        tokenizer.SetRange(block.range);
        tokenizer.Rewind();
        vl_CTextImporter* importer = &mTableImporter;
        if (block.kind == EBlockKind::kPre)
            importer = vl_UCaseTextImport::ChooseImporter(vl_GetTextImporterList(), tokenizer);
        if (importer == nullptr)
            continue;
        // A fresh result for each block, so that one that yields nothing brings nothing of
        // the block before it.
        vl_CImportResults scratch;
        tokenizer.Rewind();
        importer->Parse(tokenizer, scratch, true);
        if (results.GetSimilarity(scratch) == 1.0)
            results.Append(scratch);
        else if (results.GetFit() < scratch.GetFit())
            results.TakeFromKeepingText(scratch);
    }
    tokenizer.SetRange(whole);
    tokenizer.Rewind();
}
