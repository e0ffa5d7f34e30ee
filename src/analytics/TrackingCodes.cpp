#include "analytics/TrackingCodes.h"

#include <array>

namespace molvan {

namespace {

template<typename Code, std::size_t N>
struct Table {
    std::array<std::pair<Code, std::string_view>, N> rows;

    [[nodiscard]] std::string_view text(Code code) const { return rows[static_cast<std::size_t>(code)].second; }
    [[nodiscard]] std::optional<Code> code(std::string_view text) const
    {
        for (const auto& [c, t] : rows)
            if (t == text)
                return c;
        return std::nullopt;
    }
};

#define MOLVAN_ROW_EVENT(name, text) std::pair { TrackingEventName::name, std::string_view(text) },
#define MOLVAN_ROW_OUTCOME(name, text) std::pair { TrackingOutcome::name, std::string_view(text) },
#define MOLVAN_ROW_STATE(name, text) std::pair { TrackingState::name, std::string_view(text) },
#define MOLVAN_ROW_VIEW(name, text) std::pair { TrackingViewName::name, std::string_view(text) },

constexpr auto events = [] {
    constexpr std::pair<TrackingEventName, std::string_view> rows[] = { MOLVAN_TRACKING_EVENT_NAMES(MOLVAN_ROW_EVENT) };
    Table<TrackingEventName, std::size(rows)> t {};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        t.rows[i] = rows[i];
    return t;
}();
constexpr auto outcomes = [] {
    constexpr std::pair<TrackingOutcome, std::string_view> rows[] = { MOLVAN_TRACKING_OUTCOMES(MOLVAN_ROW_OUTCOME) };
    Table<TrackingOutcome, std::size(rows)> t {};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        t.rows[i] = rows[i];
    return t;
}();
constexpr auto states = [] {
    constexpr std::pair<TrackingState, std::string_view> rows[] = { MOLVAN_TRACKING_STATES(MOLVAN_ROW_STATE) };
    Table<TrackingState, std::size(rows)> t {};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        t.rows[i] = rows[i];
    return t;
}();
constexpr auto views = [] {
    constexpr std::pair<TrackingViewName, std::string_view> rows[] = { MOLVAN_TRACKING_VIEW_NAMES(MOLVAN_ROW_VIEW) };
    Table<TrackingViewName, std::size(rows)> t {};
    for (std::size_t i = 0; i < std::size(rows); ++i)
        t.rows[i] = rows[i];
    return t;
}();

} // namespace

std::string_view toString(TrackingEventName code) { return events.text(code); }
std::string_view toString(TrackingOutcome code) { return outcomes.text(code); }
std::string_view toString(TrackingState code) { return states.text(code); }
std::string_view toString(TrackingViewName code) { return views.text(code); }

template<>
std::optional<TrackingEventName> trackingCode<TrackingEventName>(std::string_view text) { return events.code(text); }
template<>
std::optional<TrackingOutcome> trackingCode<TrackingOutcome>(std::string_view text) { return outcomes.code(text); }
template<>
std::optional<TrackingState> trackingCode<TrackingState>(std::string_view text) { return states.code(text); }
template<>
std::optional<TrackingViewName> trackingCode<TrackingViewName>(std::string_view text) { return views.code(text); }

} // namespace molvan
