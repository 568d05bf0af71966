/*
 * Ties the game host to the loading sign and the save notices, and keeps the store's callbacks
 * pointed at them for exactly as long as the object lives.
 */
#include "host/play_host.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace tatami {

namespace {

HostBackends with_drawn_ads(HostBackends b) {
    if (!b.ads) b.local_ads = true;
    return b;
}

}  // namespace

// The sign and the notices take the engine from host_, so host_ must stay declared before them.
// Only parts.backends is moved from, which leaves parts.first good to read in the body.
PlayHost::PlayHost(std::filesystem::path data, Settings settings, PlayParts parts)
    : host_(std::move(data), std::move(settings), with_drawn_ads(std::move(parts.backends))),
      loading_(host_.engine()),
      notices_(host_.engine()) {
    notices_.show(parts.first);
    host_.store().on_message = [this](const std::string& m) { message(m); };
    host_.store().on_notice = [this](SaveNotice n) { notice(n); };
}

// Both callbacks capture this; the body clears them while notices_ still exists, since members are
// destroyed after it.
PlayHost::~PlayHost() {
    host_.store().on_message = nullptr;  // a store shared past this game tells no one
    host_.store().on_notice = nullptr;
}

void PlayHost::message(const std::string& m) {
    std::fprintf(stderr, "tatami: %s\n", m.c_str());
}

void PlayHost::pause() {
    // A repeated pause neither flushes nor holds the sound again.
    if (paused_) return;
    paused_ = true;
    host_.store().flush();
    host_.audio().pause();
}

void PlayHost::resume() {
    if (!paused_) return;
    paused_ = false;
    host_.audio().resume();
}

std::unique_ptr<PlayHost> build_play_host(std::filesystem::path data, Settings settings, PlayParts parts,
                                          std::ostream& out) {
    auto play = std::make_unique<PlayHost>(std::move(data), std::move(settings), std::move(parts));
    std::vector<std::string> errors;
    if (!play->host().audio().open(play->host().engine().clips(), errors)) {
        for (auto& m : errors) out << "tatami: " << m << "\n";
        // Returning here destroys the half-started game, whose destructor unhooks the store.
        return nullptr;
    }
    return play;
}

}  // namespace tatami
