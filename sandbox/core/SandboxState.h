#pragma once

#include "core/Fault.h"
#include "core/FixtureStore.h"
#include "core/Json.h"
#include "core/RawHeadCapture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace molvan::sandbox {

// What the sandbox knows of one checkout (one pay token) across requests.
struct CheckoutRecord {
    std::string fixture;
    std::string state = "PAYABLE";        // what the state poll answers
    std::optional<std::string> conversionType;
    Json approval;                        // the variables of the last APPROVE_PAYMENT, null before
};

// Everything the route modules share. Handlers run on the server's worker threads, so every member is
// behind one lock; callers get copies.
class SandboxState {
public:
    SandboxState(FixtureStore fixtures, std::string defaultFixture);

    // Fixtures. A pay token chooses its fixture: the token "pay-now", or "pay-now:<anything>" for a
    // unique token of the same fixture; any other token gets the default fixture.
    [[nodiscard]] const FixtureStore& fixtures() const { return m_fixtures; }
    [[nodiscard]] std::string defaultFixture() const;
    [[nodiscard]] bool setDefaultFixture(const std::string& name);
    [[nodiscard]] const Fixture& fixtureFor(const std::string& payToken) const;
    // The buyer a buyer access token names: the token "bo-kim", or "bo-kim:<anything>", gets the `user`
    // of buyers/bo-kim.json; any other token null (the fixture's own buyer answers).
    [[nodiscard]] const Json* buyerFor(const std::string& accessToken) const;

    // The checkout record of a pay token, made on first use.
    [[nodiscard]] CheckoutRecord checkout(const std::string& payToken);
    void updateCheckout(const std::string& payToken, const std::function<void(CheckoutRecord&)>& change);

    // Recorded requests, in arrival order.
    std::size_t record(Json entry);
    void amendRecord(std::size_t index, const std::function<void(Json&)>& change);
    [[nodiscard]] Json requests() const;
    void clearRequests();

    // Faults, used in the order they were added.
    void addFault(Fault fault);
    [[nodiscard]] std::optional<Fault> takeFault(const std::string& path, const std::string& operation);
    [[nodiscard]] Json faults() const;
    void clearFaults();

    // A fresh number for debug and correlation IDs.
    [[nodiscard]] std::uint64_t nextSerial();

    // The request heads as clients sent them (see RawHeadCapture).
    [[nodiscard]] RawHeadCapture& rawHeads() { return m_rawHeads; }

    // Back to the state after start: no requests, faults or checkouts, the first default fixture; then
    // the reset actions of the modules that keep state of their own run.
    void reset();
    // Adds an action to every reset (a module forgetting what it keeps). Register while routes are added.
    void onReset(std::function<void()> action);

private:
    [[nodiscard]] const Fixture& fixtureForLocked(const std::string& payToken) const;

    FixtureStore m_fixtures;
    RawHeadCapture m_rawHeads;
    const std::string m_initialDefault;
    mutable std::mutex m_mutex;
    std::string m_default;
    std::vector<Json> m_requests;
    std::vector<Fault> m_faults;
    std::map<std::string, CheckoutRecord> m_checkouts;
    std::vector<std::function<void()>> m_resetActions;
    std::uint64_t m_serial = 0;
};

} // namespace molvan::sandbox
