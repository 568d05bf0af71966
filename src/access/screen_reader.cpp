/*
 * Turns the running scene into words, and a chosen button back into a tap. refresh() compares the
 * engine's counters and the language with those it last saw; when one moved, build() fills a fresh
 * Screen and Progress through heading() and buttons(). announce() compares these with the stored
 * pair, so it has to run before they are replaced. activate() works on the list that the last
 * refresh() stored, and checks the control again before it taps.
 */
#include "access/screen_reader.h"

#include <algorithm>
#include <cmath>

#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "platform/ads/local_ad_client.h"
#include "player/hint_manager.h"
#include "player/item_caption.h"
#include "puzzles/button_pass_manager.h"
#include "sequences/lock_table.h"

namespace tatami::access {

namespace {

using Lang = player::Language;

template <class T>
T* behaviour(Engine& e, const char* object) {
    SceneObject* o = e.find(object);
    return o ? o->find_behaviour<T>() : nullptr;
}

bool visible(Engine& e, const char* name) {
    SceneObject* o = e.find(name);
    return o && o->visible();
}

// The drawn string a text picture shows: "text/en/settings/on" -> "settings.on" in `l`.
std::string text_of_picture(const Words& w, Lang l, const Picture* p) {
    if (!p || !p->name.starts_with("text/")) return {};
    // The search starts at 5, past "text/", and so finds the slash after the language:
    // "text/en/settings/on" leaves "settings/on". The picture's own language is dropped and `l`
    // chooses the words.
    std::string key = p->name.substr(p->name.find('/', 5) + 1);
    std::replace(key.begin(), key.end(), '/', '.');
    return w.raw(l, key);
}

// The number at the end of a family member's name ("Candle_Candle3" -> 3), 0 when none.
int trailing_number(std::string_view name) {
    int n = 0, scale = 1;
    for (std::size_t i = name.size(); i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1])); --i) {
        n += (name[i - 1] - '0') * scale;
        scale *= 10;
    }
    return n;
}

std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

// Buttons are compared by position, so a control that moves in the list or changes the state in
// its name makes the screen differ.
bool Screen::operator==(const Screen& o) const {
    if (heading != o.heading || line != o.line || clue != o.clue || panel != o.panel ||
        buttons.size() != o.buttons.size())
        return false;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (!(buttons[i].obj == o.buttons[i].obj) || buttons[i].name != o.buttons[i].name) return false;
    return true;
}

bool ScreenReader::refresh(Engine& e) {
    if (!have_key_) {
        language_key_ = e.services().prefs.key(player::kLanguageKey);
        have_key_ = true;
    }
    int lang = player::language(e.services().prefs, language_key_);
    // The seen values start at all ones and -1, so that the first call does not stop here and
    // builds the list.
    if (e.revision() == seen_rev_ && e.scene_loads() == seen_loads_ && lang == seen_lang_) return false;
    seen_rev_ = e.revision();
    seen_loads_ = e.scene_loads();
    seen_lang_ = lang;
    lang_ = static_cast<Lang>(lang);
    Screen now;
    Progress after;
    build(e, now, after);
    // The words can stay the same while an item or a lock changed; progress still moves on, so the
    // next announcement compares with this refresh and not an older one.
    if (now == screen_) {
        progress_ = after;
        return false;
    }
    said_ = announce(screen_, progress_, now, after);
    screen_ = std::move(now);
    progress_ = after;
    ++generation_;
    return true;
}

// A scene without these managers leaves the defaults, an empty view and zeros. announce() tells no
// opened lock when the earlier view is empty, so locks already open at the first sight of a game
// stay unspoken.
void ScreenReader::build(Engine& e, Screen& out, Progress& p) const {
    if (auto* m = behaviour<MoveManager>(e, "MoveManager")) {
        p.view = m->wallNo;
        std::copy(std::begin(m->topen), std::end(m->topen), p.open);
    }
    if (auto* im = behaviour<ItemManager>(e, "ItemManager"))
        std::copy(std::begin(im->haveItem), std::end(im->haveItem), p.have);
    heading(e, out);
    buttons(e, out);
}

