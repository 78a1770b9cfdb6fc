#include "vl_CMarkedTextImporters.h"

#include "vl_CDataElement.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"

#include <algorithm>

namespace {

constexpr std::string_view kDaslMarker = "DASL";
constexpr std::string_view kDaslDataMarker = "The Data:";
constexpr std::string_view kOwnMarker = "<QUARLO>";
constexpr std::string_view kOwnDataMarker = "<QDATA>";
constexpr std::string_view kOwnTitle = "<TITLE>";
// The bullet that marks a missing value on DASL pages.
constexpr std::string_view kBullet = "\xE2\x80\xA2";

// 0.5 when the first marker occurs, and 0.5 more when the second occurs exactly once.
double MarkerValue(const vl_CImportTokenizer& tokenizer, std::string_view first, std::string_view second)
{
    return (tokenizer.GetKeywordCount(first) > 0 ? 0.5 : 0.0) + (tokenizer.GetKeywordCount(second) == 1 ? 0.5 : 0.0);
}

bool HasVisibleText(std::string_view line)
{
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u != 0x7F;
    });
}

} // namespace

// --- DASL

void vl_CDaslTextImporter::Reset(vl_CImportTokenizer& tokenizer)
{
    tokenizer.AddSearchString(kDaslMarker);
    tokenizer.AddSearchString(kDaslDataMarker);
}

double vl_CDaslTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    // A DASL page's columns are kept apart by tabs or by runs of spaces: how well its lines
    // fit columns is the better of the tab and the space score. With the tab score alone,
    // a page of columns at runs of spaces went to the column-aligned importer, which knows
    // neither the missing-value marks nor the way the names are set.
    const double columns = std::max(TabScore(tokenizer), vl_CSpaceDelimTextImporter::SpaceScore(tokenizer));
    return (columns + 4 * MarkerValue(tokenizer, kDaslMarker, kDaslDataMarker)) / 5;
}

void vl_CDaslTextImporter::ConvertCell(std::string_view text, vl_CDataElement& value) const
{
    const size_t first = text.find_first_not_of(" \t");
    const std::string_view cell =
        first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (cell == "*" || cell == kBullet) {
        value = vl_CDataElement();
        return;
    }
    vl_CTabDelimTextImporter::ConvertCell(text, value);
}

void vl_CDaslTextImporter::BeginParse()
{
    vl_CTabDelimTextImporter::BeginParse();
    mSingleSpaceNames = false;
}

int32_t vl_CDaslTextImporter::GetColumnCount()
{
    return std::max(vl_CTabDelimTextImporter::GetColumnCount(), CountFields(LineBuffer()));
}

bool vl_CDaslTextImporter::IsContentLine(int32_t /*line*/)
{
    StripBracketed('<', '>');
    return HasVisibleText(LineBuffer());
}

bool vl_CDaslTextImporter::ReadHeaderLine(int32_t line)
{
    // Names written at single spaces over columns kept apart by runs of spaces are taken
    // word by word, when that gives more of them and no more than there are columns.
    mSingleSpaceNames = true;
    const int32_t words = CountFields(LineBuffer());
    mSingleSpaceNames = false;
    const int32_t runs = CountFields(LineBuffer());
    mSingleSpaceNames = static_cast<int32_t>(References().size()) >= words && runs < words;
    const bool read = vl_CTabDelimTextImporter::ReadHeaderLine(line);
    mSingleSpaceNames = false;
    return read;
}

int32_t vl_CDaslTextImporter::CountFields(std::string_view text)
{
    int32_t count = 0;
    int32_t length = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (length == 0) {
            if (c == ' ' || IsDelimiter(c) || static_cast<unsigned char>(c) < 0x20)
                continue;
            start = i;
        }
        ++length;
        if (IsDelimiter(c) || EndsField(text, start, length)) {
            ++count;
            length = 0;
        }
    }
    return length > 0 ? count + 1 : count;
}

bool vl_CDaslTextImporter::EndsField(std::string_view text, int32_t offset, int32_t length)
{
    if (vl_CTabDelimTextImporter::EndsField(text, offset, length))
        return true;
    const int64_t last = static_cast<int64_t>(offset) + length - 1;
    if (length < 2 || last < 1 || last >= static_cast<int64_t>(text.size()))
        return false;
    return text[static_cast<size_t>(last)] == ' ' && (mSingleSpaceNames || text[static_cast<size_t>(last - 1)] == ' ');
}

// --- The program's own tagged text

void vl_CQuarloTextImporter::Reset(vl_CImportTokenizer& tokenizer)
{
    tokenizer.AddSearchString(kOwnMarker);
    tokenizer.AddSearchString(kOwnDataMarker);
}

double vl_CQuarloTextImporter::Score(vl_CImportTokenizer& tokenizer)
{
    return (TabScore(tokenizer) + 2 * MarkerValue(tokenizer, kOwnMarker, kOwnDataMarker)) / 3;
}

void vl_CQuarloTextImporter::BeginParse()
{
    vl_CTabDelimTextImporter::BeginParse();
    mDataReached = false;
    mSkippedLine = false;
}

bool vl_CQuarloTextImporter::IsPreambleLine(int32_t /*line*/)
{
    if (mDataReached)
        return false;
    // Every line through the one with the data marker.
    if (LineContains(kOwnDataMarker))
        mDataReached = true;
    return true;
}

void vl_CQuarloTextImporter::KeepPreambleLine(int32_t line)
{
    if (LineContains(kOwnTitle)) {
        StripBracketed('<', '>');
        Results().SetCollectionName(qel_CString(GetLineText()));
        return;
    }
    if (KeepsPreambleAsComment(line))
        AppendLineToComment();
}

bool vl_CQuarloTextImporter::KeepsPreambleAsComment(int32_t /*line*/)
{
    if (LineContains(kOwnTitle) || LineContains(kOwnDataMarker))
        return false;
    StripBracketed('<', '>');
    if (HasVisibleText(LineBuffer()))
        return true;
    // A run of blank lines is one paragraph break, and none comes before the text.
    const qel_CString& notes = Results().GetNotes();
    return !notes.empty() && notes.back() != '\r' && notes.back() != '\n';
}

void vl_CQuarloTextImporter::ReadCaseLine()
{
    if (!mSkippedLine) {
        mSkippedLine = true;
        return;
    }
    vl_CTabDelimTextImporter::ReadCaseLine();
}
