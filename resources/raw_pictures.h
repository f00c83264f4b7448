#pragma once
// The pictures as the windows paint them: made from banner.jpg, banner@2x.jpg and icon-*.png during
// the build (tools/raw_pictures), so the program draws them without decoding a file.

#include <cstdint>

namespace vantrel::pictures::raw {

struct Picture {
    int width;
    int height;
    bool alpha;                  // premultiplied ARGB32 with transparent pixels, else RGB32
    const std::uint32_t* pixels; // rows top to bottom, width pixels each
};

extern const Picture banner;   // banner.jpg
extern const Picture banner2x; // banner@2x.jpg
extern const Picture icon16;
extern const Picture icon32;
extern const Picture icon48;
extern const Picture icon64;
extern const Picture icon128;

} // namespace vantrel::pictures::raw