// The heading is the open panel's, else the screen's (loading, a fade, the ending), else the view's.
void ScreenReader::heading(Engine& e, Screen& out) const {
    const Lang l = lang_;
    auto put = [&](const std::string& key) {
        out.heading = capitalised(words_.raw(l, key));
        out.line = words_.raw(l, key + ".line");
    };
    ItemManager* im = behaviour<ItemManager>(e, "ItemManager");
    SceneObject* panel = im ? im->Item_Panel.get() : nullptr;
    // The close-up counts as open by its position, not its visibility: both coordinates have to
    // equal kPanelOpen exactly.
    bool item_open =
        panel && panel->pos.x == ItemManager::kPanelOpen.x && panel->pos.y == ItemManager::kPanelOpen.y;
    HintManager* hints = behaviour<HintManager>(e, "HintManager");
    // The order decides which heading wins when several are visible: the ad before settings,
    // settings before the hint, and the view's name only when none of the others applies.
    if (visible(e, LocalAdClient::kPanel)) {
        put("panel.ad");
    } else if (visible(e, "Settings_Panel")) {
        put("panel.settings");
    } else if (visible(e, "Hint_Panel") && hints) {
        put("panel.hint");
        // Clamped because it indexes kLayers. The words count layers from 1, so layer_In 0 asks
        // for "hint.layer.1".
        int layer = std::clamp(hints->layer_In, 0, 2);
        if (hints->shown() < 0) {
            out.panel = words_.raw(l, hints->unreadable() ? "hint.unreadable" : "hint.off");
        } else {
            const player::Hint& h = hints->hints()[static_cast<std::size_t>(hints->shown())];
            out.panel = words_.say(l, "say.state",
                                   {words_.raw(l, "hint.layer." + std::to_string(layer + 1)),
                                    words_.raw(l, "hint." + h.id + "." + player::kLayers[layer])});
        }
    } else if (visible(e, "NewGameCheck")) {
        put("panel.dialog");
    } else if (e.scene_name() == "TitleScene") {
        put(visible(e, "Load_Gamen") ? "screen.loading" : "screen.title");
    } else if (visible(e, "OPENURL_Gamen")) {
        put("screen.closing");
    } else if (visible(e, "Clear_fadeout")) {
        put("screen.ending");
    } else if (item_open) {
        put("panel.item");
        // The close-up is recognised by its picture: the index of the matching entry in
        // about_Item, or -1 when none matches. Where item_of_entry() gives 0 there is no panel
        // text.
        int entry = -1;
        if (SceneObject* about = im->About_Item.get())
            for (std::size_t i = 0; i < im->about_Item.size(); ++i)
                if (about->image.picture && im->about_Item[i] == about->image.picture)
                    entry = static_cast<int>(i);
        if (int item = ItemCaption::item_of_entry(entry)) {
            std::string n = std::to_string(item);
            out.panel =
                words_.say(l, "say.item", {words_.raw(l, "item.name." + n), words_.raw(l, "item.desc." + n)});
        }
        out.clue = clue_words(words_, l, e, "item." + std::to_string(entry));
    } else if (visible(e, "No_Back")) {
        put("screen.fade");
    } else if (auto* m = behaviour<MoveManager>(e, "MoveManager")) {
        put("view." + m->wallNo);
        out.clue = clue_words(words_, l, e, m->wallNo);
    }
}

// Every control the hit test would give a tap at its centre, that does something (controls
// without bindings only stop taps), once per set of bindings, top to bottom and left to right.
void ScreenReader::buttons(Engine& e, Screen& out) const {
    struct Placed {
        const SceneObject* o;
        float x, y;
    };
    std::vector<Placed> found;
    for (const DrawItem& d : e.tappable()) {
        const SceneObject* o = d.obj;
        if (!o->control || o->control->bindings.empty()) continue;
        Vec3 c = e.control_centre(*o);
        if (e.hit_test(c.x, c.y) != o) continue;
        // Two controls are twins when their binding labels agree in number, text and order; the
        // first in the tappable list is the one kept.
        bool twin = std::any_of(found.begin(), found.end(), [&](const Placed& p) {
            const auto &a = p.o->control->bindings, &b = o->control->bindings;
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](const Binding& x, const Binding& y) { return x.label == y.label; });
        });
        if (!twin) found.push_back({o, c.x, c.y});
    }
    // Rows of 40 canvas units, so controls side by side read left to right.
    std::stable_sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) {
        // y is negated so that greater y comes first. For y 150 and 130, -3.75 and -3.25 both
        // floor to -4, so x orders them; y 90 gives -3 and follows.
        float ra = std::floor(-a.y / 40), rb = std::floor(-b.y / 40);
        return ra != rb ? ra < rb : a.x < b.x;
    });
    for (const Placed& p : found) {
        std::string name = control_name(words_, lang_, *p.o);
        if (name.empty()) name = words_.raw(lang_, "control.unnamed");
        std::string state = state_of(e, *p.o);
        if (!state.empty()) name = words_.say(lang_, "say.state", {name, state});
        if (p.o->name.ends_with("_Icon") && p.o->name.starts_with("Item")) {
            auto* im = behaviour<ItemManager>(e, "ItemManager");
            // "_Icon" has five characters: "Item3_Icon" is cut to "Item3", whose number 3 is
            // compared with item_flame_Set.
            if (im && im->item_Flame_Set == trailing_number(p.o->name.substr(0, p.o->name.size() - 5)))
                name = words_.say(lang_, "say.selected", {name});
        }
        out.buttons.push_back({ObjRef(const_cast<SceneObject*>(p.o)), std::move(name)});
    }
}

