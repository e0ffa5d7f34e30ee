#pragma once

#include "lifecycle/Transition.h"
#include "platform/ui/View.h"
#include "ui/paysheet/PaysheetPage.h"
#include "ui/paysheet/TransitionView.h"

#include <memory>
#include <string>
#include <type_traits>

namespace molvan {

// The page every checkout opens and closes on: one animated transition in its header, chosen by the
// lifecycle's marker type. Its id is "LoadingPage<" + the marker's name + ">".
//
//   auto page = std::make_shared<LoadingPage<Transition::Error>>();
//   bool done = page->viewModel()->finished;   // set once the sequence has played to its end
template<typename Marker>
class LoadingPage final : public PaysheetPage {
public:
    [[nodiscard]] static QString typeId() { return QString::fromStdString(loadingPageId<Marker>()); }
    [[nodiscard]] QString staticId() const override { return typeId(); }

    LoadingPage()
    {
        auto vm = viewModel();
        m_transitionView = ui::makeShared<TransitionView>(vm);
        m_transitionView->bind(m_transitionView);
        ui::setTranslatesAutoresizingMask(m_transitionView.get(), false);
        setViews(PaysheetSection::header, {m_transitionView});
        setViews(PaysheetSection::main, {});
    }

    // Made on first read, by the marker; kept for the page's life.
    [[nodiscard]] const std::shared_ptr<TransitionViewVM>& viewModel()
    {
        if (!m_viewModel) {
            m_viewModel = TransitionViewVM::create(preset());
        }
        return m_viewModel;
    }

    [[nodiscard]] const std::shared_ptr<TransitionView>& transitionView() const { return m_transitionView; }

    // Called by the registry once the page is held in a shared_ptr, so the finished hook can hold the
    // page weakly.
    void installFinishedHook()
    {
        std::weak_ptr<PaysheetPage> weak = weak_from_this();
        m_transitionView->finishedPlayingContent = [weak] {
            if (auto page = std::static_pointer_cast<LoadingPage>(weak.lock()))
                page->viewModel()->finished = true;
        };
    }

private:
    static const TransitionUI& preset()
    {
        const std::string_view id = Marker::id;
        if (id == Transition::Finishing::id)
            return TransitionUI::finishing();
        if (id == Transition::Shutdown::id)
            return TransitionUI::shutdown();
        if (id == Transition::Error::id)
            return TransitionUI::error();
        return TransitionUI::loading();
    }

    std::shared_ptr<TransitionViewVM> m_viewModel;
    std::shared_ptr<TransitionView> m_transitionView;
};

// Makes a loading page ready to play (its finished hook installed).
template<typename Marker>
[[nodiscard]] std::shared_ptr<LoadingPage<Marker>> makeLoadingPage()
{
    auto page = std::make_shared<LoadingPage<Marker>>();
    page->installFinishedHook();
    return page;
}

} // namespace molvan
