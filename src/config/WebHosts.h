#pragma once

#include <QUrl>

#include <string>

namespace molvan {

// The Molvan web hosts the client talks to, and the base address of the custom environment.
//
// The custom environment is where a host points the checkout at a server of its own (the demo and the
// tests point it at the local sandbox). Its address is a process-wide setting, empty by default; with it
// empty, custom requests fail at once and nothing is sent anywhere. `Environment`'s static settings keep
// it here.
//
//   WebHosts::setCustomWebBaseURL(QUrl("http://127.0.0.1:8787"));
class WebHosts {
public:
    static constexpr const char* productionWebHost = "www.molvan.com";
    static constexpr const char* sandboxWebHost = "www.sandbox.molvan.com";

    // "https://www.molvan.com": the Origin of every operation sent through the query path.
    [[nodiscard]] static std::string productionWebOrigin();

    // Scheme, host and port (and an optional path prefix); empty by default.
    [[nodiscard]] static QUrl customWebBaseURL();
    static void setCustomWebBaseURL(const QUrl& url);
};

} // namespace molvan
