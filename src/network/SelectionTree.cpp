#include "network/SelectionTree.h"

namespace molvan {

namespace {

void print(std::string& out, const SelectionTree::Field& field, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += "\n" + indent + field.name;
    if (field.selection.empty())
        return;
    out += " {";
    for (const auto& child : field.selection)
        print(out, child, depth + 1);
    out += "\n" + indent + "}";
}

} // namespace

std::string SelectionTree::document(const std::string& header, std::initializer_list<Field> selection)
{
    std::string out = header + " {";
    for (const auto& field : selection)
        print(out, field, 1);
    return out + "\n}";
}

} // namespace molvan
