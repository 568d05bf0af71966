// A lock whose static puzzle shows its answer opens on its handle after the player has backed out
// and come back: backing out clears the solved signal, but the handle judges what the puzzle shows.
// Every lock whose puzzle is dials, tiles, lamps or cups, played by taps from the front wall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_game.h"

namespace tatami {
namespace {

struct ReturnCase {
    int lock;
    std::string before;  // flags the lock's road needs, as replay lines
    std::string to;      // taps from the front wall into the puzzle's view
    std::string solve;   // taps that leave the answer on the puzzle
    std::string again;   // the tap that enters the puzzle's view again after one back
};

std::string lines(const std::string& taps) {
    std::string out, word;
    for (std::size_t i = 0; i <= taps.size(); ++i) {
        if (i == taps.size() || taps[i] == ' ') {
            if (!word.empty()) out += (word.rfind("wait", 0) == 0 ? "" : "tap ") + word + "\n";
            word.clear();
        } else if (taps[i] == '=') {
            word += ' ';  // wait=1.0 is a wait line
        } else {
            word += taps[i];
        }
    }
    return out;
}

const std::string kGarden = "TurnLeft AANiwa_Spot wait=1.0 ";

const std::vector<ReturnCase> kCases = {
    {1, "", "TurnRight AKakezikusp_Spot ASyuzipass_Spot ASyuzipassup_Spot",
     "Change1_Dial1 Change1_Dial1 Change1_Dial2 Change1_Dial2 Change1_Dial2 Change1_Dial3",
     "ASyuzipassup_Spot"},
    {4, "set MoveManager.t2open 1\nset ItemManager.haveItem1 1\n",
     "AEpassopen_Spot AKenpass_Spot AKenpassup_Spot",
     "Change2_Dial1 Change2_Dial1 Change2_Dial1 Change2_Dial3 Change2_Dial3", "AKenpassup_Spot"},
    {5, "set ItemManager.nezi_In 1\n",
     "TurnRight AHusuma_Spot AHusumaup_Spot AATurupass_Spot AATurupassup_Spot",
     "Iroiro1_Tile1 Iroiro1_Tile1 Iroiro1_Tile1 Iroiro1_Tile1 Iroiro1_Tile1 Iroiro1_Tile2 Iroiro1_Tile2 "
     "Iroiro1_Tile2 Iroiro1_Tile3",
     "AATurupassup_Spot"},
    {6, "set ItemManager.nezi_In 1\n",
     "TurnRight TurnRight AAMarudesk_Spot AAZabutonpass_Spot AAZabutonpassup_Spot",
     "Change3_Dial1 Change3_Dial2 Change3_Dial2 Change3_Dial3 Change3_Dial4 Change3_Dial5 Change3_Dial5",
     "AAZabutonpassup_Spot"},
    {7, "set ItemManager.nezi_In 1\nset ItemManager.fire_In 1\n",
     "TurnRight AHusuma_Spot AHusumaup_Spot AASenryopass_Spot AASenryopassup_Spot",
     "Tentou1_Lamp1 Tentou1_Lamp2 Tentou1_Lamp3 Tentou1_Lamp5 Tentou1_Lamp8", "AASenryopassup_Spot"},
    {10, "set MoveManager.t9open 1\n",
     kGarden + "AANiwa1_Spot AAASotodesj_Spot AATouroupass_Spot AATouroupassup_Spot",
     "Change5_Dial1 Change5_Dial1 Change5_Dial2 Change5_Dial2 Change5_Dial2 Change5_Dial4",
     "AATouroupassup_Spot"},
    {11,
     "set MoveManager.t9open 1\nset ItemManager.isu_In 1\nset ItemManager.haveItem11 1\nset "
     "ItemManager.water_In 1\n",
     kGarden + "AANiwa1_Spot AAASotodesj_Spot AASakazukipass_Spot",
     "Item1_Icon Sakazuki_Cup2 Sakazuki_Cup4 Sakazuki_Cup6", "AASakazukipass_Spot"},
    {13, "set MoveManager.t9open 1\nset ItemManager.totte_In 1\nset ItemManager.totte2_In 1\n",
     kGarden + "AANiwa1_Spot AAAMarutana_Spot AAAMarutanaup_Spot AAATyotinpass_Spot AAATyotinpassup_Spot",
     "Change6_Dial2 Change6_Dial3 Change6_Dial3 Change6_Dial3 Change6_Dial4 Change6_Dial4",
     "AAATyotinpassup_Spot"},
    {16, "set MoveManager.t9open 1\nset MoveManager.huneOk_In 1\n",
     kGarden + "AANiwa2_Spot AAASototigai_Spot AAADenkipass_Spot AAADenkipassup_Spot",
     "Change7_Dial1 Change7_Dial1 Change7_Dial2 Change7_Dial2 Change7_Dial2 Change7_Dial2 Change7_Dial2 "
     "Change7_Dial3 Change7_Dial3 Change7_Dial3",
     "AAADenkipassup_Spot"},
};

TEST(SolvedOnReturn, EveryStaticLockOpensOnItsHandleAfterBackAndReturn) {
    for (const ReturnCase& c : kCases) {
        test::TestGame g;
        std::string n = std::to_string(c.lock);
        std::string script = "load GameScene\nframes 1\n" + c.before + "frames 1\n" + lines(c.to) +
                             lines(c.solve) + "tap BackArrow\nwait 0.2\n" + lines(c.again) + "wait 0.2\n" +
                             "expect ButtonPassManager.buttonNo 0\n"
                             "expect MoveManager.t" +
                             n + "open 0\ntap PassOpen" + n + "\nexpect MoveManager.t" + n +
                             "open 1\nexpect sound MoveManager.unlock\n";
        EXPECT_TRUE(g.replay(script).ok()) << "lock " << c.lock << ":\n" << g.output;
    }
}

// What stays shut: a lock whose puzzle does not show its answer, lock 1 with its faces at rest (all
// off, which its faces' own judge calls solved only after a flip), and the lacquer box, whose
// switches are judged by its OK: after back and return the handle waits for OK again.
TEST(SolvedOnReturn, AHandleStillRefusesWhatThePuzzleDoesNotShow) {
    test::TestGame g;
    EXPECT_TRUE(g.replay("load GameScene\nframes 1\n" + lines(kCases[0].to) +
                         lines("Change1_Dial1 Change1_Dial2 PassOpen1") + "expect MoveManager.t1open 0\n" +
                         "expect MoveManager.wallNo \"SYUZIPASSUP\"\n")
                    .ok())
        << g.output;
    test::TestGame h;
    EXPECT_TRUE(h.replay("load GameScene\nframes 1\nset MoveManager.t6open 1\nframes 1\n" +
                         lines("ADesk_Spot AASusipass_Spot AASusipassup_Spot Change4_Switch1 Change4_Switch3 "
                               "Change4_Switch5 Change4_Switch7 Change4_OkButton BackArrow wait=0.2 "
                               "AASusipassup_Spot wait=0.2 PassOpen8") +
                         "expect MoveManager.t8open 0\n" + lines("Change4_OkButton PassOpen8") +
                         "expect MoveManager.t8open 1\n")
                    .ok())
        << h.output;
}

}  // namespace
}  // namespace tatami
