#include "ui/paysheet/PaysheetTypes.h"

namespace molvan {

QString rawValue(PaysheetSection section)
{
    switch (section) {
    case PaysheetSection::header: return QStringLiteral("header");
    case PaysheetSection::main: return QStringLiteral("main");
    case PaysheetSection::footer: return QStringLiteral("footer");
    }
    return {};
}

std::optional<PaysheetSection> paysheetSection(const QString& raw)
{
    for (auto s : {PaysheetSection::header, PaysheetSection::main, PaysheetSection::footer})
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

} // namespace molvan
