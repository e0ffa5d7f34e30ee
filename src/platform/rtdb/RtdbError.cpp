#include "platform/rtdb/RtdbError.h"

namespace molvan::rtdb {

std::string RtdbError::description() const
{
    const char* what = "";
    switch (m_kind) {
    case RtdbErrorKind::notConfigured: what = "The realtime database is not configured"; break;
    case RtdbErrorKind::invalidPath: what = "Invalid realtime database path"; break;
    case RtdbErrorKind::signInFailed: what = "Realtime database sign-in failed"; break;
    case RtdbErrorKind::notSignedIn: what = "Not signed in to the realtime database"; break;
    case RtdbErrorKind::permissionDenied: what = "Realtime database permission denied"; break;
    case RtdbErrorKind::serverError: what = "Realtime database server error"; break;
    case RtdbErrorKind::network: what = "Realtime database request failed"; break;
    case RtdbErrorKind::protocol: what = "Realtime database protocol error"; break;
    }
    return m_detail.empty() ? std::string(what) : std::string(what) + ": " + m_detail;
}

} // namespace molvan::rtdb
