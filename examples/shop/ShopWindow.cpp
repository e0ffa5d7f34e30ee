#include "ShopWindow.h"

#include "ShopCheckout.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace shop {

namespace {

struct Product {
    const char* name;
    long long priceCents;
    int quantity;
};

// A small fixed catalogue; the amount the buyer approves is the sandbox checkout's own.
constexpr Product catalogue[] = {
    {"Ceramic mug", 1450, 1},
    {"Pour-over kettle", 4900, 0},
    {"Single-origin beans, 250 g", 1275, 2},
    {"Paper filters (100)", 650, 0},
};

QString money(long long cents)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(double(cents) / 100.0, QStringLiteral("$"));
}

} // namespace

ShopWindow::ShopWindow(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ShopWindow"));
    setWindowTitle(QStringLiteral("Molvan Shop"));
    resize(390, 844);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Molvan Coffee Supplies"), this);
    title->setObjectName(QStringLiteral("ShopTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    m_products = new QListWidget(this);
    m_products->setObjectName(QStringLiteral("ShopProducts"));
    m_products->setSelectionMode(QAbstractItemView::NoSelection);
    for (const Product& product : catalogue) {
        auto* item = new QListWidgetItem(m_products);
        auto* row = new QWidget(m_products);
        auto* rowLayout = new QHBoxLayout(row);
        auto* name = new QLabel(QStringLiteral("%1\n%2").arg(QString::fromUtf8(product.name), money(product.priceCents)), row);
        name->setTextFormat(Qt::PlainText);
        auto* quantity = new QSpinBox(row);
        quantity->setObjectName(QStringLiteral("ShopQuantity"));
        quantity->setRange(0, 9);
        quantity->setValue(product.quantity);
        quantity->setProperty("priceCents", product.priceCents);
        connect(quantity, &QSpinBox::valueChanged, this, &ShopWindow::updateTotal);
        rowLayout->addWidget(name, 1);
        rowLayout->addWidget(quantity);
        item->setSizeHint(row->sizeHint());
        m_products->setItemWidget(item, row);
    }
    layout->addWidget(m_products, 1);

    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("ShopCartTotal"));
    layout->addWidget(m_total);

    m_pay = new QPushButton(QStringLiteral("Pay with Molvan"), this);
    m_pay->setObjectName(QStringLiteral("PayWithMolvanButton"));
    m_pay->setMinimumHeight(48);
    connect(m_pay, &QPushButton::clicked, this, &ShopWindow::payRequested);
    layout->addWidget(m_pay);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ShopStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    updateTotal();
}

long long ShopWindow::cartTotal() const
{
    long long total = 0;
    for (const QSpinBox* quantity : findChildren<QSpinBox*>(QStringLiteral("ShopQuantity")))
        total += quantity->value() * quantity->property("priceCents").toLongLong();
    return total;
}

void ShopWindow::updateTotal()
{
    const long long total = cartTotal();
    m_total->setText(QStringLiteral("Cart total: %1").arg(money(total)));
    m_pay->setEnabled(total > 0);
}

void ShopWindow::setBusy(bool busy)
{
    m_pay->setEnabled(!busy && cartTotal() > 0);
    if (busy)
        m_status->setText(QStringLiteral("Paying with Molvan…"));
}

void ShopWindow::showOutcome(const Outcome& outcome)
{
    setBusy(false);
    m_status->setText(outcome.describe());
}

void ShopWindow::showMessage(const QString& text)
{
    m_status->setText(text);
}

} // namespace shop
