#include "platform/Preferences.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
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

void Preferences::Load() {
    if (!FileExists(path_)) return;
    Result<std::string> text = ReadWholeFile(path_);
    Error problem;
    bool corrupt = false;
    json doc;
    if (!text.ok()) {
        problem = text.error();
        corrupt = true;
    } else {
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
    }
    if (corrupt) {
        std::string aside = KeepAside(path_);
        Log::Warning("prefs: " + problem.Describe() +
                     (aside.empty() ? "; could not move it aside" : "; kept aside as " + aside) +
                     ", using defaults");
        return;
    }

    int skipped = 0;
    std::string firstSkipped;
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
            if (skipped++ == 0) firstSkipped = it.key();
        }
    }
    if (skipped > 0)
        Log::Warning("prefs: " + path_ + ": ignored " + std::to_string(skipped) +
                     " entries that are not an int, float or text (first: \"" + firstSkipped + "\")");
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

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Changed();
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    Changed();
}

void Preferences::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    Changed();
}

void Preferences::Changed() {
    dirty_ = true;
    Save();
}

void Preferences::Save() {
    if (!dirty_) return;
    if (path_.empty()) {
        dirty_ = false;
        return;
    }
    json doc = json::object();
    for (const auto& [key, value] : values_)
        std::visit([&doc, &k = key](const auto& v) { doc[k] = v; }, value);

    std::string parent = std::filesystem::path(path_).parent_path().string();
    if (!parent.empty()) EnsureDirectory(parent);
    // Texts that are not valid UTF-8 are written with replacement characters
    // instead of throwing halfway through a save.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    Result<void> written = WriteFileAtomic(path_, text);
    if (written.ok()) {
        dirty_ = false;
        writeFailureLogged_ = false;
        return;
    }
    // Stays dirty so the next change or Save tries again; one line per
    // outage rather than one per setting.
    if (!writeFailureLogged_) {
        Log::Warning("prefs: " + written.error().Describe() + "; changes kept in memory");
        writeFailureLogged_ = true;
    }
}

}  // namespace sq
