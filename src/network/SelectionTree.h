#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace molvan {

// A GraphQL selection set written as a tree, and its text in the checkout's layout: one field per line,
// two more spaces per level, " {" after a field with a sub-selection, "}" on a line of its own, no
// trailing line break. Keeps the big documents readable in code and checkable by shape.
//
//   SelectionTree::document("query Q($token: String!)", {
//       {"checkoutSession(token: $token)", {"state"}},
//   });
//   // "query Q($token: String!) {\n  checkoutSession(token: $token) {\n    state\n  }\n}"
class SelectionTree {
public:
    struct Field {
        Field(const char* name)
            : name(name)
        {
        }
        Field(const char* name, std::initializer_list<Field> selection)
            : name(name)
            , selection(selection)
        {
        }
        Field(const char* name, std::vector<Field> selection)
            : name(name)
            , selection(std::move(selection))
        {
        }
        std::string name; // with its arguments, as written
        std::vector<Field> selection;
    };

    [[nodiscard]] static std::string document(const std::string& header, std::initializer_list<Field> selection);
};

} // namespace molvan
