/*
 * Binds the app's routes to the code that builds their screens and hands the bindings back as one
 * table. The entries are lambdas without captures: a screen comes into being when its lambda is
 * called, from the ScreenEnv and the route arguments passed in that call. What one step of a flow
 * must hand to the next therefore travels in the argument struct or through the ScreenEnv, never
 * through this table. Some routes share a screen class and differ only in a fixed constructor
 * argument.
 */
#include "app/route_table.h"

#include "presentation/navigation/routes.h"
#include "presentation/navigation/screen_env.h"
#include "presentation/screens/auth/pin_entry_screen.h"
#include "presentation/screens/auth/set_pin_screen.h"
#include "presentation/screens/home/home_screen.h"
#include "presentation/screens/home/wallet_detail_screen.h"
#include "presentation/screens/host/collateral_amount_screen.h"
#include "presentation/screens/host/collateral_confirm_screen.h"
#include "presentation/screens/host/collateral_result_screen.h"
#include "presentation/screens/host/collateral_screen.h"
#include "presentation/screens/host/governance_screen.h"
#include "presentation/screens/host/grant_confirm_screen.h"
#include "presentation/screens/host/grant_result_screen.h"
#include "presentation/screens/host/grant_screen.h"
#include "presentation/screens/host/host_screen.h"
#include "presentation/screens/host/proposal_detail_screen.h"
#include "presentation/screens/host/unjail_screen.h"
#include "presentation/screens/onboarding/backup_mnemonic_screen.h"
#include "presentation/screens/onboarding/create_wallet_screen.h"
#include "presentation/screens/onboarding/import_wallet_screen.h"
#include "presentation/screens/onboarding/name_wallet_screen.h"
#include "presentation/screens/receive/receive_screen.h"
#include "presentation/screens/send/confirm_send_screen.h"
#include "presentation/screens/send/send_result_screen.h"
#include "presentation/screens/send/send_screen.h"
#include "presentation/screens/settings/address_book_screen.h"
#include "presentation/screens/settings/node_settings_screen.h"
#include "presentation/screens/settings/security_settings_screen.h"
#include "presentation/screens/settings/settings_screen.h"

namespace lirma {

// One line per route, in the declared order of routes.h. A route without a line here cannot
// be navigated to yet.
RouteTable appRouteTable() {
    RouteTable t;
    t.add(routes::onboardingCreate, [](ScreenEnv& e, NoArgs) { return new CreateWalletScreen(e); });
    t.add(routes::onboardingBackup,
          [](ScreenEnv& e, NoArgs) { return new BackupMnemonicScreen(e); });
    t.add(routes::onboardingImport, [](ScreenEnv& e, NoArgs) { return new ImportWalletScreen(e); });
    // The phrase reaches the screen through the route's arguments; the lambda only reads it from
    // the reference and keeps nothing after the call.
    t.add(routes::onboardingName, [](ScreenEnv& e, const NameWalletArgs& a) {
        return new NameWalletScreen(e, a.mnemonic);
    });
    // This step needs the name as well as the phrase, so whoever navigates here has to pass both
    // on; neither is looked up here.
    t.add(routes::onboardingPin, [](ScreenEnv& e, const SetPinArgs& a) {
        return new SetPinScreen(e, a.mnemonic, a.name);
    });
    // The three PIN routes build the same class, and the mode is all that tells them apart. A
    // swapped mode would still compile, so check route and mode together when editing.
    t.add(routes::authPin,
          [](ScreenEnv& e, NoArgs) { return new PinEntryScreen(e, PinMode::login); });
    t.add(routes::authPinVerify,
          [](ScreenEnv& e, NoArgs) { return new PinEntryScreen(e, PinMode::verify); });
    t.add(routes::authPinChange,
          [](ScreenEnv& e, NoArgs) { return new PinEntryScreen(e, PinMode::change); });
    t.add(routes::home, [](ScreenEnv& e, NoArgs) { return new HomeScreen(e); });
    // The screen receives the wallet's id, not its data.
    t.add(routes::wallet,
          [](ScreenEnv& e, const WalletArgs& a) { return new WalletDetailScreen(e, a.id); });
    t.add(routes::send, [](ScreenEnv& e, NoArgs) { return new SendScreen(e); });
    // The whole struct is handed over, so a field added to ConfirmSendArgs reaches the screen
    // without a change here.
    t.add(routes::sendConfirm,
          [](ScreenEnv& e, const ConfirmSendArgs& a) { return new ConfirmSendScreen(e, a); });
    t.add(routes::sendResult,
          [](ScreenEnv& e, const SendResultArgs& a) { return new SendResultScreen(e, a); });
    t.add(routes::receive, [](ScreenEnv& e, NoArgs) { return new ReceiveScreen(e); });
    t.add(routes::host, [](ScreenEnv& e, NoArgs) { return new HostScreen(e); });
    t.add(routes::collateral, [](ScreenEnv& e, NoArgs) { return new CollateralScreen(e); });
    // Deposit and withdrawal share one amount screen: true stands for deposit here and false for
    // withdrawal below, the same sense as isDeposit in CollateralConfirmArgs.
    t.add(routes::collateralDeposit,
          [](ScreenEnv& e, NoArgs) { return new CollateralAmountScreen(e, true); });
    t.add(routes::collateralWithdraw,
          [](ScreenEnv& e, NoArgs) { return new CollateralAmountScreen(e, false); });
    // The amount is in nlirma, not LRM: 2.5 LRM travels as 2500000000.
    t.add(routes::collateralConfirm, [](ScreenEnv& e, const CollateralConfirmArgs& a) {
        return new CollateralConfirmScreen(e, a.amountNlirma, a.isDeposit);
    });
    t.add(routes::collateralResult, [](ScreenEnv& e, const CollateralResultArgs& a) {
        return new CollateralResultScreen(e, a);
    });
    t.add(routes::grant, [](ScreenEnv& e, NoArgs) { return new GrantScreen(e); });
    // Fields are unpacked one by one here, so a new field in GrantConfirmArgs stays unseen by the
    // screen until it is passed on in this lambda.
    t.add(routes::grantConfirm, [](ScreenEnv& e, const GrantConfirmArgs& a) {
        return new GrantConfirmScreen(e, a.granteeAddress);
    });
    t.add(routes::grantResult,
          [](ScreenEnv& e, const GrantResultArgs& a) { return new GrantResultScreen(e, a); });
    t.add(routes::unjail, [](ScreenEnv& e, NoArgs) { return new UnjailScreen(e); });
    t.add(routes::governance, [](ScreenEnv& e, NoArgs) { return new GovernanceScreen(e); });
    t.add(routes::proposal,
          [](ScreenEnv& e, const ProposalArgs& a) { return new ProposalDetailScreen(e, a.id); });
    // MainMenu also pushes this route, after comparing the current path with its pattern so that
    // settings are not stacked on settings. It has no arguments to give, so the screen must manage
    // with the ScreenEnv alone.
    t.add(routes::settings, [](ScreenEnv& e, NoArgs) { return new SettingsScreen(e); });
    t.add(routes::settingsNodes, [](ScreenEnv& e, NoArgs) { return new NodeSettingsScreen(e); });
    t.add(routes::settingsSecurity,
          [](ScreenEnv& e, NoArgs) { return new SecuritySettingsScreen(e); });
    t.add(routes::settingsAddressBook,
          [](ScreenEnv& e, NoArgs) { return new AddressBookScreen(e); });
    // Returning by value is sound because no lambda captures anything: no entry refers to a local
    // of this function.
    return t;
}

}  // namespace lirma
