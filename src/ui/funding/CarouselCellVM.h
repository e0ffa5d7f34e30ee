#pragma once

#include "ui/foundation/ViewModel.h"

#include <QImage>
#include <QRectF>
#include <QString>

namespace molvan {

// The design constants of a card's star badge, the texts of its notices, and the card's index. The cell
// holds its model through this interface, which can change nothing but the index.
class CarouselCellViewModel : public ViewModel {
public:
    [[nodiscard]] virtual bool isPreferred() const = 0;
    [[nodiscard]] virtual bool isExpired() const = 0;
    [[nodiscard]] virtual bool needsUpdate() const = 0;
    [[nodiscard]] virtual QString expiredNotification() const = 0;
    [[nodiscard]] virtual QString updateNotification() const = 0;
    [[nodiscard]] virtual QImage preferredImageOn() const = 0;
    [[nodiscard]] virtual QImage preferredImageOff() const = 0;
    [[nodiscard]] virtual double preferredWidth() const = 0;
    [[nodiscard]] virtual double prefExpandedWidth() const = 0;
    [[nodiscard]] virtual double prefViewHeight() const = 0;
    [[nodiscard]] virtual QRectF preferredViewRect() const = 0;
    [[nodiscard]] virtual QRectF preferredViewExpandedRect() const = 0;
    [[nodiscard]] virtual double leftOffset() const = 0;
    [[nodiscard]] virtual double leftOffsetExpanded() const = 0;
    [[nodiscard]] virtual double duration() const = 0; // seconds
    [[nodiscard]] virtual double delay() const = 0;    // seconds
    [[nodiscard]] virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
};

// The one implementation. Values follow Paysheet::config().gridSize at each read; with the default grid
// the collapsed star is (134, 8, 24, 18) and the expanded pill (70, 8, 88, 18): both end at x = 158, so
// the pill grows to the left.
class CarouselCellVM final : public CarouselCellViewModel {
public:
    explicit CarouselCellVM(ViewModelView* view = nullptr) : m_view(view) {}

    [[nodiscard]] ViewModelView* view() const { return m_view; }
    [[nodiscard]] bool isPreferred() const override { return m_isPreferred; }
    void setPreferred(bool preferred) { m_isPreferred = preferred; }
    [[nodiscard]] bool isExpired() const override { return m_isExpired; }
    void setExpired(bool expired) { m_isExpired = expired; }
    [[nodiscard]] bool needsUpdate() const override { return true; }
    [[nodiscard]] QString expiredNotification() const override;
    [[nodiscard]] QString updateNotification() const override;
    [[nodiscard]] QImage preferredImageOn() const override;
    [[nodiscard]] QImage preferredImageOff() const override;
    [[nodiscard]] double preferredWidth() const override;
    [[nodiscard]] double prefExpandedWidth() const override;
    [[nodiscard]] double prefViewHeight() const override { return 18; }
    [[nodiscard]] QRectF preferredViewRect() const override;
    [[nodiscard]] QRectF preferredViewExpandedRect() const override;
    [[nodiscard]] double leftOffset() const override { return 134; }
    [[nodiscard]] double leftOffsetExpanded() const override { return 70; }
    [[nodiscard]] bool isExpanded() const { return false; }
    [[nodiscard]] double duration() const override { return 0.2; }
    [[nodiscard]] double delay() const override { return 1.0; }
    [[nodiscard]] int index() const override { return m_currentIndex; }
    void setIndex(int index) override { m_currentIndex = index; }

private:
    ViewModelView* m_view; // not owned; the cell owns this model
    bool m_isPreferred = false;
    bool m_isExpired = false;
    int m_currentIndex = -1;
};

} // namespace molvan
