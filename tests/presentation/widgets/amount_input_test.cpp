/*
 * Checks how typed text becomes a whole number of nlirma or an error message, first through
 * checkAmountText alone and then through the AmountInput widget. One LRM is 1,000,000,000 nlirma.
 * The widget test is one sequence: each step starts from the text and unit that the step before
 * left behind.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "presentation/widgets/amount_input.h"

namespace lirma {
namespace {

TEST(AmountText, BasicChecksInBothUnits) {
    struct Case {
        const char* text;
        AmountUnit unit;
        const char* error;
        const char* amount;
    };
    // A case has either an error or an amount. Ten decimals are one too many for LRM, " 1.5 " is
    // trimmed and becomes 1.5 x 1,000,000,000, and "010" is read as decimal 10, not as octal 8.
    const Case cases[] = {
        {"", AmountUnit::Lrm, "Enter amount", nullptr},
        {"   ", AmountUnit::Nlirma, "Enter amount", nullptr},
        {"abc", AmountUnit::Lrm, "Invalid amount", nullptr},
        {"0x10", AmountUnit::Nlirma, "Invalid amount", nullptr},
        {"0", AmountUnit::Lrm, "Amount must be positive", nullptr},
        {"-5", AmountUnit::Lrm, "Amount must be positive", nullptr},
        {"-1", AmountUnit::Nlirma, "Amount must be positive", nullptr},
        {"0.0000000001", AmountUnit::Lrm, "LRM has at most 9 decimals", nullptr},
        {"0,5", AmountUnit::Lrm,
         "Use a point for decimals (0.5); a comma only groups thousands (1,000)", nullptr},
        {" 1.5 ", AmountUnit::Lrm, "", "1500000000"},
        {"1,000", AmountUnit::Nlirma, "", "1000"},
        {"010", AmountUnit::Nlirma, "", "10"},
    };
    for (const Case& c : cases) {
        const AmountCheck check = checkAmountText(c.text, c.unit);
        EXPECT_EQ(check.error, c.error) << c.text;
        if (c.amount) {
            ASSERT_TRUE(check.amount) << c.text;
            EXPECT_EQ(check.amount->str(), c.amount) << c.text;
        } else {
            EXPECT_FALSE(check.amount) << c.text;
        }
    }
}

TEST(AmountInputWidget, UnitSwitchConvertsAndMaxFollowsTheUnit) {
    AmountInput input;
    // Captured by reference, so assigning it later changes what MAX finds without setting the
    // source again.
    std::optional<Amount> max;  // nothing loaded yet
    input.setMaxSource([&] { return max; });

    input.findChild<QPushButton*>("maxButton")->click();
    EXPECT_EQ(input.text(), "");  // MAX does nothing without a source value

    max = Amount("12345678900");  // 12.3456789 LRM
    input.findChild<QPushButton*>("maxButton")->click();
    // The value is cut, not rounded: 12.3456789 gives 12.34, since 12.35 would be more than the
    // source holds.
    EXPECT_EQ(input.text(), "12.34");

    input.findChild<QPushButton*>("unitChip_nlirma")->click();
    // The switch converts the shown text, not the source value: 12.34 LRM becomes 12,340,000,000,
    // and the 5,678,900 nlirma that were cut return only when MAX is pressed again.
    EXPECT_EQ(input.text(), "12,340,000,000");
    EXPECT_EQ(input.findChild<QLabel*>("amountUnitLabel")->text(), "nlirma");
    input.findChild<QPushButton*>("maxButton")->click();
    EXPECT_EQ(input.text(), "12,345,678,900");
    input.findChild<QPushButton*>("unitChip_LRM")->click();
    EXPECT_EQ(input.text(), "12.34");  // separators read back, two decimals shown

    input.setText("abc");
    input.findChild<QPushButton*>("unitChip_nlirma")->click();
    EXPECT_EQ(input.text(), "abc");  // unreadable text stays, only the unit changes
    EXPECT_EQ(input.unit(), AmountUnit::Nlirma);
    // Pressing the selected chip must not uncheck it, or no unit would be marked.
    input.findChild<QPushButton*>("unitChip_nlirma")->click();  // the selected chip again
    EXPECT_EQ(input.unit(), AmountUnit::Nlirma);
    EXPECT_TRUE(input.findChild<QPushButton*>("unitChip_nlirma")->isChecked());
    EXPECT_FALSE(input.findChild<QPushButton*>("unitChip_LRM")->isChecked());

    input.setErrorText("Invalid amount");
    input.findChild<QPushButton*>("unitChip_LRM")->click();
    EXPECT_EQ(input.errorText(), "Invalid amount");  // a switch keeps the error text
}

}  // namespace
}  // namespace lirma
