#include "ShopCheckout.h"

#include <molvan/Checkout.h>

#include <QUuid>

namespace shop {

namespace {

// The sandbox takes any buyer token; a real shop gets one from its sign-in.
constexpr const char* buyerAccessToken = "sandbox-buyer-access-token";
constexpr const char* clientID = "molvan-shop-demo";

QString q(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : QString();
}

QString describeIDs(const molvan::CorrelationIDs& ids)
{
    QStringList parts;
    if (ids.fetchPayloadDebugID())
        parts << QStringLiteral("fetch=") + q(ids.fetchPayloadDebugID());
    if (ids.currencyConversionDebugID())
        parts << QStringLiteral("conversion=") + q(ids.currencyConversionDebugID());
    if (ids.finishCheckoutDebugID())
        parts << QStringLiteral("finish=") + q(ids.finishCheckoutDebugID());
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString Outcome::describe() const
{
    switch (kind) {
    case Kind::approved:
        return QStringLiteral("approved: payer ID %1, token %2, intent %3").arg(payerID, ecToken, intent);
    case Kind::cancelled:
        return QStringLiteral("cancelled");
    case Kind::failed:
        return QStringLiteral("error: %1%2")
            .arg(reason.isEmpty() ? QStringLiteral("(no reason given)") : reason,
                 correlationIDs.isEmpty() ? QString() : QStringLiteral(" (correlation IDs: %1)").arg(correlationIDs));
    }
    return {};
}

QString Report::describe() const
{
    return QStringLiteral("report: %1%2")
        .arg(reason.isEmpty() ? QStringLiteral("(no reason given)") : reason,
             correlationIDs.isEmpty() ? QString() : QStringLiteral(" (correlation IDs: %1)").arg(correlationIDs));
}

ShopCheckout::ShopCheckout(QWidget* window, std::string sandboxURL, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_sandboxURL(std::move(sandboxURL))
    , m_presenter(molvan::ui::ViewController::adopt(window))
{
}

ShopCheckout::~ShopCheckout() = default;

std::expected<void, QString> ShopCheckout::pay(const QString& fixture)
{
    if (m_running)
        return std::unexpected(QStringLiteral("a checkout is already running"));
    if (!m_window)
        return std::unexpected(QStringLiteral("the shop's window is gone"));
    // The custom environment is how a host points the checkout at a server of its own; both addresses are
    // the sandbox (it serves the GraphQL API and the web pages alike).
    if (const auto set = molvan::environment::setCustomURLs(m_sandboxURL, m_sandboxURL); !set)
        return std::unexpected(QString::fromStdString(set.error()));

    m_payToken = QStringLiteral("%1:%2").arg(fixture, QUuid::createUuid().toString(QUuid::WithoutBraces));
    QPointer<ShopCheckout> self(this);
    auto config = molvan::Config::make(clientID, m_payToken.toStdString(), "https://shop.example/molvan", "molvanshop",
        [self](const std::shared_ptr<const molvan::Approval>& approval) {
            if (!self || !approval)
                return;
            Outcome o;
            o.kind = Outcome::Kind::approved;
            o.payerID = QString::fromStdString(approval->payerID());
            o.ecToken = QString::fromStdString(approval->ecToken());
            o.intent = QString::fromStdString(approval->intent());
            self->finish(std::move(o));
        },
        [self] {
            if (self)
                self->finish(Outcome{.kind = Outcome::Kind::cancelled});
        },
        [self](const std::shared_ptr<const molvan::ErrorInfo>& info) {
            if (!self)
                return;
            // Only an error that ends the session is the payment's outcome; any other is a report of a
            // failure the checkout recovers from, and the outcome still follows it.
            if (info && !info->endsSession()) {
                if (self->m_running)
                    emit self->reported(Report{q(info->reason()), describeIDs(*info->correlationIDs())});
                return;
            }
            Outcome o;
            o.kind = Outcome::Kind::failed;
            if (info) {
                o.reason = q(info->reason());
                o.correlationIDs = describeIDs(*info->correlationIDs());
            }
            self->finish(std::move(o));
        },
        molvan::Environment::custom);
    config->setOnAuthenticate([](molvan::Config::AuthenticateAnswer answer) {
        if (answer)
            answer(std::string(buyerAccessToken), nullptr);
    });
    config->setPresentingViewController(m_presenter);

    m_running = true;
    molvan::Checkout::set(config);
    molvan::Checkout::start(molvan::Experience::native);
    return {};
}

void ShopCheckout::finish(Outcome outcome)
{
    // The checkout promises one outcome per payment; say so loudly if it ever breaks that.
    if (!m_running) {
        qWarning("molvan-shop: a second outcome for one payment: %s", qPrintable(outcome.describe()));
        return;
    }
    m_running = false;
    emit finished(outcome);
}

} // namespace shop
