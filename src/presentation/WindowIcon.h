#pragma once
// The blob as an icon, drawn by code: the pink blob with its two dark eyes,
// on a clear background, its edges smoothed over a pixel. The window shows
// it, and it is the generated texture "art/blob" (the screen transition's
// icon).
#include <cstdint>
#include <vector>

namespace sq {

inline constexpr const char* kBlobTexture = "art/blob";

// RGBA8 rows, top to bottom, `size` x `size` pixels.
std::vector<uint8_t> DrawWindowIcon(int size);

}  // namespace sq
