// qel_CMFSParamExpression: styled math text whose stored text names parameters ('%'
// elements) filled in from a map of expressions when it is read; and the builders of
// style records from framework text styles.
#pragma once

#include "qel_CMFSExpression.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class qel_CTextStyle;

// Supplies the tree of a named parameter; answers a decoder result code.
class qel_CMFSParamExprClient {
public:
    virtual ~qel_CMFSParamExprClient() = default;
    virtual int ExpandParameter(qel_SMFSNode*& tree, std::string_view name) = 0;
};

// Parameters from a map of shared expressions (the last holder deletes an expression).
// A name missing from the map gives an empty slot.
class qel_CMFSMappedParamExprClient : public qel_CMFSParamExprClient {
public:
    int ExpandParameter(qel_SMFSNode*& tree, std::string_view name) override;
    void SetParam(std::string_view name, std::shared_ptr<qel_CMFSExpression> expression);

private:
    std::map<std::string, std::shared_ptr<qel_CMFSExpression>, std::less<>> mParams;
};

// Holds its own expression (or fills the one it was given) from parameterised text.
// Expansion happens once, when the text is parsed.
class qel_CMFSParamExpression : public qel_CMFSMappedParamExprClient {
public:
    explicit qel_CMFSParamExpression(qel_CMFSExpression* target = nullptr);
    void SetIntegerParam(int32_t number, std::shared_ptr<qel_CMFSExpression> expression);
    // Parses the encoded text into the target, every parameter replaced by a copy of its
    // expression. Damaged text leaves the target as it was.
    void SetParamText(std::string_view text);
    qel_CMFSExpression& GetTarget() { return *mTarget; }

private:
    qel_CMFSExpression mOwn;
    qel_CMFSExpression* mTarget;
};

// The decoder's external-item hook: asks the client in the options' user data.
int ExpandMFSParameter(std::string_view name, qel_SMFSNode*& tree, const qel_SMFSCodecOptions* options);

std::shared_ptr<qel_CMFSExpression> MakeSharedMFSExpression(std::string_view plainText);
std::shared_ptr<qel_CMFSExpression> MakeSharedColoredMFSExpression(std::string_view plainText, uint16_t red,
                                                                   uint16_t green, uint16_t blue);

// Every field 1 (off, black), level 0; the font number the registry gives the style's
// font name, the size truncated, bold, italic and underline from the face.
qel_SMFSStyle MakeMFSStyleFromFont(const qel_CTextStyle& style);
