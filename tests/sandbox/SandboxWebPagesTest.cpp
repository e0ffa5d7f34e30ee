#include "SandboxClient.h"

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

namespace {

struct LookCase {
    const char* name;
    const char* hint;           // the Sec-CH-Prefers-Color-Scheme the reader sends, none when null
    bool leftToTheReader;       // the dark look comes under prefers-color-scheme: dark
    bool dark;                  // the dark look applies whatever the reader's preference
};

} // namespace

// The web pages' look: the reader's preference decides (prefers-color-scheme), unless its request says
// which look it shows with the colour-scheme hint; anything else in the hint counts as no hint.
TEST_F(SandboxTest, TheWebPagesTakeTheLookTheReaderAsksFor)
{
    const std::vector<LookCase> cases {
        {"no hint", nullptr, true, false},
        {"dark", "\"dark\"", false, true},
        {"light", "\"light\"", false, false},
        {"unknown", "\"sepia\"", true, false},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* path : {"/checkoutnow?token=EC-1&redirect_uri=zeverovu%3A%2F%2Fmolvanxo", "/legal/privacy"}) {
            SCOPED_TRACE(path);
            httplib::Headers headers;
            if (c.hint)
                headers.emplace("Sec-CH-Prefers-Color-Scheme", c.hint);
            const auto res = client->Get(path, headers);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200);
            EXPECT_EQ(res->get_header_value("Vary"), "Sec-CH-Prefers-Color-Scheme");
            const std::string& html = res->body;
            const auto media = html.find("@media (prefers-color-scheme: dark)");
            const auto darkBody = html.find("background: #2b2e2e");
            EXPECT_EQ(media != std::string::npos, c.leftToTheReader);
            EXPECT_EQ(darkBody != std::string::npos, c.leftToTheReader || c.dark);
            if (c.leftToTheReader) {
                EXPECT_GT(darkBody, media);
            }
            EXPECT_NE(html.find("background: #ffffff"), std::string::npos);
            const char* scheme = c.dark ? "content=\"dark\"" : c.leftToTheReader ? "content=\"light dark\"" : "content=\"light\"";
            EXPECT_NE(html.find(scheme), std::string::npos);
        }
    }
}
