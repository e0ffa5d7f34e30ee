#pragma once

#include "ui/foundation/StaticIdentifiable.h"
#include "ui/paysheet/ContentView.h"
#include "ui/paysheet/PaysheetTypes.h"

#include <optional>

namespace molvan {

// What the sheet shows at one time: the content views of its header bar, container and footer bar,
// and the layouts of the two bars. Views are matched by staticId (their type's printed name), never by
// their instance id. Indices from outside are checked: an index out of range changes nothing.
//
//   page.appendView(legalese, PaysheetSection::main);
//   if (auto i = page.indexOfView("Legalese", PaysheetSection::main)) page.insertView(note, PaysheetSection::main, *i);
class ContentPage : public StaticIdentifiable {
public:
    // The page's identity: its type's printed name ("HomePage", "LoadingPage<Start>").
    [[nodiscard]] virtual QString id() const = 0;
    [[nodiscard]] virtual ContentLayout headerLayout() const = 0;
    [[nodiscard]] virtual ContentLayout footerLayout() const = 0;
    [[nodiscard]] virtual const ContentViews& views(PaysheetSection section) const = 0;
    virtual void setViews(PaysheetSection section, ContentViews views) = 0;

    [[nodiscard]] const ContentViews& headerViews() const { return views(PaysheetSection::header); }
    [[nodiscard]] const ContentViews& mainViews() const { return views(PaysheetSection::main); }
    [[nodiscard]] const ContentViews& footerViews() const { return views(PaysheetSection::footer); }

    [[nodiscard]] bool hasView(const QString& id, PaysheetSection section) const;
    [[nodiscard]] std::optional<int> indexOfView(const QString& id, PaysheetSection section) const;
    [[nodiscard]] ContentViewPtr getView(const QString& id, PaysheetSection section) const;
    void appendView(ContentViewPtr view, PaysheetSection section);
    void appendViews(const ContentViews& views, PaysheetSection section);
    // Index 0 to count inclusive; returns false (and changes nothing) outside that range.
    bool insertView(ContentViewPtr view, PaysheetSection section, int index);
    bool insertViews(const ContentViews& views, PaysheetSection section, int index);
    // The removed view, or null when the index is out of range.
    ContentViewPtr removeView(PaysheetSection section, int index);
    // Removes every view with that staticId.
    void removeView(PaysheetSection section, const QString& id);
    ContentViews removeAllViews(PaysheetSection section);

    // Breadth-first through the widget tree below the section's views, content views only.
    [[nodiscard]] ContentViews allContentViews(PaysheetSection section) const;
    [[nodiscard]] ContentView* findContentView(const QString& id, PaysheetSection section) const;

    // Pages are equal when their ids are.
    [[nodiscard]] bool isSamePage(const ContentPage& other) const { return id() == other.id(); }
};

} // namespace molvan
