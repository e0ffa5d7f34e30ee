#include "Screenshots.h"

#include <QDir>
#include <QWidget>

namespace molvan::test {

QString artefactDirectory()
{
    QString dir = qEnvironmentVariable("MOLVAN_ARTEFACTS");
    if (dir.isEmpty())
        dir = QStringLiteral(MOLVAN_ARTEFACT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QImage saveScreenshot(QWidget* widget, const QString& name)
{
    if (!widget)
        return {};
    const QImage image = widget->grab().toImage();
    image.save(QDir(artefactDirectory()).filePath(name + QStringLiteral(".png")));
    return image;
}

} // namespace molvan::test
