#include "platform/bundle/BundleInfo.h"
#include "platform/device/DeviceInfo.h"
#include "platform/locale/LocaleInfo.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace molvan::platform {
namespace {

TEST(BundleInfoTest, TextValuesOnlyAndInjectable)
{
    BundleInfo::install(QVariantMap {
        { BundleInfo::nameKey, QString("Shop") },
        { BundleInfo::identifierKey, 42 },
        { BundleInfo::shortVersionKey, QStringList { "1.0" } },
        { BundleInfo::versionKey, QString("7") },
    });
    EXPECT_EQ(BundleInfo::text(BundleInfo::nameKey), "Shop");
    EXPECT_EQ(BundleInfo::text(BundleInfo::identifierKey), std::nullopt);
    EXPECT_EQ(BundleInfo::text(BundleInfo::shortVersionKey), std::nullopt);
    EXPECT_EQ(BundleInfo::text(BundleInfo::versionKey), "7");

    BundleInfo::install(std::nullopt);
    EXPECT_FALSE(BundleInfo::infoDictionary().has_value());
    EXPECT_EQ(BundleInfo::text(BundleInfo::nameKey), std::nullopt);

    BundleInfo::restoreDefault();
    // The test program's application name.
    EXPECT_EQ(BundleInfo::text(BundleInfo::nameKey), QCoreApplication::applicationName().toStdString());
}

TEST(DeviceInfoTest, MachineFieldMustBeUtf8)
{
    EXPECT_EQ(DeviceInfo::decodeMachine("x86_64"), "x86_64");
    EXPECT_EQ(DeviceInfo::decodeMachine("iPhone12,1"), "iPhone12,1");
    EXPECT_EQ(DeviceInfo::decodeMachine("bad\xff\xfe"), std::nullopt);
    EXPECT_EQ(DeviceInfo::decodeMachine(""), std::nullopt);
    EXPECT_TRUE(DeviceInfo::current().machine.has_value()); // uname works here

    DeviceInfo::install(DeviceInfo { "iOS", "17.2", "iPhone12,1" });
    EXPECT_EQ(DeviceInfo::current().systemName, "iOS");
    DeviceInfo::install(std::nullopt);
    EXPECT_NE(DeviceInfo::current().systemName, "iOS");
}

TEST(LocaleInfoTest, CLocaleGivesNothing)
{
    struct Case {
        const char* name;
        std::optional<std::string> region;
        std::optional<std::string> currency;
    };
    const Case cases[] = {
        { "C", std::nullopt, std::nullopt },
        { "en_US", "US", "USD" },
        { "de_DE", "DE", "EUR" },
        { "fr", "FR", "EUR" }, // a bare language takes its default territory
    };
    for (const auto& c : cases) {
        const auto info = LocaleInfo::from(QLocale(c.name));
        EXPECT_EQ(info.regionCode, c.region) << c.name;
        EXPECT_EQ(info.currencyCode, c.currency) << c.name;
    }
    LocaleInfo::install(LocaleInfo { "JP", "JPY" });
    EXPECT_EQ(LocaleInfo::current().regionCode, "JP");
    LocaleInfo::install(std::nullopt);
}

} // namespace
} // namespace molvan::platform
