#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace molvan::json {

// Where a value sits in a JSON document, for error texts: "data.checkoutSession.cart.items[2].name".
//
// A Path is a light view that chains to its parent: readers make child paths on the stack while they
// descend and render the text only when an error is made. Pass it down as `const Path&`; never store one
// beyond the decode call that received it. (Readers detach the paths they keep.)
//
//   const json::Path& root = json::Path::root();
//   json::Path items = root.key("cart").key("items");
//   items.index(2).key("name").toString();   // "cart.items[2].name"
class Path {
public:
    // The document itself; renders as the empty text.
    Path() = default;
    [[nodiscard]] static const Path& root();

    // A member of the object at this path. The key text must outlive the child.
    [[nodiscard]] Path key(std::string_view name) const { return Path(this, name); }
    // An element of the array at this path.
    [[nodiscard]] Path index(std::size_t position) const { return Path(this, position); }

    [[nodiscard]] bool isRoot() const { return m_step == Step::root; }

    // A path that holds its own rendered text instead of pointing at its parents, for readers that
    // outlive the frame that made their path.
    [[nodiscard]] static Path detached(const Path& path);

    // The dotted form. Keys that are not plain identifiers are quoted and shortened, so a hostile key
    // cannot flood or forge an error text.
    [[nodiscard]] std::string toString() const;

private:
    enum class Step { root, key, index, text };
    Path(const Path* parent, std::string_view name)
        : m_parent(parent)
        , m_key(name)
        , m_step(Step::key)
    {
    }
    Path(const Path* parent, std::size_t position)
        : m_parent(parent)
        , m_index(position)
        , m_step(Step::index)
    {
    }
    void appendTo(std::string& out) const;

    const Path* m_parent = nullptr;
    std::string_view m_key;
    std::size_t m_index = 0;
    std::string m_text;
    Step m_step = Step::root;
};

} // namespace molvan::json
