// tatami crash-play SEED --save PATH --report-flushes FD (hidden): the crash harness's child. It
// plays a scripted game on the real game scene and a real save until it is killed: each frame,
// chosen by a generator seeded with SEED, it may open a lock, find an item (and save the item
// record, as a pickup does), or start a new game the way the title does (delete every key, mark
// the game started, load the game scene afresh). Every end-of-frame flush is reported on FD.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app.h"
#include "flush_report.h"
#include "host/game_host.h"
#include "inventory/item_manager.h"
#include "navigation/move_manager.h"
#include "platform/store/sqlite/sqlite_store.h"

namespace fs = std::filesystem;

namespace tatami {

int run_crash_play(const Options& o) {
    if (o.files.empty() || o.save.empty()) {
        std::fprintf(stderr, "tatami: crash-play needs a seed and --save\n");
        return 2;
    }
    std::mt19937 rng(static_cast<std::uint32_t>(std::strtoul(o.files[0].c_str(), nullptr, 10)));
    fs::path data = find_data(o);
    Settings settings;
    std::vector<std::string> errors;
    settings = Settings::load(data / "settings.json", o.settings, errors);
    auto opened = SqliteStore::open(o.save);
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    if (!opened.store) return 1;
    std::unique_ptr<FlushReport> report;
    if (o.report_flushes >= 0) {
        report = std::make_unique<FlushReport>(o.report_flushes);
        opened.store->watch_flushes(report.get());
    }
    HostBackends b;
    b.store = std::move(opened.store);
    GameHost host(data, settings, std::move(b));
    Engine& e = host.engine();
    Store& store = host.store();
    auto load = [&] {
        std::vector<LoadIssue> issues;
        if (host.load("GameScene", issues)) return true;
        for (auto& i : issues) std::fprintf(stderr, "tatami: %s\n", i.text().c_str());
        return false;
    };
    if (!load()) return 1;
    const KeyId date2 = store.key("KEY_DATE2");
    for (int frame = 0; frame < 10'000'000; ++frame) {
        auto* mm = e.find("MoveManager")->find_behaviour<MoveManager>();
        auto* im = e.find("ItemManager")->find_behaviour<ItemManager>();
        unsigned roll = rng() % 100;
        if (roll < 20) {
            mm->topen[1 + rng() % 17] = 1;
        } else if (roll < 30) {
            im->haveItem[1 + rng() % 30] = 1;
            im->Save();
        } else if (roll < 32) {
            store.delete_all();  // New game: in one step with the frame's other writes
            store.set(date2, 1);
            e.request_scene("GameScene");
        }
        host.step(1.0f / 60.0f);
    }
    return 0;
}

}  // namespace tatami
