#include "molvan/ViewController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include "support/QtMessages.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace molvan;
using ui::anchor;
using A = ui::Attribute;

namespace {

struct Fixture {
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QWidget* a = new QWidget(root.get());
    QWidget* b = new QWidget(root.get());
    Fixture()
    {
        ui::setFrame(root.get(), QRectF(0, 0, 390, 844));
        ui::setTranslatesAutoresizingMask(a, false);
        ui::setTranslatesAutoresizingMask(b, false);
    }
    ~Fixture() { ui::Constraint::deactivate(list); }
    void activate(ui::ConstraintList l)
    {
        list = l;
        ui::Constraint::activate(list);
        ui::layoutIfNeeded(root.get());
    }
    ui::ConstraintList list;
};

TEST(Layout, ResolvesTheCommonShapes)
{
    struct Case {
        const char* name;
        std::function<ui::ConstraintList(Fixture&)> constraints;
        QRectF expectedA;
        QRectF expectedB;
    };
    const Case cases[] = {
        {"pinned to the bottom with a height, fractional",
            [](Fixture& f) {
                return ui::ConstraintList{anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)),
                    anchor(f.a, A::centerX).equalTo(anchor(f.root.get(), A::centerX)),
                    anchor(f.a, A::height).equalTo(241.75), anchor(f.a, A::bottom).equalTo(anchor(f.root.get(), A::bottom), 38.5)};
            },
            QRectF(0, 844 - 241.75 + 38.5, 390, 241.75), QRectF()},
        {"stacked: b hangs from a's bottom and fills to the root's bottom",
            [](Fixture& f) {
                auto l = ui::pinEdges(f.a, f.root.get(), QMarginsF(16, 44, 16, 0));
                l.erase(l.begin() + 1); // a's bottom comes from its height instead
                l.push_back(anchor(f.a, A::height).equalTo(19.25));
                l.push_back(anchor(f.b, A::top).equalTo(anchor(f.a, A::bottom)));
                l.push_back(anchor(f.b, A::bottom).equalTo(anchor(f.root.get(), A::bottom)));
                l.push_back(anchor(f.b, A::leading).equalTo(anchor(f.a, A::leading)));
                l.push_back(anchor(f.b, A::width).equalTo(anchor(f.a, A::width), 0.5, 0));
                return l;
            },
            QRectF(16, 44, 358, 19.25), QRectF(16, 63.25, 179, 844 - 63.25)},
        {"an equality places its second view: a bar's bottom names the content's top, the content fills to the bottom",
            [](Fixture& f) {
                ui::setFrame(f.b, QRectF(0, 0, 0, 0));
                return ui::ConstraintList{anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)),
                    anchor(f.a, A::right).equalTo(anchor(f.root.get(), A::right)),
                    anchor(f.a, A::top).equalTo(anchor(f.root.get(), A::top), 445), anchor(f.a, A::height).equalTo(75),
                    anchor(f.a, A::bottom).equalTo(anchor(f.b, A::top)),
                    anchor(f.b, A::left).equalTo(anchor(f.root.get(), A::left)),
                    anchor(f.b, A::right).equalTo(anchor(f.root.get(), A::right)),
                    anchor(f.b, A::bottom).equalTo(anchor(f.root.get(), A::bottom), -121)};
            },
            QRectF(0, 445, 390, 75), QRectF(0, 520, 390, 203)},
        {"an inequality clamps and what hangs from it follows",
            [](Fixture& f) {
                return ui::ConstraintList{anchor(f.a, A::top).equalTo(anchor(f.root.get(), A::top)),
                    anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)), anchor(f.a, A::width).equalTo(100),
                    anchor(f.a, A::height).equalTo(2000), anchor(f.a, A::height).lessThanOrEqualTo(anchor(f.root.get(), A::height), -44),
                    anchor(f.b, A::top).equalTo(anchor(f.a, A::bottom)), anchor(f.b, A::left).equalTo(anchor(f.a, A::left)),
                    anchor(f.b, A::width).equalTo(10), anchor(f.b, A::height).equalTo(10)};
            },
            QRectF(0, 0, 100, 800), QRectF(0, 800, 10, 10)},
        {"the first equality wins over a conflicting one",
            [](Fixture& f) {
                return ui::ConstraintList{anchor(f.a, A::top).equalTo(anchor(f.root.get(), A::top), 10),
                    anchor(f.a, A::bottom).equalTo(anchor(f.root.get(), A::top), 30),
                    anchor(f.a, A::bottom).equalTo(anchor(f.root.get(), A::top), 99), // loses
                    anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)), anchor(f.a, A::right).equalTo(anchor(f.root.get(), A::right))};
            },
            QRectF(0, 10, 390, 20), QRectF()},
        {"a cycle ends at the pass limit and leaves the frame as it was",
            [](Fixture& f) {
                ui::setFrame(f.a, QRectF(1, 2, 3, 4));
                ui::setFrame(f.b, QRectF(5, 6, 7, 8));
                return ui::ConstraintList{anchor(f.a, A::left).equalTo(anchor(f.b, A::left)), anchor(f.b, A::left).equalTo(anchor(f.a, A::left))};
            },
            QRectF(1, 2, 3, 4), QRectF()},
        {"in a cycle the view named first keeps its frame, whichever view was made first",
            [](Fixture& f) {
                ui::setFrame(f.a, QRectF(1, 2, 3, 4));
                ui::setFrame(f.b, QRectF(5, 6, 7, 8));
                return ui::ConstraintList{anchor(f.b, A::left).equalTo(anchor(f.a, A::left)), anchor(f.a, A::left).equalTo(anchor(f.b, A::left))};
            },
            QRectF(5, 2, 3, 4), QRectF(5, 6, 7, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.activate(c.constraints(f));
        EXPECT_EQ(ui::frame(f.a), c.expectedA);
        if (!c.expectedB.isNull()) {
            EXPECT_EQ(ui::frame(f.b), c.expectedB);
        }
    }
}

