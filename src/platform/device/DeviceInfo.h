#pragma once

#include <optional>
#include <string>

namespace molvan::platform {

// What the checkout reports about the device: the system's name and version and the machine model.
//
//   auto device = DeviceInfo::current();
//   std::string os = device.systemName + " " + device.systemVersion;
//   DeviceInfo::install(DeviceInfo{"iOS", "17.2", "iPhone12,1"});   // tests
struct DeviceInfo {
    std::string systemName;
    std::string systemVersion;
    // The kernel's machine field (uname), absent when it is not valid UTF-8 or cannot be read.
    std::optional<std::string> machine;

    [[nodiscard]] static DeviceInfo current();
    static void install(std::optional<DeviceInfo> info);

    // Decodes a raw machine field: absent unless it is valid UTF-8 (and not empty).
    [[nodiscard]] static std::optional<std::string> decodeMachine(const char* raw);

    bool operator==(const DeviceInfo&) const = default;
};

} // namespace molvan::platform
