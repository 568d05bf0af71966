// Inputs that cannot break the game: the scene files, the settings files and the replay scripts,
// each mutated many times from the real ones (a seeded generator: the same cases on every run).
// Whatever the bytes, loading never crashes or hangs, and every problem is reported with the file
// it is in and what is wrong. Run under the sanitizers in CI.
//
// TATAMI_FUZZ_CASES sets the number of mutated files per kind (60 by default, 25 in the sanitizer
// build; tools/fuzz-run.sh runs 2,000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

#include "store/child.h"
#include "support/test_game.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

// Three fuzz tests each seed their own generator, damage a real input, hand it to a loader or a
// freshly built game, and check that the outcome and the reported problems agree. Scenes and
// settings alternate by case number between mutate, which damages raw bytes, and mutate_json,
// which damages values under valid syntax. Replay scripts go through mutate and then bounded. A
// generator's draws carry on from one case to the next, so a failing case comes back only when the
// cases before it run too. The last test pins one number that no double can hold.
int fuzz_cases() {
#if defined(__SANITIZE_ADDRESS__)
    const int def = 25;  // the sanitizer build loads a scene several times slower
#else
    const int def = 60;
#endif
    const char* v = std::getenv("TATAMI_FUZZ_CASES");
    // An unset variable and an empty one both give the default; a count of 0 makes the loops run
    // no cases.
    return v && *v ? std::atoi(v) : def;
}

// One to four mutations: a flipped byte, a span cut out or doubled, or a token of the format's
// own put in at a random place.
std::string mutate(std::string s, std::mt19937& rng, const std::vector<std::string>& tokens) {
    int n = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) {
        // An earlier round may have cut the whole string away, and a modulo by zero is undefined.
        // Position 0 then equals the size, which erase, substr and insert still accept; a position
        // past the size would throw std::out_of_range.
        std::size_t at = s.empty() ? 0 : rng() % s.size();
        // The span may reach past the end, where erase and substr simply stop: with 10 bytes, at 7
        // and len 64, the last 3 are cut or doubled.
        std::size_t len = 1 + rng() % 64;
        switch (rng() % 4) {
            case 0:
                // Only the low eight bits of the draw are kept, so the result can be a control
                // character or a byte that breaks UTF-8.
                if (!s.empty()) s[at] = static_cast<char>(rng());
                break;
            case 1:
                s.erase(at, len);
                break;
            case 2:
                // substr makes a copy first, so the string is not inserted from itself while it
                // grows: "abcd" with at 1 and len 2 becomes "abcbcd".
                s.insert(at, s.substr(at, len));
                break;
            default:
                // The token list must not be empty, as its size is the divisor here.
                s.insert(at, tokens[rng() % tokens.size()]);
        }
    }
    return s;
}

// A mutation that keeps the file valid JSON, so the loader's checks past the parser are reached:
// one value somewhere in the tree replaced by a value of another kind, a key removed, or a list
// entry doubled.
std::string mutate_json(const std::string& text, std::mt19937& rng) {
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. The
    // text then goes back unchanged and the case runs on the file as it was.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return text;
    std::vector<nlohmann::json*> nodes;
    std::vector<nlohmann::json*> stack{&j};
    // Walks the tree with a stack of its own rather than by recursion and keeps a pointer to each
    // value, the root included. So nodes is never empty, and a draw can replace the whole
    // document.
    while (!stack.empty()) {
        nlohmann::json* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        if (n->is_structured())
            for (auto& c : *n) stack.push_back(&c);
    }
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k) {
        nlohmann::json& n = *nodes[rng() % nodes.size()];
        switch (rng() % 8) {
            case 0:
                n = nullptr;
                break;
            case 1:
                n = -1;
                break;
            case 2:
                n = 1e300;
                break;
            case 3:
                n = "MoveManager";
                break;
            case 4:
                // The value is copied twice before the assignment overwrites it, so 5 becomes [5,
                // 5]. array() is spelled out because a bare brace list whose entries are all pairs
                // starting with a string would be taken for an object.
                n = nlohmann::json::array({n, n});
                break;
            case 5:
                n = nlohmann::json::object({{"name", "x"}});
                break;
            case 6:
                // When the drawn value is no object, or an empty one, this round changes nothing;
                // the same holds for the list case below.
                if (n.is_object() && !n.empty()) n.erase(n.begin());
                break;
            default:
                // The copy goes to the end, so [1, 2] may become [1, 2, 1], and a list of named
                // objects gets two with the same name.
                if (n.is_array() && !n.empty()) n.push_back(n[rng() % n.size()]);
        }
        // The tree changed under the pointers: walk it again.
        std::vector<nlohmann::json*> again{&j};
        // Replacing a value destroys its children, and push_back may move a list's entries, so the
        // old pointers may dangle and must not serve the next draw.
        nodes.clear();
        while (!again.empty()) {
            nlohmann::json* m = again.back();
            again.pop_back();
            nodes.push_back(m);
            if (m->is_structured())
                for (auto& c : *m) again.push_back(&c);
        }
    }
    return j.dump(1);
}

