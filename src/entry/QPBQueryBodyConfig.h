#pragma once

#include <string>

namespace molvan {

// The web payment button's session data, from which a web-button configuration takes its realtime session,
// page and button session. `sdkMeta` is carried and read by nothing.
//
//   auto body = std::make_shared<QPBQueryBodyConfig>(QPBQueryBodyConfig{"meta", "uid-1", "https://shop/x", "btn-1"});
struct QPBQueryBodyConfig {
    std::string sdkMeta;
    std::string sessionUID;
    std::string pageUrl;
    std::string buttonSessionID;
};

} // namespace molvan
