#pragma once

#include "core/Json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace molvan::sandbox {

// The fixture checkouts of the sandbox, one JSON file each in the fixture folder, named by the file's
// stem ("plain-card.json" is the fixture "plain-card").
//
// A fixture file is the body the sandbox answers GET_USER_AND_CHECKOUT_SESSION with ("data" and
// "extensions"), so the checkout's own decoder can read it as it stands. Hints for the other answers sit
// under a "sandbox" member, which the sandbox strips before answering:
//   "sandbox": {
//     "description": "...",
//     "state": "PAYABLE",                  // first answer of the state poll
//     "eligibility": {"eligibility": true, "ineligibilityReason": ""},
//     "approvePayment": {...}              // members laid over the generated approve answer
//   }
//
// Buyers other than a fixture's own sit in the "buyers" subfolder, one `user` object a file
// ("buyers/bo-kim.json" is the buyer "bo-kim"): a buyer access token names one the way a pay token names
// a fixture, so a log-out followed by another login can bring a different buyer into the same checkout.
struct Fixture {
    std::string name;
    std::string description;
    Json payload;  // the answer body, without "sandbox"
    Json hints;    // the "sandbox" member, an object (empty when absent)

    // Every plan id the buyer may select (all plans, solo plans and split plans of every option).
    [[nodiscard]] std::vector<std::string> planIds() const;
    [[nodiscard]] std::vector<std::string> addressIds() const;
};

class FixtureStore {
public:
    // Loads every *.json of `folder`. A file that is not a JSON object with "data" fails the load, and the
    // error names it.
    [[nodiscard]] bool load(const std::string& folder, std::string& error);

    [[nodiscard]] const Fixture* find(const std::string& name) const;
    // The `user` object of a buyer of the "buyers" subfolder, or null.
    [[nodiscard]] const Json* buyer(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> names() const;
    [[nodiscard]] bool empty() const { return m_fixtures.empty(); }

private:
    std::map<std::string, Fixture> m_fixtures;
    std::map<std::string, Json> m_buyers;
};

} // namespace molvan::sandbox
