#pragma once

#include "analytics/TrackingService.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace molvan::test {

// Installs itself as the TrackingService while it lives and records every report and tracking call.
//
//   auto tracking = TrackingRecorder::install();
//   runTheStep();
//   EXPECT_EQ(tracking->named("inapp_xo_entry").size(), 1u);
class TrackingRecorder final : public TrackingService {
public:
    struct Call {
        std::string method; // "track", "trackTransition", "bug", "config", "network", "user", or the TrackApp name
        std::string name;   // event or transition name; empty for error reports
        EntryKind kind = EntryKind::generic;
        std::optional<std::string> outcome, state, message, firstView, secondView;
        std::optional<std::string> reason, category, debugId;
        bool success = false;
        bool notifyHost = false;
        ErrorPtr error;
        CodeLocation where{"", "", 0};
    };

    [[nodiscard]] static std::shared_ptr<TrackingRecorder> install();
    ~TrackingRecorder() override;

    [[nodiscard]] std::vector<Call> calls() const;
    [[nodiscard]] std::vector<Call> withMethod(const std::string& method) const;
    [[nodiscard]] std::vector<Call> named(const std::string& name) const;
    void clear();

    void track(EntryKind kind, const std::string& event, const CodeLocation& where, std::optional<std::string> outcome,
               std::optional<std::string> state, std::optional<std::string> message, std::optional<std::string> firstView,
               std::optional<std::string> secondView) override;
    void trackTransition(const std::string& name, const CodeLocation& where, const std::string& outcome,
                         const std::string& state, const std::string& text) override;
    void bug(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override;
    void config(const std::string& message, ErrorPtr error, bool notifyHost, const CodeLocation& where) override;
    void network(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override;
    void user(std::optional<std::string> message, ErrorPtr error, const CodeLocation& where) override;
    void didUpdateClientConfig(bool success, std::optional<std::string> reason, const CodeLocation& where) override;
    void eligibilityCheck(bool success, const std::string& message, const CodeLocation& where) override;
    void willUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) override;
    void didUpgradeLSAT(bool success, std::optional<std::string> reason, const CodeLocation& where) override;
    void willFallBackToWeb(const std::string& state, const std::string& reason, const std::string& category,
                           const std::string& message, std::optional<std::string> debugId,
                           const CodeLocation& where) override;
    void profileShown(const CodeLocation& where) override;

private:
    TrackingRecorder() = default;
    void add(Call call);
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
};

} // namespace molvan::test
