// md_CCensusImporter: reads a census microdata extract, its dictionary of statements and
// its fixed-column data file, into import results.
#pragma once

#include "qel_CString.h"
#include "qel_MNotifier.h"
#include "vl_CAttributeReference.h"
#include "vl_CTextImporterImp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class vl_CCategorizationList;
class vl_CHomoCaseArray;
class vl_CImportResults;
class vl_CImportTokenizer;

// One variable of the dictionary's data list: its name, its label (the attribute's name
// once the data is read), the name of its category set (empty until a value-label
// statement names the variable), its columns and the labels of its values. Only the
// difference of the columns counts: the field is GetFieldWidth characters wide.
struct SCensusVariable {
    static constexpr int32_t kNoColumn = INT32_MIN;
    // Widths above this are not taken from a file: padding a value to them (or reading a
    // field of them) would let one dictionary line ask for any amount of memory.
    static constexpr int32_t kMaxFieldWidth = 1 << 16;

    qel_CString name;
    qel_CString label;
    qel_CString categorySetName;
    int32_t firstColumn = kNoColumn;
    int32_t lastColumn = kNoColumn;
    // Value text, padded on the left with "0" to the field width, to its label.
    std::map<qel_CString, qel_CString, std::less<>> valueLabels;

    // last - first + 1; 0 when the dictionary does not define it: a column that did not read
    // as a whole integer, a last column before the first, or a width above kMaxFieldWidth.
    int32_t GetFieldWidth() const;
};

// What the dictionary's statements set up and the data read fills: the variables in the
// order of the data list, the label sets of label-define statements (name to its (value,
// label) pairs in order), the case array of the last read with one attribute per variable,
// the categorizations made from the value labels, and the stop flag of the data loop. Owns
// the case array until it is handed to the results (which get a copy of the
// categorizations) and the categorization list.
struct SCensusDictionary {
    using CLabelSet = std::vector<std::pair<qel_CString, qel_CString>>;

    SCensusDictionary();
    ~SCensusDictionary();
    SCensusDictionary(const SCensusDictionary&) = delete;
    SCensusDictionary& operator=(const SCensusDictionary&) = delete;

    std::vector<SCensusVariable> variables;
    std::map<qel_CString, CLabelSet> labelSets;
    std::unique_ptr<vl_CHomoCaseArray> caseArray;
    // One per variable, in variable order, bound to the case array's attributes.
    std::vector<vl_CAttributeReference> attributes;
    std::unique_ptr<vl_CCategorizationList> categorizations;
    bool stop = false;
};

// Reads the two files of an extract: ReadDictionary the command file, one statement per
// line ("data list", "variable [label]", "value labels", "label var", "label define",
// "label values", keywords in exactly that case; other lines are ignored), then ImportData
// the data file, one case per line, each variable's field taken in variable order from the
// start of the line (a line that ends inside a field gives no values from there on; a
// variable without a width takes nothing and has no values). An empty label labels
// nothing. The
// results get a case store with one attribute per variable, the categorizations made from
// the value labels and the map from attribute name to category set name.
//
// Words are separated by blank, "-", "=", tab and line end; a word in single or double
// quotes runs to its closing quote (or the line's end) and keeps the separators inside.
// Lines are read whole, however long.
//
// Cells become values as the text importers convert them (numbers, dates, true and false
// words, else texts); a value replaced by its label is read without units, so that a label
// such as "42 years" stays a text. The results hold a copy of the categorizations, so the
// same dictionary can read more data files.
//
// Receives the stop notification 'Pstp' of a progress dialog, which ends the data loop
// after the current line; whoever shows the dialog registers the importer. The tokenizer
// and results are the caller's and must outlive the call that is given them. As a text
// importer it is never chosen by a score (a data file means nothing without its
// dictionary); its Parse is ImportData. One read at a time; main thread.
class md_CCensusImporter : public qel_MReceiver, public vl_CTextImporterImp {
public:
    static constexpr qel_FourCC kNotifyStop = qel_FourChar("Pstp");
    // The separators of words.
    static constexpr const char* kSeparators = " -=\t\n";