TEST(Layout, SafeAreaGuideAndIntrinsicSize)
{
    ui::Screen::setSafeAreaInsets(QMarginsF(0, 47, 0, 34));
    Fixture f;
    auto* label = new QLabel("Hello", f.root.get());
    ui::setTranslatesAutoresizingMask(label, false);
    f.activate({anchor(f.a, A::bottom).equalTo(ui::safeAreaAnchor(f.root.get(), A::bottom)),
        anchor(f.a, A::top).equalTo(ui::safeAreaAnchor(f.root.get(), A::top)), anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)),
        anchor(f.a, A::width).equalTo(10), anchor(label, A::left).equalTo(anchor(f.root.get(), A::left), 16),
        anchor(label, A::top).equalTo(anchor(f.root.get(), A::top), 100)});
    ui::Screen::reset();
    EXPECT_EQ(ui::frame(f.a), QRectF(0, 47, 10, 844 - 47 - 34));
    EXPECT_EQ(ui::frame(label).topLeft(), QPointF(16, 100));
    EXPECT_EQ(ui::frame(label).size(), QSizeF(label->sizeHint())); // no size constraint: the intrinsic size
}

// A pass keeps the frames of a space whose inputs read as they did at its last pass; each thing the
// solving reads, changed between two passes, still moves what depends on it.
TEST(Layout, APassAfterAnyChangeOfWhatTheSpaceReadsReLaysIt)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&, QLabel*, QWidget*)> change;
        std::function<void(Fixture&, QLabel*, QWidget*)> check;
    };
    // `label` wraps its text at the root's width minus 32 and takes its height; `a` hangs below the
    // label; `known` is placed by hand and `b` sits on its right edge.
    const Case cases[] = {
        {"the label's text grows to more lines",
            [](Fixture&, QLabel* label, QWidget*) { label->setText(QString("many words ").repeated(30)); },
            [](Fixture& f, QLabel* label, QWidget*) {
                EXPECT_EQ(ui::frame(label).height(), label->heightForWidth(390 - 32));
                EXPECT_EQ(ui::frame(f.a).top(), 10 + ui::frame(label).height());
            }},
        {"the label's font grows",
            [](Fixture&, QLabel* label, QWidget*) {
                QFont font = label->font();
                font.setPixelSize(40);
                label->setFont(font);
            },
            [](Fixture&, QLabel* label, QWidget*) { EXPECT_EQ(ui::frame(label).height(), label->heightForWidth(390 - 32)); }},
        {"a view the constraints place is moved by hand",
            [](Fixture& f, QLabel*, QWidget*) { ui::setFrame(f.a, QRectF(3, 4, 5, 6)); },
            [](Fixture& f, QLabel* label, QWidget*) { EXPECT_EQ(ui::frame(f.a).topLeft(), QPointF(16, 10 + ui::frame(label).height())); }},
        {"a view placed by hand that a constraint reads moves",
            [](Fixture&, QLabel*, QWidget* known) { ui::setFrame(known, QRectF(50, 400, 100, 20)); },
            [](Fixture& f, QLabel*, QWidget*) { EXPECT_EQ(ui::frame(f.b).left(), 150); }},
        {"the view that was placed by hand is placed by constraints from now on",
            [](Fixture& f, QLabel*, QWidget* known) {
                ui::setTranslatesAutoresizingMask(known, false);
                f.list.push_back(anchor(known, A::width).equalTo(30));
                f.list.push_back(anchor(known, A::left).equalTo(anchor(f.root.get(), A::left)));
                f.list.push_back(anchor(known, A::top).equalTo(anchor(f.root.get(), A::top)));
                f.list.push_back(anchor(known, A::height).equalTo(5));
                ui::Constraint::activate(f.list);
            },
            [](Fixture& f, QLabel*, QWidget*) { EXPECT_EQ(ui::frame(f.b).left(), 30); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto* label = new QLabel(QStringLiteral("A few words"), f.root.get());
        label->setWordWrap(true);
        ui::setTranslatesAutoresizingMask(label, false);
        auto* known = new QWidget(f.root.get());
        ui::setFrame(known, QRectF(10, 300, 100, 20));
        f.activate({anchor(label, A::leading).equalTo(anchor(f.root.get(), A::leading), 16),
            anchor(label, A::trailing).equalTo(anchor(f.root.get(), A::trailing), -16), anchor(label, A::top).equalTo(anchor(f.root.get(), A::top), 10),
            anchor(f.a, A::top).equalTo(anchor(label, A::bottom)), anchor(f.a, A::leading).equalTo(anchor(label, A::leading)),
            anchor(f.a, A::width).equalTo(10), anchor(f.a, A::height).equalTo(10), anchor(f.b, A::left).equalTo(anchor(known, A::right)),
            anchor(f.b, A::top).equalTo(anchor(f.root.get(), A::top)), anchor(f.b, A::width).equalTo(10), anchor(f.b, A::height).equalTo(10)});
        ui::layoutIfNeeded(f.root.get()); // a second pass with nothing changed keeps everything
        EXPECT_EQ(ui::frame(f.b).left(), 110);
        c.change(f, label, known);
        ui::layoutIfNeeded(f.root.get());
        c.check(f, label, known);
    }
}

TEST(Layout, ConstantChangesAndSwapsRelayAndResizesFollow)
{
    Fixture f;
    auto height = anchor(f.a, A::height).equalTo(100);
    auto hidden = anchor(f.a, A::top).equalTo(anchor(f.root.get(), A::bottom), 100);
    auto shown = anchor(f.a, A::bottom).equalTo(anchor(f.root.get(), A::bottom));
    f.activate({height, shown, anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)),
        anchor(f.a, A::right).equalTo(anchor(f.root.get(), A::right))});
    EXPECT_EQ(ui::frame(f.a), QRectF(0, 744, 390, 100));

    height->setConstant(300);
    ui::layoutIfNeeded(f.root.get());
    EXPECT_EQ(ui::frame(f.a), QRectF(0, 544, 390, 300));

    shown->setActive(false);
    hidden->setActive(true);
    ui::layoutIfNeeded(f.root.get());
    EXPECT_EQ(ui::frame(f.a).top(), 944);
    EXPECT_EQ(ui::constraintsHeldBy(f.root.get()).size(), 3u); // the height is held by the view itself
    EXPECT_EQ(ui::constraintsHeldBy(f.a), ui::ConstraintList{height});

    hidden->setActive(false);
    shown->setActive(true);
    f.root->show();
    f.root->resize(320, 600); // the space re-lays at once
    EXPECT_EQ(ui::frame(f.a), QRectF(0, 300, 320, 300));
    f.list.push_back(hidden);
}

