// tatami export FILE / tatami import FILE: the save as a file the player keeps (platform/store/
// save_file.h), the same file the browser's game writes and reads, so a game goes from a phone to
// this desktop and back. Export never touches the save; import changes it only with a file that
// read whole, and asks first when the save holds a game (--yes answers for a script).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "app.h"
#include "platform/scene/data_file.h"
#include "platform/store/save_file.h"
#include "platform/store/sqlite/sqlite_store.h"

namespace fs = std::filesystem;

namespace tatami {
namespace {

// The save the command works on (--save, else the default), opened on the calling thread.
SqliteStore::OpenResult open_save(const Options& o, fs::path& save) {
    std::string where;
    save = o.save.empty() ? default_save_path(&where) : o.save;
    if (!where.empty()) std::fprintf(stderr, "tatami: %s\n", where.c_str());
    if (save.empty()) return {};
    SqliteStore::Options options;
    options.writer_thread = false;  // the commit's outcome is known when flush() returns
    options.backup_thread = false;
    return SqliteStore::open(save, options);
}

// Written beside its place and renamed over it, so a failure never leaves half a file there.
bool write_file(const fs::path& file, const std::string& text, std::string& why) {
    fs::path tmp = file;
    tmp += ".new-" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            why = "cannot be written";
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        why = "cannot be written (" + ec.message() + ")";
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool confirmed(const fs::path& save, const fs::path& file) {
    std::fprintf(stderr, "tatami: %s holds a game; replace it with the one in %s? [y/N] ", save.c_str(),
                 file.c_str());
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes";
}

// The desktop's save files for the settings' rows: one file in the home folder, which "Save to a
// file" writes and "Load from a file" reads (the terminal says where).
class HomeSaveFiles : public SaveFilePort {
  public:
    bool keep(const std::string& text) override {
        fs::path file = place();
        std::string why;
        if (file.empty() || !write_file(file, text, why)) {
            std::fprintf(stderr, "tatami: the save file %s %s\n",
                         file.empty() ? "(no home folder)" : file.c_str(),
                         file.empty() ? "cannot be written" : why.c_str());
            return false;
        }
        std::fprintf(stderr, "tatami: the game was saved to %s\n", file.c_str());
        return true;
    }
    void ask() override {
        fs::path file = place();
        text_.clear();
        error_.clear();
        if (file.empty())
            error_ = "there is no home folder to read it from";
        else if (read_data_file(file, kSaveFileMaxBytes, text_, error_))
            std::fprintf(stderr, "tatami: loading the game from %s\n", file.c_str());
        else
            error_ = file.string() + " " + error_;
        ready_ = true;
    }
    bool take(std::string& text, std::string& error) override {
        if (!ready_) return false;
        ready_ = false;
        text = std::move(text_);
        error = std::move(error_);
        return true;
    }

  private:
    static fs::path place() {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        return fs::path(home) / "tatami-save.txt";
    }
    bool ready_ = false;
    std::string text_, error_;
};

}  // namespace

std::unique_ptr<SaveFilePort> home_save_files() {
    return std::make_unique<HomeSaveFiles>();
}

int run_export(const Options& o) {
    if (o.files.size() != 1) {
        std::fprintf(stderr, "tatami: export needs one FILE to write the save to\n");
        return 2;
    }
    fs::path save;
    auto opened = open_save(o, save);
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    if (!opened.store) return 1;
    std::random_device random;
    std::uint64_t seed = static_cast<std::uint64_t>(random()) << 32 | random();
    std::string why;
    const fs::path file = o.files[0];
    if (!write_file(file, encode_save_file(*opened.store, seed), why)) {
        std::fprintf(stderr, "tatami: %s %s\n", file.c_str(), why.c_str());
        return 1;
    }
    std::fprintf(stderr, "tatami: the game in %s was saved to %s\n", save.c_str(), file.c_str());
    return 0;
}

int run_import(const Options& o) {
    if (o.files.size() != 1) {
        std::fprintf(stderr, "tatami: import needs one FILE to load the save from\n");
        return 2;
    }
    const fs::path file = o.files[0];
    std::string text, why;
    if (!read_data_file(file, kSaveFileMaxBytes, text, why)) {
        std::fprintf(stderr, "tatami: %s %s; nothing was changed\n", file.c_str(), why.c_str());
        return 1;
    }
    SaveFileRead read = decode_save_file(text);
    if (!read.ok()) {
        std::fprintf(stderr, "tatami: %s cannot be loaded: %s; nothing was changed\n", file.c_str(),
                     read.error.c_str());
        return 1;
    }
    fs::path save;
    auto opened = open_save(o, save);
    if (!opened.message.empty()) std::fprintf(stderr, "tatami: %s\n", opened.message.c_str());
    if (!opened.store) return 1;
    if (opened.status == SqliteStore::Status::ReadOnly) {
        std::fprintf(stderr, "tatami: %s cannot be written here; nothing was changed\n", save.c_str());
        return 1;
    }
    SqliteStore& store = *opened.store;
    if (holds_a_game(store.entries()) && !o.yes && !confirmed(save, file)) {
        std::fprintf(stderr, "tatami: nothing was changed\n");
        return 1;
    }
    replace_store(store, read.keys);
    const auto failed = store.failed_writes();
    store.flush();
    if (store.failed_writes() != failed) {
        std::fprintf(stderr, "tatami: %s could not be written; the game in it is as it was\n", save.c_str());
        return 1;
    }
    std::fprintf(stderr, "tatami: the game in %s was loaded into %s\n", file.c_str(), save.c_str());
    return 0;
}

}  // namespace tatami
