#include "ui/foundation/AttributedString.h"

namespace molvan {

AttributedString::AttributedString(QString text, TextAttributes attributes)
{
    if (!text.isEmpty())
        m_runs.push_back({std::move(text), std::move(attributes)});
}

QString AttributedString::string() const
{
    QString out;
    for (const auto& r : m_runs)
        out += r.text;
    return out;
}

void AttributedString::append(const AttributedString& other)
{
    for (const auto& r : other.m_runs) {
        if (!m_runs.empty() && m_runs.back().attributes == r.attributes)
            m_runs.back().text += r.text;
        else
            m_runs.push_back(r);
    }
}

void AttributedString::setAttributes(const TextAttributes& attributes)
{
    const QString all = string();
    m_runs.clear();
    if (!all.isEmpty())
        m_runs.push_back({all, attributes});
}

AttributedString AttributedString::format(const AttributedString& fmt, const std::vector<AttributedString>& arguments)
{
    // Pieces are either a run of the format (searchable) or an inserted argument (never searched).
    struct Piece {
        Run run;
        bool fromFormat;
    };
    std::vector<Piece> pieces;
    for (const auto& r : fmt.m_runs)
        pieces.push_back({r, true});

    const auto replaceFirst = [&pieces](const QString& placeholder, const AttributedString& argument) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].fromFormat)
                continue;
            const auto at = pieces[i].run.text.indexOf(placeholder);
            if (at < 0)
                continue;
            const Run original = pieces[i].run;
            std::vector<Piece> replacement;
            if (at > 0)
                replacement.push_back({{original.text.left(at), original.attributes}, true});
            for (const auto& r : argument.m_runs)
                replacement.push_back({r, false});
            const QString rest = original.text.mid(at + placeholder.size());
            if (!rest.isEmpty())
                replacement.push_back({{rest, original.attributes}, true});
            pieces.erase(pieces.begin() + std::ptrdiff_t(i));
            pieces.insert(pieces.begin() + std::ptrdiff_t(i), replacement.begin(), replacement.end());
            return true;
        }
        return false;
    };

    for (std::size_t n = 0; n < arguments.size(); ++n) {
        if (!replaceFirst(QStringLiteral("%@"), arguments[n]))
            replaceFirst(QStringLiteral("%") + QString::number(n + 1) + QStringLiteral("$@"), arguments[n]);
    }
    AttributedString out;
    for (const auto& p : pieces)
        out.append(AttributedString(p.run.text, p.run.attributes));
    return out;
}

QString AttributedString::toHtml() const
{
    QString html;
    for (const auto& r : m_runs) {
        QString style;
        if (r.attributes.color)
            style += QStringLiteral("color:%1;").arg(r.attributes.color->name(QColor::HexArgb));
        if (r.attributes.font) {
            style += QStringLiteral("font-family:'%1';font-size:%2px;font-weight:%3;")
                         .arg(r.attributes.font->family())
                         .arg(r.attributes.font->pixelSize() > 0 ? r.attributes.font->pixelSize() : 14)
                         .arg(int(r.attributes.font->weight()));
        }
        if (r.attributes.kerning)
            style += QStringLiteral("letter-spacing:%1px;").arg(*r.attributes.kerning);
        QString text = r.text.toHtmlEscaped();
        text.replace('\n', QStringLiteral("<br/>"));
        html += style.isEmpty() ? text : QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    }
    return html;
}

} // namespace molvan
