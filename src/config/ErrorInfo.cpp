#include "molvan/ErrorInfo.h"

namespace molvan {

struct ErrorInfo::Fields {
    std::optional<std::string> reason;
    std::shared_ptr<const CorrelationIDs> correlationIDs;
    std::optional<Cause> cause;
    bool endsSession = true;
};

ErrorInfo::ErrorInfo(std::optional<std::string> reason, std::shared_ptr<const CorrelationIDs> correlationIDs,
                     std::optional<Cause> cause, bool endsSession)
    : m_fields(std::make_shared<const Fields>(Fields{std::move(reason),
          correlationIDs ? std::move(correlationIDs) : std::make_shared<const CorrelationIDs>(), std::move(cause),
          endsSession}))
{
}

ErrorInfo::~ErrorInfo() = default;
ErrorInfo::ErrorInfo(const ErrorInfo&) = default;
ErrorInfo& ErrorInfo::operator=(const ErrorInfo&) = default;

const std::optional<std::string>& ErrorInfo::reason() const { return m_fields->reason; }
const std::shared_ptr<const CorrelationIDs>& ErrorInfo::correlationIDs() const { return m_fields->correlationIDs; }
const std::optional<ErrorInfo::Cause>& ErrorInfo::cause() const { return m_fields->cause; }
bool ErrorInfo::endsSession() const { return m_fields->endsSession; }

} // namespace molvan
