#pragma once
// UTF-8 to the single-byte Windows-1252 code page the game files are written in.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// nullopt when the text holds a character the code page cannot represent (or is not valid UTF-8);
// `bad`, if given, receives that character as UTF-8.
std::optional<std::string> toWindows1252(std::string_view utf8, std::string* bad = nullptr);
// The same into `out`, whose memory is reused; false (and `out` unspecified) where nullopt above.
bool toWindows1252(std::string_view utf8, std::string& out, std::string* bad = nullptr);
std::string fromWindows1252(std::string_view bytes);

} // namespace vantrel
