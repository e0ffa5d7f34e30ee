#include "ui/paysheet/TransitionView.h"

#include "platform/image/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/foundation/Colors.h"
#include "ui/paysheet/ContentPage.h"
#include "ui/paysheet/Paysheet.h"

#include <QPointer>

namespace molvan {

using A = ui::Attribute;

// ---- TransitionLabel

TransitionLabel::TransitionLabel(const QString& text, QMarginsF insets, Qt::Alignment alignment)
    : m_insets(insets)
{
    setObjectName("TransitionLabel");
    ui::setTypeName(this, typeId());
    setFont(Paysheet::config().primaryFont);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(alignment);
    ui::setTranslatesAutoresizingMask(this, false);
    ui::setMeasuresAsLabel(this);
    setText(text);
}

void TransitionLabel::setInsets(QMarginsF insets)
{
    m_insets = insets;
    ui::layoutIfNeeded(this);
}

double TransitionLabel::desiredHeight()
{
    return ui::frame(this).height() + m_insets.top() + m_insets.bottom();
}

ui::ConstraintList TransitionLabel::contentConstraints(QWidget* host, const ContentPage&)
{
    ui::LayoutAnchor top = ui::anchor(host, A::top);
    if (ContentView* image = findRelativeView(this, AspectRatioImageView::typeId()))
        top = ui::anchor(image->contentView(), A::bottom);
    const double grid = Paysheet::config().gridSize;
    return {
        ui::anchor(this, A::leading).equalTo(ui::anchor(host, A::leading), m_insets.left()),
        ui::anchor(this, A::trailing).equalTo(ui::anchor(host, A::trailing), -m_insets.right()),
        ui::anchor(this, A::top).equalTo(top, 2 * grid + m_insets.top()),
    };
}

// ---- TransitionContentView

TransitionContentView::TransitionContentView()
{
    setObjectName("TransitionContentView");
    ui::setTypeName(this, typeId());
    const auto& config = Paysheet::config();
    const double grid = config.gridSize;
    m_imageView = new AspectRatioImageView(this);
    m_imageView->setImage(image(ImageAsset::store));
    m_imageView->imageAlignment = ImageAlignment::centerX | ImageAlignment::top;
    m_imageView->insets = QMarginsF(0, 9 * grid, 0, 0);
    m_imageView->setTemplateTint(colorOf(ColorType::primary));
    ui::setTranslatesAutoresizingMask(m_imageView, false);
    m_label = new TransitionLabel(QString(), QMarginsF(6 * grid, 2 * grid, 6 * grid, 4 * grid), Qt::AlignCenter);
    ui::addSubview(this, m_imageView);
    ui::addSubview(this, m_label);
    QPalette p = m_label->palette();
    p.setColor(QPalette::WindowText, colorOf(ColorType::label));
    m_label->setPalette(p);
}

double TransitionContentView::desiredHeight()
{
    return ui::frame(m_imageView).height() + m_imageView->insets.top() + m_imageView->insets.bottom()
        + ui::frame(m_label).height() + m_label->insets().top() + m_label->insets().bottom();
}

ui::ConstraintList TransitionContentView::contentConstraints(QWidget* host, const ContentPage& page)
{
    ui::ConstraintList out{
        ui::anchor(m_imageView, A::centerX).equalTo(ui::anchor(this, A::centerX)),
        ui::anchor(m_label, A::centerX).equalTo(ui::anchor(this, A::centerX)),
        ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top)),
        ui::anchor(this, A::left).equalTo(ui::anchor(host, A::left)),
        ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom)),
        ui::anchor(this, A::right).equalTo(ui::anchor(host, A::right)),
    };
    const auto nested = recursiveConstraints(this, page);
    out.insert(out.end(), nested.begin(), nested.end());
    return out;
}

// ---- TransitionView

TransitionView::TransitionView(const std::shared_ptr<TransitionViewVM>& viewModel)
    : m_viewModel(viewModel)
{
    setObjectName("TransitionView");
    ui::setTypeName(this, typeId());
    setAttribute(Qt::WA_TranslucentBackground);
}

TransitionView::~TransitionView()
{
    *m_alive = false;
    stopAnimations();
    ui::Constraint::deactivate(m_playConstraints);
}

void TransitionView::bind(const std::shared_ptr<TransitionView>& self)
{
    auto vm = m_viewModel.lock();
    if (!vm)
        return;
    vm->startPlay = [self](TransitionViewVM& model, const ContentPage& page) { self->playContent(model, page); };
    vm->stopPlay = [self] { self->hideContent(); };
}

std::vector<TransitionContentView*> TransitionView::contentViews() const
{
    std::vector<TransitionContentView*> out;
    for (QWidget* w : ui::subviews(this))
        if (auto* c = qobject_cast<TransitionContentView*>(w))
            out.push_back(c);
    return out;
}

