#pragma once
// The game's window icon, drawn by code: the pink blob with its two dark
// eyes, on a clear background, its edges smoothed over a pixel.
#include <cstdint>
#include <vector>

namespace sq {

// RGBA8 rows, top to bottom, `size` x `size` pixels.
std::vector<uint8_t> DrawWindowIcon(int size);

}  // namespace sq
