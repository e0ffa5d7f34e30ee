#pragma once

#include <QUrl>

#include <string>

namespace molvan::rtdb {

// A configured realtime-database application: where its database lives, where custom tokens are
// exchanged for ID tokens, and the project's public API key. The host makes one from its own settings;
// nothing here has a built-in address, so a checkout never talks to a service it was not pointed at.
// Both URLs must be https (plain http only to loopback, for the sandbox and tests).
//
//   rtdb::RealtimeApp app{.databaseURL = QUrl("https://shop-db.example"),
//                         .authBaseURL = QUrl("https://identity.example"), .apiKey = settings.apiKey};
//   auto database = rtdb::RealtimeDatabase::create(app);
struct RealtimeApp {
    // The database root, e.g. "https://shop-db.example" (a path prefix is kept).
    QUrl databaseURL;
    // The identity service's base; sign-in posts to <base>/v1/accounts:signInWithCustomToken.
    QUrl authBaseURL;
    // Public project key sent as the "key" query item of the sign-in; never logged.
    std::string apiKey;

    [[nodiscard]] bool isComplete() const { return databaseURL.isValid() && authBaseURL.isValid() && !apiKey.empty(); }
};

} // namespace molvan::rtdb
