#include "support/FakeUrlOpener.h"

#include "platform/dispatch/Dispatch.h"

namespace molvan::test {

FakeUrlOpener::FakeUrlOpener(bool result)
    : m_result(result)
{
    platform::UrlOpener::install(this);
}

FakeUrlOpener::~FakeUrlOpener()
{
    platform::UrlOpener::install(nullptr);
}

void FakeUrlOpener::open(const QUrl& url, Completion completion)
{
    m_opened.push_back(url);
    const bool result = m_result;
    dispatch::onMain([count = m_completions, result, completion = std::move(completion)] {
        ++*count;
        if (completion)
            completion(result);
    }, dispatch::Turn::later);
}

} // namespace molvan::test
