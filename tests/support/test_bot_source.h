#pragma once
// A bot source holding one definition. It counts the reads of the whole definition and can run a
// hook at that moment, the way the Other options window loads when the command first needs it; it
// notes the empty boxes the command points to.

#include "create_command.h"

#include <functional>
#include <utility>
#include <vector>

namespace vantrel::test {

class TestBotSource final : public BotSource {
public:
    explicit TestBotSource(BotDefinition d)
        : def(std::move(d)) {}

    std::string botName() override { return def.botName; }
    BotDefinition& definition() override {
        ++definitionCalls;
        if (onDefinition) onDefinition(def);
        return def;
    }
    void showEmptyValue(const ValueBox& box) override { emptyShown.push_back(box); }

    BotDefinition def;
    int definitionCalls = 0;
    std::vector<ValueBox> emptyShown; // the boxes the command pointed to after "Enter all values!"
    std::function<void(BotDefinition&)> onDefinition;
};

} // namespace vantrel::test
