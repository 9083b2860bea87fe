// Built against the settings compiled for start-up failure tests.
#include <gtest/gtest.h>

#include <string>

#include "settings/app_settings.hpp"

namespace {

TEST(FailingSettings, BuildingTheContextThrows) {
    try {
        qel::build_app_context(qel::embedded_assets());
        ADD_FAILURE() << "context was built";
    } catch (const qel::ContextError& e) {
        EXPECT_NE(std::string(e.what()).find("invalid semantic version \"0.1\""), std::string::npos) << e.what();
    }
}

}  // namespace
