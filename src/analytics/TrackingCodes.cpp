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

template<typename Code, std::size_t N>
constexpr Table<Code, N> makeTable(const std::pair<Code, std::string_view> (&rows)[N])
{
    Table<Code, N> t {};
    for (std::size_t i = 0; i < N; ++i)
        t.rows[i] = rows[i];
    return t;
}

#define MOLVAN_ROW_EVENT(name, text) std::pair { TrackingEventName::name, std::string_view(text) },
#define MOLVAN_ROW_OUTCOME(name, text) std::pair { TrackingOutcome::name, std::string_view(text) },
#define MOLVAN_ROW_STATE(name, text) std::pair { TrackingState::name, std::string_view(text) },
#define MOLVAN_ROW_VIEW(name, text) std::pair { TrackingViewName::name, std::string_view(text) },

constexpr auto events = makeTable<TrackingEventName>({ MOLVAN_TRACKING_EVENT_NAMES(MOLVAN_ROW_EVENT) });
constexpr auto outcomes = makeTable<TrackingOutcome>({ MOLVAN_TRACKING_OUTCOMES(MOLVAN_ROW_OUTCOME) });
constexpr auto states = makeTable<TrackingState>({ MOLVAN_TRACKING_STATES(MOLVAN_ROW_STATE) });
constexpr auto views = makeTable<TrackingViewName>({ MOLVAN_TRACKING_VIEW_NAMES(MOLVAN_ROW_VIEW) });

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
