// A host's smallest use of the installed checkout: it builds a configuration with its callbacks over its
// own window, the way a shop does before Checkout::set() and start(). It compiles against the installed
// headers only and links the installed library; running it shows that the static archive is whole.
#include <molvan/Checkout.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;

    auto config = molvan::Config::make("consumer-client", "EC-CONSUMER", "https://shop.example/app", "shop",
        [](const std::shared_ptr<const molvan::Approval>&) {}, [] {},
        [](const std::shared_ptr<const molvan::ErrorInfo>&) {}, molvan::Environment::sandbox);
    config->setPresentingViewController(molvan::ui::ViewController::adopt(&window));

    if (config->clientID() != "consumer-client" || !config->presentingViewController()) {
        std::fprintf(stderr, "consumer: the configuration does not hold what it was given\n");
        return 1;
    }
    std::printf("consumer: %s\n", config->description().c_str());
    return 0;
}
