#pragma once
// A read-only view of the hotspot table for the data checks (lint): which view each hotspot
// operation opens, and which hotspots start the passage by fade instead.
#include <string_view>
#include <vector>

namespace tatami {
class MoveManager;
}

namespace tatami::navigation {

struct HotspotTarget {
    std::string_view op;         // "ASyuzipass"
    std::string_view view;       // the view it opens; empty: unchanged
    std::string_view open_view;  // the opened form it may show instead; empty: none
    bool fade = false;           // starts the fade chain, which carries the view on midway
    // What the hotspot tests, on the record as it stands: nullptr always acts; while `opened`
    // holds it shows open_view.
    bool (*when)(const MoveManager&) = nullptr;
    bool (*opened)(const MoveManager&) = nullptr;
    std::string_view raises;  // the MoveManager flag it raises when it acts ("huneOk_In"); empty: none
};

// One entry per row, in declaration order.
std::vector<HotspotTarget> hotspot_targets();

}  // namespace tatami::navigation
