#include "weblink/firebase/FirebaseError.h"

namespace molvan {

std::string FirebaseError::description() const
{
    switch (m_kind) {
    case Kind::noSnapshot: return "No snapshot from Firebase message";
    case Kind::cannotCastToData: return "Cannot cast snapshot from Firebase to Data type";
    case Kind::cannotCastToDictionary: return "Cannot cast to dictionary";
    case Kind::unexpectedPropTypes: return "Properties types of SetProps are not what we expected";
    case Kind::notSignedIn: return "The realtime link has no database or session token to watch with";
    case Kind::watchEnded: return "The watch for the web button's props ended before they came";
    }
    return {};
}

} // namespace molvan
