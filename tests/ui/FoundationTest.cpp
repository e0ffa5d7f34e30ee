#include "events/Events.h"
#include "molvan/ViewController.h"
#include "platform/image/Image.h"
#include "platform/ui/AlertDialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyWindow.h"
#include "platform/ui/TapGesture.h"
#include "ui/foundation/AttributedString.h"
#include "ui/paysheet/BackAction.h"
#include "ui/foundation/Colors.h"
#include "ui/foundation/Dialogs.h"
#include "ui/foundation/I18n.h"
#include "ui/foundation/ImageAsset.h"
#include "ui/foundation/L10n.h"
#include "ui/paysheet/Labels.h"
#include "ui/foundation/ViewUtilities.h"
#include "ui/paysheet/Paysheet.h"

#include "support/BusSpy.h"
#include "support/LogCapture.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace molvan;

namespace {

TEST(Colors, SheetLookupByMode)
{
    const ColorSheet sheet{
        {ColorType::label, DualModeColor{Qt::black, QColor(Qt::white)}},
        {ColorType::primary, DualModeColor{Qt::blue, std::nullopt}},
        {ColorType::systemRed, QColor(Qt::red)},
    };
    using M = DualModeColor::Mode;
    struct Case {
        ColorType type;
        std::optional<M> mode;
        InterfaceStyle style;
        QColor expected;
    };
    const Case cases[] = {
        {ColorType::label, M::dark, InterfaceStyle::light, Qt::white},
        {ColorType::label, M::light, InterfaceStyle::dark, Qt::black},
        {ColorType::label, std::nullopt, InterfaceStyle::dark, Qt::white}, // no mode: the current one
        {ColorType::label, std::nullopt, InterfaceStyle::light, Qt::black},
        {ColorType::primary, M::dark, InterfaceStyle::light, Qt::blue}, // no dark colour: the light one
        {ColorType::systemRed, M::dark, InterfaceStyle::dark, Qt::red},
        {ColorType::darkOrange, std::nullopt, InterfaceStyle::light, Qt::transparent}, // missing key
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        molvan::Appearance::set(c.style);
        EXPECT_EQ(color(sheet, c.type, c.mode), c.expected);
    }
    molvan::Appearance::reset();
    EXPECT_EQ(colorOf(ColorType::darkGrayHex979797), QColor(0x97, 0x97, 0x97));
    EXPECT_NEAR(luminance(Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(luminance(Qt::black), 0.0, 1e-9);
    EXPECT_GT(luminance(QColor(0xFF, 0xF4, 0xE0)), luminance(darkPanelColor()));
}

TEST(L10nTest, KnownKeysMissingKeysAndTheirLogLine)
{
    test::LogCapture logs;
    EXPECT_EQ(L10n("DIALOG_ACTION_OK").text(), "OK");
    EXPECT_FALSE(logs.contains("DEBUG"));
    EXPECT_EQ(L10n("NO_SUCH_KEY").text(), "NO_SUCH_KEY");
    EXPECT_TRUE(logs.contains("DEBUG: The key \"NO_SUCH_KEY\" does not exist in the strings file"));
    // Every key the checkout names has a text of its own.
    for (const char* key : {"STARTUP_1", "STARTUP_2", "STARTUP_3", "PAYSHEET_FINISHING_UP", "SHUTDOWN_1", "SHUTDOWN_2",
             "PAYSHEET_PAYNOW", "NAVIGATION_CONTINUE_BUTTON", "BALANCE_USE_YOUR_CURRENCY", "BALANCE_MISSING",
             "BALANCE_CURRENCY_DISALLOWED_ALERT", "CANCEL_CHECKOUT", "LOGOUT_CHECKOUT", "DIALOG_ACTION_CANCEL",
             "DIALOG_CONTINUE_TO_WEB", "DIALOG_ADD_CARD", "DIALOG_ADD_SHIPPING_ADDRESS", "ERROR_MESSAGE_TITLE",
             "ERROR_MESSAGE_SUBTITLE", "COVERSION_CONVERT_WITH_CARD_ISSUER_PROMT", "PAYSHEET_SHIPPING_SHIP_TO"}) {
        EXPECT_TRUE(L10n::lookup(key).has_value()) << key;
    }
    L10n::setTable({});
    EXPECT_EQ(L10n("DIALOG_ACTION_OK").text(), "DIALOG_ACTION_OK");
    L10n::resetTable();
}

TEST(AttributedFormat, SubstitutesInOnePassKeepingAttributes)
{
    const TextAttributes bold{.font = ui::boldSystemFont(14)};
    const TextAttributes red{.color = QColor(Qt::red)};
    struct Case {
        const char* name;
        QString format;
        std::vector<QString> args;
        QString expected;
    };
    const Case cases[] = {
        {"in order", "Use %@ then %@", {"A", "B"}, "Use A then B"},
        {"positional", "%2$@ before %1$@", {"A", "B"}, "B before A"},
        {"argument text is never a format", "Pay %@ now", {"%@ %1$@ <b>x</b>"}, "Pay %@ %1$@ <b>x</b> now"},
        {"more arguments than places", "Only %@", {"A", "B"}, "Only A"},
        {"no placeholder", "Plain", {"A"}, "Plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AttributedString> args;
        for (const auto& a : c.args)
            args.emplace_back(a, bold);
        const auto out = AttributedString::format(AttributedString(c.format, red), args);
        EXPECT_EQ(out.string(), c.expected);
    }
    const auto out = AttributedString::format(AttributedString("Use %@ balance", red), {AttributedString("EUR", bold)});
    ASSERT_EQ(out.runs().size(), 3u);
    EXPECT_EQ(out.runs()[0], (AttributedString::Run{"Use ", red}));
    EXPECT_EQ(out.runs()[1], (AttributedString::Run{"EUR", bold}));
    EXPECT_EQ(out.runs()[2], (AttributedString::Run{" balance", red}));
    // Rich text for labels escapes every run.
    EXPECT_FALSE(AttributedString("<img src=x>").toHtml().contains("<img"));
}

TEST(TextMeasurement, FixedFamilyAndStableSizes)
{
    const QFont font = ui::systemFont(14);
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    const QString text = "Pay with your Molvan balance or a card you already saved";
    const QSizeF once = ui::measureText(text, font, 195);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui::measureText(text, font, 195), once);
    EXPECT_GT(once.height(), ui::measureText("Pay", font, 195).height()); // wrapped onto more lines
    EXPECT_LE(once.width(), 195);

    QLabel label(text);
    label.setFont(font);
    label.resize(120, 20);
    const double narrow = ui::measureText(text, font, 120).height();
    ASSERT_GT(narrow, once.height());
    EXPECT_EQ(requiredHeight(&label), narrow); // at the label's own width, whatever the screen's
    EXPECT_EQ(requiredHeight(&label, QRectF(0, 0, 1000, 10)), ui::measureText(text, font, 1000).height());

    // Answers are kept; each asks for its own text, font and width all the same.
    const QFont larger = ui::systemFont(28);
    EXPECT_GT(ui::measureText(text, larger, 195).height(), once.height());
    EXPECT_GT(ui::measureText(text, font, 120).height(), once.height());
    EXPECT_LT(ui::measureText(text + "!", font, 0).width() - ui::measureText(text, font, 0).width(), 20);
    EXPECT_GT(ui::measureText(text + "!", font, 0).width(), ui::measureText(text, font, 0).width());
    EXPECT_EQ(ui::measureText(text, font, 195), once);
}

TEST(Images, AssetsDecodingTintAndAverage)
{
    EXPECT_EQ(rawValue(ImageAsset::closeX), "Dimsiss X Icon");
    EXPECT_FALSE(image(ImageAsset::store).isNull());
    EXPECT_FALSE(image(ImageAsset::backNavigation).isNull());
    EXPECT_TRUE(imageNamed(QStringLiteral("No Such Drawing")).isNull()); // no drawing: an empty image, never a failure

    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    EXPECT_EQ(imaging::decode(png).size(), QSize(4, 4));
    EXPECT_TRUE(imaging::decode(png, 15).isNull()); // 16 pixels over a cap of 15
    EXPECT_TRUE(imaging::decode("not an image").isNull());

    const QImage blue = imaging::tinted(red, Qt::blue);
    EXPECT_EQ(blue.pixelColor(1, 1).rgb(), QColor(Qt::blue).rgb());
    QImage half(2, 1, QImage::Format_ARGB32);
    half.setPixelColor(0, 0, Qt::white);
    half.setPixelColor(1, 0, Qt::black);
    const auto average = imaging::averageColor(half);
    ASSERT_TRUE(average.has_value());
    EXPECT_NEAR(average->redF(), 0.5, 0.01);
    EXPECT_FALSE(imaging::averageColor(QImage()).has_value());
}

TEST(Images, ATintFollowsThePixelsAndTheColourItIsAskedFor)
{
    QImage mark(3, 3, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    mark.setPixelColor(1, 1, Qt::black);
    const QImage blue = imaging::tinted(mark, Qt::blue);
    EXPECT_EQ(imaging::tinted(mark, Qt::blue), blue);
    EXPECT_EQ(blue.pixelColor(1, 1).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(blue.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(imaging::tinted(mark, Qt::red).pixelColor(1, 1).rgb(), QColor(Qt::red).rgb());
    // Drawn over, the same image is tinted afresh; what was handed out before stays as it was.
    mark.setPixelColor(0, 0, Qt::black);
    EXPECT_EQ(imaging::tinted(mark, Qt::blue).pixelColor(0, 0).rgb(), QColor(Qt::blue).rgb());
    EXPECT_EQ(blue.pixelColor(0, 0).alpha(), 0);
    // Whoever paints on a tint they were given changes only their own copy.
    QImage mine = imaging::tinted(mark, Qt::green);
    mine.fill(Qt::white);
    EXPECT_EQ(imaging::tinted(mark, Qt::green).pixelColor(1, 1).rgb(), QColor(Qt::green).rgb());
}

TEST(Images, TheAverageIsTheSameInEveryPixelFormat)
{
    // Three opaque pixels and one half-clear one: the average is of the premultiplied values whatever
    // format the image arrives in (a drawing is read in place, anything else converted first).
    QImage source(2, 2, QImage::Format_ARGB32);
    source.setPixelColor(0, 0, QColor(255, 0, 0));
    source.setPixelColor(1, 0, QColor(0, 255, 0));
    source.setPixelColor(0, 1, QColor(0, 0, 255));
    source.setPixelColor(1, 1, QColor(255, 255, 255, 128));
    const auto expected = imaging::averageColor(source.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    ASSERT_TRUE(expected.has_value());
    EXPECT_NEAR(expected->alphaF(), (3 * 255 + 128) / (4 * 255.0), 1e-4);
    EXPECT_NEAR(expected->redF(), (255 + 128) / (4 * 255.0), 1e-4);
    for (const QImage::Format format : {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA8888})
        EXPECT_EQ(imaging::averageColor(source.convertToFormat(format)), expected) << int(format);
}

TEST(Buttons, RestylingAButtonTheWayItIsStyledLeavesItsSheet)
{
    QPushButton button;
    applyMolvanConfig(&button, ColorType::transparent, ColorType::primary, u" text-align: left;");
    const QString sheet = button.styleSheet();
    EXPECT_TRUE(sheet.startsWith(QStringLiteral("background-color: "))) << sheet.toStdString();
    EXPECT_TRUE(sheet.endsWith(QStringLiteral("border: none; text-align: left;"))) << sheet.toStdString();
    button.setProperty("_molvan_background", QVariant());
    applyMolvanConfig(&button, ColorType::transparent, ColorType::primary, u" text-align: left;");
    EXPECT_EQ(button.styleSheet(), sheet);
    EXPECT_TRUE(button.property("_molvan_background").isValid()); // the colours are noted all the same
    // Other colours or no extra: a new sheet.
    applyMolvanConfig(&button, ColorType::transparent, ColorType::primary);
    EXPECT_TRUE(button.styleSheet().endsWith(QStringLiteral("border: none;")));
    applyMolvanConfig(&button, ColorType::primary, ColorType::buttonNormalText);
    EXPECT_NE(button.styleSheet().section(';', 0, 0), sheet.section(';', 0, 0));
}

TEST(Dialogs, ActionsKeepTheirOrderAndRunBeforeDismiss)
{
    QWidget window;
    window.resize(390, 844);
    window.show();
    auto root = ui::ViewController::adopt(&window);
    ui::KeyWindow::set(root);
    std::vector<std::string> order;
    auto control = std::make_shared<DialogControl>(DialogControl::Style::alert, [&] { order.push_back("dismiss"); });
    control->config.title = DialogControl::title(DialogControl::Route::addCard);
    control->setMessage(DialogControl::Route::addCard).setMessage(DialogControl::Route::custom);
    control->config.actions = {{I18n::dialogOk(), DialogAction::Style::normal, [&] { order.push_back("ok"); }},
        {I18n::dialogCancel(), DialogAction::Style::cancel, [&] { order.push_back("cancel"); }}};
    control->present();
    ASSERT_TRUE(test::pumpUntil([&] { return control->isBeingPresented(); }));
    auto* dialog = window.findChild<ui::AlertDialog*>("DialogControl");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), L10n("DIALOG_CONTINUE_TO_WEB").text());
    EXPECT_EQ(dialog->message(), L10n("DIALOG_ADD_CARD").text()); // custom leaves it as it was
    EXPECT_EQ(dialog->actionTitles(), (std::vector<QString>{"OK", "Cancel"}));
    QTest::mouseClick(dialog->findChild<QWidget*>("AlertAction1"), Qt::LeftButton);
    EXPECT_EQ(order, (std::vector<std::string>{"cancel", "dismiss"}));
    dialog->trigger(0); // a second pick does nothing
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(DialogControl::title(DialogControl::Route::fallback), std::nullopt);
    ui::KeyWindow::set(nullptr);
}

TEST(TapGestures, ShouldReceiveSeesTheTouchedView)
{
    QWidget root;
    root.resize(200, 200);
    auto* panel = new QWidget(&root);
    panel->setGeometry(0, 100, 200, 100);
    root.show();
    int taps = 0;
    ui::addTapGesture(&root, {.action = [&](const ui::Tap&) { ++taps; }, .shouldReceive = [&](QWidget* touched) { return touched == &root; }});
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(50, 50)); // on the panel: refused
    EXPECT_EQ(taps, 1);
}

TEST(BackActionTest, PresentsOrFiresAndLogsUnknownDestinations)
{
    Events::resetForConfiguration();
    Paysheet::dropShared();
    test::LogCapture logs;
    test::BusSpy spy({EventType::webviewBackButtonTapped});
    BackAction back("LoadingPage<Error>");
    EXPECT_DOUBLE_EQ(back.desiredHeight(), 32);
    back.tap();
    EXPECT_EQ(Paysheet::shared().currentPage()->id(), "LoadingPage<Error>");
    BackAction web("Nowhere", BackAction::Kind::webView);
    web.tap();
    EXPECT_TRUE(logs.contains("Cannot get there from here: Nowhere is not a registered page"));
    ASSERT_EQ(spy.count(EventType::webviewBackButtonTapped), 1u);
    EXPECT_EQ(spy.last<EventTypeData::webviewBackButtonTapped>()->destination, "Nowhere");
    Paysheet::dropShared();
    Events::resetForConfiguration();
}

} // namespace

#include "platform/ui/Layout.h"
#include "platform/ui/View.h"
#include "ui/paysheet/AspectRatioImageView.h"
#include "ui/paysheet/LogoImageView.h"

namespace {

TEST(ContentViews, DefaultsAndInstallation)
{
    PaysheetPage page;
    QWidget host;
    ui::setFrame(&host, QRectF(0, 0, 390, 200));
    auto logo = ui::makeShared<LogoImageView>(image(ImageAsset::molVanLogoBLue), 24);
    const QString before = logo->id();
    installContentView(*logo, &host, page);
    // In the leading corner, clear of the sheet's rounded top (the bubble takes the middle).
    EXPECT_EQ(ui::frame(logo.get()), QRectF(16, 38.5 / 2, 24, 24));
    EXPECT_NE(logo->id(), before); // the description follows the frame
    EXPECT_TRUE(logo->id().startsWith("<LogoImageView: 0x"));
    ContentView& asContent = *logo; // QWidget has an isVisible of its own
    EXPECT_TRUE(asContent.isVisible());
    EXPECT_TRUE(logo->fadeOnPageChange());
    EXPECT_FALSE(logo->isPaysheetRow());
    logo->setHidden(true);
    EXPECT_FALSE(asContent.isVisible());

    // An image view by alignment and insets, and a label that keeps its frame.
    AspectRatioImageView icon(&host);
    icon.setImage(image(ImageAsset::store));
    icon.imageAlignment = ImageAlignment::centerX | ImageAlignment::top;
    icon.insets = QMarginsF(0, 72, 0, 0);
    ui::setTranslatesAutoresizingMask(&icon, false);
    ui::Constraint::activate(icon.contentConstraints(&host, page));
    ui::layoutIfNeeded(&host);
    EXPECT_EQ(ui::frame(&icon), QRectF(195 - 24, 72, 48, 48));
    EXPECT_DOUBLE_EQ(icon.desiredHeight(), 48 + 72);
    ui::Constraint::deactivate(ui::constraintsAffecting(&icon));

    UnconstrainedTextLabel label(&host);
    ui::setFrame(&label, QRectF(0, 0, 100, 37.5));
    EXPECT_DOUBLE_EQ(label.desiredHeight(), 37.5);
    EXPECT_TRUE(label.contentConstraints(&host, page).empty());
    EXPECT_EQ(label.textFormat(), Qt::PlainText); // outside text never becomes markup
}

// A content view that names the one constraint it gives after itself, so a joined list shows its order.
class NamedContent final : public QWidget, public ContentView {
public:
    MOLVAN_STATIC_IDENTIFIABLE(NamedContent)
    explicit NamedContent(const QString& name, QWidget* parent) : QWidget(parent) { setObjectName(name); }
    QWidget* contentView() override { return this; }
    double desiredHeight() override { return 10; }
    ui::ConstraintList contentConstraints(QWidget*, const ContentPage&) override
    {
        auto c = ui::anchor(this, ui::Attribute::height).equalTo(10);
        c->setIdentifier(objectName());
        return {c};
    }
};

TEST(ContentViews, TreeOrderIsDirectSubviewsThenEachSubtreeInTurn)
{
    // root ── a ── c ── e
    //      │     └ plain (not a content view) ── f
    //      └ b ── d
    QWidget root;
    auto* a = new NamedContent("a", &root);
    auto* b = new NamedContent("b", &root);
    auto* c = new NamedContent("c", a);
    auto* plain = new QWidget(a);
    plain->setObjectName("plain");
    new NamedContent("e", c);
    new NamedContent("f", plain);
    auto* d = new NamedContent("d", b);

    QStringList order;
    for (QWidget* w : ui::recursiveSubviews(&root))
        order << w->objectName();
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "plain", "e", "f", "d"}));
    EXPECT_TRUE(ui::recursiveSubviews(d).empty());

    PaysheetPage page;
    QStringList joined;
    for (const auto& constraint : recursiveConstraints(&root, page)) {
        joined << constraint->identifier();
        EXPECT_FALSE(constraint->isActive());
    }
    EXPECT_EQ(joined, (QStringList{"a", "b", "c", "e", "f", "d"}));
}

TEST(ContentViews, InsetLabelGrowsByItsInsets)
{
    InsetLabel plain;
    plain.setText("Ship to");
    InsetLabel inset;
    inset.setText("Ship to");
    inset.setContentInsets(QMarginsF(16, 16, 16, 16));
    EXPECT_EQ(inset.sizeHint(), plain.sizeHint() + QSize(32, 32));

    // Put into a view before it has a size (as the views build their rows), then shown there: the text
    // still sits inside its insets.
    auto* late = new InsetLabel;
    late->setText("Legal");
    late->setContentInsets(QMarginsF(16, 16, 16, 16));
    QWidget host;
    late->setParent(&host);
    host.setStyleSheet("QWidget { background: transparent; }");
    host.show();
    late->setGeometry(0, 0, 200, 51);
    EXPECT_EQ(late->contentsRect(), QRect(16, 16, 200 - 32, 51 - 32));
}

// Counts the palette changes a widget is told of.
class PaletteChanges final : public QObject {
public:
    explicit PaletteChanges(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::PaletteChange ? 1 : 0;
        return false;
    }
};

TEST(Labels, ATextColourIsTheLabelsOwnAndSettingItAgainChangesNothing)
{
    const QColor red(200, 0, 0);
    const QColor blue(0, 0, 200);
    const auto ownInEveryGroup = [](const QLabel& label, const QColor& color) {
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            if (!label.palette().isBrushSet(group, QPalette::WindowText) || label.palette().color(group, QPalette::WindowText) != color)
                return false;
        return true;
    };
    struct Case {
        const char* name;
        // What the label has before the colour is set: red from its parent, or red of its own in some groups.
        std::function<void(QWidget& parent, QLabel& label)> before;
    };
    const Case cases[] = {
        {"inherited from the parent", [&](QWidget& parent, QLabel&) {
             QPalette p = parent.palette();
             p.setColor(QPalette::WindowText, red);
             parent.setPalette(p);
         }},
        {"its own in the active group only", [&](QWidget&, QLabel& label) {
             QPalette p = label.palette();
             p.setColor(QPalette::Active, QPalette::WindowText, red);
             label.setPalette(p);
         }},
        {"its own in every group", [&](QWidget&, QLabel& label) { setTextColor(&label, red); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        auto* label = new QLabel(&parent);
        c.before(parent, *label);
        ASSERT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), red);
        setTextColor(label, red);
        EXPECT_TRUE(ownInEveryGroup(*label, red));
        // Set again: the label is not told of a change, and it keeps red when its parent turns blue.
        PaletteChanges changes(label);
        setTextColor(label, red);
        EXPECT_EQ(changes.count, 0);
        QPalette p = parent.palette();
        p.setColor(QPalette::WindowText, blue);
        parent.setPalette(p);
        EXPECT_TRUE(ownInEveryGroup(*label, red));
        setTextColor(label, blue);
        EXPECT_TRUE(ownInEveryGroup(*label, blue));
        EXPECT_EQ(changes.count, 1);
    }
}

} // namespace

