#pragma once

#include "platform/opener/UrlOpener.h"

#include <memory>
#include <vector>

namespace molvan::test {

// Installs itself as the process's URL opener while it lives; records each URL and answers with `result`
// on a later main-queue turn (like the system opener). Never opens a browser.
//
//   FakeUrlOpener opener;
//   triggerShutdown();
//   pumpUntil([&] { return !opener.opened().empty(); });
class FakeUrlOpener final : public platform::UrlOpener {
public:
    explicit FakeUrlOpener(bool result = true);
    ~FakeUrlOpener() override;

    void open(const QUrl& url, Completion completion) override;

    [[nodiscard]] const std::vector<QUrl>& opened() const { return m_opened; }
    void setResult(bool result) { m_result = result; }
    // How many completions have run.
    [[nodiscard]] int completions() const { return *m_completions; }

private:
    std::vector<QUrl> m_opened;
    bool m_result;
    std::shared_ptr<int> m_completions = std::make_shared<int>(0); // outlives the fake in queued work
};

} // namespace molvan::test
