/*
 * Plays the game from the title screen by pressing buttons of the accessible list, and records
 * what it pressed and read. walk_game() advances the game through `step`, walks back to the front
 * wall before each hint, reads the hint's layers and then carries out its solution. Player writes
 * to the step list that `log` points at: the start, a hint's steps, or none while it navigates.
 * walk_json() turns the record into text.
 */
#include "access/walk.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "navigation/move_manager.h"
#include "player/hint_manager.h"

namespace tatami::access {

namespace {

constexpr float kDt = 1.0f / 64;  // frames of 1/64 s, as the whole-game replay

struct Player {
    Engine& e;
    const std::function<void(float)>& step;
    ScreenReader reader;
    Walk& walk;
    std::vector<WalkStep>* log = nullptr;

    // The list is refreshed once, after the last of the n steps, so changes in between are seen
    // only as their end result.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            step(kDt);
            walk.game_seconds += kDt;
        }
        reader.refresh(e);
    }
    // Needs `step` to advance e.clock(), or the loop does not end. Whole frames run until the time
    // is reached: at kDt a frame, 1.2 s is 76.8 frames, so 77 run. The 1e-9 keeps a rounding
    // difference from adding one more.
    void wait(double seconds) {
        if (log) log->push_back({"", seconds});
        double until = e.clock() + seconds;
        while (e.clock() < until - 1e-9) frames(1);
    }
    int find(const std::string& name) {
        reader.refresh(e);
        const auto& b = reader.screen().buttons;
        for (std::size_t i = 0; i < b.size(); ++i)
            if (b[i].name == name) return static_cast<int>(i);
        return -1;
    }
    // Presses the button named `name`, or the one standing for `object` (its name is logged).
    bool press(const std::string& name, const std::string& object, std::string& error) {
        reader.refresh(e);
        const auto& b = reader.screen().buttons;
        int at = -1;
        for (std::size_t i = 0; i < b.size() && at < 0; ++i)
            if (object.empty() ? b[i].name == name : (b[i].obj && b[i].obj->name == object))
                at = static_cast<int>(i);
        if (at < 0) {
            error = "no button " + (object.empty() ? "\"" + name + "\"" : "for " + object) + " on \"" +
                    reader.screen().heading + "\"";
            return false;
        }
        // Logged under the name it has before the tap, since the tap may change its state and so
        // its name. A tap that fails stays in the log too.
        if (log) log->push_back({b[static_cast<std::size_t>(at)].name, 0});
        if (!reader.activate(e, static_cast<std::size_t>(at))) {
            error = "\"" + b[static_cast<std::size_t>(at)].name + "\" did not take the tap";
            return false;
        }
        ++walk.activations;
        frames(1);
        return true;
    }
    // The reference is into the reader's own screen, so a later refresh changes what it shows.
    const std::string& heading() {
        reader.refresh(e);
        return reader.screen().heading;
    }
};

bool is_wall(const Walk& w, const std::string& heading) {
    for (const std::string& h : w.walls)
        if (h == heading) return true;
    return false;
}

}  // namespace

