// What each control is called: by its object's name in the spoken words ("control.TurnLeft"), by
// its numbered family ("control.Change1_Dial{n}" for Change1_Dial2), else by what its first
// binding does (taking an item says the item's name, a hotspot the name of the view it opens, a
// lock's open control "pull the handle").
#include <algorithm>
#include <cctype>

#include "access/screen_reader.h"
#include "navigation/hotspot_table.h"

namespace tatami::access {

namespace {

// "Change1_Dial12" -> ("Change1_Dial{n}", "12"): the last run of digits becomes {n}.
std::pair<std::string, std::string> numbered(std::string_view name) {
    std::size_t end = name.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    if (begin == end) return {};
    return {std::string(name.substr(0, begin)) + "{n}" + std::string(name.substr(end)),
            std::string(name.substr(begin, end - begin))};
}

std::string replace_n(std::string text, std::string_view n) {
    for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + n.size()))
        text.replace(at, 3, n);
    return text;
}

// The operation of "MoveManager.AKenpass" if the label is of that manager: "AKenpass".
std::string_view op_of(std::string_view label, std::string_view manager) {
    if (label.size() > manager.size() + 1 && label.substr(0, manager.size()) == manager &&
        label[manager.size()] == '.')
        return label.substr(manager.size() + 1);
    return {};
}

std::string by_binding(const Words& w, player::Language l, std::string_view label) {
    std::string_view item_op = op_of(label, "ItemManager");
    if (item_op.size() > 12 && item_op.starts_with("Push_Item") && item_op.ends_with("Get")) {
        const std::string& item =
            w.raw(l, "item.name." + std::string(item_op.substr(9, item_op.size() - 12)));
        return item.empty() ? std::string() : w.say(l, "say.take", {item});
    }
    std::string_view move_op = op_of(label, "MoveManager");
    if (move_op.empty()) return {};
    if (move_op.starts_with("AButton_Pass_Open")) return w.raw(l, "say.lock_open");
    static const std::vector<navigation::HotspotTarget> kHotspots = navigation::hotspot_targets();
    for (const auto& h : kHotspots)
        if (h.op == move_op && !h.view.empty()) return w.raw(l, "view." + std::string(h.view));
    return {};
}

}  // namespace

std::string control_name(const Words& w, player::Language l, const SceneObject& o) {
    if (w.has(l, "control." + o.name)) return w.raw(l, "control." + o.name);
    auto [family, n] = numbered(o.name);
    if (!family.empty() && w.has(l, "control." + family)) return replace_n(w.raw(l, "control." + family), n);
    if (o.control && !o.control->bindings.empty()) return by_binding(w, l, o.control->bindings.front().label);
    return {};
}

}  // namespace tatami::access