TEST(Layout, DestroyedItemsDropTheirConstraints)
{
    Fixture f;
    auto* gone = new QWidget(f.root.get());
    ui::setTranslatesAutoresizingMask(gone, false);
    f.activate({anchor(gone, A::height).equalTo(1)});
    delete gone;
    EXPECT_TRUE(ui::constraintsHeldBy(f.root.get()).empty());
    ui::layoutIfNeeded(nullptr); // no dangling item is touched
}

TEST(PropertyAnimator, AnimatesConstantsAlphaAndTranslationThenCompletesInOrder)
{
    test::VirtualClock clock;
    Fixture f;
    auto height = anchor(f.a, A::height).equalTo(100);
    f.activate({height, anchor(f.a, A::bottom).equalTo(anchor(f.root.get(), A::bottom)),
        anchor(f.a, A::left).equalTo(anchor(f.root.get(), A::left)), anchor(f.a, A::width).equalTo(10)});

    auto animator = ui::PropertyAnimator::make(platform::seconds(0.3), ui::Curve::linear);
    std::vector<std::string> order;
    animator->addAnimations([&] {
        height->setConstant(400);
        ui::setAlpha(f.b, 0.0);
        ui::setTranslation(f.b, QPointF(0, 60));
        ui::layoutIfNeeded(f.root.get());
    });
    animator->addCompletion([&](ui::AnimatingPosition p) { order.push_back(p == ui::AnimatingPosition::end ? "first:end" : "first:other"); });
    animator->addCompletion([&](ui::AnimatingPosition) { order.push_back("second"); });
    EXPECT_DOUBLE_EQ(height->constant(), 100); // nothing runs before start
    animator->startAnimation();
    EXPECT_DOUBLE_EQ(height->constant(), 100); // recorded and put back
    EXPECT_EQ(ui::frame(f.a).height(), 100);

    clock.advance(platform::seconds(0.1));
    EXPECT_NEAR(height->constant(), 200, 1e-3); // frame ticks are whole nanoseconds
    EXPECT_NEAR(ui::frame(f.a).height(), 200, 1e-3);
    EXPECT_NEAR(ui::alpha(f.b), 2.0 / 3.0, 1e-3);
    EXPECT_NEAR(ui::translation(f.b).y(), 20, 1e-3);
    clock.advance(platform::seconds(0.2));
    EXPECT_DOUBLE_EQ(height->constant(), 400);
    EXPECT_EQ(ui::frame(f.a), QRectF(0, 444, 10, 400));
    EXPECT_EQ(order, (std::vector<std::string>{"first:end", "second"}));
}

