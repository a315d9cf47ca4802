#pragma once
// Sound clips by name ("sfx/jump", "music/world1"). The game fills the bank
// at start-up, or tells it how to make each clip when first asked for, so a
// start never waits for sounds it does not play; sources and designer fields
// refer to clips by these names.
#include <functional>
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
    using Maker = std::function<AudioClip(std::string_view name)>;

    // A clip added under a name already in the bank replaces that clip's
    // contents; pointers handed out earlier stay valid. Returns the stored clip.
    const AudioClip* Add(AudioClip clip);
    // The clips of `names` are made by `maker` when first found (a clip must
    // come out the same whenever it is made: runs replay bit for bit).
    void MakeOnFirstUse(std::vector<std::string> names, Maker maker);
    // Null when absent; a clip still to be made is made now.
    const AudioClip* Find(std::string_view name) const;
    // In the bank or to be made on first use; makes nothing.
    bool Knows(std::string_view name) const;
    std::vector<std::string> Names() const;  // sorted, the ones still to be made too
    size_t Count() const { return clips_.size(); }  // clips made so far
    // Bumped by every Add that replaces a clip, so caches of converted clips
    // know to refresh.
    uint64_t Version() const { return version_; }

private:
    mutable std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, Maker, std::less<>> makers_;
    uint64_t version_ = 0;
};

}  // namespace sq
