// vl_CImportResults: what a parse of text makes of it, handed to the import-cases command.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class vl_CCategorizationList;
class vl_CCollectionCases;
class vl_CTextImporter;

// The parsed attributes and cases, with an optional collection name and notes text, the
// categorizations with the map of attribute names to categorization names, the questions
// of attributes (attribute name to question text), the replace-existing flag, the importer
// that produced the cases (not owned) and its fit. Owns everything else it holds; filled
// by one parser and then owned by the import command or destroyed. Main thread.
class vl_CImportResults {
public:
    using CNameMap = std::map<qel_CString, qel_CString>;

    vl_CImportResults();
    ~vl_CImportResults();
    vl_CImportResults(const vl_CImportResults&) = delete;
    vl_CImportResults& operator=(const vl_CImportResults&) = delete;

    // Characters that are neither printable nor above 127 are removed, the rest cut to its
    // first 80 characters; an empty result becomes "Imported Collection".
    void SetCollectionName(qel_CString name);
    const qel_CString& GetCollectionName() const;
    // Present and not empty.
    bool HasCollectionName() const;

    // Line ends normalised: CR LF, CR and LF each become one CR; other white space stays;
    // other control characters are dropped.
    void SetNotes(qel_CString notes);
    // Normalised and collapsed (leading white space dropped, runs of white space cut to their
    // first character, at most one white-space character after the last other one), then
    // appended; nothing when the collapsed text is empty.
    void AppendNotes(std::string_view text);
    void AppendCommentChars(std::string_view text) { AppendNotes(text); }
    const qel_CString& GetNotes() const;
    bool HasNotes() const;

    vl_CCollectionCases* GetCases() const;
    // Replaces (and destroys) the store held before.
    void SetCases(std::unique_ptr<vl_CCollectionCases> cases);
    std::unique_ptr<vl_CCollectionCases> TakeCases();
    // A store with at least one case.
    bool HasData() const;

    vl_CCategorizationList* GetCategorizations() const;
    void SetCategorizations(std::unique_ptr<vl_CCategorizationList> list);
    bool HasCategorizations() const;
    const CNameMap& GetCategorizationMap() const;
    void SetCategorizationMap(CNameMap map);
    const CNameMap& GetQuestionMap() const;
    void SetQuestionMap(CNameMap map);
    bool HasQuestions() const;

    void SetReplaceExisting(bool replace);
    bool IsReplaceExisting() const;
    void SetImporter(const vl_CTextImporter* importer);
    const vl_CTextImporter* GetImporter() const;
    void SetFit(double fit);
    void SetConfidence(double fit) { SetFit(fit); }
    double GetFit() const;
    bool HasPositiveFit() const;
    int32_t GetPartCount() const;

    // The share of attribute names the two case stores have in common among all their
    // distinct names; 0 unless both have the same (non-null) importer and both have case stores.
    double GetSimilarity(const vl_CImportResults& other) const;
    // Every field of the other moves here; what this one held is destroyed.
    void TakeFrom(vl_CImportResults& other);
    // As TakeFrom, but this result's trimmed notes stay in front (a CR between them and the
    // other's) and its replace-existing flag stays.
    void TakeFromKeepingText(vl_CImportResults& other);
    // The other's cases are copied to the end of this store (made when absent); its name
    // when this one has none; its notes appended; one more part.
    void Append(const vl_CImportResults& other);

    // The text rules, for callers that prepare texts the same way.
    static qel_CString NormalizeLineEnds(std::string_view text);
    static qel_CString CollapseWhiteSpace(std::string_view text);

private:
    struct SImpl;
    std::unique_ptr<SImpl> mImpl;
};
