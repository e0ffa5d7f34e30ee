#pragma once

#include "ui/paysheet/AspectRatioImageView.h"
#include "ui/paysheet/ContentView.h"
#include "ui/paysheet/TransitionViewVM.h"

#include "platform/ui/Animation.h"

#include <QLabel>
#include <QMarginsF>
#include <QWidget>

#include <functional>
#include <memory>

namespace molvan {

// The label of one loading asset. Its insets serve its layout: it hangs 16 points plus its top inset
// below the sibling image view (or from the host's top without one), inset left and right.
class TransitionLabel final : public QLabel, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(TransitionLabel)

    TransitionLabel(const QString& text, QMarginsF insets, Qt::Alignment alignment);

    [[nodiscard]] QMarginsF insets() const { return m_insets; }
    void setInsets(QMarginsF insets);

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    QMarginsF m_insets;
};

// One loading asset: its image above its text.
class TransitionContentView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(TransitionContentView)

    TransitionContentView();

    [[nodiscard]] AspectRatioImageView* imageView() const { return m_imageView; }
    [[nodiscard]] TransitionLabel* label() const { return m_label; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    AspectRatioImageView* m_imageView;
    TransitionLabel* m_label;
};

// Plays a loading sequence: each asset fades in, stays and fades out in a slot of 3.0 seconds, the next
// one fading in as the last fades out; the last one stays. A start during a running sequence is ignored.
// Hiding the content (its page no longer shown) stops the sequence at once: no frame of it is scheduled
// afterwards, it does not count as finished, and the next start plays it again from the first asset.
class TransitionView final : public QWidget, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(TransitionView)

    explicit TransitionView(const std::shared_ptr<TransitionViewVM>& viewModel);
    ~TransitionView() override;

    // Installs the view model's play functions, which hold this view strongly.
    void bind(const std::shared_ptr<TransitionView>& self);

    std::function<void()> finishedPlayingContent;
    [[nodiscard]] bool isPlayingContent() const { return m_isPlaying; }
    // Whether any of the sequence's animations is still scheduled (waiting for its slot or stepping).
    [[nodiscard]] bool isAnimating() const;

    void playContent(TransitionViewVM& viewModel, const ContentPage& page);
    void hideContent();
    [[nodiscard]] std::vector<TransitionContentView*> contentViews() const;

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    void addContentViews(const std::vector<TransitionUI::Asset>& assets);
    void stopAnimations();

    std::weak_ptr<TransitionViewVM> m_viewModel;
    bool m_isPlaying = false;
    ui::ConstraintList m_playConstraints;
    // Held weakly: a running animation keeps itself alive through its pending frame.
    std::vector<std::weak_ptr<ui::Animation>> m_animations;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace molvan
