#pragma once

#include "platform/json/Document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace molvan::test {

using Kind = json::DecodeError::Kind;

// One document a record must reject, with the error kind and JSON path it must name.
struct Rejection {
    const char* what;
    std::string json;
    Kind kind;
    std::string path;
};

inline std::ostream& operator<<(std::ostream& os, const Rejection& r)
{
    return os << r.what;
}

template<typename T>
T decodeOk(const std::string& text)
{
    auto decoded = json::Document::decodeTyped<T>(text);
    if (!decoded) {
        ADD_FAILURE() << "expected to decode: " << text << "\n  but: " << decoded.error().description();
        return T{};
    }
    return std::move(*decoded);
}

template<typename T>
void expectRejected(const std::vector<Rejection>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto decoded = json::Document::decodeTyped<T>(c.json);
        ASSERT_FALSE(decoded) << c.json;
        EXPECT_EQ(decoded.error().kind(), c.kind) << decoded.error().description();
        EXPECT_EQ(decoded.error().path(), c.path) << decoded.error().description();
    }
}

inline std::string fixture(const std::string& name)
{
    const auto path = std::filesystem::path(MOLVAN_SOURCE_DIR) / "tests" / "models" / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    EXPECT_FALSE(buffer.str().empty()) << "missing fixture " << path;
    return buffer.str();
}

} // namespace molvan::test
