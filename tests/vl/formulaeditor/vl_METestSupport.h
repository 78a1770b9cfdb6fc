// vl_METestSupport: a formula-engine client for tests, with a pinned locale and the algebra
// commands installed.
#pragma once

#include "vl_MEAlgebra.h"
#include "vl_MEAlgebraCommands.h"
#include "vl_MEClientCallbacks.h"

#include "qel_CBasicLocaleService.h"
#include "qel_MLocaleService.h"
#include "qel_UServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct MENode;

// A client with a few registered functions, a record of registered names and a rename map
// for the stored form of names.
class METestClient : public MEBasicClient {
public:
    int64_t FindOrAddName(std::string_view name) override;
    std::string GetStoredName(std::string_view name, int32_t flags) override;
    std::string GetFunctionName(int32_t functionIndex, int32_t form) override;
    int32_t FindFunction(std::string_view name, int32_t form) override;
    std::string GetDisplayName(std::string_view operatorName) override;
    std::string GetKeywordText(std::string_view operatorName, std::string_view defaultWord) override;

    std::vector<std::string> names;                     // every name registered, in order
    std::map<std::string, std::string> storedNames;     // name -> stored form
    std::map<std::string, std::string> displayNames;    // operator name -> shown word
    std::map<std::string, std::string> keywords;        // default word -> shown word
    std::vector<std::string> functions{"mean", "count", "lookup"};
};

// Installs a test client, a locale with the given decimal point and the algebra commands (as
// the engine's registration does) for a test's duration.
class METestEnvironment {
public:
    explicit METestEnvironment(char32_t decimalPoint = U'.');
    METestEnvironment(const METestEnvironment&) = delete;
    METestEnvironment& operator=(const METestEnvironment&) = delete;

    METestClient client;

private:
    qel_StInstalled<MEClientCallbacks> mInstalledClient{&client};
    qel_CBasicLocaleService mLocale;
    qel_StInstalled<qel_MLocaleService> mInstalledLocale{&mLocale};
    qel_StInstalled<MEAlgebraCommands> mInstalledAlgebra{&MEAlgebra()};
};

// Owns a parentless tree.
struct METreeDeleter {
    void operator()(MENode* root) const;
};
using METree = std::unique_ptr<MENode, METreeDeleter>;

// Reads a text that must read; fails the test (and answers null) otherwise.
MENode* MustRead(const std::string& text);
