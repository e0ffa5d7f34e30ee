#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

namespace molvan::ui {

// A row of equally wide segments of which one is selected, drawn as one rounded control.
// valueChanged is sent only when the user taps a segment other than the selected one; removing,
// inserting and selecting segments from code never sends it (views rebuild their segments on every
// refresh, and a refresh must not read as the buyer's choice).
//
//   auto* picker = new ui::SegmentedControl(parent);
//   picker->insertSegment("USD", 0);
//   picker->insertSegment("EUR", 1);
//   picker->setSelectedSegmentIndex(0);
//   connect(picker, &ui::SegmentedControl::valueChanged, [picker] { choose(picker->selectedSegmentIndex()); });
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    // The index that names no segment.
    static constexpr int noSegment = -1;

    explicit SegmentedControl(QWidget* parent = nullptr);

    void removeAllSegments();
    // Inserts at `index`, clamped to the present count.
    void insertSegment(const QString& title, int index);
    [[nodiscard]] int numberOfSegments() const { return int(m_titles.size()); }
    // The title of a segment; empty for an index out of range.
    [[nodiscard]] QString titleForSegment(int index) const;

    [[nodiscard]] int selectedSegmentIndex() const { return m_selected; }
    // An index out of range selects nothing.
    void setSelectedSegmentIndex(int index);

    void setSelectedSegmentTintColor(const QColor& color);
    void setTitleColors(const QColor& normal, const QColor& selected);
    void setTitleFont(const QFont& font);
    [[nodiscard]] QColor selectedSegmentTintColor() const { return m_selectedTint; }
    [[nodiscard]] QColor normalTitleColor() const { return m_normalTitle; }
    [[nodiscard]] QColor selectedTitleColor() const { return m_selectedTitle; }

    // The rectangle of a segment in the control's coordinates (where a tap on it lands).
    [[nodiscard]] QRect segmentRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int segmentAt(const QPoint& point) const;

    std::vector<QString> m_titles;
    int m_selected = noSegment;
    int m_pressed = noSegment;
    QColor m_selectedTint = QColor(0, 112, 186);
    QColor m_normalTitle = Qt::black;
    QColor m_selectedTitle = Qt::white;
    QColor m_track = QColor(118, 118, 128, 31);
};

} // namespace molvan::ui
