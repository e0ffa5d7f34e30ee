#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <vector>

namespace molvan {

// Text in runs that each carry their own look: what a label shows when parts of a sentence differ
// (a bold amount inside a plain sentence).
//
//   auto s = AttributedString::format(AttributedString(L10n("BALANCE_USE_YOUR_CURRENCY")),
//       {AttributedString("EUR", {.font = boldFont})});
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<QColor> color;
    std::optional<double> kerning; // letter spacing in points

    bool operator==(const TextAttributes& other) const = default;
};

class AttributedString final {
public:
    struct Run {
        QString text;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(QString text, TextAttributes attributes = {});

    [[nodiscard]] QString string() const;
    [[nodiscard]] const std::vector<Run>& runs() const { return m_runs; }
    void append(const AttributedString& other);
    // The same attributes over the whole text (what setKerning does).
    void setAttributes(const TextAttributes& attributes);

    // Copies `format` and, for each argument in turn, replaces the first "%@" left in the format's own
    // text (when there is none, the placeholder "%<n>$@", n counted from 1) with the argument, keeping
    // every piece's attributes. Substitution is one pass over the format: text brought in by an argument
    // is never searched for placeholders, so outside text cannot act as a format.
    [[nodiscard]] static AttributedString format(const AttributedString& format, const std::vector<AttributedString>& arguments);

    // Rich text for a QLabel, every run escaped: markup inside a run shows as text.
    [[nodiscard]] QString toHtml() const;

    bool operator==(const AttributedString&) const = default;

private:
    std::vector<Run> m_runs;
};

} // namespace molvan