const std::vector<std::string> kJsonTokens = {"{",
                                              "}",
                                              "[",
                                              "]",
                                              "\"",
                                              ",",
                                              ":",
                                              "null",
                                              "true",
                                              "-1",
                                              "1e999",
                                              "0.5",
                                              "\"\\u0000\"",
                                              "[[[[[[",
                                              "]]]]",
                                              "\"parent\": \"move\",",
                                              "\"parent\": \"nothing\",",
                                              "\"include\": [\"GameScene.json\"],",
                                              "\"include\": [\"../../etc/passwd\"],",
                                              "\"survives\": true,",
                                              "\"name\": \"MoveManager\",",
                                              "\"\"",
                                              "2147483648",
                                              "-2147483649",
                                              "\"picture\": \"views/NOPE\",",
                                              "\xff\xfe",
                                              std::string(300, 'x')};

TEST(FuzzInputs, MutatedSceneFilesAreReportedNeverACrash) {
    test::TempDir dir("fuzz-scenes");
    // The cases overwrite scene files in place, so they work on a copy and the real data stays
    // untouched.
    fs::copy(test::game_data(), dir.path / "data", fs::copy_options::recursive);
    const fs::path scenes = dir.path / "data" / "scenes";
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(scenes))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // A directory is listed in no fixed order; without sorting, the same draw could pick another
    // file on another machine.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    std::mt19937 rng(1);
    int refused = 0, loaded = 0;
    for (int i = 0; i < fuzz_cases(); ++i) {
        const fs::path& f = files[rng() % files.size()];
        const std::string original = test::read_text(f);
        // Even cases damage bytes and mostly test the parser; odd ones stay valid JSON and reach
        // the checks behind it.
        test::write_text(f, i % 2 ? mutate_json(original, rng) : mutate(original, rng, kJsonTokens));
        {
            SCOPED_TRACE("case " + std::to_string(i) + ": " + f.filename().string());
            test::TestGame g(dir.path / "data");
            // What it finds is not compared with the load below; it has to get through the same
            // damaged files without crashing.
            auto issues = g.engine->check_scene("GameScene");
            std::vector<LoadIssue> load_issues;
            bool ok = g.engine->load_scene("GameScene", load_issues);
            bool errors = false;
            for (auto& is : load_issues) {
                // Warnings alone do not refuse a scene: two warnings leave errors false, and the
                // load must then have returned true.
                errors |= !is.warning;
                EXPECT_FALSE(is.file.empty()) << is.text();
                EXPECT_FALSE(is.message.empty()) << is.text();
            }
            EXPECT_EQ(ok, !errors) << "a load that failed must say why, and one that says why must fail";
            if (ok) {
                g.frames(3);  // a scene that loads also runs
                ++loaded;
            } else {
                ++refused;
                EXPECT_TRUE(g.engine->scene_name().empty()) << "a refused scene must not be left half loaded";
            }
        }
        // Puts the real text back before the next draw, so damage never piles up and each case has
        // just one mutated file.
        test::write_text(f, original);
    }
    std::printf("mutated scene files: %d cases, %d refused with their problems, %d loaded and ran\n",
                fuzz_cases(), refused, loaded);
}

TEST(FuzzInputs, MutatedSettingsAreReportedNeverACrash) {
    test::TempDir dir("fuzz-settings");
    const std::string original = test::read_text(test::game_data() / "settings.json");
    std::mt19937 rng(2);
    int refused = 0;
    for (int i = 0; i < fuzz_cases(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // Only the user file is damaged; the base settings stay the real ones, which is why each
        // error below must name user.json.
        test::write_text(dir / "user.json",
                         i % 2 ? mutate_json(original, rng) : mutate(original, rng, kJsonTokens));
        std::vector<std::string> errors;
        Settings s = Settings::load(test::game_data() / "settings.json", dir / "user.json", errors);
        for (auto& e : errors) EXPECT_NE(e.find("user.json"), std::string::npos) << e;
        if (errors.empty()) {
            // A user file accepted without an error must still leave both addresses starting with
            // https. rfind with position 0 looks at the start only, so it works as a prefix test.
            for (const std::string* url : {&s.store_page_url, &s.privacy_url})
                EXPECT_EQ(url->rfind("https://", 0), 0u) << *url;
        } else {
            ++refused;
        }
    }
    std::printf("mutated settings: %d cases, %d refused\n", fuzz_cases(), refused);
}

// Long runs are cut down so that a mutated number cannot make a case run for hours.
std::string bounded(const std::string& script) {
    // The word boundary keeps a longer word such as "framesX" from matching. The pattern is static
    // so that it is compiled once, not for each script.
    static const std::regex longrun(R"(^\s*(frames|wait|dt)\b.*$)");
    std::string out, line;
    std::istringstream in(script);
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, longrun)) {
            std::istringstream w(line);
            std::string cmd;
            double v = 0;
            w >> cmd >> v;
            // Lines over their limit (120 for frames, 2 for wait, 0.5 for dt) or below zero become
            // one frame: "wait 99999" turns into "frames 1", while "wait 2" stays. An argument
            // that is no number reads as 0 and passes, so the broken line still reaches the replay
            // parser. The negated test would also catch a NaN, which compares false with
            // everything.
            if (!(v >= 0 && v <= (cmd == "frames" ? 120 : cmd == "wait" ? 2 : 0.5))) line = "frames 1";
        }
        out += line + "\n";
    }
    return out;
}

