#pragma once

#include "ui/paysheet/ContentView.h"

#include <QAbstractButton>

#include <functional>

namespace molvan {

// The back button of a page's header: a 32-point square with the "Back Navigation" drawing tinted in
// the label colour. A tap checks that the destination is a registered page (logging "Cannot get there
// from here: …" when it is not), resets the shared profile bubble (the hook) and presents the
// destination; the web form fires webviewBackButtonTapped with the destination instead.
//
//   auto back = ui::makeShared<BackAction>("HomePage");
//   auto webBack = ui::makeShared<BackAction>("HomePage", BackAction::Kind::webView);
class BackAction final : public QAbstractButton, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(BackAction)
    enum class Kind { page, webView };

    explicit BackAction(QString destination, Kind kind = Kind::page);

    [[nodiscard]] const QString& destination() const { return m_destination; }
    [[nodiscard]] Kind kind() const { return m_kind; }

    // What puts the buyer back into the shared profile bubble before a page back (the bubble sets it
    // when it is made).
    static void setResetProfileBubble(std::function<void()> reset);

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;
    [[nodiscard]] QSize sizeHint() const override;

    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_destination;
    Kind m_kind;
    QImage m_image;
};

} // namespace molvan
