#include "models/payload/GQLExtensions.h"

#include "platform/json/KeyedReader.h"
#include "models/core/TextForm.h"

namespace molvan {

json::Decoded<GQLExtensions> GQLExtensions::decode(const json::Value& value, const json::Path& path)
{
    json::KeyedReader in(value, path);
    GQLExtensions out;
    out.m_correlationID = in.optional<std::string>("correlationId");
    out.m_developerNotes = in.defaulted<std::vector<std::string>>("developerNotes");
    return in.finish(std::move(out));
}

void GQLExtensions::describe(models::TextForm& form) const
{
    form.field("developerNotes", m_developerNotes);
    form.field("correlationID", m_correlationID);
}

} // namespace molvan
