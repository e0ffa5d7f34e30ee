#include "images/ImagesModule.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace molvan::sandbox {

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), text.rbegin());
}

} // namespace

bool ImagesModule::isPlainFileName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

std::string ImagesModule::contentTypeOf(const std::string& fileName)
{
    if (endsWith(fileName, ".png"))
        return "image/png";
    if (endsWith(fileName, ".jpg") || endsWith(fileName, ".jpeg"))
        return "image/jpeg";
    if (endsWith(fileName, ".gif"))
        return "image/gif";
    return {};
}

void ImagesModule::registerRoutes(Router& router)
{
    router.get(R"(/images/([^/]+))", [](Exchange& ex) {
        const std::string name = ex.request.matches[1];
        const std::string type = contentTypeOf(name);
        if (!isPlainFileName(name) || type.empty()) {
            ex.json(404, {{"error", "no such picture"}});
            return;
        }
        if (name == "oversized.png") {
            // Generated as it is sent: the client must stop reading long before the end.
            ex.response.status = 200;
            ex.response.set_content_provider(oversizedBytes, type,
                [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    static const std::string block(64 * 1024, '\0');
                    (void)offset;
                    sink.write(block.data(), std::min(length, block.size()));
                    return true;
                });
            return;
        }
        if (name == "not-an-image.png") {
            ex.response.status = 200;
            ex.response.set_content("this is plain text, not a picture", type);
            return;
        }
        std::ifstream file(std::string(MOLVAN_SANDBOX_FIXTURE_DIR) + "/images/" + name, std::ios::binary);
        if (!file) {
            ex.json(404, {{"error", "no such picture"}});
            return;
        }
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ex.response.status = 200;
        ex.response.set_content(bytes, type);
    });
}

} // namespace molvan::sandbox
