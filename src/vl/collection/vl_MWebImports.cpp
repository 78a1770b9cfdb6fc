/*
 * Decides whether dropped text is a web address and provides the service that imports from one.
 * With no service installed, the fallback shows a stop alert naming the address and imports
 * nothing.
 */
#include "vl_MWebImports.h"

#include "qel_CTextResource.h"
#include "qel_UAlerts.h"
#include "qel_UParamTokens.h"
#include "vl_CURL.h"
#include "vl_UResourceIDs.h"

#include <cctype>

namespace {

constexpr int32_t kCannotImportText = vl_UResourceIDs::kCannotImportText;

vl_MWebImports* gInstalled = nullptr;

class CNoWebImports : public vl_MWebImports {
public:
    bool ImportFromAddress(vl_CCollection& /*collection*/, qel_MCommandOwner* /*owner*/,
                           const std::string& address, bool /*replaceExisting*/) override
    {
        qel_CString text = qel_CTextResource(kCannotImportText).GetText();
        ReplaceParamToken(text, 1, qel_CString(address));
        qel_UAlerts::ShowStopAlert(text);
        return false;
    }
};

} // namespace

vl_MWebImports& vl_MWebImports::Get()
{
    static CNoWebImports none;
    return gInstalled != nullptr ? *gInstalled : none;
}

vl_MWebImports* vl_MWebImports::Install(vl_MWebImports* service)
{
    vl_MWebImports* previous = gInstalled;
    gInstalled = service;
    return previous;
}

// Trims both ends, rejects blanks inside, then requires a scheme and a valid location. Empty or
// all-blank text trims to nothing and fails the scheme test.
std::string vl_UWebImports::WebAddressOf(const std::string& text)
{
    size_t first = 0;
    // The casts to unsigned char matter: isspace is undefined for negative char values, which
    // UTF-8 bytes can be.
    size_t last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    const std::string address = text.substr(first, last - first);
    for (const char c : address) {
        if (std::isspace(static_cast<unsigned char>(c)))
            return {};
    }
    // The location value would put "http://" in front of any text without a colon, so the
    // scheme has to be there already.
    std::string lowered = address.substr(0, 8);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered.rfind("http://", 0) != 0 && lowered.rfind("https://", 0) != 0)
        return {};
    return vl_CURL(address).IsValid() ? address : std::string();
}
