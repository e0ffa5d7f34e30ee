// The sandbox's picture route: what the fixtures' picture addresses fetch, and the faults a client of
// it must survive.
#include "SandboxClient.h"

#include "images/ImagesModule.h"

using namespace molvan::sandbox;
using namespace molvan::sandbox::test;

TEST_F(SandboxTest, PicturesAreServedByPlainNameWithTheirImageType)
{
    struct Case {
        std::string path;
        int status;
        std::string contentType;
    };
    const std::vector<Case> cases{
        {"/images/card-night.png", 200, "image/png"},
        {"/images/card-sand.png", 200, "image/png"},
        {"/images/not-an-image.png", 200, "image/png"},
        {"/images/no-such-card.png", 404, "application/json"},
        {"/images/..%2Fplain-card.json", 404, "application/json"},
        {"/images/plain-card.json", 404, "application/json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto res = client->Get(c.path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
    }
    auto png = client->Get("/images/card-night.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->body.substr(1, 3), "PNG");
    EXPECT_FALSE(ImagesModule::isPlainFileName(".hidden.png"));
    EXPECT_FALSE(ImagesModule::isPlainFileName("a/b.png"));
}

TEST_F(SandboxTest, APictureCanBeFailedByPathAndIsRecorded)
{
    ASSERT_TRUE(client->Post("/__sandbox/faults", R"({"path": "/images/card-sand.png", "status": 404})", "application/json"));
    auto failed = client->Get("/images/card-sand.png");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 404);
    auto again = client->Get("/images/card-sand.png"); // the fault was used up
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    std::vector<int> statuses;
    for (const Json& entry : server->state().requests())
        if (entry.value("path", std::string()) == "/images/card-sand.png")
            statuses.push_back(entry.value("status", 0));
    EXPECT_EQ(statuses, (std::vector<int>{404, 200}));
}

TEST_F(SandboxTest, TheOversizedPictureAnnouncesFiftyMegabytes)
{
    // Read the head only: a client is expected to stop long before the end.
    auto res = client->Head("/images/oversized.png");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(ImagesModule::oversizedBytes));
}

// The request log stays JSON after a picture was served or a body that is no text arrived: such bodies
// are logged as their size and type, texts as they are.
TEST_F(SandboxTest, TheRequestLogStaysReadableAfterBinaryBodies)
{
    auto png = client->Get("/images/card-night.png");
    ASSERT_TRUE(png);
    ASSERT_EQ(png->status, 200);
    const std::string binary("\x89PNG\r\n\x1a\n\xff\xfe", 10);
    ASSERT_TRUE(client->Post("/graphql", checkoutHeaders(), binary, ""));
    ASSERT_TRUE(client->Post("/graphql", checkoutHeaders(), "caf\xc3\xa9 \xe2\x82\xac", ""));
    ASSERT_TRUE(client->Post("/graphql", checkoutHeaders(), "\xed\xa0\x80 \xc0\xaf", "")); // a surrogate, an overlong "/"

    auto log = client->Get("/__sandbox/requests");
    ASSERT_TRUE(log);
    ASSERT_EQ(log->status, 200) << log->body;
    const Json entries = Json::parse(log->body, nullptr, false);
    ASSERT_TRUE(entries.is_array());
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]["response"], (Json{{"size", png->body.size()}, {"contentType", "image/png"}}));
    EXPECT_EQ(entries[1]["body"], (Json{{"size", binary.size()}, {"contentType", "application/json"}}));
    EXPECT_EQ(entries[2]["body"], "caf\xc3\xa9 \xe2\x82\xac");
    EXPECT_EQ(entries[3]["body"], (Json{{"size", 6}, {"contentType", "application/json"}}));
    EXPECT_TRUE(entries[1]["response"].is_string()); // the sandbox's own answer is text
}
