// vl_UCaseTextImport: the road from text to import results: the choice of a parser and of
// an importer by score, and the parse.
#pragma once

#include "vl_CTextImporter.h"

#include <functional>
#include <string>
#include <string_view>

class qel_CSink;
class vl_CImportResults;
class vl_CImportTokenizer;

namespace vl_UCaseTextImport {

// Scores of at least this much are accepted; the strictly highest wins, so of equal scores
// the one listed first.
inline constexpr double kAcceptedScore = 0.5;

// The whole road: a tokenizer over the source with CR LF folding, the choice of a parser,
// the parse into results. Results stay untouched when no parser is chosen. Throws
// qel_XFormatError for text that is not plain text (zero bytes).
void ParseTextIntoResults(const vl_TextParserList& parsers, qel_CSink& source, vl_CImportResults& results);
void ParseTextIntoResults(const vl_TextParserList& parsers, std::string_view bytes, vl_CImportResults& results);
// The same over bytes the caller lets go of as the parse passes them: release is told
// (vl_CImportTokenizer::SetPassedTextRelease) where the bytes before a place will not be
// read again. The bytes are of no use for anything else afterwards.
void ParseTextIntoResults(const vl_TextParserList& parsers, std::string_view bytes, vl_CImportResults& results,
                          std::function<void(const char* upTo)> release);
// Prepares every parser and every registered importer, pre-scans, scores the parsers;
// null when none scores kAcceptedScore. A text of one line is scored as any other: it
// imports as one case or one row of names, never as a message.
vl_CTextParser* ChooseParser(const vl_TextParserList& parsers, vl_CImportTokenizer& tokenizer);
// Scores the importers (after the pre-scan); null when none scores kAcceptedScore.
vl_CTextImporter* ChooseImporter(const vl_TextImporterList& importers, vl_CImportTokenizer& tokenizer);
void PrepareImporters(const vl_TextImporterList& importers, vl_CImportTokenizer& tokenizer);

// The name of the collection that cases read from a file arrive in, when the text itself
// gave none: the file's name without its folder and its last extension ("heights.csv"
// gives "heights", "a.b.txt" gives "a.b", ".csv" stays ".csv"). The import command gives
// it to a collection that still has its default name. A path without a file name changes
// nothing.
void NameAfterFile(vl_CImportResults& results, const std::string& path);

} // namespace vl_UCaseTextImport
