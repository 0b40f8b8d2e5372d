/*
 * Builds the entry page and leads from it to the backup or the import route. The constructor does
 * all the work, and afterwards only the button handlers run, using the stored environment
 * reference, so the environment must outlive the page. The logo is drawn off screen by
 * tintedLogo(), which recolours it pixel by pixel with the theme colours read at that moment.
 */
#include "presentation/screens/onboarding/create_wallet_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "presentation/navigation/router.h"
#include "presentation/navigation/routes.h"
#include "presentation/theme.h"

// The assets are compiled into the static UI library, whose resource initialiser the linker drops
// unless something refers to it.
static void registerAssets() { Q_INIT_RESOURCE(assets); }

namespace lirma {

namespace {

// The logo drawn 100x100 in the theme's primary colour (the asset's shape, recoloured).
QPixmap tintedLogo(int size) {
    // A function-local static runs the registration once, on the first call and before the
    // renderer opens the resource path. The comma expression only gives it a value to store.
    static const bool registered = (registerAssets(), true);
    Q_UNUSED(registered);
    QSvgRenderer renderer(QStringLiteral(":/assets/logo.svg"));
    const qreal dpr = qApp->devicePixelRatio();
    // Sized in device pixels: at a ratio of 1.5 a size of 100 gives a 150x150 image, so the logo
    // stays sharp on dense screens.
    QImage image(int(size * dpr), int(size * dpr), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, and the renderer paints only the shape itself.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    // Painting ends before the loop below writes to the pixel memory directly.
    p.end();
    // Keep each pixel's alpha and lightness, take the hue of the primary colour.
    const QColor primary = Theme::scheme().primary;
    const QColor onPrimary = Theme::scheme().onPrimary;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Premultiplied channels are scaled by alpha, so half-transparent white is stored as
            // about 0.5. Undoing that gives 1.0 again, and soft edges get the same mix as solid
            // areas.
            const QColor src = QColor::fromRgba(qUnpremultiply(line[x]));
            if (src.alpha() == 0) continue;
            // The asset's blue parts become the primary colour and its white mark the colour
            // drawn on primary, so the mark stays readable on the pale primary of the dark theme.
            const double w = std::min(src.redF(), src.greenF());
            // The weight w blends from primary to onPrimary. Pure blue (0, 0, 1) gives w = 0 and
            // becomes primary, white gives w = 1 and becomes onPrimary, and (0.5, 0.5, 1) lands
            // halfway. Alpha is carried over unchanged.
            QColor out = QColor::fromRgbF(
                primary.redF() + (onPrimary.redF() - primary.redF()) * w,
                primary.greenF() + (onPrimary.greenF() - primary.greenF()) * w,
                primary.blueF() + (onPrimary.blueF() - primary.blueF()) * w, src.alphaF());
            line[x] = qPremultiply(out.rgba());
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Maps the device pixels back to logical ones; without it a 150x150 pixmap would overflow the
    // 100x100 label.
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

}  // namespace

CreateWalletScreen::CreateWalletScreen(ScreenEnv& env) : env_(env) {
    setObjectName("CreateWalletScreen");
    setBackMode(BackMode::WhenCanPop);
    setTitleBarOnlyWithBack(true);
    QVBoxLayout* column = setFixedColumn(24);
    column->setSpacing(0);
    // The two stretches share the spare height 3 to 4: of 140 spare pixels, 60 go above the logo
    // and 80 between the subtitle and the buttons.
    column->addStretch(3);

    auto* logo = new QLabel(this);
    logo->setObjectName("logo");
    logo->setFixedSize(100, 100);
    logo->setPixmap(tintedLogo(100));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    auto* title = new QLabel(tr("Lirma Wallet"), this);
    title->setObjectName("appTitle");
    title->setAlignment(Qt::AlignCenter);
    setTextStyle(title, TextStyle::HeadlineMedium);
    column->addWidget(title);
    column->addSpacing(8);

    auto* subtitle = new QLabel(tr("Secure wallet for the Lirma blockchain"), this);
    subtitle->setObjectName("appSubtitle");
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    setTextStyle(subtitle, TextStyle::BodyLarge, "muted");
    column->addWidget(subtitle);
    column->addStretch(4);

    auto* create = new QPushButton(tr("Create New Wallet"), this);
    create->setObjectName("createButton");
    create->setProperty("buttonSize", "large");
    create->setCursor(Qt::PointingHandCursor);
    connect(create, &QPushButton::clicked, this,
            [this] { env_.router->push(routes::onboardingBackup); });
    column->addWidget(create);
    column->addSpacing(12);

    auto* import = new QPushButton(tr("Import Existing Wallet"), this);
    import->setObjectName("importButton");
    import->setProperty("buttonSize", "large");
    import->setProperty("variant", "outlined");
    import->setCursor(Qt::PointingHandCursor);
    connect(import, &QPushButton::clicked, this,
            [this] { env_.router->push(routes::onboardingImport); });
    column->addWidget(import);
    column->addSpacing(24);

    auto* links = new QHBoxLayout;
    links->setSpacing(4);
    links->addStretch();
    // The path is captured by value, because the click comes long after the constructor's
    // arguments are gone.
    auto link = [this](const QString& text, const QString& name, const QString& path) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setProperty("variant", "link");
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tr("Opens in your browser"));
        connect(button, &QPushButton::clicked, this, [this, path] { env_.openWebPage(path); });
        return button;
    };
    links->addWidget(link(tr("Terms of Use"), "termsLink", "/terms/"));
    auto* bar = new QLabel("|", this);
    setTextStyle(bar, TextStyle::BodySmall, "muted");
    links->addWidget(bar);
    links->addWidget(link(tr("Privacy Policy"), "privacyLink", "/privacy/"));
    links->addStretch();
    column->addLayout(links);
    column->addSpacing(8);

    // Clicking the button instead of pushing the route keeps one path for both, and a disabled
    // button would ignore it.
    setSubmitAction([create] { create->click(); });
}

}  // namespace lirma
