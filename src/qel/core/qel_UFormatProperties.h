// qel_UFormatProperties: the keys of a number-format property list and their typed access.
#pragma once

#include "qel_FourCharCode.h"

#include <cstdint>

class qel_CPropertyList;

// A property list (typically an attribute's) says how its values are shown:
// - 'frID' (int32, 'Int0'): the formatter id in the format registry, 0 the general format;
// - 'BsFr' (int32, 'Int0'): the notation, 0 dynamic, 'fFix', 'fSci' or 'fEng'; any other
//   value acts as dynamic;
// - '#dig' (int32, 'Int6'): significant digits, or decimals for 'fFix';
// - '(-#)' (bool, 'BolF'): negative numbers as their magnitude in parentheses;
// - 'aufm' (bool, 'BolF'): the format was set by the program (from the decimals of entered
//   values) rather than chosen by the user.
// Reading an absent key gives its default; writing adds the property when it is absent.
// A key holding a property of another type than its own reads as absent (the default).
namespace qel_UFormatProperties {

inline constexpr qel_FourCC kFormatterIDKey = qel_FourChar("frID");
inline constexpr qel_FourCC kNotationKey = qel_FourChar("BsFr");
inline constexpr qel_FourCC kDigitsKey = qel_FourChar("#dig");
inline constexpr qel_FourCC kNegativeInParenthesesKey = qel_FourChar("(-#)");
inline constexpr qel_FourCC kAutomaticKey = qel_FourChar("aufm");

inline constexpr qel_FourCC kNotationDynamic = 0;
inline constexpr qel_FourCC kNotationFixed = qel_FourChar("fFix");
inline constexpr qel_FourCC kNotationScientific = qel_FourChar("fSci");
inline constexpr qel_FourCC kNotationEngineering = qel_FourChar("fEng");

inline constexpr int32_t kDefaultDigits = 6;

// 'frID' as an unsigned formatter id.
uint32_t GetFormatterID(const qel_CPropertyList& list);
qel_FourCC GetFormatBsFr(const qel_CPropertyList& list);
void SetFormatBsFr(qel_CPropertyList& list, qel_FourCC notation);
int32_t GetFormatDigits(const qel_CPropertyList& list);
void SetFormatDigits(qel_CPropertyList& list, int32_t digits);
bool GetFormatNegativeInParentheses(const qel_CPropertyList& list);
bool GetFormatAutomatic(const qel_CPropertyList& list);
void SetFormatAutomatic(qel_CPropertyList& list, bool automatic);

// Copies 'aufm', 'BsFr', '#dig' and '(-#)', in that order, from source into target (clones;
// a key the source lacks leaves the target's entry as it was). Nothing when both are the
// same list.
void CopyFormatProperties(const qel_CPropertyList& source, qel_CPropertyList& target);
// When 'aufm' reads true, removes 'BsFr', '#dig', '(-#)' and 'aufm', so that the list falls
// back to the defaults; otherwise nothing changes. Called when an attribute's formula or
// value type changes.
void ResetAutomaticFormat(qel_CPropertyList& list);
// Whether 'BsFr', '#dig' and '(-#)' read equal in both lists, defaults included; 'aufm'
// and 'frID' are not compared. The general format's equivalence.
bool FormatPropertiesEqual(const qel_CPropertyList& first, const qel_CPropertyList& second);

} // namespace qel_UFormatProperties
