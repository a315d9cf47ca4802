#pragma once
// The key-value preferences store: each key holds one int, float or text.
// It lives in one JSON file in the data folder and is written (atomically)
// whenever a value actually changes, so a crash never loses a setting that
// the game has already acted on.
//
// Values keep their type: asking for an int from a float or text entry gives
// the default, as if the key were absent.
#include <map>
#include <string>
#include <variant>

namespace sq {

class Preferences {
public:
    // Reads the file at `path` (absent: empty store). An empty path keeps the
    // store in memory only.
    explicit Preferences(std::string path);

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes now if a change has not reached the disk yet (after a failed write).
    void Save();

    const std::string& Path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Set(const std::string& key, Value value);
    void Changed();

    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool writeFailureLogged_ = false;
};

}  // namespace sq
