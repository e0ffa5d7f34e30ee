#include "ui/details/ShippingViewVM.h"

#include "events/Events.h"
#include "models/payload/UserCheckoutResult.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"

namespace molvan {

std::shared_ptr<ShippingViewVM> ShippingViewVM::make(ViewModelView* view)
{
    return std::make_shared<ShippingViewVM>(view);
}

std::shared_ptr<ShippingViewVM> ShippingViewVM::make(const ShippingAddress& address)
{
    auto model = make(nullptr);
    model->apply(address);
    return model;
}

ShippingViewVM::ShippingViewVM(ViewModelView* view)
    : m_view(view)
    , m_shipToPromt(L10n("PAYSHEET_SHIPPING_SHIP_TO").text())
    , m_shippingIcon(image(ImageAsset::shipping))
{
}

std::optional<QImage> ShippingViewVM::detailArrow() const
{
    return image(ImageAsset::chevronRight);
}

QString ShippingViewVM::shipToAndFullName() const
{
    if (m_shipToPromt.isEmpty())
        return m_fullName;
    return m_shipToPromt + QLatin1Char(' ') + m_fullName;
}

void ShippingViewVM::apply(const ShippingAddress& address)
{
    m_fullName = QString::fromStdString(address.fullName().value_or(""));
    m_fullAddress = QString::fromStdString(address.fullAddress());
    refresh();
}

void ShippingViewVM::clearAddress()
{
    m_fullName.clear();
    m_fullAddress.clear();
    refresh();
}

void ShippingViewVM::refresh()
{
    if (m_view)
        m_view->updateData();
}

void ShippingViewVM::requestData()
{
    std::weak_ptr<ShippingViewVM> weak = weak_from_this();
    Events::listenFor<EventTypeData::gqlPayload>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::gqlPayload& payload, const ErrorPtr&) {
            auto self = weak.lock();
            if (!self || !payload.result || !*payload.result)
                return;
            const CheckoutSession& session = (*payload.result)->data().checkoutSession();
            const auto& flags = session.flags();
            self->m_hideShipping = flags ? flags->hideShipping() : false;
            self->m_isChangeShippingAddressAllowed = flags ? flags->isChangeShippingAddressAllowed() : true;
            // The address the approval will carry: the first one marked selected.
            if (const ShippingAddress* selected = session.selectedAddress())
                self->apply(*selected);
            else
                self->clearAddress();
        });
    Events::listenFor<EventTypeData::shippingAddressChanged>(listenerId, EventPlayback::lastSuccessful,
        [weak](const EventTypeData::shippingAddressChanged& changed, const ErrorPtr&) {
            auto self = weak.lock();
            if (!self || !changed.address)
                return;
            self->apply(*changed.address);
        });
}

} // namespace molvan
