/*
 * Stores a frame as a text header followed by run-length pixels, and loads it back only if the
 * pictures named in the header still have the same hashes. Writer and reader both go through
 * picture_hash(), and put_le() and le() mirror each other, so a change to one side needs the other
 * changed too. The reader moves a single offset from the header lines into the binary runs.
 * Failures return false with the reason in why.
 */
#include "platform/sdl/first_frame.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/scene/data_file.h"

namespace tatami {
namespace {

namespace fs = std::filesystem;

// Compared as a whole line, so changing it makes the reader refuse the files already written.
constexpr const char* kMagic = "tatami-first-frame 1";
// Bounds what a damaged size line can make the reader reserve: 4096 x 4096 pixels of 4 bytes is 64
// MB.
constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxFileBytes = 16u << 20;  // the files hold some tens of KB
// The largest count two bytes hold. A run of 70000 equal pixels is written as 65535 and 4465.
constexpr std::uint32_t kMaxRun = 0xffff;

char hex_digit(unsigned v) {
    return static_cast<char>(v < 10 ? '0' + v : 'a' + (v - 10));
}

// Filled from the right and padded with zeros, because the reader insists on 16 digits.
std::string hex64(std::uint64_t v) {
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, v >>= 4) s[static_cast<std::size_t>(i)] = hex_digit(v & 15);
    return s;
}

// The hash of a picture's file now, or an empty string when it cannot be read.
std::string picture_hash(const fs::path& data, const std::string& name) {
    std::string bytes, why;
    if (!read_data_file(data / "pictures" / (name + ".svg"), DataKind::Picture, bytes, why)) return {};
    return hex64(fnv1a64(bytes));
}

// The next line of `text` from `at` (without its newline); false at the end.
bool next_line(const std::string& text, std::size_t& at, std::string& line) {
    // A last line without a newline counts as the end, and at then stays where it was.
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    line.assign(text, at, end - at);
    at = end + 1;
    return true;
}

// The caller must make sure the bytes exist. Without the unsigned cast, a byte of 0x80 or more
// could be sign-extended over the higher bits. Bytes 34 12 give 0x1234.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

void put_le(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i, v >>= 8) s.push_back(static_cast<char>(v & 255));
}

}  // namespace

std::uint64_t fnv1a64(const std::string& bytes) {
    // Overflow of the 64-bit product is part of the hash. The bytes are taken as unsigned, so the
    // result does not depend on the platform's char.
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

fs::path first_frame_file(const fs::path& data, const std::string& language) {
    return data / "first_frame" / (language + ".frame");
}

bool read_first_frame(const fs::path& file, const fs::path& data, FirstFrame& out, std::string& why) {
    std::string text;
    if (!read_data_file(file, kMaxFileBytes, text, why)) {
        why = file.string() + ": " + why;
        return false;
    }
    auto bad = [&](const std::string& what) {
        why = file.string() + ": " + what;
        return false;
    };
    std::size_t at = 0;
    std::string line;
    if (!next_line(text, at, line) || line != kMagic)
        return bad("not a first frame (no \"" + std::string(kMagic) + "\" line)");
    FirstFrame f;
    {
        if (!next_line(text, at, line)) return bad("no size line");
        std::istringstream in(line);
        std::string word, rest;
        // Reading one more word must fail: "size 450 800 1" is refused.
        if (!(in >> word >> f.w >> f.h) || word != "size" || (in >> rest) || f.w < 1 || f.h < 1 ||
            f.w > kMaxSide || f.h > kMaxSide)
            return bad("a bad size line \"" + line + "\"");
    }
    for (;;) {
        if (!next_line(text, at, line)) return bad("no pixels line");
        if (line == "pixels") break;
        std::istringstream in(line);
        std::string word, hash, name, rest;
        // Words are split at white space, so a picture name with a space in it is refused here.
        if (!(in >> word >> hash >> name) || word != "picture" || hash.size() != 16 || (in >> rest))
            return bad("a bad line \"" + line + "\"");
        const std::string now = picture_hash(data, name);
        if (now.empty()) return bad("its picture " + name + " is not in " + data.string());
        if (now != hash) return bad("drawn from another " + name + " than " + data.string() + " holds now");
        f.pictures.push_back(name);
    }
    const std::size_t want = static_cast<std::size_t>(f.w) * static_cast<std::size_t>(f.h);
    // A run is 2 bytes of count and 4 of colour.
    if ((text.size() - at) % 6 != 0) return bad("the pixels' runs end in the middle of one");
    f.argb.reserve(want);
    for (; at < text.size(); at += 6) {
        const std::uint32_t count = le(text, at, 2);
        // Checked before inserting, so a damaged count cannot grow the pixels past the size given.
        if (count == 0 || f.argb.size() + count > want)
            return bad("the pixels' runs do not fill the size given");
        f.argb.insert(f.argb.end(), count, le(text, at + 2, 4));
    }
    if (f.argb.size() != want) return bad("the pixels' runs do not fill the size given");
    // The caller's frame changes only here, once everything has passed.
    out = std::move(f);
    return true;
}

bool write_first_frame(const fs::path& file, const fs::path& data, const FirstFrame& frame,
                       std::string& why) {
    if (frame.w < 1 || frame.h < 1 ||
        frame.argb.size() != static_cast<std::size_t>(frame.w) * static_cast<std::size_t>(frame.h)) {
        why = file.string() + ": the frame's pixels do not match its size";
        return false;
    }
    std::string out =
        std::string(kMagic) + "\nsize " + std::to_string(frame.w) + " " + std::to_string(frame.h) + "\n";
    for (const std::string& name : frame.pictures) {
        // The hashes are taken before the file is opened, so a missing picture leaves an existing
        // file as it was.
        const std::string hash = picture_hash(data, name);
        if (hash.empty()) {
            why = file.string() + ": its picture " + name + " is not in " + data.string();
            return false;
        }
        out += "picture " + hash + " " + name + "\n";
    }
    out += "pixels\n";
    for (std::size_t i = 0; i < frame.argb.size();) {
        // Pixels A A A B become the runs (3, A) and (1, B). Runs carry on across row ends.
        std::size_t j = i + 1;
        while (j < frame.argb.size() && j - i < kMaxRun && frame.argb[j] == frame.argb[i]) ++j;
        put_le(out, static_cast<std::uint32_t>(j - i), 2);
        put_le(out, frame.argb[i], 4);
        i = j;
    }
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, opening the file fails and the
    // check below reports it.
    fs::create_directories(file.parent_path(), ec);
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes what is still buffered, so a full disk can show up only now; the stream is
    // tested afterwards.
    f.close();
    if (!f) {
        why = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace tatami
