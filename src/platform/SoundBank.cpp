#include "platform/SoundBank.h"

namespace sq {

float AudioClip::Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
}

const AudioClip* SoundBank::Add(AudioClip clip) {
    ++version_;
    auto it = clips_.find(clip.name);
    if (it != clips_.end()) {
        *it->second = std::move(clip);
        return it->second.get();
    }
    std::string name = clip.name;
    auto stored = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip* raw = stored.get();
    clips_.emplace(std::move(name), std::move(stored));
    return raw;
}

const AudioClip* SoundBank::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace sq
