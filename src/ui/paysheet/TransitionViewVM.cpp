#include "ui/paysheet/TransitionViewVM.h"

#include "events/Events.h"
#include "lifecycle/Transition.h"
#include "ui/foundation/I18n.h"
#include "ui/paysheet/ContentPage.h"

namespace molvan {

namespace {
template<typename T>
QString idOf()
{
    return QString::fromStdString(loadingPageId<T>());
}
} // namespace

const TransitionUI& TransitionUI::loading()
{
    static const TransitionUI ui{{{ImageAsset::molVanLogoBLue, I18n::startup1()}, {ImageAsset::secureLoginBlue, I18n::startup2()},
                                     {ImageAsset::walletBlue, I18n::startup3()}},
        Page::loading};
    return ui;
}

const TransitionUI& TransitionUI::finishing()
{
    static const TransitionUI ui{{{ImageAsset::finishingUpIcon, I18n::finishingUp()}}, Page::finishing};
    return ui;
}

const TransitionUI& TransitionUI::shutdown()
{
    static const TransitionUI ui{{{ImageAsset::checkCircle, I18n::shutdown1()}, {ImageAsset::store, I18n::shutdown2()}}, Page::shutdown};
    return ui;
}

const TransitionUI& TransitionUI::error()
{
    static const TransitionUI ui{{{ImageAsset::store, I18n::shutdown2()}}, Page::error};
    return ui;
}

TransitionViewVM::TransitionViewVM(TransitionUI c, double fade, double stay)
    : numAsset(int(c.assets.size()))
    , content(std::move(c))
    , fadeTime(fade)
    , contentStayTime(stay)
{
}

std::shared_ptr<TransitionViewVM> TransitionViewVM::create(TransitionUI content, double fadeTime, double contentStayTime)
{
    auto vm = std::make_shared<TransitionViewVM>(std::move(content), fadeTime, contentStayTime);
    std::weak_ptr<TransitionViewVM> weak = vm;
    Events::listenFor<EventTypeData::uiPageDidChange>(vm->listenerId().toStdString(), EventPlayback::lastSuccessful,
        [weak](const EventTypeData::uiPageDidChange& change, const ErrorPtr&) {
            if (auto self = weak.lock())
                self->handlePageChange(change.oldPage.get(), change.newPage.get());
        });
    return vm;
}

QString TransitionViewVM::listenerId() const
{
    return QStringLiteral("MolvanCheckoutInternal.TransitionViewVM") + content.description();
}

bool TransitionViewVM::shouldStartPlaying(TransitionUI::Page kind, const ContentPage* oldPage, const ContentPage* newPage)
{
    if (!oldPage || !newPage)
        return false;
    const QString from = oldPage->id();
    const QString to = newPage->id();
    switch (kind) {
    case TransitionUI::Page::loading: return from != to && to == idOf<Transition::Start>();
    case TransitionUI::Page::finishing: return from == QStringLiteral("HomePage") && to == idOf<Transition::Finishing>();
    case TransitionUI::Page::shutdown: return from != to && to == idOf<Transition::Shutdown>();
    case TransitionUI::Page::error: return from == idOf<Transition::Finishing>() && to == idOf<Transition::Error>();
    }
    return false;
}

bool TransitionViewVM::shouldStopPlaying(TransitionUI::Page kind, const ContentPage* oldPage, const ContentPage* newPage)
{
    if (!oldPage || !newPage)
        return false;
    const QString target = kind == TransitionUI::Page::loading ? idOf<Transition::Start>() : idOf<Transition::Shutdown>();
    return oldPage->id() == target && newPage->id() != target;
}

void TransitionViewVM::handlePageChange(const ContentPage* oldPage, const ContentPage* newPage)
{
    if (shouldStartPlaying(content.page, oldPage, newPage)) {
        if (startPlay)
            startPlay(*this, *newPage);
    } else if (shouldStopPlaying(content.page, oldPage, newPage)) {
        if (stopPlay)
            stopPlay();
        finished = false;
    }
}

} // namespace molvan
