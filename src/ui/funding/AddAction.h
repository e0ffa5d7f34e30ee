#pragma once

#include "platform/ui/Button.h"
#include "ui/paysheet/ContentView.h"

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <variant>

namespace molvan {

// A small image button at the right edge of a page's header, centred on the header's title label or
// back button. Once it has centred itself on one of them it adds no height of its own to the header.
//
//   auto add = ui::makeShared<AddAction>(image(ImageAsset::addIcon), [](QAbstractButton*) { addAddress(); });
//   page.appendView(add, PaysheetSection::header);
class AddAction final : public ui::Button, public ContentView {
    Q_OBJECT
public:
    MOLVAN_STATIC_IDENTIFIABLE(AddAction)

    using Action = std::function<void(QAbstractButton* control)>;
    // What the button stands for; recorded only, the behaviour is the registered action.
    using Variant = std::variant<QString /* page id */, QUrl, Action>;

    // The add icon, standing for no page, doing nothing when tapped.
    explicit AddAction(QWidget* parent = nullptr);
    AddAction(const QImage& image, Action action);

    [[nodiscard]] const Variant& addType() const { return m_addType; }
    [[nodiscard]] const QImage& buttonImage() const { return m_image; }
    [[nodiscard]] bool ignoreSize() const { return m_ignoreSize; }
    [[nodiscard]] const QStringList& centersWith() const { return m_centersWith; }

    QWidget* contentView() override { return this; }
    double desiredHeight() override;
    // Right edge two grid units in; the size frozen at the button's current frame; centred on the first
    // of "HeaderTitleLabel" and "BackAction" found in the page's header.
    ui::ConstraintList contentConstraints(QWidget* host, const ContentPage& page) override;

private:
    Variant m_addType;
    QImage m_image;
    const QStringList m_centersWith{QStringLiteral("HeaderTitleLabel"), QStringLiteral("BackAction")};
    bool m_ignoreSize = false;
};

} // namespace molvan
