#include "ui/paysheet/PaysheetPage.h"

#include "ui/paysheet/Paysheet.h"

namespace molvan {

const ContentViews& PaysheetPage::views(PaysheetSection section) const
{
    switch (section) {
    case PaysheetSection::header: return m_header;
    case PaysheetSection::main: return m_main;
    case PaysheetSection::footer: return m_footer;
    }
    return m_main;
}

void PaysheetPage::setViews(PaysheetSection section, ContentViews views)
{
    switch (section) {
    case PaysheetSection::header: m_header = std::move(views); break;
    case PaysheetSection::main: m_main = std::move(views); break;
    case PaysheetSection::footer: m_footer = std::move(views); break;
    }
}

ButtonState PaysheetPage::primaryCTA() const
{
    const auto it = buttonStates.find(primaryButtonState);
    return it != buttonStates.end() ? it->second : ButtonState::failed();
}

PaysheetPagePtr PaysheetPage::current()
{
    return Paysheet::shared().currentPage();
}

QString PaysheetPage::currentPageId()
{
    return Paysheet::shared().currentPage()->id();
}

namespace {
std::shared_ptr<UndefinedPage>& undefinedInstance()
{
    static std::shared_ptr<UndefinedPage> page = std::make_shared<UndefinedPage>();
    return page;
}
} // namespace

const std::shared_ptr<UndefinedPage>& UndefinedPage::instance()
{
    return undefinedInstance();
}

void UndefinedPage::setInstance(std::shared_ptr<UndefinedPage> page)
{
    if (page)
        undefinedInstance() = std::move(page);
}

} // namespace molvan
