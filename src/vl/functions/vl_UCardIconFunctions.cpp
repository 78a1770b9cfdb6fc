#include "vl_UCardIconFunctions.h"

#include "vl_CExtPtrHandlerRegistry.h"
#include "vl_EngineConstants.h"
#include "vl_UArithmeticFunctions.h"

#include "qel_CIcon.h"
#include "qel_Exceptions.h"
#include "qel_UNumbers.h"

#include <memory>

namespace vl_UCardIconFunctions {

namespace {

using vl_UArithmeticFunctions::NumberResult;

constexpr int32_t kCardsPerSuit = 13;
constexpr int32_t kSuitCount = 4;

} // namespace

vl_SStackElement CardIcon(const vl_SStackElement* args, int32_t count)
{
    vl_SStackElement result;
    if (vl_UArithmeticFunctions::ScanNumericArguments(args, count, result))
        return result;
    double numbers[2] = {0, 0};
    for (int32_t i = 0; i < count && i < 2; ++i) {
        numbers[i] = args[i].mValue.GetReal();
        // Whole numbers far outside the deck are out of range too; keeping them in the
        // 32-bit range makes the arithmetic below exact.
        if (!qel_UNumbers::IsFiniteInteger(numbers[i]) || numbers[i] < -1e9 || numbers[i] > 1e9)
            return NumberResult(kNaN7);
    }
    int32_t card = static_cast<int32_t>(numbers[0]);
    int32_t suit = 0;
    if (count >= 2) {
        suit = static_cast<int32_t>(numbers[1]);
    } else {
        // Integer division and remainder truncate toward zero, so card 0 and below stay
        // out of range.
        suit = (card - 1) / kCardsPerSuit + 1;
        card = (card - 1) % kCardsPerSuit + 1;
    }
    if (suit < 1 || suit > kSuitCount || card < 1 || card > kCardsPerSuit)
        return NumberResult(kNaN7);
    const vl_CExtPtrHandlerRegistry& handlers = vl_CExtPtrHandlerRegistry::Get();
    if (!handlers.IsRegistered(kIconHandlerCode))
        return NumberResult(kGeneralEvaluationError);
    const int32_t id = kFirstCardIcon - kCardsPerSuit - 1 + kCardsPerSuit * suit + card;
    std::unique_ptr<qel_CIcon> icon;
    try {
        icon = std::make_unique<qel_CIcon>(id, kIconSizeStandard, true);
    } catch (const qel_XPlatformError&) {
        // The program's art lacks the card: the value says so instead of failing the whole
        // formula pass.
        return NumberResult(kGeneralEvaluationError);
    }
    result.mValue.SetExternalObject(vl_SExternalObjectRef(kIconHandlerCode, icon.release()));
    return result;
}

} // namespace vl_UCardIconFunctions
