#include "md_CCensusImporter.h"

#include "qel_UNumberText.h"
#include "qel_UParamTokens.h"
#include "qel_UStringLists.h"
#include "qel_UTextUtilities.h"
#include "vl_CAttributeNameSet.h"
#include "vl_CCategorization.h"
#include "vl_CCategorizationList.h"
#include "vl_CCellTextProperties.h"
#include "vl_CCollectionCases.h"
#include "vl_CDataElement.h"
#include "vl_CHomoCaseArray.h"
#include "vl_CImportColumns.h"
#include "vl_CImportResults.h"
#include "vl_CImportTokenizer.h"
#include "vl_UAttributeNames.h"
#include "vl_UResourceIDs.h"

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

// String list 1090, item 5: how a labelled variable's category set is named.
constexpr int16_t kCategoryNameList = vl_UResourceIDs::kCategoryMenuList;
constexpr int32_t kCategorySetNameItem = 5;
// The data's code for a missing value.
constexpr std::string_view kMissingCode = "999999";

bool IsSeparator(char c)
{
    return c != '\0' && std::strchr(md_CCensusImporter::kSeparators, c) != nullptr;
}

// The conversion's settings for a label: a label that looks like a number followed by a
// word ("42 years") stays a text, never a number with a unit.
class CLabelTextProperties : public vl_CCellTextProperties {
public:
    bool GetNoUnits() const override { return true; }
};

} // namespace

int32_t SCensusVariable::GetFieldWidth() const
{
    if (firstColumn == kNoColumn || lastColumn == kNoColumn)
        return 0;
    const int64_t width = int64_t{lastColumn} - int64_t{firstColumn} + 1;
    return width >= 1 && width <= kMaxFieldWidth ? static_cast<int32_t>(width) : 0;
}

SCensusDictionary::SCensusDictionary() : categorizations(std::make_unique<vl_CCategorizationList>()) {}

SCensusDictionary::~SCensusDictionary() = default;

// The cells of a data file go through the import engine's column store, which keeps
// numbers and plain words in plain columns; its conversion of the other cells asks this
// importer, which reads a label's text without units.
struct md_CCensusImporter::SReadState {
    explicit SReadState(const vl_CTextImporterImp& converter) : columns(converter) {}
    vl_CImportColumns columns;
    std::vector<qel_CString> names;
    // Each label's value, converted once: a label that is no plain number or word ("Married,
    // spouse present") would otherwise go through the full conversion in every case.
    std::map<std::string, vl_CDataElement, std::less<>> labelValues;
};

// The block of lines a statement opened, read one line at a time.
struct md_CCensusImporter::SBlock {
    enum EKind { kNone, kDataList, kValueLabels, kSkip };
    EKind kind = kNone;
    // A value labels block: its variable (an index: the list does not change within the
    // block), the width its values are padded to and the categories in the order first
    // met, each once. Collected here and given to the categorization at the block's end,
    // so that a block of many labels takes time linear in its length, not a search of the
    // categories so far for each label.
    size_t variable = 0;
    int32_t width = 0;
    vl_CCategorization* categorization = nullptr;
    std::vector<qel_CString> categories;
    std::unordered_set<std::string> seen;
};

md_CCensusImporter::md_CCensusImporter() : mDictionary(std::make_unique<SCensusDictionary>())
{
    mLine.reserve(1024);
}

md_CCensusImporter::~md_CCensusImporter() = default;

void md_CCensusImporter::ReceiveNotification(qel_CNotification& notification)
{
    if (notification.GetCode() == kNotifyStop)
        mDictionary->stop = true;
}

void md_CCensusImporter::SetTokenizer(vl_CImportTokenizer& tokenizer)
{
    mTokenizer = &tokenizer;
    mLine.clear();
    mCursor = 0;
}

// --- Lines and words

bool md_CCensusImporter::ReadLine()
{
    if (mTokenizer == nullptr || mTokenizer->AtEndOfInput())
        return false;
    // The whole line, however long: the fields are read from its start, and a line cut at
    // some length would silently lose the variables past the cut.
    mLine.clear();
    mTokenizer->ReadLine(mLine, std::numeric_limits<int32_t>::max());
    if (mLine.empty() || mLine.back() != '\n')
        mLine.push_back('\n');
    mCursor = 0;
    return true;
}