TEST(PropertyAnimator, CompletionsRunWhenNothingChangesAndWhenStopped)
{
    test::VirtualClock clock;
    struct Case {
        const char* name;
        bool stop;
        ui::AnimatingPosition expected;
    };
    for (const Case c : {Case{"nothing to animate", false, ui::AnimatingPosition::end},
             Case{"stopped midway", true, ui::AnimatingPosition::current}}) {
        SCOPED_TRACE(c.name);
        auto animator = ui::PropertyAnimator::make(platform::seconds(0.3), ui::Curve::easeIn);
        std::vector<ui::AnimatingPosition> got;
        animator->addCompletion([&](ui::AnimatingPosition p) { got.push_back(p); });
        animator->startAnimation();
        clock.advance(platform::seconds(0.1));
        EXPECT_TRUE(got.empty());
        if (c.stop)
            animator->stopAnimation();
        clock.advance(platform::seconds(0.3));
        EXPECT_EQ(got, std::vector<ui::AnimatingPosition>{c.expected});
    }
}

// A fade's block only states where the view goes; the view is drawn as it was until the first frame:
// the effect it has (or has not) stays while the animator records the block and puts the old alpha
// back, and each frame then draws the alpha of that frame, the last one without an effect when opaque.
TEST(PropertyAnimator, AFadeDrawsTheViewAsItWasUntilItsFirstFrame)
{
    test::VirtualClock clock;
    struct Case {
        const char* name;
        double from, to;
    };
    for (const Case c : {Case{"in", 0.0, 1.0}, Case{"out", 1.0, 0.0}, Case{"part-way", 0.2, 0.6}}) {
        SCOPED_TRACE(c.name);
        QWidget view;
        ui::setAlpha(&view, c.from);
        const QPointer<QGraphicsEffect> before = view.graphicsEffect();
        const auto drawnAlpha = [&view] {
            const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
            return effect ? effect->opacity() : 1.0;
        };
        auto animator = ui::PropertyAnimator::make(platform::seconds(0.2), ui::Curve::linear);
        animator->addAnimations([&] {
            ui::setAlpha(&view, 0.5 * (c.from + c.to)); // a stop on the way changes nothing either
            ui::setAlpha(&view, c.to);
        });
        animator->startAnimation();
        EXPECT_EQ(view.graphicsEffect(), before.data());
        EXPECT_DOUBLE_EQ(ui::alpha(&view), c.from);
        EXPECT_DOUBLE_EQ(drawnAlpha(), c.from);
        clock.advance(platform::seconds(0.1));
        EXPECT_NEAR(ui::alpha(&view), 0.5 * (c.from + c.to), 1e-3);
        EXPECT_NEAR(drawnAlpha(), 0.5 * (c.from + c.to), 1e-3);
        if (before) {
            EXPECT_EQ(view.graphicsEffect(), before.data()) << "the effect is kept while only its opacity moves";
        }
        clock.advance(platform::seconds(0.1));
        EXPECT_DOUBLE_EQ(ui::alpha(&view), c.to);
        EXPECT_DOUBLE_EQ(drawnAlpha(), c.to);
        EXPECT_EQ(view.graphicsEffect() == nullptr, c.to == 1.0);
    }
}

