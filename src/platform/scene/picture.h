#pragma once
// Pictures and sound clips are interned: one immutable record per id for the whole run, so
// "the image shows entry 3 of its list" is a pointer comparison. Headless runs never rasterise.
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tatami {

struct Picture {
    int id = 0;        // dense, from 0, in interning order
    std::string name;  // "views/WALL_FRONT": path under data/pictures without ".svg"
    std::filesystem::path file;
};

struct Clip {
    int id = 0;
    std::string name;  // "unlock": file stem under data/sounds
    std::filesystem::path file;
};

// An interning table of named assets that live as files under one folder.
template <class T>
class AssetTable {
  public:
    AssetTable(std::filesystem::path dir, std::string ext) : dir_(std::move(dir)), ext_(std::move(ext)) {}

    // The record for `name`, or nullptr when no such file exists.
    const T* get(std::string_view name) {
        auto it = index_.find(std::string(name));
        if (it != index_.end()) return it->second;
        if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return nullptr;
        std::filesystem::path file = dir_ / (std::string(name) + ext_);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        T& t = items_.emplace_back();
        t.id = static_cast<int>(items_.size()) - 1;
        t.name = std::string(name);
        t.file = file;
        index_.emplace(t.name, &t);
        return &t;
    }
    // Only an already interned record; never touches the disk.
    const T* find(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : it->second;
    }
    const std::deque<T>& all() const { return items_; }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
    std::string ext_;
    std::deque<T> items_;  // stable addresses
    std::unordered_map<std::string, T*> index_;
};

using PictureTable = AssetTable<Picture>;
using ClipTable = AssetTable<Clip>;

}  // namespace tatami