bool walk_game(Engine& e, const std::function<void(float)>& step, const Words& words, player::Language l,
               std::size_t max_hints, Walk& out, std::string& error) {
    out = Walk{};
    out.language = l;
    // Set before the first refresh, so that the list is read in `l`; the preference is not put
    // back afterwards.
    e.services().prefs.set(e.services().prefs.key(player::kLanguageKey), l);
    auto name = [&](const char* key) { return words.raw(l, key); };
    // Capitalised as ScreenReader does its headings, because these strings are compared with them
    // for equality.
    auto title = [&](const char* key) {
        std::string s = words.raw(l, key);
        if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s;
    };
    out.join = name("say.join");
    out.back = name("control.BackArrow");
    out.turn = name("control.TurnRight");
    out.hint = name("control.Hint_Button");
    out.more = name("control.Hint_More");
    out.close = name("control.Hint_Close");
    out.front = title("view.WALL_FRONT");
    out.closing = title("screen.closing");
    for (const char* v : {"view.WALL_FRONT", "view.WALL_RIGHT", "view.WALL_BACK", "view.WALL_LEFT"})
        out.walls.push_back(title(v));
    Player p{e, step, ScreenReader(words), out};
    p.log = &out.start;
    p.wait(5.25);
    if (!p.press(name("control.NewGame"), "", error)) return false;
    p.wait(5);
    p.frames(1);
    // Nothing is recorded from here until a solution starts, so the way back to the wall and the
    // presses in the hint panel leave no steps.
    p.log = nullptr;
    for (std::size_t n = 0; n < max_hints; ++n) {
        if (p.heading() == out.closing) return out.finished = true;
        for (int i = 0; i < 12 && !is_wall(out, p.heading()); ++i) {
            if (!p.press(out.back, "", error)) return false;
            p.wait(1.2);
        }
        for (int i = 0; i < 4 && p.heading() != out.front; ++i)
            if (!p.press(out.turn, "", error)) return false;
        if (p.heading() != out.front) {
            error = "could not walk back to the front wall from \"" + p.heading() + "\"";
            return false;
        }
        // The index is read before the panel opens, and the solution is later taken from it even
        // if current() has changed by then.
        auto* hm = e.find("HintManager") ? e.find("HintManager")->find_behaviour<HintManager>() : nullptr;
        int current = hm ? hm->current() : -1;
        if (current < 0) {
            error = "no hint applies on \"" + p.heading() + "\"";
            return false;
        }
        WalkHint h;
        if (!p.press(out.hint, "", error)) return false;
        // The panel is read before each press: layer 0, more, layer 1, more, layer 2, close.
        for (int layer = 0; layer < 3; ++layer) {
            h.layers[layer] = p.reader.screen().panel;
            if (!p.press(layer < 2 ? out.more : out.close, "", error)) return false;
        }
        const player::Hint& hint = hm->hints()[static_cast<std::size_t>(current)];
        p.log = &h.steps;
        for (const std::string& line : hint.solution) {
            std::istringstream in(line);
            std::string cmd, arg;
            in >> cmd >> arg;
            // A line is a word and one argument: "tap" presses the button of the named object,
            // "wait" takes seconds, and "frames 32" waits 32/64 = 0.5 s. A line with another word
            // is passed over.
            if (cmd == "tap") {
                if (!p.press("", arg, error)) {
                    error = hint.id + ": " + error;
                    return false;
                }
            } else if (cmd == "wait") {
                p.wait(std::stod(arg));
            } else if (cmd == "frames") {
                p.wait(std::stoi(arg) * static_cast<double>(kDt));
            }
        }
        p.log = nullptr;
        out.hints.push_back(std::move(h));
        if (hint.ending) {
            // Allows up to 1280 frames, 20 s of game time, for the closing screen to come.
            for (int i = 0; i < 64 * 20 && p.heading() != out.closing; ++i) p.frames(1);
            if (p.heading() == out.closing) return out.finished = true;
            error = "the ending's hint did not reach the closing screen";
            return false;
        }
    }
    // max_hints ran out before the closing screen: the walk counts as a success, but finished
    // stays false.
    return true;
}

std::string walk_json(const Walk& w) {
    auto steps = [](const std::vector<WalkStep>& v) {
        nlohmann::json a = nlohmann::json::array();
        // An empty press marks a wait, so a step is written with one of the two keys and not both.
        for (const WalkStep& s : v)
            a.push_back(s.press.empty() ? nlohmann::json{{"wait", s.wait}}
                                        : nlohmann::json{{"press", s.press}});
        return a;
    };
    nlohmann::json j;
    j["language"] = player::kLanguageCode[w.language];
    j["start"] = steps(w.start);
    j["join"] = w.join;
    j["names"] = {{"back", w.back}, {"turn", w.turn}, {"hint", w.hint}, {"more", w.more}, {"close", w.close}};
    j["headings"] = {{"front", w.front}, {"closing", w.closing}, {"walls", w.walls}};
    nlohmann::json hints = nlohmann::json::array();
    for (const WalkHint& h : w.hints)
        hints.push_back({{"layers", {h.layers[0], h.layers[1], h.layers[2]}}, {"steps", steps(h.steps)}});
    j["hints"] = hints;
    j["finished"] = w.finished;
    j["activations"] = w.activations;
    j["game_seconds"] = w.game_seconds;
    return j.dump(1);
}

}  // namespace tatami::access
