#include "platform/Preferences.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/StateDump.h"
#include "platform/Storage.h"

namespace sq {
namespace {

using json = nlohmann::json;

// "Changed" means a different type or different bits: 0.0 vs -0.0 is a
// change worth storing, and re-setting the same value is not.
template <class V>
bool SameValue(const V& a, const V& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

}  // namespace

Preferences::Preferences(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

Preferences::~Preferences() { Save(); }

void Preferences::Load() {
    // A save killed between making its temporary file and renaming it leaves
    // the temporary behind; nothing else would ever remove it.
    RemoveLeftoverTemporaries(path_);
    if (!FileExists(path_)) return;
    Result<std::string> text = ReadWholeFile(path_, kMaxFileBytes);
    if (!text.ok()) {
        // Not corrupt, only unreadable now (permissions, a failing disk):
        // the settings in it may all be fine, so nothing is written over it.
        blocked_ = true;
        Log::Warning("prefs: " + text.error().Describe() + "; left as it is, using defaults and not saving this run");
        return;
    }
    Error problem;
    bool corrupt = false;
    json doc;
    try {
        doc = json::parse(text.value());
        if (!doc.is_object()) {
            problem = {path_, "", "top level is not an object"};
            corrupt = true;
        }
    } catch (const json::parse_error& e) {
        problem = {path_, "byte " + std::to_string(e.byte), "not valid JSON"};
        corrupt = true;
    } catch (const json::exception& e) {
        problem = {path_, "", e.what()};
        corrupt = true;
    }
    if (corrupt) {
        std::string aside = KeepAside(path_);
        if (aside.empty()) {
            // Still in place: a save now would destroy the only copy.
            blocked_ = true;
            Log::Warning("prefs: " + problem.Describe() + "; could not move it aside, so it is left as it is, using defaults and not saving this run");
            return;
        }
        Log::Warning("prefs: " + problem.Describe() + "; kept aside as " + aside + ", using defaults");
        return;
    }

    int foreign = 0;
    std::string firstForeign;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const json& v = it.value();
        bool kept = true;
        if (v.is_number_integer()) {
            // Both signed and unsigned JSON integers land here; an int that
            // does not fit is not ours.
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(INT_MAX)) values_[it.key()] = static_cast<int>(u);
                else kept = false;
            } else {
                auto i = v.get<int64_t>();
                if (i >= INT_MIN && i <= INT_MAX) values_[it.key()] = static_cast<int>(i);
                else kept = false;
            }
        } else if (v.is_number_float()) {
            float f = static_cast<float>(v.get<double>());
            if (std::isfinite(f)) values_[it.key()] = f;
            else kept = false;
        } else if (v.is_string()) {
            values_[it.key()] = v.get<std::string>();
        } else {
            kept = false;
        }
        if (!kept) {
            foreign_[it.key()] = v.dump(-1, ' ', false, json::error_handler_t::replace);
            if (foreign++ == 0) firstForeign = it.key();
        }
    }
    if (foreign > 0)
        Log::Warning("prefs: " + path_ + ": " + std::to_string(foreign) +
                     " entries are not an int, float or text (first: \"" + firstForeign +
                     "\"); the game does not read them and keeps them as they are");
}

int Preferences::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Preferences::GetFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Preferences::GetString(const std::string& key, std::string def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }

void Preferences::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity; storing one would silently read back as
    // nothing next run.
    if (!std::isfinite(value)) {
        Log::Warning("prefs: " + (path_.empty() ? std::string("(memory)") : path_) + ": \"" + key +
                     "\": refused a non-finite float");
        return;
    }
    Set(key, value);
}

void Preferences::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0 || foreign_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
    const bool erased = values_.erase(key) != 0;
    if (foreign_.erase(key) != 0 || erased) Changed();
}

void Preferences::DeleteAll() {
    if (values_.empty() && foreign_.empty()) return;
    values_.clear();
    foreign_.clear();
    Changed();
}

void Preferences::Set(const std::string& key, Value value) {
    // The game's own value replaces an entry it could not read.
    if (foreign_.erase(key) != 0) {
        values_[key] = std::move(value);
        Changed();
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    Changed();
}

void Preferences::Changed() { dirty_ = true; }

void Preferences::EndOfFrame() {
    if (!dirty_) return;
    if (retryIn_ > 0) {
        --retryIn_;
        return;
    }
    Save();
}

void Preferences::Save() {
    if (!dirty_) return;
    if (path_.empty()) {
        dirty_ = false;
        return;
    }
    if (blocked_) return;
    json doc = json::object();
    for (const auto& [key, value] : values_)
        std::visit([&doc, &k = key](const auto& v) { doc[k] = v; }, value);
    // Our own compact text of a value we read, so it parses again.
    for (const auto& [key, text] : foreign_) doc[key] = json::parse(text, nullptr, false);

    std::string parent = std::filesystem::path(path_).parent_path().string();
    if (!parent.empty()) EnsureDirectory(parent);
    // Texts that are not valid UTF-8 are written with replacement characters
    // instead of throwing halfway through a save.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    Result<void> written = WriteFileAtomic(path_, text);
    if (written.ok()) {
        dirty_ = false;
        writeFailureLogged_ = false;
        retryIn_ = 0;
        return;
    }
    // Stays pending: tried again a little later and when the store goes.
    // One line per outage rather than one per try.
    retryIn_ = kRetryFrames;
    if (!writeFailureLogged_) {
        Log::Warning("prefs: " + written.error().Describe() + "; changes kept in memory, saving again later and at exit");
        writeFailureLogged_ = true;
    }
}

void Preferences::DumpState(StateDump& root) const {
    StateDump prefs = root.Child("prefs");
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value)) prefs.Set(key, *i);
        else if (const float* f = std::get_if<float>(&value)) prefs.Set(key, *f);
        else prefs.Set(key, std::get<std::string>(value));
    }
    for (const auto& [key, text] : foreign_) prefs.Set(key, text);
}

}  // namespace sq
