#include "platform/ui/Animator.h"

#include "platform/ui/Animation.h"
#include "platform/ui/AnimationTransaction.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <algorithm>

namespace molvan::ui {

namespace {

enum class Property { constant, alpha, translation };

struct Change {
    Property property;
    ConstraintPtr constraint;
    QPointer<QWidget> view;
    double oldX = 0, oldY = 0;
};

struct Recording {
    std::vector<Change> changes;
};

std::vector<Recording*> g_recordings;
int g_suppressed = 0;

bool sameTarget(const Change& a, Property p, const Constraint* c, const QWidget* w)
{
    return a.property == p && (p == Property::constant ? a.constraint.get() == c : a.view.data() == w);
}

void record(Change change)
{
    auto& changes = g_recordings.back()->changes;
    for (const auto& c : changes)
        if (sameTarget(c, change.property, change.constraint.get(), change.view.data()))
            return; // the first old value is the one to animate from
    changes.push_back(std::move(change));
}

// The recording is open for our own writes too; this keeps them out of it.
struct Suppress {
    Suppress() { ++g_suppressed; }
    ~Suppress() { --g_suppressed; }
};

struct Segment {
    double t0, t1;
    double fromX, fromY, toX, toY;
};

} // namespace

// One animated property with the segments over which it moves (one for an animator, one per key frame).
struct PropertyAnimator::Track {
    Property property;
    ConstraintPtr constraint;
    QPointer<QWidget> view;
    std::vector<Segment> segments;

    [[nodiscard]] bool alive() const { return property == Property::constant ? bool(constraint) : !view.isNull(); }

    void read(double& x, double& y) const
    {
        x = y = 0;
        switch (property) {
        case Property::constant: x = constraint->constant(); break;
        case Property::alpha: x = view ? alpha(view) : 0; break;
        case Property::translation:
            if (view) {
                const QPointF p = translation(view);
                x = p.x();
                y = p.y();
            }
            break;
        }
    }

    void write(double x, double y) const
    {
        Suppress s;
        switch (property) {
        case Property::constant: constraint->setConstant(x); break;
        case Property::alpha:
            if (view)
                setAlpha(view, x);
            break;
        case Property::translation:
            if (view)
                setTranslation(view, QPointF(x, y));
            break;
        }
    }

    void at(double p) const
    {
        if (!alive() || segments.empty())
            return;
        const Segment* current = nullptr;
        for (const auto& s : segments)
            if (p >= s.t0 || &s == &segments.front())
                current = &s;
        const double span = current->t1 - current->t0;
        const double f = span <= 0 ? (p >= current->t0 ? 1.0 : 0.0) : std::clamp((p - current->t0) / span, 0.0, 1.0);
        write(current->fromX + (current->toX - current->fromX) * f, current->fromY + (current->toY - current->fromY) * f);
    }
};

namespace {

using Track = PropertyAnimator::Track;

std::shared_ptr<Track> makeTrack(const Change& c)
{
    auto t = std::make_shared<Track>();
    t->property = c.property;
    t->constraint = c.constraint;
    t->view = c.view;
    return t;
}

// Runs `block` recording what it changes; returns the changes with their new values read back.
std::vector<std::pair<Change, std::pair<double, double>>> recordBlock(const std::function<void()>& block)
{
    Recording recording;
    g_recordings.push_back(&recording);
    struct Pop {
        ~Pop() { g_recordings.pop_back(); }
    } pop;
    if (block)
        block();
    std::vector<std::pair<Change, std::pair<double, double>>> out;
    for (auto& change : recording.changes) {
        auto track = makeTrack(change);
        if (!track->alive())
            continue;
        double x, y;
        track->read(x, y);
        out.emplace_back(change, std::pair{x, y});
    }
    return out;
}

} // namespace

namespace detail {

bool transactionOpen()
{
    return !g_recordings.empty() && g_suppressed == 0;
}

void recordConstant(const ConstraintPtr& constraint, double oldValue)
{
    if (transactionOpen())
        record(Change{Property::constant, constraint, nullptr, oldValue, 0});
}

void recordAlpha(QWidget* view, double oldValue)
{
    if (transactionOpen())
        record(Change{Property::alpha, nullptr, view, oldValue, 0});
}

void recordTranslation(QWidget* view, const QPointF& oldValue)
{
    if (transactionOpen())
        record(Change{Property::translation, nullptr, view, oldValue.x(), oldValue.y()});
}

} // namespace detail

// ---- PropertyAnimator

PropertyAnimator::PropertyAnimator(platform::Duration duration, Curve curve)
    : m_duration(duration)
    , m_curve(curve)
{
}

PropertyAnimator::~PropertyAnimator() = default;

std::shared_ptr<PropertyAnimator> PropertyAnimator::make(platform::Duration duration, Curve curve)
{
    return std::make_shared<PropertyAnimator>(duration, curve);
}

void PropertyAnimator::addAnimations(Block block)
{
    if (m_completed)
        return;
    if (!m_started) {
        m_blocks.push_back(std::move(block));
        return;
    }
    runBlocks({std::move(block)}, m_duration);
}

void PropertyAnimator::addCompletion(Completion completion)
{
    if (!m_completed)
        m_completions.push_back(std::move(completion));
}

void PropertyAnimator::runBlocks(std::vector<Block> blocks, platform::Duration)
{
    const auto running = m_animation.lock();
    const double startFraction = running ? running->fractionComplete() : 0.0;
    for (auto& block : blocks) {
        for (auto& [change, now] : recordBlock(block)) {
            auto track = makeTrack(change);
            track->segments.push_back({startFraction, 1.0, change.oldX, change.oldY, now.first, now.second});
            track->write(change.oldX, change.oldY);
            m_tracks.push_back(track);
        }
    }
    layoutIfNeeded(nullptr);
}

void PropertyAnimator::startAnimation(platform::Duration delay)
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    runBlocks(std::move(m_blocks), m_duration);
    m_blocks.clear();
    auto self = shared_from_this();
    m_animation = Animation::run(
        m_duration, m_curve, [self](double p) { self->step(p); },
        [self](bool finished) { self->complete(finished ? AnimatingPosition::end : AnimatingPosition::current); }, delay);
}

