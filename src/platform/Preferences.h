#pragma once
// The key-value preferences store: each key holds one int, float or text.
// It lives in one JSON file in the data folder, written atomically. Changes
// are gathered and written once at the end of the frame that made them (a
// settings screen that sets ten values writes the file once), and whatever
// is still unwritten when the store goes (the game quits) is written then.
//
// Values keep their type: asking for an int from a float or text entry gives
// the default, as if the key were absent. Entries of other types in the file
// (another build's, or written by hand) are kept as they are and written
// back untouched.
//
// A file that does not parse is kept aside and the store starts empty; one
// that cannot be read (no permission, an input/output error) is left alone:
// the store runs on defaults and never writes over it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sq {

class StateDump;

class Preferences {
public:
    // Reads the file at `path` (absent: empty store). An empty path keeps the
    // store in memory only.
    explicit Preferences(std::string path);
    // Writes what is still pending.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes now if a change has not reached the disk yet.
    void Save();
    // The engine's end of frame: writes the frame's changes; after a failed
    // write, tries again only every kRetryFrames frames (a full disk is not
    // asked for a 64 MB file sixty times a second).
    void EndOfFrame();
    static constexpr int kRetryFrames = 60;
    bool Pending() const { return dirty_; }
    // False when the file is there but could not be read: nothing is written.
    bool Writable() const { return !blocked_; }

    const std::string& Path() const { return path_; }
    // The values the run used, for the --dump-state document.
    void DumpState(StateDump& root) const;

    // Bigger than any settings file the game writes; a larger one is not read.
    static constexpr size_t kMaxFileBytes = 256u << 20;

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(const std::string& key, Value value);
    void Changed();

    std::string path_;
    std::map<std::string, Value> values_;
    // Entries the store does not hold a type for, as compact JSON text.
    std::map<std::string, std::string> foreign_;
    bool dirty_ = false;
    bool blocked_ = false;
    bool writeFailureLogged_ = false;
    int retryIn_ = 0;  // frames until the next try after a failure
};

}  // namespace sq
