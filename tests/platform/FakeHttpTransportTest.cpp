// The scripted transport other modules' tests use in place of the network.
#include "platform/http/QtHttpTransport.h"
#include "support/FakeHttpTransport.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

using namespace molvan;
using namespace molvan::http;
using molvan::test::FakeHttpTransport;

TEST(FakeHttpTransport, RecordsRequestsAndAnswersAsScripted)
{
    FakeHttpTransport fake;
    EXPECT_EQ(&HttpTransport::current(), &fake);
    fake.setResponder([](const HttpRequest& r) -> std::optional<HttpOutcome> {
        if (r.url.path() == "/pending")
            return std::nullopt;
        return FakeHttpTransport::answer(200, "{}", {{"Molvan-Debug-Id", "d"}});
    });

    std::optional<HttpOutcome> answered;
    std::optional<HttpOutcome> pending;
    HttpTransport::current().send({.url = QUrl("https://h.example/a")}, [&](HttpOutcome o) { answered = std::move(o); });
    HttpTransport::current().send({.url = QUrl("https://h.example/pending")}, [&](HttpOutcome o) { pending = std::move(o); });
    EXPECT_FALSE(answered); // never inside the call
    ASSERT_TRUE(test::pumpUntil([&] { return answered.has_value(); }));
    EXPECT_EQ(answered->body, "{}");
    EXPECT_EQ(answered->response->headers.exactValue("Molvan-Debug-Id"), "d");

    test::pumpEvents();
    EXPECT_TRUE(fake.isPending(1));
    // An outcome the real transport never gives: a response without a body.
    HttpOutcome noBody;
    noBody.response = HttpResponse{.statusCode = 200};
    fake.complete(1, noBody);
    ASSERT_TRUE(pending);
    EXPECT_FALSE(pending->body);
    EXPECT_EQ(fake.requestCount(), 2u);
    EXPECT_EQ(fake.requests()[1].url.path(), "/pending");
}

TEST(FakeHttpTransport, PutsTheSharedTransportBackWhenItGoes)
{
    {
        FakeHttpTransport fake;
        EXPECT_EQ(&HttpTransport::current(), &fake);
    }
    EXPECT_NE(dynamic_cast<QtHttpTransport*>(&HttpTransport::current()), nullptr);
}

TEST(FakeHttpTransport, StreamsAndCancellation)
{
    FakeHttpTransport fake;
    std::string received;
    bool completed = false;
    auto task = fake.stream({.url = QUrl("https://db.example/a.json")},
                            {.onResponse = {}, .onChunk = [&](std::string_view c) { received += c; },
                             .onComplete = [&](HttpOutcome) { completed = true; }});
    fake.respond(0, {.statusCode = 200});
    fake.chunk(0, "data: 1\n\n");
    EXPECT_EQ(received, "data: 1\n\n");

    task->cancel();
    EXPECT_TRUE(fake.isCancelled(0));
    fake.chunk(0, "data: 2\n\n");
    fake.complete(0, FakeHttpTransport::failure(HttpErrorKind::connectionLost));
    EXPECT_EQ(received, "data: 1\n\n");
    EXPECT_FALSE(completed);
}