TEST(Animations, KeyframesFadeInHoldAndOut)
{
    test::VirtualClock clock;
    QWidget w;
    ui::setAlpha(&w, 0.0);
    bool done = false;
    ui::animateKeyframes(platform::seconds(3.0), platform::seconds(0),
        {{0.0, 0.2667, [&] { ui::setAlpha(&w, 1.0); }}, {0.7333, 0.2667, [&] { ui::setAlpha(&w, 0.0); }}},
        [&](bool finished) { done = finished; });
    EXPECT_DOUBLE_EQ(ui::alpha(&w), 0.0);
    struct Probe {
        double at;
        double alpha;
    };
    double t = 0;
    for (const Probe p : {Probe{0.4, 0.4 / 0.8001}, Probe{1.5, 1.0}, Probe{2.6, 0.5}, Probe{3.0, 0.0}}) {
        clock.advance(platform::seconds(p.at - t));
        t = p.at;
        SCOPED_TRACE(p.at);
        EXPECT_NEAR(ui::alpha(&w), p.alpha, 0.01);
    }
    EXPECT_TRUE(done);
}

// A view that fades while views inside it carry alpha of their own (a dimmed line in a list that fades
// out on a page change) draws those views too, at every alpha of the fade, and Qt never finds a device
// already taken by another painter. A fade that starts on a real clock reads a hair below opaque on its
// first frame; Qt draws an effect that close to opaque straight onto the window, and every effect inside
// it then found the window's device taken and drew nothing.
TEST(Animations, AFadingViewDrawsTheDimmedViewsInsideIt)
{
    const auto filled = [](QWidget* w, QColor c) {
        w->setAutoFillBackground(true);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, c);
        w->setPalette(p);
    };
    QWidget window;
    window.resize(100, 100);
    filled(&window, Qt::white);
    auto* list = new QWidget(&window);
    list->setGeometry(0, 0, 100, 100);
    filled(list, Qt::red);
    auto* dimmed = new QWidget(list);
    dimmed->setGeometry(20, 20, 40, 40);
    filled(dimmed, Qt::blue);
    ui::setAlpha(dimmed, 0.5);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        const char* name;
        double listAlpha;
    };
    for (const Case c : {Case{"a fade's first frame", 1.0 - 1e-13}, Case{"halfway", 0.5}, Case{"the last frame of a fade out", 1e-13}}) {
        SCOPED_TRACE(c.name);
        test::QtMessages messages;
        ui::setAlpha(list, c.listAlpha);
        window.repaint();
        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        // Beside the dimmed view the list's red over white; inside it half blue over that red.
        const QColor beside = shot.pixelColor(80, 80);
        const QColor inside = shot.pixelColor(40, 40);
        const double expectedBlue = 255 * (1 - c.listAlpha) + 127.5 * c.listAlpha;
        EXPECT_NEAR(beside.red(), 255, 2);
        EXPECT_NEAR(beside.blue(), 255 * (1 - c.listAlpha), 2);
        EXPECT_NEAR(inside.blue(), expectedBlue, 3);
        EXPECT_EQ(messages.containing("QPainter").join('\n').toStdString(), "");
    }
}

