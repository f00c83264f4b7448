#include "game_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vantrel::game {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the game's conversions start: past every byte up to a space taken as a signed char.
std::size_t skipped(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] != '\0' && static_cast<signed char>(text[i]) <= ' ')
        ++i;
    return i;
}

// Where the game's reading of the number that starts at `i` ends, and how many digits it took.
struct Span {
    std::size_t end = 0;
    std::size_t digits = 0;
};
Span numberSpan(std::string_view t, std::size_t i, NumberKind kind) {
    Span s;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    for (; i < t.size() && isDigit(t[i]); ++i)
        ++s.digits;
    if (kind == NumberKind::Fraction && i < t.size() && t[i] == '.')
        for (++i; i < t.size() && isDigit(t[i]); ++i)
            ++s.digits;
    s.end = i;
    return s;
}

// What follows a number that the game ignores, as a fault.
NumberFault trailingFault(std::string_view t, std::size_t j, NumberKind kind) {
    const char c = t[j];
    const bool digitNext = j + 1 < t.size() && isDigit(t[j + 1]);
    if (kind == NumberKind::Fraction && c == ',' && digitNext) return NumberFault::Comma;
    if (kind == NumberKind::Whole && (c == '.' || c == ',')) return NumberFault::WholeOnly;
    const bool signNext = j + 2 < t.size() && (t[j + 1] == '+' || t[j + 1] == '-') && isDigit(t[j + 2]);
    if ((c == 'e' || c == 'E') && (digitNext || signNext)) return NumberFault::Exponent;
    return NumberFault::Trailing;
}

// The number the digits show against the one the game keeps.
bool inRange(std::string_view digits, double value, NumberKind kind) {
    const std::string s(digits);
    const double shown = std::strtod(s.c_str(), nullptr);
    if (kind == NumberKind::Whole) return shown == value; // both whole, exact below 2^53
    // The game sums the digits in single precision: a few units of its last place are its rounding.
    return std::isfinite(value) && std::fabs(value - shown) <= std::fabs(shown) * 0x1p-20;
}

} // namespace

bool isNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\xA0';
}

int asInt(std::string_view text) {
    std::size_t i = skipped(text);
    std::uint32_t sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? ~0u : 1u;
    std::uint32_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    return static_cast<std::int32_t>(value * sign);
}

float asFloat(std::string_view text) {
    std::size_t i = skipped(text);
    float sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1.0f : 1.0f;
    float value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + static_cast<float>(text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        // The game's "double" is single precision in its virtual machine, its fraction too.
        float fraction = 0.1f;
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            value += static_cast<float>(text[i] - '0') * fraction;
            fraction *= 0.1f;
        }
    }
    return value * sign;
}

NumberReading readNumber(std::string_view t, NumberKind kind) {
    NumberReading r;
    r.value = kind == NumberKind::Whole ? static_cast<double>(asInt(t)) : static_cast<double>(asFloat(t));
    const std::size_t start = skipped(t);
    const Span span = numberSpan(t, start, kind);
    std::size_t first = 0; // the first byte that is no blank
    while (first < t.size() && isNumberBlank(t[first]))
        ++first;
    if (span.digits == 0) {
        r.fault = first >= t.size() ? NumberFault::Empty : NumberFault::NoNumber;
        r.at = first;
        return r;
    }
    if (first < start) {
        r.fault = NumberFault::Skipped;
        r.at = first;
        return r;
    }
    for (std::size_t j = span.end; j < t.size(); ++j) {
        if (isNumberBlank(t[j])) continue;
        r.fault = trailingFault(t, j, kind);
        r.at = j;
        return r;
    }
    if (!inRange(t.substr(start, span.end - start), r.value, kind)) {
        r.fault = NumberFault::Range;
        r.at = start;
    }
    return r;
}

std::string numberText(double value, NumberKind kind) {
    if (kind == NumberKind::Whole) return std::to_string(static_cast<long long>(value));
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<float>(value)).ptr;
    return std::string(buf, end);
}

} // namespace vantrel::game
