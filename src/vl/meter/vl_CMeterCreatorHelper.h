// vl_CMeterCreatorHelper: what the tool shelf's Meter tool asks before a meter is made: which
// kind of reading the new meter shows.
#pragma once

#include "vl_CMeterSource.h"
#include "vl_UResourceIDs.h"

#include <cstdint>
#include <functional>
#include <vector>

// Consulted when the Meter tool is pressed. With an empty label map (no meter sources were
// installed) the alert "Something is wrong with your installation. No meter description
// files are present." (string list 901 item 3) is shown and no meter is made. Otherwise
// the meter-source registry's menu (the New submenu's meter items) is offered at the tool;
// a choice makes its entry's label the registry's pending label, which the new meter's
// default source then follows; dismissing the menu makes nothing. A menu without a single
// item lets the tool make a meter of the default source. Main thread only.
class vl_CMeterCreatorHelper {
public:
    static constexpr int16_t kTextsList = vl_UResourceIDs::kValueObjectTipsList;
    static constexpr int32_t kNoSourcesItem = 3;

    // Shows the items and answers the chosen one's command, or 0 when dismissed.
    using Chooser = std::function<int32_t(const std::vector<vl_SMeterMenuItem>& items)>;

    explicit vl_CMeterCreatorHelper(Chooser chooser) : mChooser(std::move(chooser)) {}

    // True when the press is taken and no meter is to be made; false when the tool goes on
    // and makes a meter.
    bool Create();

private:
    Chooser mChooser;
};