namespace {

// A filled square that counts how often it is drawn.
class CountingSquare final : public QWidget {
public:
    using QWidget::QWidget;
    int paints = 0;
    QColor color = Qt::blue;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), color);
    }
};

struct FadingList {
    QWidget window;
    QWidget* list = new QWidget(&window);
    CountingSquare* square = new CountingSquare(list);
    QLabel* label = new QLabel(QStringLiteral("text"), list);

    FadingList()
    {
        window.resize(100, 100);
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, Qt::white);
        window.setPalette(p);
        list->setGeometry(0, 0, 100, 100);
        square->setGeometry(20, 20, 40, 40);
        label->setGeometry(0, 70, 100, 20);
        window.show();
    }
    QColor at(int x, int y)
    {
        window.repaint();
        return window.screen()->grabWindow(window.winId()).toImage().pixelColor(x, y);
    }
};

} // namespace

// While only a fading view's opacity moves, the views inside it are not drawn again: their drawing of
// the fade's first frame is blended at each new opacity.
TEST(FadeEffect, TheDrawingIsKeptWhileOnlyTheOpacityMoves)
{
    FadingList f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    ui::setAlpha(f.list, 0.5);
    EXPECT_NEAR(f.at(40, 40).red(), 127.5, 2);
    const int drawn = f.square->paints;
    for (const double alpha : {0.4, 0.25, 0.1}) {
        ui::setAlpha(f.list, alpha);
        EXPECT_NEAR(f.at(40, 40).red(), 255 * (1 - alpha), 2) << alpha;
        EXPECT_NEAR(f.at(40, 40).blue(), 255, 2) << alpha;
    }
    EXPECT_EQ(f.square->paints, drawn);
}

