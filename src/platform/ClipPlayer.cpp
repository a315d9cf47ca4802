/*
 * Runs a second engine inside the host and shows its picture as a texture. Play builds that
 * engine, loads the level, attaches the input script and skips to the first visible frame; after
 * that each host frame steps it once and copies its pixels into the host's renderer under image_.
 * The engine exists only while clip_ is set, so Stop is just a reset, and Loop builds everything
 * anew.
 */
#include "platform/ClipPlayer.h"

#include <filesystem>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/UiImage.h"

namespace sq {
namespace {

constexpr float kClipFrame = 1.0f / 60;  // clips replay at the fixed step they were recorded at
constexpr uint64_t kTailFrames = 60;     // shown after the script's last event
constexpr int kMaxSide = 2048;           // pixels of the picture

}  // namespace

void ClipPlayer::OnCreate() {
    image_ = Image.empty() ? "clip/" + GetObject().Name() : Image;
    if (auto* ui = GetComponent<UiImage>()) ui->Texture = image_;
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->texture = image_;
}

void ClipPlayer::OnFirstFrame() {
    // A clip already started by a direct Play call is left running, and one that failed is not
    // tried again.
    if (!clip_ && !failed_) Play();
}

bool ClipPlayer::Play() {
    Stop();
    const Engine& host = GetEngine();
    // The script is read on the first start and kept, so loops do not go back to the disk for it.
    if (script_.Events().empty() && !Input.empty()) {
        std::string path = Input;
        if (std::filesystem::path(path).is_relative() && !host.AssetsDir().empty()) path = host.AssetsDir() + "/" + path;
        auto loaded = InputScript::Load(path);
        if (!loaded.ok()) {
            Log::Error("ClipPlayer on \"" + GetObject().Name() + "\": " + loaded.error().Describe());
            failed_ = true;
            return false;
        }
        script_ = std::move(loaded.value());
    }
    EngineOptions options;
    options.headless = true;
    options.audio = false;
    options.render = true;
    // The cast comes before the clamp: 480 stays 480, while 5000 becomes 2048 and 0 becomes 16.
    options.width = std::clamp(static_cast<int>(Size.x), 16, kMaxSide);
    options.height = std::clamp(static_cast<int>(Size.y), 16, kMaxSide);
    options.seed = static_cast<uint64_t>(Seed);
    options.assetsDir = host.AssetsDir();
    options.dataDir.clear();  // headless without a data folder: defaults, nothing written
    clip_ = std::make_unique<Engine>(options);
    if (!clip_->LoadSceneNow(Level).ok()) {
        Log::Error("ClipPlayer on \"" + GetObject().Name() + "\": cannot load the level \"" + Level + "\"");
        clip_.reset();
        failed_ = true;
        return false;
    }
    if (Prepare) Prepare(*clip_);
    // Every start needs a fresh copy, since playing uses up its place in the script. The engine is
    // given its address, so it must stay a member.
    running_ = script_;
    clip_->AttachInputScript(&running_);
    // With the last event on frame 300 and EndFrame 0, the clip ends at frame 360.
    endFrame_ = EndFrame > 0 ? static_cast<uint64_t>(EndFrame) : script_.LastFrame() + kTailFrames;
    for (int i = 0; i < StartFrame; ++i) clip_->Step(kClipFrame);
    failed_ = false;
    return true;
}

void ClipPlayer::Stop() { clip_.reset(); }

void ClipPlayer::OnFrame() {
    if (!clip_) return;
    // Checked before stepping, so a clip that ended without Loop costs no further steps or
    // drawing.
    if (clip_->GetTime().frameCount >= endFrame_) {
        if (!Loop) return;  // the last picture stays
        if (!Play()) return;
    }
    clip_->Step(kClipFrame);
    Publish();
}

void ClipPlayer::Publish() {
    RenderSystem& clipRender = clip_->GetRender();
    clip_->Render();
    // If the pixels cannot be read, the host keeps the picture it had.
    if (!clipRender.ReadPixels(pixels_)) return;
    GetEngine().GetRender().SetImage(image_, clipRender.Width(), clipRender.Height(), pixels_);
}

void ClipPlayer::OnDestroy() {
    Stop();
    GetEngine().GetRender().RemoveImage(image_);
}

static const auto kClipPlayerType = [] {
    ComponentType<ClipPlayer> type("ClipPlayer");
    type.Field("Level", &ClipPlayer::Level)
        .Field("Input", &ClipPlayer::Input)
        .Field("StartFrame", &ClipPlayer::StartFrame)
        .Field("EndFrame", &ClipPlayer::EndFrame)
        .Field("Loop", &ClipPlayer::Loop)
        .Field("Seed", &ClipPlayer::Seed)
        .Field("Size", &ClipPlayer::Size)
        .Field("Image", &ClipPlayer::Image);
    return type;
}();

}  // namespace sq
