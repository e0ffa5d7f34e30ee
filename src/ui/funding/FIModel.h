#pragma once

#include "models/funding/ModelEnums.h"
#include "ui/paysheet/ButtonState.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace molvan {

class FundingOption;

// The card kinds, as the (unused) setCTAState event names them.
enum class FIType : int { bank, balance, credit, addCard };
[[nodiscard]] QString description(FIType type); // "Bank", "Balance", "Credit", "Add Card"

// One carousel card as its readers see it: FICentered and FISelected carry it.
//
//   Events::listenFor<EventTypeData::FISelected>("CTA", EventPlayback::lastSuccessful,
//       [](const EventTypeData::FISelected& s, const ErrorPtr&) { show(s.model->buttonCTADescriptor()); });
class FIModelBase {
public:
    virtual ~FIModelBase() = default;
    [[nodiscard]] virtual QImage image() const = 0;
    [[nodiscard]] virtual bool preferred() const = 0;
    // The funding option behind the card; null on the add-card entry.
    [[nodiscard]] virtual const std::shared_ptr<const FundingOption>& data() const = 0;
    [[nodiscard]] virtual bool allowsPreferred() const = 0;
    [[nodiscard]] virtual ButtonStateKey buttonCTADescriptor() const = 0;
    [[nodiscard]] virtual bool allowsCurrencyConversion() const = 0;
};

// One card of the funding carousel. Cards are shared objects: the data source, the cells, the
// call-to-action button and the bus hold the same card, so a change of `preferred` is seen by all.
//
// A card shows its kind's picture at once (bank, balance, network or generic card). A payment card whose
// instrument names a picture keeps that address in pictureURL(); the image cache fetches it off the main
// thread and setImage() swaps it in when it arrives, the dark-background flag following the picture shown.
//
//   auto card = FIModel::paymentCard("VISA", CartIntent::sale, false, true, option, ButtonStateKey::continue_);
//   card->image();              // the Visa picture, until the downloaded one arrives
//   card->subTypeText();        // "Debit"
class FIModel final : public FIModelBase {
public:
    FIModel(QImage image, std::optional<CartIntent> intent, bool preferred, bool showPreferred,
        std::shared_ptr<const FundingOption> data, ButtonStateKey buttonCTADescriptor);

    // The payment card: the network's picture for "MASTERCARD", "VISA" or "DISCOVER" (exact), the generic
    // card otherwise; the instrument's own picture address, when it is one we may fetch, in pictureURL().
    [[nodiscard]] static std::shared_ptr<FIModel> paymentCard(const QString& cardNetwork, std::optional<CartIntent> intent,
        bool preferred, bool showPreferred, std::shared_ptr<const FundingOption> data, ButtonStateKey buttonCTADescriptor);

    // The picture of a card network, or the generic card.
    [[nodiscard]] static QImage networkImage(const QString& cardNetwork);
    // One generic-card picture for the process.
    [[nodiscard]] static const QImage& defaultCardImage();
    // True when the picture's area average is dark (luminance at most 0.5); false for an empty picture.
    [[nodiscard]] static bool isDark(const QImage& image);

    // FIModelBase
    [[nodiscard]] QImage image() const override { return m_image; }
    [[nodiscard]] bool preferred() const override { return m_preferred; }
    [[nodiscard]] const std::shared_ptr<const FundingOption>& data() const override { return m_data; }
    [[nodiscard]] bool allowsPreferred() const override { return m_allowsPreferred; }
    [[nodiscard]] ButtonStateKey buttonCTADescriptor() const override { return m_buttonCTADescriptor; }
    [[nodiscard]] bool allowsCurrencyConversion() const override;

    // Replaces the picture shown (a downloaded one) and recomputes the dark-background flag from it.
    void setImage(QImage image);
    [[nodiscard]] bool isBackgroundDark() const { return m_isBackgroundDark; }
    void setPreferred(bool preferred) { m_preferred = preferred; }
    [[nodiscard]] bool showPreferred() const { return m_showPreferred; }
    [[nodiscard]] const std::optional<CartIntent>& intent() const { return m_intent; }

    // The instrument's own picture, when it has one that may be fetched (https or loopback http).
    [[nodiscard]] const std::optional<QUrl>& pictureURL() const { return m_pictureURL; }
    // Whether the picture shown is the downloaded one.
    [[nodiscard]] bool showsDownloadedPicture() const { return m_downloaded; }
    void setDownloadedPicture(QImage image);

    // The localised word of the instrument's sub-type, empty for the others and the add-card entry.
    [[nodiscard]] QString subTypeText() const;
    // The notice about the instrument that backs the card's plans; empty when there is none.
    [[nodiscard]] QString backupFundingDescription() const;

private:
    QImage m_image;
    bool m_isBackgroundDark = false;
    bool m_preferred = false;
    bool m_showPreferred = false;
    std::shared_ptr<const FundingOption> m_data;
    bool m_allowsPreferred = true;
    ButtonStateKey m_buttonCTADescriptor;
    std::optional<CartIntent> m_intent;
    std::optional<QUrl> m_pictureURL;
    bool m_downloaded = false;
};

using FIModelPtr = std::shared_ptr<FIModel>;

} // namespace molvan
