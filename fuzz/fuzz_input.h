#pragma once
// Turns the fuzzer's bytes into choices and texts. Texts come in a few kinds (raw bytes, plain
// words, pieces that matter to the files or the disk, long runs), so that both the plain case and the
// hostile one are reached quickly. An exhausted input reads as zeros: empty texts, no changes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vantrel::fuzz {
// Printed, escaped, when a check fails: the text the failing checks were looking at.
inline std::string& checkContext() {
    static std::string context;
    return context;
}
[[noreturn]] inline void checkFailed(const char* cond, const char* file, int line) {
    std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", cond, file, line);
    for (const char c : checkContext()) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\')
            std::fputc(b, stderr);
        else
            std::fprintf(stderr, "\\x%02X%s", b, b == '\n' ? "\n" : "");
    }
    std::fputc('\n', stderr);
    std::abort();
}
} // namespace vantrel::fuzz

// Fuzz assertions stay on in every build type.
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond)) vantrel::fuzz::checkFailed(#cond, __FILE__, __LINE__);                                  \
    } while (0)

namespace vantrel::fuzz {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : data_(data)
        , size_(size) {}

    std::uint8_t byte() {
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }
    bool flag() { return byte() & 1; }
    int below(int n) { return byte() % n; }
    std::size_t upTo(std::size_t max) {
        const std::size_t v = byte() | (std::size_t{byte()} << 8);
        return v % (max + 1);
    }

    std::string text(std::size_t maxLength) {
        static constexpr std::string_view kPieces[] = {
            "a",
            "Kyle",
            " ",
            "\t",
            "\r\n",
            "\r",
            "\n",
            "{",
            "}",
            "//",
            "/*",
            "*/",
            "\"",
            "\\",
            ";",
            ".",
            "..",
            "/",
            "<>:|?*",
            "\x7f",
            "\xC3\xA9",         // é, in Windows-1252
            "\xE2\x82\xAC",     // €, in Windows-1252 at 0x80
            "\xF0\x9F\x98\x80", // an emoji, outside it
            "\xC2\x85",         // a C1 control, outside it
            "\xFF",             // no UTF-8 at all
            std::string_view("\0", 1),
            "%s",
            "7",
            "-1",
            "0.5",
            "BEGIN_CHAT_GROUPS",
            "\r\nDied\r\n{",
            "reflex",
            "WP_SABER",
            "EmotionalAttachments",
            "Name of bot...",
            // Numbers as a player may type them, colour codes and what the network shows as dots.
            "0,5",
            "1e3",
            "^0",
            "^1",
            "%",
            "@@@",
        };
        static constexpr std::string_view kWord =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-.";
        std::string s;
        const int kind = below(4);
        const std::size_t n = upTo(maxLength);
        switch (kind) {
        case 0:
            for (std::size_t i = 0; i < n && size_ > 0; ++i)
                s += static_cast<char>(byte());
            break;
        case 1:
            for (std::size_t i = 0; i < n; ++i)
                s += kWord[byte() % kWord.size()];
            break;
        case 2:
            for (std::size_t i = 0; i < n && s.size() < maxLength; ++i)
                s += kPieces[byte() % std::size(kPieces)];
            break;
        default:
            s.assign(n, kWord[byte() % kWord.size()]);
            break;
        }
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace vantrel::fuzz
