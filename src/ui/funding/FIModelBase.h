#pragma once

#include "ui/paysheet/ButtonState.h"

#include <QImage>

#include <memory>
#include <optional>

namespace molvan {

class FundingOption;

// One card of the funding carousel as its readers see it: what the centred and selected events carry.
// `buttonCTADescriptor` is the call-to-action state the card asks for: addCard on the add-card entry,
// payNow or continue_ on the instrument cards.
//
//   if (model->buttonCTADescriptor() == ButtonStateKey::addCard) showAddCard();
class FIModelBase {
public:
    virtual ~FIModelBase() = default;

    [[nodiscard]] virtual std::optional<QImage> image() const = 0;
    [[nodiscard]] virtual bool preferred() const = 0;
    // Absent on the add-card entry.
    [[nodiscard]] virtual std::shared_ptr<const FundingOption> data() const = 0;
    [[nodiscard]] virtual bool allowsPreferred() const = 0;
    [[nodiscard]] virtual ButtonStateKey buttonCTADescriptor() const = 0;
    [[nodiscard]] virtual bool allowsCurrencyConversion() const = 0;
};

} // namespace molvan
