// One settle of the funding carousel on a payload of 20 funding options: the strip moved near a card,
// the layout's resting point, the visible cards laid out with their zoom, the centred and selected
// events, and the cards drawn; against the same card widgets in a bare Qt row layout, laid out and drawn
// once. Each side then lets the events it posted run, as a host's event loop would. The ratio says what
// the carousel's own logic costs over drawing the cards.
#include "events/Events.h"
#include "lifecycle/State.h"
#include "models/payload/UserCheckoutResult.h"
#include "platform/dispatch/Scheduler.h"
#include "platform/json/Document.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "support/RatioReporter.h"
#include "ui/funding/CarouselCell.h"
#include "ui/funding/CarouselDataSource.h"
#include "ui/funding/CarouselView.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

using namespace molvan;

// Time that moves only when told, so the 0.234-second settle costs no waiting.
class ManualClock final : public platform::Scheduler {
public:
    ManualClock() { platform::Scheduler::install(this); }
    ~ManualClock() override { platform::Scheduler::install(nullptr); }
    platform::TimePoint now() const override { return m_now; }
    platform::TimerId schedule(platform::Duration delay, std::function<void()> fn) override
    {
        m_queue.emplace(std::make_pair(m_now + std::chrono::duration_cast<platform::TimePoint::duration>(delay), ++m_next), std::move(fn));
        return m_next;
    }
    void cancel(platform::TimerId id) override
    {
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->first.second == id) {
                m_queue.erase(it);
                return;
            }
    }
    void advance(platform::Duration by)
    {
        const platform::TimePoint end = m_now + std::chrono::duration_cast<platform::TimePoint::duration>(by);
        while (!m_queue.empty() && m_queue.begin()->first.first <= end) {
            auto node = m_queue.extract(m_queue.begin());
            m_now = node.key().first;
            node.mapped()();
        }
        m_now = end;
    }

private:
    platform::TimePoint m_now{};
    platform::TimerId m_next = 0;
    std::multimap<std::pair<platform::TimePoint, platform::TimerId>, std::function<void()>> m_queue;
};

std::shared_ptr<const UserCheckoutResult> twentyOptions()
{
    std::ifstream file(std::string(MOLVAN_SOURCE_DIR) + "/sandbox/fixtures/carousel-cards.json");
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json json = nlohmann::json::parse(text.str());
    json.erase("sandbox");
    auto& options = json["data"]["checkoutSession"]["fundingOptions"];
    const nlohmann::json kinds = options;
    options = nlohmann::json::array();
    for (int i = 0; i < 20; ++i) {
        nlohmann::json option = kinds[std::size_t(i) % kinds.size()];
        option["id"] = "FO-" + std::to_string(i);
        // No picture downloads in a benchmark: addresses the cache refuses at once.
        if (option["fundingInstrument"]["image"].is_object())
            option["fundingInstrument"]["image"]["url"]["href"] = "http://images.invalid/card.png";
        options.push_back(option);
    }
    auto decoded = json::Document::decode<UserCheckoutResult>(json.dump());
    return decoded ? std::make_shared<const UserCheckoutResult>(std::move(*decoded)) : nullptr;
}

ManualClock* theClock = nullptr;
int selections = 0;

// What a host's event loop does between two swipes: the work posted for a later turn (the select a
// settle asks for, repaints of the widgets shown or moved, deletions put off) runs, on both sides alike.
// Left to pile up (about one post a settle), they made each repeat slower than the one before.
void drainPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One iteration of each side, kept out of line so that an instruction count (callgrind's
// --toggle-collect) can take each side's work alone, which a loaded machine's timings cannot.
[[gnu::noinline]] void settleOnce(CarouselView& carousel, QWidget& window, QImage& canvas, int card)
{
    constexpr double pitch = 206;
    ui::CollectionView* strip = carousel.collectionView();
    // The finger lifts a little off the card; the layout says where the strip rests.
    const QPointF proposed(card * pitch + 40, 0);
    const QPointF target = carousel.customLayout()->targetContentOffset(proposed, 0, strip->numberOfItems(),
        QRectF(0, 0, strip->width(), strip->height()));
    strip->setContentOffset(proposed.x());
    strip->setContentOffset(target.x());
    theClock->advance(platform::seconds(CarouselView::settleDelay));
    drainPostedEvents(); // the select the settle asked for, on its later turn
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    window.render(&painter);
}

[[gnu::noinline]] void layOutAndDrawRow(QWidget& window, QLayout& row, QImage& canvas, int shift)
{
    window.resize(390 + shift, 148); // a layout pass every time
    row.activate();
    drainPostedEvents();
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    window.render(&painter);
}

void carouselSettle(benchmark::State& s)
{
    Events::resetForConfiguration();
    State::shared()->reset();
    Events::fire(EventTypeData::gqlPayload{.result = twentyOptions()});
    Events::listen(EventType::FISelected, "bench", EventPlayback::none, [](const EventTypeData&, const ErrorPtr&) { ++selections; });
    QWidget window;
    window.resize(390, 148);
    auto* carousel = new CarouselView(&window);
    ui::setFrame(carousel, QRectF(0, 0, 390, 148));
    window.show();
    QImage canvas(390, 148, QImage::Format_ARGB32_Premultiplied);
    int card = 1;
    for (auto _ : s) {
        card = card == 1 ? 2 : 1;
        settleOnce(*carousel, window, canvas, card);
    }
    s.counters["selected"] = double(selections);
    Events::resetForConfiguration();
}
BENCHMARK(carouselSettle)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void bareRowOfCards(benchmark::State& s)
{
    Events::resetForConfiguration();
    State::shared()->reset();
    Events::fire(EventTypeData::gqlPayload{.result = twentyOptions()});
    auto source = CarouselDataSource::create();
    QWidget window;
    window.resize(390, 148);
    auto* row = new QHBoxLayout(&window);
    row->setSpacing(56);
    std::vector<CarouselCell*> cells;
    for (int i = 0; i < 3; ++i) {
        auto* cell = new CarouselCell;
        cell->setFixedSize(158, 100);
        cell->configure(source->card(i + 1), i + 1);
        row->addWidget(cell);
        cells.push_back(cell);
    }
    window.show();
    QImage canvas(390, 148, QImage::Format_ARGB32_Premultiplied);
    int shift = 0;
    for (auto _ : s) {
        shift = shift == 0 ? 1 : 0;
        layOutAndDrawRow(window, *row, canvas, shift);
    }
    Events::resetForConfiguration();
}
BENCHMARK(bareRowOfCards)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ManualClock clock;
    theClock = &clock;
    // Both sides five times over, each counting with its median in process CPU time.
    return bench::runRepeatedWithRatios(argc, argv, 5, [](const bench::RatioReporter& runs) {
        if (const auto r = runs.ratio("carouselSettle/process_time", "bareRowOfCards/process_time"))
            std::printf("carousel settle: %.2fx a bare Qt row of the same cards, in CPU time (target <= 2x: %s)\n", *r,
                *r <= 2 ? "met" : "not met");
        else
            std::printf("carousel settle: not measured (a side did not run)\n");
    }, bench::RatioReporter::Clock::cpu);
}