TEST(FuzzInputs, MutatedReplayScriptsAreReportedNeverACrash) {
    std::vector<std::string> scripts;
    for (auto& e : fs::recursive_directory_iterator(TATAMI_SOURCE_DATA "/../tests"))
        if (e.path().extension() == ".replay") scripts.push_back(test::read_text(e.path()));
    // Sorted by content, for the same reason as the scene files: the draw must pick the same
    // script on each run.
    std::sort(scripts.begin(), scripts.end());
    ASSERT_FALSE(scripts.empty());
    // Several tokens end in a space, so whatever follows the insertion point becomes their
    // argument; the newline splits a command in two.
    const std::vector<std::string> tokens = {"\n",
                                             " ",
                                             "\"",
                                             "#",
                                             "[",
                                             "]",
                                             "[-1]",
                                             "[99999]",
                                             ".",
                                             "load ",
                                             "tap ",
                                             "call ",
                                             "set ",
                                             "expect ",
                                             "frames ",
                                             "wait ",
                                             "dt ",
                                             "set store ",
                                             "set picture ",
                                             "MoveManager.",
                                             "ItemManager.",
                                             "wallNo",
                                             "\"WALL_FRONT\"",
                                             "topen",
                                             "1e308",
                                             "-0",
                                             "nan",
                                             "inf",
                                             "2147483648",
                                             "true",
                                             "TitleScene",
                                             "GameScene",
                                             "expect sound ",
                                             "expect ad ",
                                             "screenshot /tmp/x.png",
                                             "\t",
                                             std::string(200, 'A')};
    std::mt19937 rng(3);
    int clean = 0, failed = 0, unparsed = 0;
    for (int i = 0; i < fuzz_cases(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        // bounded has to come after mutate, since a mutation can itself lengthen a number or put
        // in a new "frames" or "wait".
        std::string script = bounded(mutate(scripts[rng() % scripts.size()], rng, tokens));
        test::TestGame g;
        ReplayResult r = g.replay(script);
        // Tested first, so a script that does not parse counts as unparsed whatever its failed
        // count, and each case lands in exactly one of the three counters.
        if (r.parse_error) {
            ++unparsed;
            EXPECT_NE(g.output.find("inline:"), std::string::npos)
                << "a line it cannot parse is named: " << g.output;
        } else if (r.failed > 0) {
            ++failed;
            EXPECT_NE(g.output.find("inline:"), std::string::npos) << g.output;
        } else {
            ++clean;
        }
    }
    std::printf(
        "mutated replay scripts: %d cases, %d could not be parsed, %d failed expectations, %d passed\n",
        fuzz_cases(), unparsed, failed, clean);
}

}  // namespace
}  // namespace tatami

namespace tatami {
namespace {

// Found by the mutated cases: a number too large for a double is a JSON error like any other,
// never an exception out of the loader.
TEST(FuzzInputs, ANumberTooLargeToHoldIsAClearError) {
    test::TempDir dir("fuzz-number");
    fs::copy(test::game_data(), dir.path / "data", fs::copy_options::recursive);
    // 1e999 is correct JSON grammar but exceeds the largest double, about 1.8e308. The JSON
    // library reports that as an out-of-range error, a different exception type from a syntax
    // error.
    test::write_text(dir / "user.json", "{\"store_page_url\": 1e999}");
    std::vector<std::string> errors;
    Settings::load(test::game_data() / "settings.json", dir / "user.json", errors);
    // An ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("user.json: not valid JSON"), std::string::npos) << errors[0];

    const fs::path sounds = dir.path / "data" / "sounds";
    // Takes whichever recipe the listing gives first; the folder must hold at least one, since an
    // end iterator cannot be dereferenced.
    const fs::path sound = fs::directory_iterator(sounds)->path();
    test::write_text(sound, "{\"wave\": \"sine\", \"volume\": 1e999, \"notes\": [[440, 0.1]]}");
    test::write_text(dir.path / "data" / "scenes" / "GameScene" / "sikake.json",
                     "{\"objects\": [], \"n\": 1e999}");
    // The game is built only after both files are damaged, so it starts with the bad sound recipe
    // already in place.
    test::TestGame g(dir.path / "data");
    std::vector<LoadIssue> issues;
    EXPECT_FALSE(g.engine->load_scene("GameScene", issues));
    bool named = false;
    // Only the scene file has to be named; other issues may stand beside it in any order.
    for (auto& i : issues) named |= i.file.find("sikake.json") != std::string::npos;
    EXPECT_TRUE(named) << "the file with the number is named";
}

}  // namespace
}  // namespace tatami
