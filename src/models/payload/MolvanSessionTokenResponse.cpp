#include "models/payload/MolvanSessionTokenResponse.h"

#include "models/core/TextForm.h"
#include "platform/json/KeyedReader.h"

namespace molvan {

using Response = MolvanSessionTokenResponse;

json::Decoded<Response::Payload::Firebase::Authentication> Response::Payload::Firebase::Authentication::decode(
    const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Authentication out;
    out.m_sessionToken = in.required<std::string>("sessionToken");
    return in.finish(std::move(out));
}

json::Decoded<Response::Payload::Firebase> Response::Payload::Firebase::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Firebase out;
    out.m_authentication = in.required<Authentication>("auth");
    return in.finish(std::move(out));
}

json::Decoded<Response::Payload> Response::Payload::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Payload out;
    out.m_firebase = in.required<Firebase>("firebase");
    return in.finish(std::move(out));
}

json::Decoded<Response::Extensions> Response::Extensions::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Extensions out;
    out.m_correlationID = in.required<std::string>("correlationId");
    return in.finish(std::move(out));
}

json::Decoded<Response> Response::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    Response out;
    out.m_data = in.required<Payload>("data");
    out.m_extensions = in.required<Extensions>("extensions");
    return in.finish(std::move(out));
}

void Response::describe(models::TextForm& form) const
{
    form.field("sessionToken", sessionToken(), models::Redact::secret);
    form.field("correlationID", m_extensions.correlationID());
}

} // namespace molvan
