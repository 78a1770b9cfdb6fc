// Reads arbitrary bytes as a date text, as a typed cell or an imported column gives it:
// ParseDateValue must answer without throwing, with a finite value when it reads a date,
// NaN when it does not but the text had a digit, and the value untouched otherwise; the
// field reader may raise only its documented errors.
#include "qel_Exceptions.h"
#include "qel_UDateTime.h"
#include "qel_UNumberText.h"

#include <boost/lexical_cast.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    constexpr double kUntouched = -12345;
    double value = kUntouched;
    if (qel_UDateTime::ParseDateValue(text, value)) {
        if (!std::isfinite(value)) {
            std::fprintf(stderr, "a date that is not finite\n");
            std::abort();
        }
    } else if (qel_UNumberText::ContainsDigit(text) ? !std::isnan(value) : value != kUntouched) {
        std::fprintf(stderr, "a failed reading left the wrong value\n");
        std::abort();
    }

    for (const std::string_view order : {"mdy", "dmy", "ymd"}) {
        try {
            (void)qel_UDateTime::priv_parse_date(text, order);
        } catch (const boost::bad_lexical_cast&) {
        } catch (const qel_XFormatError&) {
        } catch (const std::out_of_range&) {
            // The documented refusals; anything else escapes and fails the run.
        }
    }
    return 0;
}