char md_CCensusImporter::NextChar()
{
    return mCursor < mLine.size() ? mLine[mCursor++] : '\n';
}

void md_CCensusImporter::NextWord(qel_CString& word)
{
    word.clear();
    char c = NextChar();
    while (c != '\n' && IsSeparator(c))
        c = NextChar();
    if (c == '\n')
        return;
    if (c == '\'' || c == '"') {
        const char quote = c;
        for (c = NextChar(); c != quote && c != '\n'; c = NextChar())
            word.push_back(c);
        return;
    }
    for (; !IsSeparator(c); c = NextChar())
        word.push_back(c);
}

qel_CString md_CCensusImporter::PadValue(const qel_CString& value, int32_t width)
{
    if (width <= 0 || value.size() >= static_cast<size_t>(width))
        return value;
    qel_CString padded(static_cast<size_t>(width) - value.size(), '0');
    padded += value;
    return padded;
}

// --- The dictionary

void md_CCensusImporter::ReadDictionary(vl_CImportTokenizer& tokenizer)
{
    BeginDictionary(tokenizer);
    while (!ReadDictionaryLines(std::numeric_limits<int64_t>::max())) {
    }
}

void md_CCensusImporter::BeginDictionary(vl_CImportTokenizer& tokenizer)
{
    SetTokenizer(tokenizer);
    mBlock = std::make_unique<SBlock>();
}

bool md_CCensusImporter::ReadDictionaryLines(int64_t maxLines)
{
    if (mBlock == nullptr)
        return true;
    for (int64_t k = 0; k < maxLines; ++k) {
        if (!ReadLine()) {
            // A block the text does not close ends with it.
            if (mBlock->kind == SBlock::kValueLabels)
                EndValueLabels();
            mBlock.reset();
            mTokenizer = nullptr;
            return true;
        }
        ParseDictionaryLine();
    }
    return false;
}

void md_CCensusImporter::ParseDictionaryLine()
{
    switch (mBlock->kind) {
    case SBlock::kDataList:
        ParseVariableLine();
        return;
    case SBlock::kValueLabels:
        ParseValueLabelLine();
        return;
    case SBlock::kSkip: {
        qel_CString word;
        NextWord(word);
        if (word == ".")
            mBlock->kind = SBlock::kNone;
        return;
    }
    case SBlock::kNone:
        ParseStatement();
        return;
    }
}

void md_CCensusImporter::ParseStatement()
{
    qel_CString keyword;
    NextWord(keyword);
    if (keyword == "data") {
        ParseDataList();
    } else if (keyword == "variable") {
        ParseVariableLabel(true);
    } else if (keyword == "value") {
        ParseValueLabels();
    } else if (keyword == "label") {
        qel_CString kind;
        NextWord(kind);
        if (kind == "var")
            ParseVariableLabel(false);
        else if (kind == "define")
            ParseLabelDefine();
        else if (kind == "values")
            ParseLabelValues();
    }
}

void md_CCensusImporter::ParseDataList()
{
    // "data list file = name": the rest of the statement line names the data file, which
    // comes separately. The variables follow, one a line.
    qel_CString word;
    for (int k = 0; k < 3; ++k)
        NextWord(word);
    mBlock->kind = SBlock::kDataList;
}

void md_CCensusImporter::ParseVariableLine()
{
    SCensusVariable variable;
    NextWord(variable.name);
    if (variable.name == "." || variable.name == "}") {
        mBlock->kind = SBlock::kNone;
        return;
    }
    // A line without a name (a blank line) declares nothing.
    if (variable.name.empty())
        return;
    variable.label = variable.name;
    qel_CString column;
    NextWord(column);
    int32_t value = 0;
    if (qel_UNumberText::StringToInteger(column, value))
        variable.firstColumn = value;
    NextWord(column);
    if (qel_UNumberText::StringToInteger(column, value))
        variable.lastColumn = value;
    mDictionary->variables.push_back(std::move(variable));
}

void md_CCensusImporter::ParseVariableLabel(bool afterVariable)
{
    qel_CString name;
    NextWord(name);
    if (afterVariable && name == "label")
        NextWord(name);
    qel_CString label;
    NextWord(label);
    for (SCensusVariable& variable : mDictionary->variables) {
        if (variable.name == name) {
            variable.label = label;
            return;
        }
    }
}