void TransitionView::addContentViews(const std::vector<TransitionUI::Asset>& assets)
{
    for (const auto& asset : assets) {
        auto* view = new TransitionContentView;
        ui::setAlpha(view, 0.0);
        ui::setTranslatesAutoresizingMask(view, false);
        ui::addSubview(this, view);
        view->label()->setText(asset.text);
        if (asset.image)
            view->imageView()->setImage(image(*asset.image));
        else
            view->imageView()->setImage(QImage());
    }
}

void TransitionView::playContent(TransitionViewVM& viewModel, const ContentPage& page)
{
    if (m_isPlaying)
        return;
    m_isPlaying = true;
    if (ui::subviews(this).empty()) {
        addContentViews(viewModel.content.assets);
    } else {
        for (QWidget* w : ui::subviews(this))
            ui::setAlpha(w, 0.0);
    }
    // The constraints are made again at every play; the ones of the previous play go first, so they do
    // not pile up.
    ui::Constraint::deactivate(m_playConstraints);
    m_playConstraints.clear();
    for (QWidget* sub : ui::subviews(this)) {
        ui::ConstraintList centre{
            ui::anchor(sub, A::centerX).equalTo(ui::anchor(this, A::centerX)),
            ui::anchor(sub, A::width).equalTo(ui::anchor(this, A::width)),
            ui::anchor(sub, A::centerY).equalTo(ui::anchor(this, A::centerY)),
            ui::anchor(sub, A::height).equalTo(ui::anchor(this, A::height)),
        };
        const auto nested = recursiveConstraints(sub, page);
        centre.insert(centre.end(), nested.begin(), nested.end());
        ui::Constraint::activate(centre);
        m_playConstraints.insert(m_playConstraints.end(), centre.begin(), centre.end());
    }
    ui::layoutIfNeeded(this);

    const auto subs = ui::subviews(this);
    const int n = int(viewModel.content.assets.size());
    if (n == 0)
        return;
    const int last = viewModel.numAsset - 1;
    m_animations.clear();
    const double slot = viewModel.fadeTime + viewModel.contentStayTime + viewModel.fadeTime;
    const double fade = viewModel.fadeTime / slot;
    for (int i = 0; i < n && std::size_t(i) < subs.size(); ++i) {
        QPointer<QWidget> sub = subs[std::size_t(i)];
        const double endAlpha = i == last ? 1.0 : 0.0;
        std::weak_ptr<bool> alive = m_alive;
        m_animations.push_back(ui::animateKeyframes(platform::seconds(slot), platform::seconds(slot * i),
            {
                {0.0, i == 0 ? fade / 2 : fade, [sub] { if (sub) ui::setAlpha(sub, 1.0); }},
                {(slot - viewModel.fadeTime) / slot, fade, [sub, endAlpha] { if (sub) ui::setAlpha(sub, endAlpha); }},
            },
            [this, alive, i, last](bool finished) {
                if (i != last || alive.expired() || !*alive.lock())
                    return;
                m_isPlaying = false;
                if (finished && finishedPlayingContent)
                    finishedPlayingContent();
            }));
    }
}

bool TransitionView::isAnimating() const
{
    for (const auto& weak : m_animations)
        if (auto a = weak.lock(); a && a->isRunning())
            return true;
    return false;
}

void TransitionView::stopAnimations()
{
    // Moved out first: a completion may start a new play, which fills the list again.
    auto animations = std::move(m_animations);
    m_animations.clear();
    for (const auto& weak : animations)
        if (auto a = weak.lock())
            a->stop();
    m_isPlaying = false;
}

void TransitionView::hideContent()
{
    stopAnimations();
    for (QWidget* w : ui::subviews(this))
        ui::setAlpha(w, 0.0);
}

double TransitionView::desiredHeight()
{
    const auto subs = ui::subviews(this);
    if (!subs.empty())
        if (ContentView* first = ContentView::from(subs.front()))
            return first->desiredHeight();
    return 20 * Paysheet::config().gridSize;
}

ui::ConstraintList TransitionView::contentConstraints(QWidget* host, const ContentPage& page)
{
    ui::ConstraintList out{
        ui::anchor(this, A::top).equalTo(ui::anchor(host, A::top)),
        ui::anchor(this, A::left).equalTo(ui::anchor(host, A::left)),
        ui::anchor(this, A::bottom).equalTo(ui::anchor(host, A::bottom)),
        ui::anchor(this, A::right).equalTo(ui::anchor(host, A::right)),
    };
    const auto nested = recursiveConstraints(this, page);
    out.insert(out.end(), nested.begin(), nested.end());
    return out;
}

} // namespace molvan
