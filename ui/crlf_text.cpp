#include "crlf_text.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vantrel::ui {

namespace {
// Writes sixteen UTF-16 code units as sixteen bytes when all of them are ASCII; false otherwise.
bool narrowAscii16(const char16_t* in, char* out) {
#ifdef __SSE2__
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    const __m128i high = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi16(static_cast<short>(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(a, b));
    return true;
#else
    char16_t any = 0;
    for (int k = 0; k < 16; ++k)
        any |= in[k];
    if (any >= 0x80) return false;
    for (int k = 0; k < 16; ++k)
        out[k] = static_cast<char>(in[k]);
    return true;
#endif
}

// The same for four code units, read as one 64-bit word.
bool narrowAscii4(const char16_t* in, char* out) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    if (word & 0xFF80FF80FF80FF80u) return false;
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<char>(in[k]);
    return true;
}

// Copies the plain ASCII run at `in`, sixteen or four characters at a time, while there is one.
void copyAsciiRun(const char16_t*& in, const char16_t* stop, char*& o) {
    while (stop - in >= 16 && narrowAscii16(in, o)) {
        in += 16;
        o += 16;
    }
    while (stop - in >= 4 && narrowAscii4(in, o)) {
        in += 4;
        o += 4;
    }
}

// Writes the character `c` as UTF-8, a break as CR LF; a high surrogate takes its pair from `in`.
char* encodeOne(char16_t c, const char16_t*& in, const char16_t* end, char* o) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
        *o++ = '\r';
        *o++ = '\n';
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && in != end && QChar::isLowSurrogate(*in)) {
        const char32_t u = QChar::surrogateToUcs4(c, *in++);
        *o++ = static_cast<char>(0xF0 | (u >> 18));
        *o++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        const char16_t u = QChar::isSurrogate(c) ? char16_t(QChar::ReplacementCharacter) : c;
        *o++ = static_cast<char>(0xE0 | (u >> 12));
        *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return o;
}
} // namespace

std::string crLfUtf8(std::u16string_view text) {
    // One pass that writes each break as CR LF, through a small buffer that stays in the cache; a
    // lone surrogate becomes U+FFFD, which the files' code page then refuses.
    const char16_t* in = text.data();
    const char16_t* const end = in + text.size();
    std::string out;
    // Room for the text and a CR for every eighth character: chat lines are longer than that.
    out.reserve(text.size() * 9 / 8 + 16);
    constexpr std::size_t kChunk = 4096;
    char buffer[kChunk * 3 + 8];
    while (in != end) {
        char* o = buffer;
        const char16_t* const stop = in + std::min<std::ptrdiff_t>(end - in, kChunk);
        while (in < stop) {
            // Plain ASCII runs dominate.
            copyAsciiRun(in, stop, o);
            if (in == stop) break;
            const char16_t c = *in++;
            o = encodeOne(c, in, end, o);
        }
        out.append(buffer, static_cast<std::size_t>(o - buffer));
    }
    return out;
}

} // namespace vantrel::ui