SCensusVariable* md_CCensusImporter::FindVariable(const qel_CString& name)
{
    for (SCensusVariable& variable : mDictionary->variables) {
        if (variable.name == name) {
            qel_CString setName = qel_CStringListItem(kCategoryNameList, kCategorySetNameItem).GetString();
            ReplaceParamToken(setName, 1, name);
            ReplaceParamToken(setName, 2, "");
            variable.categorySetName = setName;
            return &variable;
        }
    }
    return nullptr;
}

void md_CCensusImporter::ParseValueLabels()
{
    qel_CString name;
    NextWord(name); // "labels"
    NextWord(name);
    SCensusVariable* variable = FindVariable(name);
    vl_CCategorizationList& list = *mDictionary->categorizations;
    // A block for no known variable, or for a set that exists already, is skipped to its
    // end.
    if (variable == nullptr || list.HasCategorizationNamed(variable->categorySetName)) {
        mBlock->kind = SBlock::kSkip;
        return;
    }
    SBlock& block = *mBlock;
    block.kind = SBlock::kValueLabels;
    block.variable = static_cast<size_t>(variable - mDictionary->variables.data());
    block.width = variable->GetFieldWidth();
    block.categorization = list.NewCategorization(variable->categorySetName);
    block.categories.clear();
    block.seen.clear();
}

void md_CCensusImporter::ParseValueLabelLine()
{
    SBlock& block = *mBlock;
    qel_CString value;
    NextWord(value);
    if (value == ".") {
        EndValueLabels();
        return;
    }
    if (value.empty())
        return;
    qel_CString label;
    NextWord(label);
    qel_UTextUtilities::TrimWhitespace(label);
    // An empty label (written '', or blanks alone) labels nothing: it would turn the value
    // it names into a missing one and add a nameless category.
    if (label.empty())
        return;
    qel_UTextUtilities::ReplaceChar(label, U',', U'_');
    mDictionary->variables[block.variable].valueLabels[PadValue(value, block.width)] = label;
    if (block.seen.insert(label).second)
        block.categories.push_back(std::move(label));
}

void md_CCensusImporter::EndValueLabels()
{
    SBlock& block = *mBlock;
    if (block.categorization != nullptr && !block.categories.empty())
        block.categorization->RestoreCategories(block.categories);
    block.kind = SBlock::kNone;
    block.categorization = nullptr;
    block.categories.clear();
    block.seen.clear();
}

void md_CCensusImporter::ParseLabelDefine()
{
    qel_CString setName;
    qel_CString value;
    qel_CString label;
    NextWord(setName);
    NextWord(value);
    NextWord(label);
    mDictionary->labelSets[setName].emplace_back(std::move(value), std::move(label));
}

void md_CCensusImporter::ParseLabelValues()
{
    qel_CString name;
    qel_CString setName;
    NextWord(name);
    NextWord(setName);
    SCensusVariable* variable = FindVariable(name);
    vl_CCategorizationList& list = *mDictionary->categorizations;
    if (variable == nullptr || list.HasCategorizationNamed(variable->categorySetName))
        return;
    vl_CCategorization* categorization = list.NewCategorization(variable->categorySetName);
    const auto set = mDictionary->labelSets.find(setName);
    if (set == mDictionary->labelSets.end())
        return;
    const int32_t width = variable->GetFieldWidth();
    std::vector<qel_CString> categories;
    std::unordered_set<std::string> seen;
    for (const auto& [value, label] : set->second) {
        // As in a value labels block, an empty label labels nothing.
        if (label.empty())
            continue;
        variable->valueLabels[PadValue(value, width)] = label;
        if (seen.insert(label).second)
            categories.push_back(label);
    }
    if (!categories.empty())
        categorization->RestoreCategories(categories);
}

// --- The data

void md_CCensusImporter::ImportData(vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    BeginData(tokenizer, results);
    while (!ReadDataLines(std::numeric_limits<int64_t>::max())) {
    }
    FinishData();
}

void md_CCensusImporter::BeginData(vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    SetTokenizer(tokenizer);
    mResults = &results;
    mRead = std::make_unique<SReadState>(*this);
    CreateAttributes();
}

