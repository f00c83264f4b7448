#pragma once
// Emotional attachments (up to four entries: name TAB level, CR LF after the first three)
// and the nine chat groups with their default lines.

#include "message.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

inline constexpr std::string_view kAttachmentNamePlaceholder = "Name of bot...";
inline constexpr std::string_view kDefaultAttachmentLevel = "2";
inline constexpr int kMaxAttachments = 4;

struct AttachmentList {
    std::string text;
    std::int16_t count = 0; // entries added since load or Clear; the limit looks at this alone
};

// Add: the name box may be emptied. Returns the message to show, if any.
std::optional<Message> AddAttachment(AttachmentList& list, std::string& nameBox, std::string_view level);
void ClearAttachments(AttachmentList& list);
// Shown on every click on the attachment list box.
Message attachmentLimitMessage();
// A click on the name box clears only the placeholder.
void ClickAttachmentName(std::string& nameBox);

struct ChatGroup {
    std::string_view name;        // block name in the personality file
    std::string_view box;         // "Text1"
    std::string_view label;       // "Label1"
    std::string_view caption;     // caption above the box
    std::string_view defaultText; // lines joined by CR LF, none at the end
};
inline constexpr std::size_t kChatGroupCount = 9;
extern const std::array<ChatGroup, kChatGroupCount> kChatGroups;

} // namespace vantrel
