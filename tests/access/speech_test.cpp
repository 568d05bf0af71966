// The keyboard list's name said aloud: through spd-say where it is on PATH (a stand-in script
// here that writes down what it was asked), the previous words cancelled first, only the latest of
// words given faster than they are said; nothing at all, and no thread, where it is absent.
#ifndef __EMSCRIPTEN__
#include "access/speech.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace tatami::access {
namespace {

struct FakeSpdSay {
    std::filesystem::path dir, log;
    FakeSpdSay() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tatami-speech-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        log = dir / "said.txt";
        std::ofstream s(dir / "spd-say");
        s << "#!/bin/sh\necho \"$*\" >> '" << log.string() << "'\n";
        s.close();
        chmod((dir / "spd-say").c_str(), 0755);
    }
    ~FakeSpdSay() { std::filesystem::remove_all(dir); }
    std::string said() const {
        std::ifstream in(log);
        std::stringstream t;
        t << in.rdbuf();
        return t.str();
    }
};

TEST(Speech, SaysTheNameThroughSpdSayCancellingThePrevious) {
    FakeSpdSay fake;
    Speech s("/nonexistent:" + fake.dir.string() + ":/usr/bin");
    ASSERT_TRUE(s.on());
    EXPECT_EQ(s.program(), fake.dir / "spd-say") << "the first on PATH";
    s.say("turn left");
    s.wait_idle();
    EXPECT_EQ(fake.said(), "-C\n-- turn left\n");
    s.say("");  // nothing to say: nothing runs
    s.wait_idle();
    s.say("dial 1: circle");
    s.wait_idle();
    EXPECT_EQ(fake.said(), "-C\n-- turn left\n-C\n-- dial 1: circle\n");
}

TEST(Speech, GivenFasterThanSaidOnlyTheLatestIsSaid) {
    FakeSpdSay fake;
    Speech s(fake.dir.string());
    for (const char* w : {"slot 1: empty", "slot 2: empty", "slot 3: empty", "hint"}) s.say(w);
    s.wait_idle();
    std::string said = fake.said();
    EXPECT_TRUE(said.ends_with("-- hint\n")) << said;
    EXPECT_EQ(said.find("-C\n-- hint\n") + 11, said.size()) << "cancelled before it: " << said;
}

TEST(Speech, AbsentIsSilent) {
    Speech s("/nonexistent:");
    EXPECT_FALSE(s.on());
    s.say("turn left");  // no thread, no process, no message
    s.wait_idle();
    EXPECT_EQ(Speech::find(""), std::filesystem::path());
}

}  // namespace
}  // namespace tatami::access
#endif
