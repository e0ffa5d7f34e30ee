#pragma once

#include <QString>

namespace molvan {

// A type's identity: its printed name. Every conforming class names itself with
// MOLVAN_STATIC_IDENTIFIABLE(Name) — an explicit text, never a compiler's type name — which gives the
// type-level typeId() and the instance's staticId() (the name of its dynamic type).
//
//   class HomePage final : public PaysheetPage { public: MOLVAN_STATIC_IDENTIFIABLE(HomePage) ... };
//   HomePage::typeId();      // "HomePage"
//   page->staticId();        // "HomePage", also through a base pointer
class StaticIdentifiable {
public:
    virtual ~StaticIdentifiable() = default;
    [[nodiscard]] virtual QString staticId() const = 0;
};

} // namespace molvan

#define MOLVAN_STATIC_IDENTIFIABLE(Name)                                                                          \
    [[nodiscard]] static QString typeId() { return QStringLiteral(#Name); }                                      \
    [[nodiscard]] QString staticId() const override { return typeId(); }
