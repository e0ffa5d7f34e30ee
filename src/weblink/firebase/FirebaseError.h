#pragma once

#include "molvan/Error.h"

#include <memory>

namespace molvan {

// What went wrong reading the web button's props from the realtime link. The texts are the errors'
// descriptions; the onError message to the web page carries them.
class FirebaseError final : public Error {
public:
    enum class Kind {
        noSnapshot,          // "No snapshot from Firebase message"
        cannotCastToData,    // "Cannot cast snapshot from Firebase to Data type"
        cannotCastToDictionary, // "Cannot cast to dictionary"
        unexpectedPropTypes, // "Properties types of SetProps are not what we expected"
        notSignedIn,         // "The realtime link has no database or session token to watch with"
        watchEnded,          // "The watch for the web button's props ended before they came"
    };

    explicit FirebaseError(Kind kind)
        : m_kind(kind)
    {
    }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] std::string description() const override;
    [[nodiscard]] std::string domain() const override { return "FirebaseError"; }

    [[nodiscard]] static ErrorPtr make(Kind kind) { return std::make_shared<FirebaseError>(kind); }

private:
    Kind m_kind;
};

} // namespace molvan
