#pragma once

#include <QLabel>

namespace molvan {

// A label that draws its plain text with extra space between lines (10 points for the currency pages'
// longer notes). Its text is never read as markup. With no line spacing it draws like a plain label.
//
//   auto* label = new SpacedTextLabel(parent);
//   label->setLineSpacing(10);
//   label->setText(L10n("COMPLIANCE_RATE_PROTECTION_DESCRIPTION_LONG"));
class SpacedTextLabel final : public QLabel {
    Q_OBJECT
public:
    explicit SpacedTextLabel(QWidget* parent = nullptr);

    void setLineSpacing(double spacing);
    [[nodiscard]] double lineSpacing() const { return m_lineSpacing; }

    // The height the text takes at `width` with the line spacing.
    [[nodiscard]] double spacedHeight(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_lineSpacing = 0;
};

} // namespace molvan