bool md_CCensusImporter::ReadDataLines(int64_t maxLines)
{
    if (mRead == nullptr)
        return true;
    for (int64_t k = 0; k < maxLines; ++k) {
        if (mDictionary->stop || !ReadLine())
            return true;
        ParseDataLine();
    }
    return mDictionary->stop;
}

void md_CCensusImporter::FinishData()
{
    if (mRead == nullptr)
        return;
    FinishImport();
    mRead.reset();
    mTokenizer = nullptr;
    mResults = nullptr;
}

void md_CCensusImporter::CreateAttributes()
{
    SCensusDictionary& dictionary = *mDictionary;
    dictionary.caseArray.reset();
    dictionary.attributes.clear();
    vl_CAttributeNameSet names;
    mRead->names.clear();
    for (SCensusVariable& variable : dictionary.variables) {
        std::string name = variable.label;
        vl_UAttributeNames::MakeLegalName(name);
        name = names.MakeUnique(name);
        names.Add(name);
        variable.label = name;
        mRead->names.emplace_back(name);
    }
    mRead->columns.Begin();
    dictionary.stop = false;
}

void md_CCensusImporter::ParseDataLine()
{
    const std::string_view line(mLine.data(), mLine.size() - 1); // without its line feed
    vl_CImportColumns& columns = mRead->columns;
    size_t at = 0;
    bool stored = false;
    const std::vector<SCensusVariable>& variables = mDictionary->variables;
    for (size_t k = 0; k < variables.size(); ++k) {
        const SCensusVariable& variable = variables[k];
        const auto width = static_cast<size_t>(variable.GetFieldWidth());
        // A variable the dictionary gives no width takes nothing from the line and has no
        // values.
        if (width == 0)
            continue;
        // A field the line does not hold whole: the rest of the line is dropped.
        if (line.size() - at < width)
            break;
        std::string_view text = line.substr(at, width);
        at += width;
        mConvertingLabel = false;
        if (!variable.valueLabels.empty()) {
            const auto labelled = variable.valueLabels.find(text);
            if (labelled != variable.valueLabels.end()) {
                text = labelled->second;
                mConvertingLabel = true;
            }
        }
        if (text == kMissingCode)
            text = {};
        columns.Store(k, text);
        stored = true;
    }
    mConvertingLabel = false;
    if (stored)
        columns.EndRow();
}

void md_CCensusImporter::ConvertCell(std::string_view text, vl_CDataElement& value) const
{
    if (!mConvertingLabel) {
        vl_CTextImporterImp::ConvertCell(text, value);
        return;
    }
    const auto known = mRead->labelValues.find(text);
    if (known != mRead->labelValues.end()) {
        value = known->second;
        return;
    }
    static const CLabelTextProperties kLabelProperties;
    value.ParseTextWithProperties(kLabelProperties, text);
    mRead->labelValues.emplace(text, value);
}

void md_CCensusImporter::FinishImport()
{
    SCensusDictionary& dictionary = *mDictionary;
    if (mRead->columns.GetRowCount() == 0)
        return;
    dictionary.caseArray = mRead->columns.MakeCaseArray(mRead->names, dictionary.attributes);
    auto store = std::make_unique<vl_CCollectionCases>();
    std::unique_ptr<vl_CCaseDataNode> node = std::move(dictionary.caseArray);
    store->AdoptCases(node, 0);
    // The importer is not named in the results: it lives for one download, the results
    // may live on in an import command.
    mResults->SetCases(std::move(store));
    vl_CImportResults::CNameMap map;
    for (const SCensusVariable& variable : dictionary.variables)
        if (!variable.categorySetName.empty())
            map[variable.label] = variable.categorySetName;
    auto categorizations = std::make_unique<vl_CCategorizationList>();
    categorizations->CopyFrom(*dictionary.categorizations);
    mResults->SetCategorizations(std::move(categorizations));
    mResults->SetCategorizationMap(std::move(map));
}

// --- As a text importer: the census data file is read only with its dictionary, so no
// text is ever scored as one.

void md_CCensusImporter::Reset(vl_CImportTokenizer& /*tokenizer*/) {}

double md_CCensusImporter::Score(vl_CImportTokenizer& /*tokenizer*/)
{
    return 0.0;
}

void md_CCensusImporter::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results, bool /*stripTags*/)
{
    ImportData(tokenizer, results);
}
