#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace shop {

struct Outcome;

// The storefront: a product list with a quantity per line, the cart total and the "Pay with Molvan"
// button. It knows nothing of the checkout; the button asks for a payment through payRequested.
// Widgets carry object names so the scripted buyer (and people poking at it) can find them.
class ShopWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ShopWindow(QWidget* parent = nullptr);

    // In cents.
    [[nodiscard]] long long cartTotal() const;
    [[nodiscard]] QPushButton* payButton() const { return m_pay; }

    void setBusy(bool busy);
    void showOutcome(const Outcome& outcome);
    void showMessage(const QString& text);

signals:
    void payRequested();

private:
    void updateTotal();

    QListWidget* m_products = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_pay = nullptr;
};

} // namespace shop
