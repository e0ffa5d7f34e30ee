#pragma once

#include "core/Module.h"

#include <string>

namespace molvan::sandbox {

// Pictures the fixtures point at (card pictures, profile pictures): GET /images/<name> answers the file
// fixtures/images/<name> with its image content type. Names are plain file names (letters, digits, ".",
// "-", "_"); anything else, or a missing file, is 404. Requests are recorded and take faults by path
// ({"path": "/images/card-night.png", "status": 404}).
//
// Fixtures write picture addresses as "{{sandbox}}/images/<name>"; the GraphQL answers replace
// "{{sandbox}}" with the address the request came to, so the checkout fetches them from this sandbox.
//
// Two generated pictures test a client's limits: "/images/oversized.png" answers 50 MB with an image
// content type, "/images/not-an-image.png" a text body labelled as a PNG.
class ImagesModule final : public Module {
public:
    static constexpr const char* placeholder = "{{sandbox}}";
    static constexpr std::size_t oversizedBytes = 50u * 1024 * 1024;

    [[nodiscard]] std::string name() const override { return "images"; }
    void registerRoutes(Router& router) override;

    // The content type of a picture file by its extension; empty for anything not served.
    [[nodiscard]] static std::string contentTypeOf(const std::string& fileName);
    [[nodiscard]] static bool isPlainFileName(const std::string& name);
};

} // namespace molvan::sandbox
