#pragma once

#include "ui/foundation/ViewModel.h"
#include "ui/paysheet/TransitionUI.h"

#include <functional>
#include <memory>

namespace molvan {

class ContentPage;

// Decides from the bus's uiPageDidChange events when a loading sequence starts and stops, and hands that
// to the view that plays it (which installs startPlay/stopPlay). Made with create(), which registers the
// listener under "MolvanCheckoutInternal.TransitionViewVM" + the kind's number, so the view model of a
// kind made later replaces the listener of an earlier one.
//
//   auto vm = TransitionViewVM::create(TransitionUI::loading());
//   vm->startPlay = [view](TransitionViewVM& model, const ContentPage& page) { view->playContent(model, page); };
class TransitionViewVM final : public ViewModel, public std::enable_shared_from_this<TransitionViewVM> {
public:
    [[nodiscard]] static std::shared_ptr<TransitionViewVM> create(TransitionUI content, double fadeTime = 0.8,
        double contentStayTime = 1.4);

    [[nodiscard]] static bool shouldStartPlaying(TransitionUI::Page kind, const ContentPage* oldPage, const ContentPage* newPage);
    [[nodiscard]] static bool shouldStopPlaying(TransitionUI::Page kind, const ContentPage* oldPage, const ContentPage* newPage);
    void handlePageChange(const ContentPage* oldPage, const ContentPage* newPage);

    [[nodiscard]] QString listenerId() const;

    int numAsset;
    TransitionUI content;
    double fadeTime;
    double contentStayTime;
    std::function<void(TransitionViewVM&, const ContentPage&)> startPlay;
    std::function<void()> stopPlay;
    bool finished = false;

    TransitionViewVM(TransitionUI content, double fadeTime, double contentStayTime);
};

} // namespace molvan
