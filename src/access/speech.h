#pragma once
// Speech: the keyboard list's current name said aloud through Debian's speech-dispatcher client,
// `spd-say`, where it is on PATH (desktop only; off, silently, where it is absent and in the
// browser, whose screen reader reads the HTML layer). say() only hands the words to a thread of
// its own and returns: the game thread never waits on a process. That thread runs one `spd-say`
// at a time, first cancelling what is still being said ("spd-say -C"), and says only the latest
// words it was given; what came between is dropped.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace tatami::access {

class Speech {
  public:
    // `path`: a PATH value to find spd-say in (the process's own PATH by default).
    explicit Speech(const std::string& path = path_of_process());
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    bool on() const { return !program_.empty(); }
    const std::filesystem::path& program() const { return program_; }
    // Say `words` (empty: nothing); the previous words, if still being said, are cut off.
    void say(const std::string& words);
    // Blocks until everything given to say() has been handed to spd-say (for tests).
    void wait_idle();

    static std::string path_of_process();
    // The first executable spd-say in the folders of `path` ("a:b:c"), or empty.
    static std::filesystem::path find(const std::string& path);

  private:
    void run();
    int spawn(const char* const* argv);  // runs it to its end; its exit status, -1 when it could not start
    std::filesystem::path program_;
    std::mutex m_;
    std::condition_variable cv_;
    std::string next_;
    bool pending_ = false, busy_ = false, stop_ = false;
    [[maybe_unused]] int child_ =
        0;  // the spd-say running now, ended when the game closes (not in the browser)
    std::thread worker_;
};

}  // namespace tatami::access
