#pragma once
// Screenshots that UI tests write for people to look at: one folder per build (build/<dir>/artefacts),
// or $MOLVAN_ARTEFACTS when set. Tests never compare them with golden pixels.
#include <QImage>
#include <QString>

class QWidget;

namespace molvan::test {

// The folder the screenshots go to; made on first use.
[[nodiscard]] QString artefactDirectory();

// Grabs the widget (usually the host window with the sheet over it) into "<name>.png" and returns the
// image, so a test can also probe a few pixels of what was saved.
QImage saveScreenshot(QWidget* widget, const QString& name);

} // namespace molvan::test