#include "platform/ui/Button.h"

namespace {

TEST(Controls, SwitchReportsOnlyTheUsersChangesAndButtonsKeepTheirLook)
{
    ui::Switch toggle;
    toggle.show();
    std::vector<bool> changes;
    QObject::connect(&toggle, &ui::Switch::valueChanged, [&](bool on) { changes.push_back(on); });
    toggle.setOn(true); // from code: no notice
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(toggle.sizeHint(), QSize(51, 31));

    ui::Button button;
    button.setTitle("Pay Now");
    const ui::ButtonAppearance look{.background = QColor(0x00, 0x70, 0xBA), .title = Qt::white, .cornerRadius = 24};
    button.setAppearance(look);
    EXPECT_EQ(button.appearance(), look);
    int taps = 0;
    addAction(&button, [&](QAbstractButton* b) {
        EXPECT_EQ(b, &button);
        ++taps;
    });
    button.resize(358, 48);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

// A border of half a point on a screen of one pixel a point is drawn as one whole pixel in its own
// colour, not smeared at half strength over two.
TEST(Controls, AHairlineBorderIsOneCrispPixel)
{
    ui::Button button;
    button.setTitle("Log Out");
    const QColor blue(0x00, 0x70, 0xBA);
    button.setAppearance({.background = Qt::white, .title = blue, .border = blue, .borderWidth = 0.5, .cornerRadius = 24});
    button.resize(358, 48);
    const QImage drawn = button.grab().toImage();
    ASSERT_EQ(drawn.devicePixelRatio(), 1.0);
    // The middle of the top edge (away from the rounded corners).
    const QColor edge = drawn.pixelColor(179, 0);
    EXPECT_LE(std::abs(edge.red() - blue.red()), 24) << edge.name().toStdString();
    EXPECT_LE(std::abs(edge.green() - blue.green()), 24) << edge.name().toStdString();
    EXPECT_EQ(drawn.pixelColor(179, 2), QColor(Qt::white));
}

} // namespace
