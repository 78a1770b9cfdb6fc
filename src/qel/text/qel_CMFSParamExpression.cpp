/*
 * Fills the parameter elements of encoded math text with trees from a map, and builds shared
 * expressions and style records. SetParamText gives the decoder ExpandMFSParameter as its hook and
 * this object as user data; the hook comes back to ExpandParameter, which puts a tree in the slot.
 * Parameters must therefore be set before the text is parsed, and setting one later leaves text
 * already read as it is.
 */
#include "qel_CMFSParamExpression.h"

#include "qel_CFontFamilyRegistry.h"
#include "qel_CTextStyle.h"
#include "qel_Exceptions.h"

#include <algorithm>

#include <cmath>
#include <new>

// Works on a copy, so the shared expression keeps its tree and one name can fill several slots.
int qel_CMFSMappedParamExprClient::ExpandParameter(qel_SMFSNode*& tree, std::string_view name)
{
    const auto found = mParams.find(name);
    // A null pointer stored under a name counts the same as a missing name.
    qel_CMFSExpression expansion = found == mParams.end() || !found->second ? qel_CMFSExpression()
                                                                             : qel_CMFSExpression(*found->second);
    // The new root is noted before the swap, because afterwards the expansion holds the slot's old
    // node.
    qel_SMFSNode* previous = tree;
    qel_SMFSNode* taken = expansion.GetRoot();
    expansion.SwapRoot(previous);
    // The expression now holds the old content of the slot and frees it on leaving.
    tree = taken;
    return kMFSDecodeOK;
}

void qel_CMFSMappedParamExprClient::SetParam(std::string_view name, std::shared_ptr<qel_CMFSExpression> expression)
{
    // Setting a name again replaces its expression.
    mParams[std::string(name)] = std::move(expression);
}

qel_CMFSParamExpression::qel_CMFSParamExpression(qel_CMFSExpression* target)
    : mTarget(target != nullptr ? target : &mOwn)
{
}

void qel_CMFSParamExpression::SetIntegerParam(int32_t number, std::shared_ptr<qel_CMFSExpression> expression)
{
    // The key is the decimal text, so 3 and the name "3" share one entry.
    SetParam(std::to_string(number), std::move(expression));
}

void qel_CMFSParamExpression::SetParamText(std::string_view text)
{
    qel_SMFSCodecOptions options;
    options.externalHook = ExpandMFSParameter;
    options.storedToFont = MFSStoredIndexToFont;
    // The cast to the base comes before the change to void*, as the hook casts back to exactly
    // that type.
    options.userData = static_cast<qel_CMFSParamExprClient*>(this);
    mTarget->SetEncodedText(text, &options);
}

// Turns exceptions into result codes. The memory handlers stand first, since the general one would
// also catch bad_alloc and report it as a syntax error.
int ExpandMFSParameter(std::string_view name, qel_SMFSNode*& tree, const qel_SMFSCodecOptions* options)
{
    auto* client = options ? static_cast<qel_CMFSParamExprClient*>(options->userData) : nullptr;
    // Without a client the slot is left untouched.
    if (client == nullptr)
        return kMFSDecodeReplaced;
    try {
        return client->ExpandParameter(tree, name);
    } catch (const std::bad_alloc&) {
        return kMFSDecodeNoMemory;
    } catch (const qel_XMemoryError&) {
        return kMFSDecodeNoMemory;
    } catch (const std::exception&) {
        // A client that fails makes the text unreadable rather than half read.
        return kMFSDecodeSyntax;
    }
}

std::shared_ptr<qel_CMFSExpression> MakeSharedMFSExpression(std::string_view plainText)
{
    auto expression = std::make_shared<qel_CMFSExpression>();
    expression->ConstructFromText(plainText);
    return expression;
}

std::shared_ptr<qel_CMFSExpression> MakeSharedColoredMFSExpression(std::string_view plainText, uint16_t red,
                                                                   uint16_t green, uint16_t blue)
{
    auto expression = MakeSharedMFSExpression(plainText);
    expression->SetBaseStyle(MakeMFSColorStyle(red, green, blue));
    return expression;
}

qel_SMFSStyle MakeMFSStyleFromFont(const qel_CTextStyle& style)
{
    qel_SMFSStyle record;
    for (int i = 0; i < qel_SMFSStyle::kLevel; ++i)
        record[i] = 1;
    record[qel_SMFSStyle::kLevel] = 0;
    record[qel_SMFSStyle::kFont] = GetFontFamilyRegistry().FindFont(std::string(style.GetFontName()));
    // The result is a whole number in 1..32767: 12.9 gives 12, 0.4 gives 1, 40000 gives 32767, and
    // an infinite or NaN size gives 12.
    const double size = std::isfinite(style.GetSize()) ? std::trunc(style.GetSize()) : 12.0;
    record[qel_SMFSStyle::kSize] = static_cast<int16_t>(std::clamp(size, 1.0, 32767.0));
    record[qel_SMFSStyle::kBold] = style.IsBold() ? 2 : 1;
    record[qel_SMFSStyle::kItalic] = style.IsItalic() ? 2 : 1;
    record[qel_SMFSStyle::kUnderline] = style.IsUnderline() ? 2 : 1;
    return record;
}
