#pragma once
// How the game module reads its numbers: the game's own atoi and atof, as the QVM build players run
// has them, and whether a text shows the number they give. Input is the raw bytes (Windows-1252).

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel::game {

// The game's atoi: every byte up to a space (as a signed char, so every byte from 0x80 up too) is
// skipped, then a sign and digits, wrapping at 32 bits; trailing text is ignored, no number reads as 0.
int asInt(std::string_view text);
// The game's atof: the same skipping and sign, digits, then one "." and digits, summed in single
// precision; no exponent, no comma.
float asFloat(std::string_view text);

// How a value is read: by atoi (a whole number) or by atof (a fraction).
enum class NumberKind { Whole, Fraction };

// Why a text does not show the number the game reads from it.
enum class NumberFault {
    None,      // it shows its number, blanks around it or not
    Empty,     // nothing but blanks
    NoNumber,  // no digit where the game looks for one
    Skipped,   // the game skips a character that is no blank before the number
    Comma,     // a decimal comma, where the game takes only a point
    WholeOnly, // a point or comma where the game reads a whole number
    Exponent,  // "e" and a power, which the game does not read
    Trailing,  // anything else after the number
    Range,     // beyond what the game's number holds
};

struct NumberReading {
    NumberFault fault = NumberFault::None;
    double value = 0;   // what the game reads
    std::size_t at = 0; // where the fault starts in the text
};

// The blanks a number may have around it: space, TAB and the no-break space.
bool isNumberBlank(char c);
NumberReading readNumber(std::string_view text, NumberKind kind);
// The game's value as a message writes it: "0", "-12", "0.5".
std::string numberText(double value, NumberKind kind);

} // namespace vantrel::game
