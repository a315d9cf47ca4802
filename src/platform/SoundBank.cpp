/*
 * Stores sound clips by name and makes registered ones lazily. Find looks among the stored clips
 * first, then runs the maker for that name and keeps the result, so later calls return the same
 * clip. Stored clips live behind unique_ptr, so their addresses hold while the map grows.
 */
#include "platform/SoundBank.h"

#include <algorithm>

namespace sq {

float AudioClip::Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
}

const AudioClip* SoundBank::Add(AudioClip clip) {
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) {
        ++version_;
        *it->second = std::move(clip);
        return it->second.get();
    }
    // Copied first, because the clip is moved from on the next line.
    std::string name = clip.name;
    auto stored = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip* raw = stored.get();
    clips_.emplace(std::move(name), std::move(stored));
    return raw;
}

void SoundBank::MakeOnFirstUse(std::vector<std::string> names, Maker maker) {
    for (std::string& name : names)
        if (!clips_.count(name)) makers_[std::move(name)] = maker;
}

const AudioClip* SoundBank::Find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    auto maker = makers_.find(name);
    if (maker == makers_.end()) return nullptr;
    // A new name: nothing converted it yet, so the version stays.
    auto clip = std::make_unique<AudioClip>(maker->second(name));
    // The clip takes the name asked for, whatever the maker put there, so it matches its key.
    clip->name = std::string(name);
    return clips_.emplace(std::string(name), std::move(clip)).first->second.get();
}

bool SoundBank::Knows(std::string_view name) const { return clips_.count(name) || makers_.count(name); }

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size() + makers_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    // Makers stay registered after use, so clips already made are skipped to keep the names
    // unique.
    for (const auto& [name, maker] : makers_)
        if (!clips_.count(name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace sq
