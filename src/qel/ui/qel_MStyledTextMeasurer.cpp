/*
 * Keeps one borrowed measurer pointer for the whole program: Install swaps it and hands back the
 * previous one, and Get throws while none is in place.
 */
#include "qel_MStyledTextMeasurer.h"

#include <stdexcept>
#include <utility>

namespace {
const qel_MStyledTextMeasurer* sMeasurer = nullptr;
} // namespace

const qel_MStyledTextMeasurer& qel_MStyledTextMeasurer::Get()
{
    if (sMeasurer == nullptr)
        throw std::logic_error("no styled text measurer: the styled text layer's measurer is not installed");
    return *sMeasurer;
}

const qel_MStyledTextMeasurer* qel_MStyledTextMeasurer::Install(const qel_MStyledTextMeasurer* measurer)
{
    return std::exchange(sMeasurer, measurer);
}
