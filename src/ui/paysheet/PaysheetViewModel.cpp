#include "ui/paysheet/PaysheetViewModel.h"

#include "ui/paysheet/Paysheet.h"

#include <QUuid>

namespace molvan {

PaysheetViewModel::PaysheetViewModel(std::weak_ptr<PaysheetView> view)
    : m_view(std::move(view))
    , m_key(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())
{
}

std::shared_ptr<PaysheetViewModel> PaysheetViewModel::create(std::weak_ptr<PaysheetView> view)
{
    auto vm = std::make_shared<PaysheetViewModel>(std::move(view));
    auto registry = Paysheet::sharedPointer();
    vm->m_registry = registry;
    std::weak_ptr<PaysheetViewModel> weak = vm;
    registry->addSubscriber(vm->m_key, [weak](const PaysheetPagePtr& current, const PaysheetPagePtr& previous) {
        auto self = weak.lock();
        if (!self)
            return;
        if (auto target = self->m_view.lock())
            target->changePage(current, previous);
    });
    return vm;
}

PaysheetViewModel::~PaysheetViewModel()
{
    if (m_registry)
        m_registry->removeSubscriber(m_key);
}

} // namespace molvan
