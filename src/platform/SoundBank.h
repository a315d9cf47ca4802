#pragma once
// Sound clips by name ("sfx/jump", "music/world1"). The game fills the bank
// at start-up; sources and designer fields refer to clips by these names.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sq {

// Mono samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;  // samples per second
    std::vector<float> samples;
    float Length() const;  // seconds
};

class SoundBank {
public:
    // A clip added under a name already in the bank replaces that clip's
    // contents; pointers handed out earlier stay valid. Returns the stored clip.
    const AudioClip* Add(AudioClip clip);
    const AudioClip* Find(std::string_view name) const;  // null when absent
    std::vector<std::string> Names() const;              // sorted
    size_t Count() const { return clips_.size(); }
    // Bumped by every Add, so caches of converted clips know to refresh.
    uint64_t Version() const { return version_; }

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    uint64_t version_ = 0;
};

}  // namespace sq
