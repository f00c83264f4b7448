#pragma once
// A bot source holding one definition. It counts the reads of the whole definition and can run a
// hook at that moment, the way the Other options window loads when the command first needs it.

#include "create_command.h"

#include <functional>
#include <utility>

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

    BotDefinition def;
    int definitionCalls = 0;
    std::function<void(BotDefinition&)> onDefinition;
};

} // namespace vantrel::test
