#pragma once

#include "ui/foundation/StaticIdentifiable.h"
#include "ui/foundation/ViewModel.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace molvan {

class ShippingAddress;

// What one shipping-address row shows, as the row reads it.
class ShippingViewModel : public StaticIdentifiable, public ViewModel {
public:
    [[nodiscard]] virtual QString fullName() const = 0;
    [[nodiscard]] virtual QString fullAddress() const = 0;
    [[nodiscard]] virtual std::optional<QImage> shippingIcon() const = 0;
    [[nodiscard]] virtual std::optional<QImage> detailArrow() const = 0;
    [[nodiscard]] virtual QString shipToPromt() const = 0;
    [[nodiscard]] virtual QString shipToAndFullName() const = 0;
    [[nodiscard]] virtual bool hideShipping() const = 0;
    [[nodiscard]] virtual bool isChangeShippingAddressAllowed() const = 0;
};

// The model of a shipping row. The home page's row follows the bus (requestData): each successful
// payload sets the two flags and shows the address the session records as selected (the first one
// marked selected), and each shippingAddressChanged shows the address the buyer picked. What the row
// shows is always the recorded address: one without a full name shows an empty name, and a payload
// that selects none shows none. The rows of the address list are filled once from their address.
//
//   auto model = ShippingViewVM::make(row);
//   model->requestData();            // replays the last payload at once
//   model->shipToAndFullName();      // "Ship to Ann Lee"
class ShippingViewVM final : public ShippingViewModel, public std::enable_shared_from_this<ShippingViewVM> {
public:
    MOLVAN_STATIC_IDENTIFIABLE(ShippingViewVM)
    // The id both bus listeners use; every instance shares it, so only the newest follows the bus.
    static constexpr const char* listenerId = "ViewVM MolvanCheckoutInternal.ShippingViewVM";

    [[nodiscard]] static std::shared_ptr<ShippingViewVM> make(ViewModelView* view);
    [[nodiscard]] static std::shared_ptr<ShippingViewVM> make(const ShippingAddress& address);

    // The view owns the model; the model refreshes it.
    void setView(ViewModelView* view) { m_view = view; }
    [[nodiscard]] ViewModelView* view() const { return m_view; }

    QString fullName() const override { return m_fullName; }
    QString fullAddress() const override { return m_fullAddress; }
    std::optional<QImage> shippingIcon() const override { return m_shippingIcon; }
    std::optional<QImage> detailArrow() const override;
    QString shipToPromt() const override { return m_shipToPromt; }
    QString shipToAndFullName() const override;
    bool hideShipping() const override { return m_hideShipping; }
    bool isChangeShippingAddressAllowed() const override { return m_isChangeShippingAddressAllowed; }

    void setFullName(QString name) { m_fullName = std::move(name); }
    void setFullAddress(QString address) { m_fullAddress = std::move(address); }
    void setShipToPromt(QString prompt) { m_shipToPromt = std::move(prompt); }
    void setShippingIcon(std::optional<QImage> icon) { m_shippingIcon = std::move(icon); }
    void setHideShipping(bool hide) { m_hideShipping = hide; }
    void setChangeShippingAddressAllowed(bool allowed) { m_isChangeShippingAddressAllowed = allowed; }

    // Shows the address (its full name, empty when it has none, and its one-line address) and
    // refreshes the view.
    void apply(const ShippingAddress& address);
    // Registers the payload and address-change listeners (playback lastSuccessful).
    void requestData();

    explicit ShippingViewVM(ViewModelView* view);

private:
    void clearAddress();
    void refresh();

    ViewModelView* m_view;
    QString m_fullName;
    QString m_fullAddress;
    QString m_shipToPromt;
    std::optional<QImage> m_shippingIcon;
    bool m_hideShipping = false;
    bool m_isChangeShippingAddressAllowed = true;
};

} // namespace molvan
