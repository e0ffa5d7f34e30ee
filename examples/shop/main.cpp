// molvan-shop: a small storefront that pays with the Molvan checkout, against the local sandbox.
//
//   molvan-shop [--fixture NAME] [--sandbox-url URL] [--shots DIR] [--script] [--timeout SECONDS] [--dark]
//
// With a display it opens the shop's window. Without one (QT_QPA_PLATFORM=offscreen, or no DISPLAY /
// WAYLAND_DISPLAY) it plays a buyer's script, saves screenshots and prints the outcome; the exit code is 0
// on approval.
#include "LocalSandbox.h"
#include "ScriptedBuyer.h"
#include "ShopCheckout.h"
#include "ShopWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// A dark system look for the whole app; the checkout's sheet follows the application's palette.
void useDarkPalette()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2b, 0x2e));
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x34, 0x38));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Button, QColor(0x33, 0x34, 0x38));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xdb));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    QApplication::setPalette(dark);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The checkout may show the web checkout inside its sheet (Qt WebEngine), which wants shared OpenGL
    // contexts before the application object exists, and no graphics card where nothing is displayed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("molvan-shop"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A demo shop that pays with the Molvan checkout."));
    parser.addHelpOption();
    QCommandLineOption fixture(QStringLiteral("fixture"),
        QStringLiteral("The sandbox checkout to pay for (plain-card, pay-now, two-addresses, ...)."), QStringLiteral("name"),
        QStringLiteral("plain-card"));
    QCommandLineOption sandboxURL(QStringLiteral("sandbox-url"),
        QStringLiteral("Use a sandbox already running there (e.g. http://127.0.0.1:8787) instead of starting one."),
        QStringLiteral("url"));
    QCommandLineOption shots(QStringLiteral("shots"), QStringLiteral("Folder for the scripted run's screenshots."),
        QStringLiteral("dir"));
    QCommandLineOption script(QStringLiteral("script"), QStringLiteral("Play the buyer's script even with a display."));
    QCommandLineOption timeout(QStringLiteral("timeout"), QStringLiteral("Give up the scripted run after this long."),
        QStringLiteral("seconds"), QStringLiteral("60"));
    QCommandLineOption darkLook(QStringLiteral("dark"), QStringLiteral("Run the shop and the checkout in the dark look."));
    parser.addOptions({fixture, sandboxURL, shots, script, timeout, darkLook});
    parser.process(app);
    if (parser.isSet(darkLook))
        useDarkPalette();

    auto sandbox = shop::LocalSandbox::start({.externalURL = parser.value(sandboxURL).toStdString()});
    if (!sandbox) {
        std::fprintf(stderr, "molvan-shop: %s\n", sandbox.error().c_str());
        return 1;
    }
    std::printf("molvan-shop: sandbox at %s%s\n", (*sandbox)->url().c_str(),
                (*sandbox)->inProcess() ? " (in this process)" : "");
    std::fflush(stdout);

    // A checkout the in-process sandbox does not serve would only end in a server error; say so now.
    if (const auto names = (*sandbox)->fixtureNames();
        !names.empty() && std::find(names.begin(), names.end(), parser.value(fixture).toStdString()) == names.end()) {
        std::string known;
        for (const auto& name : names)
            known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "molvan-shop: the sandbox has no checkout named \"%s\" (it has %s)\n",
                     qPrintable(parser.value(fixture)), known.c_str());
        return 2;
    }

    shop::ShopWindow window;
    shop::ShopCheckout checkout(&window, (*sandbox)->url());
    const QString fixtureName = parser.value(fixture);

    QObject::connect(&window, &shop::ShopWindow::payRequested, &checkout, [&] {
        if (const auto paying = checkout.pay(fixtureName); !paying) {
            std::fprintf(stderr, "molvan-shop: the checkout did not start: %s\n", qPrintable(paying.error()));
            window.showMessage(QStringLiteral("The checkout could not start: ") + paying.error());
            return;
        }
        window.setBusy(true);
    });
    QObject::connect(&checkout, &shop::ShopCheckout::reported, &window, [&](const shop::Report& report) {
        window.showMessage(report.describe());
        std::printf("molvan-shop: %s\n", qPrintable(report.describe()));
        std::fflush(stdout);
    });
    QObject::connect(&checkout, &shop::ShopCheckout::finished, &window, [&](const shop::Outcome& outcome) {
        window.showOutcome(outcome);
        std::printf("molvan-shop: %s\n", qPrintable(outcome.describe()));
        std::fflush(stdout);
    });

    const QString platform = QGuiApplication::platformName();
    const bool headless = platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
    window.show();
    if (!headless && !parser.isSet(script))
        return QApplication::exec();

    QString folder = parser.value(shots);
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                     .filePath(QStringLiteral("molvan-shop-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "molvan-shop: cannot make the screenshot folder %s\n", qPrintable(folder));
        return 1;
    }
    bool ok = false;
    int seconds = parser.value(timeout).toInt(&ok);
    if (!ok || seconds <= 0)
        seconds = 60;
    shop::ScriptedBuyer buyer(&window, &checkout, QDir(folder), seconds);
    QObject::connect(&buyer, &shop::ScriptedBuyer::done, &app, [&](int code) {
        const auto requests = (*sandbox)->requestSummary();
        if (!requests) {
            std::fprintf(stderr, "molvan-shop: the sandbox's request log could not be read: %s\n", requests.error().c_str());
        } else if (!requests->empty()) {
            std::printf("molvan-shop: the sandbox answered:\n");
            for (const std::string& line : *requests)
                std::printf("  %s\n", line.c_str());
        }
        std::fflush(stdout);
        QApplication::exit(code);
    });
    buyer.start();
    return QApplication::exec();
}