    md_CCensusImporter();
    ~md_CCensusImporter() override;

    // 'Pstp' sets the stop flag; other codes are ignored.
    void ReceiveNotification(qel_CNotification& notification) override;

    // Parses every line of the tokenizer's text as a statement, adding to the dictionary.
    // Statements that name a variable the data list does not hold change nothing. Time
    // linear in the text (a block of value labels included).
    void ReadDictionary(vl_CImportTokenizer& tokenizer);
    // Reads every line of the data file into a case (until the stop flag is set) and hands
    // the cases, the categorization list and the category-set map to the results. Without a
    // case the results are left as they were. Each call makes the attributes anew.
    void ImportData(vl_CImportTokenizer& tokenizer, vl_CImportResults& results);

    // The same two reads a few lines at a time, for a reader that lets other work (a
    // Cancel) in between: Begin, then Read...Lines until it answers true (the whole text
    // read), then, for the data, FinishData. A read may be dropped between two calls; the
    // tokenizer and results must live until the read is finished or dropped.
    void BeginDictionary(vl_CImportTokenizer& tokenizer);
    // Reads up to maxLines lines of statements; true once the dictionary is read whole.
    bool ReadDictionaryLines(int64_t maxLines);
    void BeginData(vl_CImportTokenizer& tokenizer, vl_CImportResults& results);
    // Reads up to maxLines data lines; true once the data has ended or the stop flag is set.
    bool ReadDataLines(int64_t maxLines);
    // Hands what was read to the results (as ImportData does at its end).
    void FinishData();

    const SCensusDictionary& GetDictionary() const { return *mDictionary; }

    // --- vl_CTextImporter
    void Reset(vl_CImportTokenizer& tokenizer) override;
    // 0: a data file is read with its dictionary, never recognised by its text.
    double Score(vl_CImportTokenizer& tokenizer) override;
    // ImportData.
    void Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool stripTags) override;
    // As the text importers convert a cell; a label without units.
    void ConvertCell(std::string_view text, vl_CDataElement& value) const override;

    // The next line of the tokenizer into the line buffer, always ending with one line
    // feed (added at the end of the input); false at the end of the input.
    virtual bool ReadLine();
    // The character at the cursor, advancing it; past the line's end a line feed, every
    // time.
    virtual char NextChar();
    // The next word of the current line (empty at its end), as the class comment says.
    void NextWord(qel_CString& word);

    // The value padded on the left with "0" to the width; a value as long or longer, or a
    // width of 0, leaves it as it is.
    static qel_CString PadValue(const qel_CString& value, int32_t width);

protected:
    void SetTokenizer(vl_CImportTokenizer& tokenizer);

    // One line of the dictionary: a statement, or a line of the block a statement opened
    // (the data list's variables, the value labels, a block that is skipped).
    void ParseDictionaryLine();
    void ParseStatement();
    void ParseDataList();
    void ParseVariableLine();
    void ParseVariableLabel(bool afterVariable);
    // The variable of that name with its category set named "<name>_Set"; null when the
    // data list holds no such variable.
    SCensusVariable* FindVariable(const qel_CString& name);
    void ParseValueLabels();
    void ParseValueLabelLine();
    // Gives the categorization of the value labels block its categories, in the order
    // first met.
    void EndValueLabels();
    void ParseLabelDefine();
    void ParseLabelValues();

    void CreateAttributes();
    void ParseDataLine();
    void FinishImport();

private:
    struct SReadState;
    struct SBlock;

    vl_CImportTokenizer* mTokenizer = nullptr;
    vl_CImportResults* mResults = nullptr;
    // The current line, its line feed last; reused from line to line.
    std::string mLine;
    size_t mCursor = 0;
    std::unique_ptr<SCensusDictionary> mDictionary;
    // While ImportData runs: the cells read so far and the attributes' names.
    std::unique_ptr<SReadState> mRead;
    // While the dictionary is read: the block a statement opened.
    std::unique_ptr<SBlock> mBlock;
    // Whether the cell being stored is a label (ConvertCell reads it without units).
    bool mConvertingLabel = false;
};
