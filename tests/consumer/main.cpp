// A shop's window with a "Pay" button: the checkout's sheet opens over the window, and the outcome comes
// back through the configuration's callbacks.
#include <molvan/Checkout.h>

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::shared_ptr<molvan::Config> checkoutOver(QWidget& window, const std::string& payToken)
{
    auto config = molvan::Config::make("shop-client-id", payToken, "https://shop.example/app", "shop",
        [](const std::shared_ptr<const molvan::Approval>& approval) {
            std::printf("approved: %s\n", approval->ecToken().c_str());
        },
        [] { std::printf("cancelled\n"); },
        [](const std::shared_ptr<const molvan::ErrorInfo>& error) {
            std::printf("error: %s\n", error->reason().value_or("").c_str());
        },
        molvan::Environment::sandbox);
    // The buyer's access token, from the shop's own sign-in.
    config->setOnAuthenticate([](molvan::Config::AuthenticateAnswer answer) { answer("buyer-access-token", nullptr); });
    config->setPresentingViewController(molvan::ui::ViewController::adopt(&window));
    return config;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    QPushButton pay("Pay with Molvan", &window);
    QObject::connect(&pay, &QPushButton::clicked, &window, [&window] {
        molvan::Checkout::set(checkoutOver(window, "EC-FROM-YOUR-SERVER"));
        molvan::Checkout::start(molvan::Experience::native);
    });

    // --check: build the configuration and read it back, without a window or a checkout.
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        auto config = checkoutOver(window, "EC-CHECK");
        const bool holds = config->clientID() == "shop-client-id" && config->payToken() == "EC-CHECK"
            && config->presentingViewController() != nullptr;
        std::printf("%s\n", config->description().c_str());
        return holds ? 0 : 1;
    }
    window.show();
    return app.exec();
}
