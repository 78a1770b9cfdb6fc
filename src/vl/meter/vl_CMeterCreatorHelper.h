// vl_CMeterCreatorHelper: what the tool shelf's Meter tool asks before a meter is made: which
// kind of sensor the new meter shows.
#pragma once

#include "qel_CString.h"

#include <cstdint>
#include <functional>
#include <vector>

// Consulted when the Meter tool is pressed. Without any meter source the installation alert
// (string list 901 item 3, "Something is wrong with your installation. No meter description
// files are present.") is shown and no meter is made. Otherwise the sources that are
// available now are offered by name (the chooser shows them as a menu at the tool); a choice
// makes that source the registry's current one, which the new meter takes; dismissing the
// menu makes nothing. Main thread only.
class vl_CMeterCreatorHelper {
public:
    static constexpr int16_t kTextsList = 901;
    static constexpr int32_t kNoSourcesItem = 3;
    // The menu's first command number; one per source offered.
    static constexpr int32_t kFirstSourceCommand = 7400;

    // Shows the names and answers the chosen one's index, or -1 when dismissed.
    using Chooser = std::function<int32_t(const std::vector<qel_CString>& names)>;

    explicit vl_CMeterCreatorHelper(Chooser chooser) : mChooser(std::move(chooser)) {}

    // True when the press is taken and no meter is to be made; false when the tool goes on
    // and makes a meter (of the current source). An empty list of available sources makes
    // a meter without a source.
    bool Create();

private:
    Chooser mChooser;
};