void PropertyAnimator::step(double progress)
{
    for (const auto& t : m_tracks)
        t->at(progress);
    layoutIfNeeded(nullptr);
}

void PropertyAnimator::finishAnimation()
{
    if (!m_started) {
        startAnimation();
    }
    if (auto a = m_animation.lock())
        a->finishNow();
}

void PropertyAnimator::stopAnimation()
{
    if (auto a = m_animation.lock(); a && a->isRunning()) {
        a->stop();
        return;
    }
    if (!m_started && !m_completed) {
        m_started = true;
        complete(AnimatingPosition::current);
    }
}

void PropertyAnimator::complete(AnimatingPosition position)
{
    if (m_completed)
        return;
    m_completed = true;
    m_running = false;
    auto keep = shared_from_this();
    auto completions = std::move(m_completions);
    m_completions.clear();
    m_tracks.clear();
    m_animation.reset();
    for (auto& c : completions)
        if (c)
            c(position);
}

// ---- block and key-frame animations

void animate(platform::Duration duration, std::function<void()> animations, std::function<void(bool)> completion,
    platform::Duration delay, Curve curve)
{
    auto animator = PropertyAnimator::make(duration, curve);
    animator->addAnimations(std::move(animations));
    if (completion)
        animator->addCompletion([completion = std::move(completion)](AnimatingPosition p) { completion(p == AnimatingPosition::end); });
    animator->startAnimation(delay);
}

std::shared_ptr<Animation> animateKeyframes(platform::Duration duration, platform::Duration delay,
    std::vector<Keyframe> keyframes, std::function<void(bool)> completion)
{
    std::vector<std::shared_ptr<Track>> tracks;
    std::vector<std::pair<double, double>> originals;
    for (const auto& k : keyframes) {
        for (auto& [change, now] : recordBlock(k.block)) {
            std::shared_ptr<Track> track;
            for (auto& t : tracks)
                if (t->property == change.property && t->constraint == change.constraint && t->view == change.view)
                    track = t;
            if (!track) {
                track = makeTrack(change);
                tracks.push_back(track);
                originals.emplace_back(change.oldX, change.oldY);
            }
            const double from0 = track->segments.empty() ? change.oldX : track->segments.back().toX;
            const double from1 = track->segments.empty() ? change.oldY : track->segments.back().toY;
            track->segments.push_back({k.relativeStart, k.relativeStart + k.relativeDuration, from0, from1, now.first, now.second});
        }
    }
    for (std::size_t i = 0; i < tracks.size(); ++i)
        tracks[i]->write(originals[i].first, originals[i].second);
    layoutIfNeeded(nullptr);
    return Animation::run(
        duration, Curve::linear,
        [tracks](double p) {
            for (const auto& t : tracks)
                t->at(p);
            layoutIfNeeded(nullptr);
        },
        [completion = std::move(completion)](bool finished) {
            if (completion)
                completion(finished);
        },
        delay);
}

void performWithoutAnimation(const std::function<void()>& block)
{
    Suppress s;
    if (block)
        block();
}

} // namespace molvan::ui
