/*
 * Builds the default Kyle and checks its force string and the name line of its roster entry.
 */
#include "personality_file.h"
#include "roster_entry.h"

#include <gtest/gtest.h>

TEST(Smoke, DefaultForceString) {
    auto d = vantrel::BotDefinition::defaults("Kyle");
    EXPECT_EQ(vantrel::forceString(d.force), "7-1-010000000000000110");
    EXPECT_NE(vantrel::writeRosterEntry(d).find("name\t\"Kyle\""), std::string::npos);
}
