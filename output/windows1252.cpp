#include "windows1252.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vantrel {

namespace {
// Code points of 0x80..0x9F; 0 marks the five bytes the code page leaves unassigned.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<int> encodeOne(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0) return static_cast<int>(0x80 + i);
    return std::nullopt;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
std::size_t decodeOne(std::string_view s, std::size_t i, char32_t& out) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = b(i);
    std::size_t len;
    char32_t c;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, c = lead & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if ((len == 3 && c < 0x800) || (len == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
        (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    out = c;
    return len;
}

// Where the plain ASCII run starting at `i` ends, looking at most 16 KiB ahead so the caller copies
// the run while it is still in the cache: many bytes at a time while none has its top bit.
std::size_t asciiRunEnd(std::string_view whole, std::size_t i) {
    const std::string_view s = whole.substr(0, std::min(whole.size(), i + (std::size_t{16} << 10)));
#ifdef __SSE2__
    const auto load = [&](std::size_t k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + k));
    };
    while (i + 64 <= s.size() &&
           _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(load(i), load(i + 16)),
                                          _mm_or_si128(load(i + 32), load(i + 48)))) == 0)
        i += 64;
    while (i + 16 <= s.size() && _mm_movemask_epi8(load(i)) == 0)
        i += 16;
#endif
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    while (i + 8 <= s.size()) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & kTopBits) break;
        i += 8;
    }
    while (i < s.size() && static_cast<std::uint8_t>(s[i]) < 0x80)
        ++i;
    return i;
}

// Copies the plain ASCII run at in[i] to out (which has room), as far as it goes; returns its end.
std::size_t copyAsciiRun(std::string_view in, std::size_t i, char*& out) {
#ifdef __SSE2__
    const auto load = [&](std::size_t k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + k));
    };
    const auto store = [&](std::size_t k, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
    };
    while (i + 64 <= in.size()) {
        const __m128i a = load(i), b = load(i + 16), c = load(i + 32), d = load(i + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
        store(0, a);
        store(16, b);
        store(32, c);
        store(48, d);
        i += 64;
        out += 64;
    }
    while (i + 16 <= in.size()) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in.data() + i));
        if (_mm_movemask_epi8(v) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        i += 16;
        out += 16;
    }
#endif
    while (i < in.size() && static_cast<std::uint8_t>(in[i]) < 0x80)
        *out++ = in[i++];
    return i;
}

} // namespace

bool toWindows1252(std::string_view utf8, std::string& out, std::string* bad) {
    // One byte out for each character in: never more bytes than came in. A kept buffer of this size
    // (the same field in the last Create) is sized at no cost.
    out.resize(utf8.size());
    char* o = out.data();
    for (std::size_t i = 0; i < utf8.size();) {
        // Plain ASCII runs dominate: copied as they are read, without decoding.
        if ((i = copyAsciiRun(utf8, i, o)) == utf8.size()) break;
        char32_t c = 0;
        const std::size_t len = decodeOne(utf8, i, c);
        const auto byte = len ? encodeOne(c) : std::nullopt;
        if (!byte) {
            if (bad) *bad = std::string(utf8.substr(i, len ? len : 1));
            return false;
        }
        *o++ = static_cast<char>(*byte);
        i += len;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return true;
}

std::optional<std::string> toWindows1252(std::string_view utf8, std::string* bad) {
    std::string out;
    if (!toWindows1252(utf8, out, bad)) return std::nullopt;
    return out;
}

std::string fromWindows1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t end = asciiRunEnd(bytes, i);
        out.append(bytes.data() + i, end - i);
        if ((i = end) == bytes.size()) break;
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0) c = kHigh[b - 0x80] ? kHigh[b - 0x80] : b;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace vantrel