// A part's state: the word of its picture (a dial's face, a switch, a tile, a stand), the item in
// a bar slot, a candle, cup or lamp lit or full from the board's state lists, a setting's value.
std::string ScreenReader::state_of(Engine& e, const SceneObject& o) const {
    const Lang l = lang_;
    const std::string& n = o.name;
    if (n.starts_with("Item") && n.ends_with("_Icon")) {
        const Picture* p = o.image.picture;
        // The prefix has 14 characters, so "art/items/item7" asks for "item.name.7".
        if (p && p->name.starts_with("art/items/item"))
            return words_.raw(l, "item.name." + p->name.substr(14));
        return words_.raw(l, "say.slot.empty");
    }
    if (n.starts_with("Settings_Row_")) {
        // "Settings_Row_" has 13 characters; the rest of the row's name with "_Value" added names
        // the object whose picture shows the setting.
        SceneObject* value = e.find(n.substr(13) + "_Value");
        return value ? text_of_picture(words_, l, value->image.picture) : std::string();
    }
    auto* b = behaviour<ButtonPassManager>(e, "ButtonPassManager");
    auto flag = [&](const IntList& list, const char* on, const char* off) {
        // Names count from 1 and the list from 0: Candle_Candle3 reads element 2.
        int k = trailing_number(n);
        return words_.raw(l, list_at(list, static_cast<std::size_t>(k - 1)) ? on : off);
    };
    if (b && n.starts_with("Candle_Candle")) return flag(b->Candle_In, "say.lit", "say.dark");
    if (b && n.starts_with("Sakazuki_Cup")) return flag(b->Sakazuki_In, "say.full", "say.empty");
    if (b && n.starts_with("Tentou1_Lamp")) return flag(b->Tentou1_In, "say.lit", "say.dark");
    if (o.has_image && o.image.picture) return words_.say(l, "state." + o.image.picture->name);
    return {};
}

std::string ScreenReader::announce(const Screen& was, const Progress& before, const Screen& now,
                                   const Progress& after) const {
    const Lang l = lang_;
    std::vector<std::string> parts;
    // Items are numbered from 1, so element 0 is not read. A new item is told only if the view is
    // the same in both refreshes.
    for (int i = 1; i <= 30; ++i)
        if (after.have[i] == 1 && before.have[i] != 1 && before.view == after.view)
            parts.push_back(words_.say(l, "say.found", {words_.raw(l, "item.name." + std::to_string(i))}));
    for (const auto& lock : sequences::lock_targets()) {
        // Keeps the index inside the 26 elements of open.
        if (lock.lock < 1 || lock.lock > 25) continue;
        if (after.open[lock.lock] != 1 || before.open[lock.lock] == 1 || before.view.empty()) continue;
        std::string stem(lock.view);
        if (stem.ends_with("OPEN")) stem.resize(stem.size() - 4);
        // The name is looked for as "lock.N" first, then as the view without its "OPEN" ending,
        // then as the whole view name.
        std::string name =
            words_.raw(l, "lock." + std::to_string(lock.lock));  // a lock not named by its view
        if (name.empty()) name = words_.raw(l, "view." + stem);
        if (name.empty()) name = words_.raw(l, "view." + std::string(lock.view));
        parts.push_back(words_.say(l, "say.opens", {name}));
    }
    if (now.heading != was.heading) {
        parts.push_back(now.heading);
        if (!now.clue.empty()) parts.push_back(now.clue);
    }
    if (!now.panel.empty() && (now.panel != was.panel || now.heading != was.heading))
        parts.push_back(now.panel);
    // Single names are told only while the heading and the count are unchanged, and only for the
    // same object at the same index: a dial's new face is spoken, a list of another length is not
    // read out.
    if (now.heading == was.heading && now.buttons.size() == was.buttons.size())
        for (std::size_t i = 0; i < now.buttons.size(); ++i)
            if (now.buttons[i].obj == was.buttons[i].obj && now.buttons[i].name != was.buttons[i].name)
                parts.push_back(now.buttons[i].name);
    std::string out;
    const std::string& join = words_.raw(l, "say.join");
    for (const std::string& p : parts) out += (out.empty() ? "" : join) + p;
    return out;
}

bool ScreenReader::activate(Engine& e, std::size_t i) const {
    if (i >= screen_.buttons.size()) return false;
    SceneObject* o = screen_.buttons[i].obj.get();
    // The list may be older than the scene: the object can be gone, hidden or covered since the
    // last refresh, and then nothing is tapped.
    if (!o || !o->visible()) return false;
    Vec3 c = e.control_centre(*o);
    if (e.hit_test(c.x, c.y) != o) return false;
    e.tap(c.x, c.y);
    return true;
}

}  // namespace tatami::access
