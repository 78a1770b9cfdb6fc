// vl_UDecimalPlaces: the question for the decimal places of shown numbers.
#pragma once

#include <cstdint>

class qel_CHostWindow;

namespace vl_UDecimalPlaces {

inline constexpr int32_t kMaxDigits = 15;

// Asks "Decimal places for the numbers (0 to 15):" (string list 775, item 1) over the
// window (null: none in particular), the entry holding current. A whole number from 0 to
// kMaxDigits goes into digits and answers true. Cancel answers false; any other answer
// shows the note of item 2 and answers false. Main thread.
bool Ask(qel_CHostWindow* window, int32_t current, int32_t& digits);

} // namespace vl_UDecimalPlaces
