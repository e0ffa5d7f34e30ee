#pragma once
// Tests that run once in the light look and once in the dark, naming their screenshots to match.
//
//   class HomeScreens : public LightAndDark {};
//   MOLVAN_LIGHT_AND_DARK(HomeScreens);
//   TEST_P(HomeScreens, ...) { test::saveScreenshot(window, shot("home")); } // home-light.png, home-dark.png
#include "ui/foundation/Colors.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace molvan::e2e {

class LightAndDark : public ::testing::TestWithParam<InterfaceStyle> {
protected:
    void SetUp() override { Appearance::set(GetParam()); }
    void TearDown() override { Appearance::set(InterfaceStyle::light); }
    [[nodiscard]] QString shot(const char* name) const
    {
        return QString::fromLatin1(name) + (GetParam() == InterfaceStyle::dark ? "-dark" : "-light");
    }
};

inline std::string styleName(const ::testing::TestParamInfo<InterfaceStyle>& info)
{
    return info.param == InterfaceStyle::dark ? "dark" : "light";
}

} // namespace molvan::e2e

#define MOLVAN_LIGHT_AND_DARK(Suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Styles, Suite, ::testing::Values(InterfaceStyle::light, InterfaceStyle::dark),     \
        ::molvan::e2e::styleName)
