#pragma once
// A read-only view of the hotspot table for the data checks (lint): which view each hotspot
// operation opens, and which hotspots start the passage by fade instead.
#include <string_view>
#include <vector>

namespace tatami::navigation {

struct HotspotTarget {
    std::string_view op;         // "ASyuzipass"
    std::string_view view;       // the view it opens; empty: unchanged
    std::string_view open_view;  // the opened form it may show instead; empty: none
    bool fade = false;           // starts the fade chain, which carries the view on midway
};

// One entry per row, in declaration order.
std::vector<HotspotTarget> hotspot_targets();

}  // namespace tatami::navigation
