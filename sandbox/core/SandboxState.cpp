#include "core/SandboxState.h"

namespace molvan::sandbox {

SandboxState::SandboxState(FixtureStore fixtures, std::string defaultFixture)
    : m_fixtures(std::move(fixtures))
    , m_initialDefault(std::move(defaultFixture))
    , m_default(m_initialDefault)
{
}

std::string SandboxState::defaultFixture() const
{
    std::lock_guard lock(m_mutex);
    return m_default;
}

bool SandboxState::setDefaultFixture(const std::string& name)
{
    if (!m_fixtures.find(name))
        return false;
    std::lock_guard lock(m_mutex);
    m_default = name;
    return true;
}

const Fixture& SandboxState::fixtureFor(const std::string& payToken) const
{
    std::lock_guard lock(m_mutex);
    return fixtureForLocked(payToken);
}

const Fixture& SandboxState::fixtureForLocked(const std::string& payToken) const
{
    auto colon = payToken.find(':');
    if (const Fixture* f = m_fixtures.find(payToken.substr(0, colon)))
        return *f;
    // The server refuses to start without its default fixture, so this always finds one.
    return *m_fixtures.find(m_default);
}

const Json* SandboxState::buyerFor(const std::string& accessToken) const
{
    // Loaded once at start and never changed, so no lock is needed.
    return accessToken.empty() ? nullptr : m_fixtures.buyer(accessToken.substr(0, accessToken.find(':')));
}

CheckoutRecord SandboxState::checkout(const std::string& payToken)
{
    std::lock_guard lock(m_mutex);
    auto it = m_checkouts.find(payToken);
    if (it == m_checkouts.end()) {
        const Fixture& fixture = fixtureForLocked(payToken);
        CheckoutRecord record;
        record.fixture = fixture.name;
        record.state = fixture.hints.value("state", std::string("PAYABLE"));
        it = m_checkouts.emplace(payToken, std::move(record)).first;
    }
    return it->second;
}

void SandboxState::updateCheckout(const std::string& payToken, const std::function<void(CheckoutRecord&)>& change)
{
    (void)checkout(payToken);
    std::lock_guard lock(m_mutex);
    change(m_checkouts[payToken]);
}

std::size_t SandboxState::record(Json entry)
{
    std::lock_guard lock(m_mutex);
    entry["seq"] = m_requests.size() + 1;
    m_requests.push_back(std::move(entry));
    return m_requests.size() - 1;
}

void SandboxState::amendRecord(std::size_t index, const std::function<void(Json&)>& change)
{
    std::lock_guard lock(m_mutex);
    if (index < m_requests.size())
        change(m_requests[index]);
}

Json SandboxState::requests() const
{
    std::lock_guard lock(m_mutex);
    Json list = Json::array();
    for (const Json& r : m_requests)
        list.push_back(r);
    return list;
}

void SandboxState::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void SandboxState::addFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

std::optional<Fault> SandboxState::takeFault(const std::string& path, const std::string& operation)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (!it->matches(path, operation))
            continue;
        Fault used = *it;
        if (it->times > 0 && --it->times == 0)
            m_faults.erase(it);
        return used;
    }
    return std::nullopt;
}

Json SandboxState::faults() const
{
    std::lock_guard lock(m_mutex);
    Json list = Json::array();
    for (const Fault& f : m_faults)
        list.push_back(f.toJson());
    return list;
}

void SandboxState::clearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::uint64_t SandboxState::nextSerial()
{
    std::lock_guard lock(m_mutex);
    return ++m_serial;
}

void SandboxState::reset()
{
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(m_mutex);
        m_requests.clear();
        m_faults.clear();
        m_checkouts.clear();
        m_default = m_initialDefault;
        actions = m_resetActions;
    }
    // Outside the lock: an action takes its module's own lock and may read this state.
    for (const auto& action : actions)
        action();
}

void SandboxState::onReset(std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_resetActions.push_back(std::move(action));
}

} // namespace molvan::sandbox
