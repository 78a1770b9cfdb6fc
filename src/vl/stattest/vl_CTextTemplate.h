// vl_CTextTemplate: fills a control text from a result template with numbered
// placeholders, so that live nuggets can stand where the placeholders were.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class qel_CControlText;
class qel_CTextNugget;

// Lives while one result text is built. Fill appends one static nugget per literal run
// (k placeholders give k + 1 runs, possibly empty); the run directly after placeholder n
// is its anchor, the later occurrence winning when n occurs twice. Line ends of the template
// (LF, CR LF, CR) become CR, the control text's line break. The nuggets belong to
// the control text, which must outlive the template; the template owns its copy of the
// text only. Main thread only.
class vl_CTextTemplate {
public:
    // Fills the control text from the template (placeholders as qel_UParamTokens reads
    // them: "<n>" with n >= 1; anything else stays literal).
    vl_CTextTemplate(const qel_CString& templateText, qel_CControlText& text);
    vl_CTextTemplate(const vl_CTextTemplate&) = delete;
    vl_CTextTemplate& operator=(const vl_CTextTemplate&) = delete;

    // The largest placeholder number of the template.
    int32_t GetPlaceholderCount() const { return static_cast<int32_t>(mAnchors.size()); }
    // Inserts the nugget just before the anchor of placeholder n; nuggets placed at one
    // number stand in the order placed. A number without anchor (outside 1 ... count, or
    // below the largest but absent from the template) appends the nugget at the end.
    // Answers the nugget, now the control text's.
    qel_CTextNugget& PlaceNugget(int32_t n, std::unique_ptr<qel_CTextNugget> nugget);

private:
    qel_CString mTemplate;
    qel_CControlText& mText;
    std::vector<qel_CTextNugget*> mAnchors;
};
