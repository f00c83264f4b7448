#pragma once
// What the program tells the user. The logic decides the message; only the windows show it.

#include <string>
#include <string_view>
#include <utility>

namespace vantrel {

inline constexpr std::string_view kApplicationTitle = "Vantrel";

enum class Icon { None, Information, Critical };

struct Message {
    std::string text;
    Icon icon = Icon::None;
    std::string title = std::string(kApplicationTitle);

    bool operator==(const Message&) const = default;
};

// A refusal: the critical icon and the application title.
inline Message critical(std::string text) {
    return {std::move(text), Icon::Critical};
}

// Shows one modal message and returns when the user has dismissed it.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void show(const Message& m) = 0;
};

} // namespace vantrel
