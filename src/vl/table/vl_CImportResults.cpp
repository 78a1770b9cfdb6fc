/*
 * Holds what one parse of text produced behind a private struct, and lets several results be
 * cleaned, compared and merged. Text entering through the setters passes byte filters first, so
 * the merging methods can copy names and notes between results as they stand. Comparison walks two
 * sorted lists of attribute names. Merging either moves the whole state out of another result,
 * leaving that one as if newly built, or copies its cases, name and notes onto the end of this
 * one.
 */
#include "vl_CImportResults.h"

#include "vl_CAttributeList.h"
#include "vl_CAttributeReference.h"
#include "vl_CCategorizationList.h"
#include "vl_CCollectionCases.h"

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kMaxNameCharacters = 80;
const char* const kDefaultCollectionName = "Imported Collection";

bool IsWhite(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The merge walk in GetSimilarity needs ascending order, which the iterator is not relied on to
// give.
std::vector<qel_CString> SortedNames(const vl_CCollectionCases& cases)
{
    std::vector<qel_CString> names;
    std::unique_ptr<vl_CAttributeIterator> it = cases.NewAttributeIterator();
    vl_CAttributeReference ref;
    for (it->First(ref); !it->IsDone(); it->Next(ref)) {
        qel_CString name;
        cases.GetAttributeName(ref, name);
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

struct vl_CImportResults::SImpl {
    std::optional<qel_CString> name;
    std::optional<qel_CString> notes;
    std::unique_ptr<vl_CCollectionCases> cases;
    std::unique_ptr<vl_CCategorizationList> categorizations;
    CNameMap categorizationMap;
    CNameMap questionMap;
    bool replaceExisting = false;
    const vl_CTextImporter* importer = nullptr;
    double fit = 0;
    // Raised by one in each Append, even when the other result is empty; a result that was only
    // filled through setters stays at 0.
    int32_t partCount = 0;
};

vl_CImportResults::vl_CImportResults() : mImpl(std::make_unique<SImpl>()) {}
// Defined here because destroying the unique_ptr needs the complete SImpl, which the header only
// declares.
vl_CImportResults::~vl_CImportResults() = default;

qel_CString vl_CImportResults::NormalizeLineEnds(std::string_view text)
{
    qel_CString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, since with a signed char the bytes of 0x80 and above would be negative, fall
        // under the 0x20 test and be dropped from UTF-8 text.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            // Skipping the LF makes the pair one line end: "a\r\n\nb" becomes "a\r\rb", with the
            // blank line kept.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back('\r');
        } else if (c == '\n') {
            out.push_back('\r');
        } else if (c < 0x20 && !IsWhite(c)) {
            continue;
        } else if (c == 0x7F) {
            continue;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

qel_CString vl_CImportResults::CollapseWhiteSpace(std::string_view text)
{
    qel_CString out;
    bool lastWhite = true; // drops leading white space
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsWhite(c)) {
            // The first character of a run stands for the whole run, so "a\r  b" becomes "a\rb"
            // and "a  \rb" becomes "a b".
            if (!lastWhite)
                out.push_back(ch);
            lastWhite = true;
        } else {
            out.push_back(ch);
            lastWhite = false;
        }
    }
    return out;
}

void vl_CImportResults::SetCollectionName(qel_CString name)
{
    qel_CString kept;
    size_t characters = 0;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Tabs and line ends go too, unlike in notes, and nothing replaces them: "a\tb" becomes
        // "ab".
        if (c < 0x20 || c == 0x7F)
            continue;
        // The limit counts UTF-8 characters, not bytes. Continuation bytes are not counted, so the
        // cut comes only at the 81st lead byte and never splits a character: 80 two-byte
        // characters keep all 160 bytes.
        const bool continuation = c >= 0x80 && c < 0xC0;
        if (!continuation) {
            if (characters == kMaxNameCharacters)
                break;
            ++characters;
        }
        kept.push_back(ch);
    }
    if (kept.empty())
        kept = kDefaultCollectionName;
    mImpl->name = std::move(kept);
}

const qel_CString& vl_CImportResults::GetCollectionName() const
{
    static const qel_CString empty;
    return mImpl->name ? *mImpl->name : empty;
}

bool vl_CImportResults::HasCollectionName() const
{
    return mImpl->name && !mImpl->name->empty();
}

void vl_CImportResults::SetNotes(qel_CString notes)
{
    mImpl->notes = NormalizeLineEnds(notes);
}

void vl_CImportResults::AppendNotes(std::string_view text)
{
    // Line ends are folded before collapsing. One trailing white-space character survives and
    // parts this piece from the next: "a " and then " b" give "a b".
    const qel_CString collapsed = CollapseWhiteSpace(NormalizeLineEnds(text));
    if (collapsed.empty())
        return;
    if (!mImpl->notes)
        mImpl->notes.emplace();
    mImpl->notes->append(collapsed);
}

const qel_CString& vl_CImportResults::GetNotes() const
{
    // Lets a reference be returned when no notes were set.
    static const qel_CString empty;
    return mImpl->notes ? *mImpl->notes : empty;
}

bool vl_CImportResults::HasNotes() const
{
    return mImpl->notes && !mImpl->notes->empty();
}

vl_CCollectionCases* vl_CImportResults::GetCases() const
{
    return mImpl->cases.get();
}

void vl_CImportResults::SetCases(std::unique_ptr<vl_CCollectionCases> cases)
{
    mImpl->cases = std::move(cases);
}

std::unique_ptr<vl_CCollectionCases> vl_CImportResults::TakeCases()
{
    // Leaves the store null, so HasData is false and GetSimilarity gives 0 afterwards.
    return std::move(mImpl->cases);
}

bool vl_CImportResults::HasData() const
{
    return mImpl->cases && mImpl->cases->GetCaseCount() > 0;
}

vl_CCategorizationList* vl_CImportResults::GetCategorizations() const
{
    return mImpl->categorizations.get();
}

void vl_CImportResults::SetCategorizations(std::unique_ptr<vl_CCategorizationList> list)
{
    mImpl->categorizations = std::move(list);
}

bool vl_CImportResults::HasCategorizations() const
{
    // True for an empty list as well, unlike HasData, which wants at least one case.
    return mImpl->categorizations != nullptr;
}

const vl_CImportResults::CNameMap& vl_CImportResults::GetCategorizationMap() const
{
    return mImpl->categorizationMap;
}

void vl_CImportResults::SetCategorizationMap(CNameMap map)
{
    mImpl->categorizationMap = std::move(map);
}

const vl_CImportResults::CNameMap& vl_CImportResults::GetQuestionMap() const
{
    return mImpl->questionMap;
}

void vl_CImportResults::SetQuestionMap(CNameMap map)
{
    mImpl->questionMap = std::move(map);
}

bool vl_CImportResults::HasQuestions() const
{
    return !mImpl->questionMap.empty();
}

void vl_CImportResults::SetReplaceExisting(bool replace)
{
    mImpl->replaceExisting = replace;
}

bool vl_CImportResults::IsReplaceExisting() const
{
    return mImpl->replaceExisting;
}

void vl_CImportResults::SetImporter(const vl_CTextImporter* importer)
{
    mImpl->importer = importer;
}

const vl_CTextImporter* vl_CImportResults::GetImporter() const
{
    return mImpl->importer;
}

void vl_CImportResults::SetFit(double fit)
{
    mImpl->fit = fit;
}

double vl_CImportResults::GetFit() const
{
    return mImpl->fit;
}

bool vl_CImportResults::HasPositiveFit() const
{
    return mImpl->fit > 0;
}

int32_t vl_CImportResults::GetPartCount() const
{
    return mImpl->partCount;
}

double vl_CImportResults::GetSimilarity(const vl_CImportResults& other) const
{
    // Importers are compared by address, so two results match only when they point to the same
    // importer object.
    if (mImpl->importer == nullptr || mImpl->importer != other.mImpl->importer || !mImpl->cases || !other.mImpl->cases)
        return 0;
    const std::vector<qel_CString> a = SortedNames(*mImpl->cases);
    const std::vector<qel_CString> b = SortedNames(*other.mImpl->cases);
    size_t common = 0;
    // Steps past the smaller name until a pair matches. With A, B, C against B, C, D, common ends
    // at 2 and all is 3 + 3 - 2 = 4, giving 0.5.
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++common;
            ++i;
            ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    const size_t all = a.size() + b.size() - common;
    // Two stores without attributes would otherwise divide zero by zero.
    return all == 0 ? 0 : static_cast<double>(common) / static_cast<double>(all);
}

// The other is reset explicitly because a move alone would leave its optionals engaged and its
// flag, importer, fit and part count unchanged.
void vl_CImportResults::TakeFrom(vl_CImportResults& other)
{
    // Without this test the reset would wipe the result's own data.
    if (&other == this)
        return;
    *mImpl = std::move(*other.mImpl);
    *other.mImpl = SImpl();
}

void vl_CImportResults::TakeFromKeepingText(vl_CImportResults& other)
{
    if (&other == this)
        return;
    // Must be a copy taken before TakeFrom, which overwrites the notes that GetNotes refers to.
    std::string old = GetNotes();
    const auto first = old.find_first_not_of(" \t\r\n\v\f");
    // Notes of white space alone count as none, and the other's notes are then kept unchanged.
    old = first == std::string::npos ? std::string() : old.substr(first, old.find_last_not_of(" \t\r\n\v\f") - first + 1);
    const bool replace = mImpl->replaceExisting;
    TakeFrom(other);
    mImpl->replaceExisting = replace;
    // Old notes " x " and new notes "y" give "x\ry"; the CR is added even when the other has no
    // notes.
    if (!old.empty())
        mImpl->notes = NormalizeLineEnds(old + "\r" + GetNotes());
}

void vl_CImportResults::Append(const vl_CImportResults& other)
{
    if (other.mImpl->cases) {
        if (!mImpl->cases)
            mImpl->cases = std::make_unique<vl_CCollectionCases>();
        const int32_t n = other.mImpl->cases->GetCaseCount();
        // This store's own case count is the place to insert, so its existing cases keep their
        // positions in front.
        mImpl->cases->InsertCasesFrom(*other.mImpl->cases, 0, mImpl->cases->GetCaseCount(), n, 0);
    }
    // The first name found wins: later parts never replace it.
    if (!HasCollectionName() && other.HasCollectionName())
        mImpl->name = other.GetCollectionName();
    if (other.HasNotes()) {
        if (!mImpl->notes)
            mImpl->notes.emplace();
        mImpl->notes->append(other.GetNotes());
    }
    ++mImpl->partCount;
}
