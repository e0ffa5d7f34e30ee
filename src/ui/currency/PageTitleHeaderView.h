#pragma once

#include "ui/paysheet/Labels.h"

#include <QPointer>

namespace molvan {

// A header entry that asks for 17 points and puts its page's title, centred in the header font, into
// the view that hosts the header's content. The title label is made once, on the first layout, and
// placed again at every later one (a page laid out many times still shows one title).
//
//   class RateChangePolicyHeaderView final : public PageTitleHeaderView { ... };   // key of the title
class PageTitleHeaderView : public UnconstrainedTextLabel {
    Q_OBJECT
public:
    explicit PageTitleHeaderView(QString titleKey);
    ~PageTitleHeaderView() override;

    double desiredHeight() override { return 17; }
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

    // The title label once made; null before the first layout.
    [[nodiscard]] QLabel* titleLabel() const { return m_title; }

private:
    QString m_titleKey;
    QPointer<QLabel> m_title;
    ui::ConstraintList m_pins;
};

} // namespace molvan
