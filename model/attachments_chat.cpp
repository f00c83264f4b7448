/*
 * Builds a bot's emotional-attachment text entry by entry and holds the default chat lines.
 * AddAttachment moves a typed name and a level into the list and raises the count, while
 * ClearAttachments empties text and count together so that adding can start again from zero. A
 * refusal comes back as a message for the caller and leaves both list and name box untouched.
 */
#include "attachments_chat.h"

namespace vantrel {

// Row order matters: OtherOptions::loadedFor copies the default text of row i into chat[i].
const std::array<ChatGroup, kChatGroupCount> kChatGroups = {{
    {"Died", "Text1", "Label1", "Say when you die...", "Lucky shot.\r\nHow did that happen?!"},
    {"Killed", "Text2", "Label2", "Say when you killed...",
     "Now THAT is what I would call skill!\r\nLooks like I've still got it!"},
    {"BelovedKilled", "Text3", "Label3", "Beloved killed", "%s! You'll pay dearly for that, %a!\r\n%s! NO!"},
    {"Hatred", "Text4", "Label4", "Hatred...", "For what you have done, you will pay %s!"},
    {"KilledHatedOne", "Text5", "Label5", "Killed hated one...",
     "Finally, I have my revenge.\r\nTake that as a lesson."},
    {"KilledOnPurposeByLove", "Text6", "Label6", "Killed on purpose by love...", "%s, what are you doing?!"},
    {"GeneralGreetings", "Text7", "Label7", "General greetings...", "Is this where the action is?"},
    {"ResponseGreetings", "Text8", "Label8", "Response greetings...", "Should we be scared yet?"},
    {"OrderAccepted", "Text9", "Label9", "Order accepted...", "Don't worry, I am on it."},
}};

std::optional<Message> AddAttachment(AttachmentList& list, std::string& nameBox, std::string_view level) {
    if (nameBox == kAttachmentNamePlaceholder) return Message{"Enter name of bot!", Icon::Information};
    if (list.count == kMaxAttachments) return Message{"4 lines already exist!", Icon::Critical};
    list.text += nameBox;
    list.text += '\t';
    list.text += level;
    // With three entries already counted, this one is the fourth, so a full list holds four
    // entries but three line ends.
    if (list.count == kMaxAttachments - 1) {
        // The last entry gets no line end, and its name stays in the box.
        list.count = kMaxAttachments;
        return std::nullopt;
    }
    list.text += "\r\n";
    ++list.count;
    nameBox.clear();
    return std::nullopt;
}

void ClearAttachments(AttachmentList& list) {
    list.text.clear();
    list.count = 0;
}

Message attachmentLimitMessage() {
    return {"There is a limit of 4 emotional attachments per bot!", Icon::Information, "Warning!"};
}

void ClickAttachmentName(std::string& nameBox) {
    if (nameBox == kAttachmentNamePlaceholder) nameBox.clear();
}

} // namespace vantrel
