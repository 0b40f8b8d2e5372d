// The look the style draws: the theme switch restyles live widgets without a style sheet, the
// focus ring shows only for keyboard focus, sizes the code gives hold, and segments mirror.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "presentation/base_style.h"
#include "presentation/theme.h"
#include "presentation/widgets/icons.h"

namespace lirma {
namespace {

// The application's own style for one test, and the previous one back after it.
class AppStyle : public ::testing::Test {
protected:
    void SetUp() override { Theme::apply(*qApp, false); }
    void TearDown() override {
        // The style comes back by name because QApplication owns its style and deletes the one it
        // replaces, so a pointer saved earlier would dangle.
        QApplication::setStyle(name_);
        QApplication::setPalette(palette_);
    }

private:
    // Both members are read while the fixture is constructed, which GoogleTest does before SetUp,
    // so they hold the state from before the theme was applied.
    const QString name_ = QApplication::style()->name();
    const QPalette palette_ = QApplication::palette();
};

// Paints through the style directly, so a test can force a state such as keyboard focus without a
// shown, active window. `extra` is only added to the state the button already has. The image takes
// the button's size, so resize the button first; it starts transparent, so alpha 0 marks a pixel
// left unpainted.
QImage paintButton(const QPushButton& button, QStyle::State extra) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.state |= extra;
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    button.style()->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
    return image;
}

// Sums the differences of the three channels and ignores alpha: (100, 100, 100) and (108, 108,
// 107) differ by 23 and are near, while (108, 108, 108) makes 24 and is not.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           24;
}

TEST_F(AppStyle, ThemeSwitchRestylesLiveWidgetsWithoutAStyleSheet) {
    QWidget window;
    auto* label = new QLabel("muted", &window);
    setTextStyle(label, TextStyle::BodyMedium, "muted");
    auto* icon = new QPushButton(makeIcon(Icon::Minus, &ColorScheme::primary), "", &window);
    icon->setIconSize(QSize(24, 24));
    window.show();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(label->styleSheet().isEmpty());
    // SetUp already applied the light theme, so the first pass repeats it, the second switches,
    // and the third shows that the way back works too.
    for (bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Theme::apply(*qApp, dark);
        const ColorScheme expected = Theme::generate(QColor::fromRgb(Theme::kSeed), dark);
        EXPECT_EQ(qApp->palette().color(QPalette::Window), expected.surface);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), expected.onSurfaceVariant);
        // The same icon object, drawn again: the middle of the minus is in the new colour.
        const QImage pixels = icon->icon().pixmap(24, 24).toImage();
        EXPECT_TRUE(
            near(pixels.pixelColor(pixels.width() / 2, pixels.height() / 2), expected.primary));
    }
}

TEST_F(AppStyle, FocusRingOnlyForKeyboardFocus) {
    QPushButton button("Continue");
    button.setProperty("variant", "outlined");
    button.resize(160, 42);
    // The button is never shown, so its polishing has to be asked for, after the variant is set.
    button.ensurePolished();
    const ColorScheme& c = Theme::scheme();
    const QColor ring = c.primary.darker(120);
    struct Case {
        const char* name;
        QStyle::State state;
        bool ring;
    };
    // The second case is the telling one: having focus is not enough without the keyboard flag.
    const Case cases[] = {
        {"no focus", QStyle::State_None, false},
        {"focus from a click", QStyle::State_HasFocus, false},
        {"focus from the keyboard", QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange,
         true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage image = paintButton(button, test.state);
        // The middle of the left edge, where the border runs.
        EXPECT_EQ(near(image.pixelColor(0, 21), ring), test.ring);
    }
}

TEST_F(AppStyle, SizesTheCodeGivesHold) {
    QWidget window;
    auto* fixed = new QPushButton("For Host", &window);
    fixed->setProperty("variant", "outlined");
    fixed->setFixedHeight(48);
    auto* plain = new QPushButton("Continue", &window);
    auto* large = new QPushButton("Send", &window);
    large->setProperty("buttonSize", "large");
    window.show();
    // setFixedHeight sets the minimum to 48 before show() polishes the button, and polishing must
    // not overwrite it. The size hint still comes from the style, so it stays at the 42 of an
    // outlined button.
    EXPECT_EQ(fixed->minimumHeight(), 48);
    EXPECT_EQ(fixed->sizeHint().height(), 42);
    EXPECT_EQ(plain->sizeHint().height(), 40);
    EXPECT_EQ(large->sizeHint().height(), 56);
}

TEST_F(AppStyle, SegmentsRoundTheSideWhereReadingStarts) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QPushButton first("Word by word");
        first.setProperty("variant", "segment");
        first.setProperty("segment", "first");
        first.setLayoutDirection(direction);
        first.resize(160, 42);
        first.ensurePolished();
        const QImage image = paintButton(first, QStyle::State_None);
        // A rounded corner leaves its outermost pixel unpainted, so alpha 0 there means round. The
        // "first" segment is rounded on the left when reading left to right and on the right
        // otherwise, and the opposite corner must be square.
        const bool leftRounded = image.pixelColor(0, 0).alpha() == 0;
        const bool rightRounded = image.pixelColor(image.width() - 1, 0).alpha() == 0;
        EXPECT_EQ(leftRounded, direction == Qt::LeftToRight);
        EXPECT_EQ(rightRounded, direction == Qt::RightToLeft);
    }
}

}  // namespace
}  // namespace lirma
