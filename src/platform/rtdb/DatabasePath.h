#pragma once

#include "molvan/Error.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace molvan::rtdb {

// A location in the database, as checked segments. Every segment must be a valid database key:
// non-empty, at most 768 bytes, valid UTF-8 and free of ". $ # [ ] /" and control characters; an id
// from outside (a session UID, a message id) can therefore never reach another user's branch.
//
//   auto path = rtdb::DatabasePath::make({"users", sessionUID, "messages"});
//   if (!path) return fail(path.error());
//   path->child(replyId);            // checked the same way
//   path->encoded();                 // "/users/u%201/messages", each segment percent-encoded
class DatabasePath {
public:
    DatabasePath() = default; // the root

    [[nodiscard]] static Result<DatabasePath> make(std::initializer_list<std::string_view> segments);
    [[nodiscard]] static bool isValidKey(std::string_view key);

    [[nodiscard]] Result<DatabasePath> child(std::string_view segment) const;
    [[nodiscard]] const std::vector<std::string>& segments() const { return m_segments; }
    [[nodiscard]] bool isRoot() const { return m_segments.empty(); }
    // "/" joined, each segment percent-encoded; "" for the root.
    [[nodiscard]] std::string encoded() const;
    // "/" joined as written, for messages and logs (segments are keys, not secrets).
    [[nodiscard]] std::string text() const;

    friend bool operator==(const DatabasePath&, const DatabasePath&) = default;

private:
    std::vector<std::string> m_segments;
};

} // namespace molvan::rtdb
