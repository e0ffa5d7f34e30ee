// A host that links the checkout and configures it at launch, as a shop does, but starts no checkout:
// what the library costs a host that never shows the sheet. Against BareLabel.cpp.
#include "OneLabel.h"

#include <molvan/Checkout.h>

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A first launch, every time: the analytics a run leaves in the caches would be uploaded by the next
    // run's configuration, and the figure would follow how many runs came before.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
    QWidget window;
    auto config = molvan::Config::make("memory-bench-client", "EC-MEMORY", "https://shop.example/app", "shop",
        [](const std::shared_ptr<const molvan::Approval>&) {}, [] {}, [](const std::shared_ptr<const molvan::ErrorInfo>&) {},
        molvan::Environment::sandbox);
    config->setPresentingViewController(molvan::ui::ViewController::adopt(&window));
    molvan::Checkout::set(config);
    const int result = molvan::bench::showOneLabel(app);
    QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
    return result;
}