// Anything that changes inside a fading view shows at the next frame of the fade, as without the kept
// drawing; the view moved as a whole is drawn at its new place.
TEST(FadeEffect, ChangesInsideAFadingViewShowAtTheNextFrame)
{
    struct Case {
        const char* name;
        std::function<void(FadingList&)> change;
        QPoint probe;
        QColor expected; // at alpha 0.5 over white
    };
    const Case cases[] = {
        {"the square moved", [](FadingList& f) { f.square->move(50, 20); }, {70, 40}, QColor(127, 127, 255)},
        {"the square resized", [](FadingList& f) { f.square->resize(60, 40); }, {70, 40}, QColor(127, 127, 255)},
        {"the square hidden", [](FadingList& f) { f.square->hide(); }, {40, 40}, QColor(255, 255, 255)},
        {"a view added", [](FadingList& f) {
             auto* more = new CountingSquare(f.list);
             more->color = Qt::red;
             more->setGeometry(70, 20, 20, 20);
             more->show();
         }, {80, 30}, QColor(255, 127, 127)},
        {"the square's palette", [](FadingList& f) {
             f.square->color = Qt::red;
             f.square->setPalette(QPalette(Qt::red)); // the event that says it looks different
         }, {40, 40}, QColor(255, 127, 127)},
        {"the list moved as a whole", [](FadingList& f) { f.list->move(30, 0); }, {70, 40}, QColor(127, 127, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadingList f;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
        ui::setAlpha(f.list, 0.6);
        f.at(0, 0);
        c.change(f);
        QCoreApplication::sendPostedEvents();
        ui::setAlpha(f.list, 0.5);
        const QColor seen = f.at(c.probe.x(), c.probe.y());
        EXPECT_NEAR(seen.red(), c.expected.red(), 2);
        EXPECT_NEAR(seen.green(), c.expected.green(), 2);
        EXPECT_NEAR(seen.blue(), c.expected.blue(), 2);
    }
}

// A label's new text inside a fading view is drawn at the next frame.
TEST(FadeEffect, ANewTextInsideAFadingViewIsDrawn)
{
    FadingList f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    ui::setAlpha(f.list, 0.6);
    f.window.repaint();
    ui::setAlpha(f.list, 0.5);
    f.window.repaint();
    const QImage kept = f.window.screen()->grabWindow(f.window.winId()).toImage().copy(0, 70, 100, 20);
    f.label->setText(QStringLiteral("another, longer text"));
    QCoreApplication::sendPostedEvents();
    ui::setAlpha(f.list, 0.4);
    ui::setAlpha(f.list, 0.5);
    f.window.repaint();
    const QImage after = f.window.screen()->grabWindow(f.window.winId()).toImage().copy(0, 70, 100, 20);
    EXPECT_NE(after, kept);
}

// The picture is drawn once at the view's size and kept; a new image, tint, corner or size is drawn anew.
TEST(ImageViewTest, EachChangeOfWhatIsDrawnShowsAtTheNextPaint)
{
    const auto solid = [](QColor c) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(c);
        return image;
    };
    ui::ImageView view;
    view.resize(20, 20);
    view.setImage(solid(Qt::red));
    EXPECT_EQ(view.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    view.setImage(solid(Qt::blue));
    EXPECT_EQ(view.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
    view.setTemplateTint(QColor(Qt::green));
    EXPECT_EQ(view.grab().toImage().pixelColor(10, 10), QColor(Qt::green));
    EXPECT_EQ(view.grab().toImage().pixelColor(0, 0), QColor(Qt::green));
    view.setCornerRadius(8);
    EXPECT_EQ(view.grab().toImage().pixelColor(0, 0).alpha(), 0); // the corner is cut away
    view.resize(40, 20);
    const QImage wide = view.grab().toImage();
    EXPECT_EQ(wide.pixelColor(20, 10), QColor(Qt::green)); // fitted, centred
    EXPECT_EQ(wide.pixelColor(2, 10).alpha(), 0);
}

// A view that keeps two drawings, going back and forth between two pictures and two sizes as a
// carousel card does, shows at each paint the picture and size it has then.
TEST(ImageViewTest, KeptDrawingsShowThePictureAndSizeOfEachPaint)
{
    const auto solid = [](QColor c) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(c);
        return image;
    };
    const QImage red = solid(Qt::red);
    const QImage blue = solid(Qt::blue);
    ui::ImageView view;
    view.setKeptDrawings(2);
    view.setCornerRadius(4);
    struct Step {
        const QImage* picture;
        QSize size;
        QColor centre;
    };
    const Step steps[] = {{&red, {20, 20}, Qt::red}, {&blue, {20, 20}, Qt::blue}, {&red, {20, 20}, Qt::red},
        {&red, {30, 30}, Qt::red}, {&red, {20, 20}, Qt::red}, {&blue, {30, 30}, Qt::blue}, {&red, {30, 30}, Qt::red}};
    for (const Step& step : steps) {
        view.setImage(*step.picture);
        view.resize(step.size);
        const QImage shot = view.grab().toImage();
        ASSERT_EQ(shot.size(), step.size);
        EXPECT_EQ(shot.pixelColor(step.size.width() / 2, step.size.height() / 2), step.centre);
        EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0); // each size's own corners
        EXPECT_EQ(shot.pixelColor(step.size.width() - 1, step.size.height() - 1).alpha(), 0);
    }
}

TEST(Animations, BlockAnimationWithDelayAndWithoutAnimation)
{
    test::VirtualClock clock;
    QWidget w;
    bool finished = false;
    ui::animate(platform::seconds(0.2), [&] { ui::setAlpha(&w, 0.0); }, [&](bool f) { finished = f; }, platform::seconds(1.0));
    clock.advance(platform::seconds(0.9));
    EXPECT_DOUBLE_EQ(ui::alpha(&w), 1.0);
    clock.advance(platform::seconds(0.3));
    EXPECT_DOUBLE_EQ(ui::alpha(&w), 0.0);
    EXPECT_TRUE(finished);

    auto animator = ui::PropertyAnimator::make(platform::seconds(1), ui::Curve::linear);
    animator->addAnimations([&] { ui::performWithoutAnimation([&] { ui::setAlpha(&w, 0.5); }); });
    animator->startAnimation();
    EXPECT_DOUBLE_EQ(ui::alpha(&w), 0.5); // applied at once, not animated
    clock.advance(platform::seconds(1));
}

} // namespace

// The screen is the window the sheet is laid over, read when asked; the monitor (whatever size the
// platform says it is) never is.
TEST(ScreenTest, IsTheWindowTheSheetIsLaidOverNeverTheMonitor)
{
    ui::Screen::reset();
    ui::KeyWindow::set(nullptr);
    EXPECT_EQ(ui::Screen::bounds(), QRectF(0, 0, 390, 844)); // no window at all: a phone's

    QWidget keyWindow;
    keyWindow.resize(1000, 800);
    const auto root = ui::ViewController::adopt(&keyWindow);
    ui::KeyWindow::set(root);
    EXPECT_EQ(ui::Screen::bounds(), QRectF(0, 0, 1000, 800)); // before the sheet names its host

    auto host = std::make_unique<QWidget>();
    host->resize(600, 900);
    ui::Screen::setHostView(host.get());
    EXPECT_EQ(ui::Screen::bounds(), QRectF(0, 0, 600, 900));
    host->resize(390, 844);
    EXPECT_EQ(ui::Screen::bounds(), QRectF(0, 0, 390, 844)); // followed at once, no notice needed

    host.reset();
    EXPECT_EQ(ui::Screen::bounds(), QRectF(0, 0, 1000, 800)); // a host that went says nothing any more

    ui::Screen::setSafeAreaInsets(QMarginsF(0, 47, 0, 34));
    ui::Screen::reset();
    EXPECT_EQ(ui::Screen::safeAreaInsets(), QMarginsF());
    EXPECT_EQ(ui::Screen::hostView(), nullptr);
    ui::KeyWindow::set(nullptr);
}

// A long-lived object made before the first constraint (the sheet's shared registry is one) may still
// deactivate its constraints while the program exits, after later statics are gone: the list of active
// constraints outlives it. Run in a fresh process, so nothing earlier has made the list yet.
TEST(LayoutAtExitTest, ConstraintsDeactivatedWhileTheProgramExitsAreSafe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct Holder {
                QWidget* root = nullptr;
                ui::ConstraintList list;
                ~Holder() { ui::Constraint::deactivate(list); }
            };
            static Holder holder;
            holder.root = new QWidget;
            auto* child = new QWidget(holder.root);
            ui::setTranslatesAutoresizingMask(child, false);
            holder.list = {anchor(child, A::width).equalTo(10.0)};
            ui::Constraint::activate(holder.list);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
