// Every location of the app, in declaration order, with the type of its argument.
// Screens navigate with these: `env.router->push(routes::setPin, SetPinArgs{phrase, name})`.
#pragma once

#include <cstdint>
#include <string>

#include "core/secret.h"
#include "presentation/navigation/router.h"

namespace lirma {

// The phrase travels in secret memory: every copy the router makes of these arguments is
// wiped when it ends.
struct NameWalletArgs {
    SecretText mnemonic;
};

// This type has no pathParams(), so the whole object rides in Location::extra and the path is just
// the pattern. Going to the plain path instead finds no SetPinArgs there and throws RouteError.
struct SetPinArgs {
    SecretText mnemonic;
    std::string name;
};

// Having pathParams() and fromPathParams() makes this a PathArgs type: the id is written into the
// path and nothing goes into extra. An id of "7" gives "/wallet/7", and matching that path hands
// {id: "7"} back to fromPathParams(). An empty id makes fillPattern() throw.
struct WalletArgs {
    std::string id;
    PathParams pathParams() const { return {{"id", id}}; }
    // at() throws std::out_of_range without an "id" entry, so the key here, the one in
    // pathParams() and ":id" in the pattern have to stay the same.
    static WalletArgs fromPathParams(const PathParams& p) { return {p.at("id")}; }
};

// All three fields are strings, so a positional initialiser with two of them swapped still
// compiles.
struct ConfirmSendArgs {
    std::string toAddress;
    std::string amountNlirma;
    std::string memo;  // empty: none
};

struct SendResultArgs {
    bool success = false;
    std::string txhash;
    std::string error;
    std::string memo;
    // The address the transfer went to, which the result screen offers to save as a contact.
    std::string recipient;
    // Sent and not in a block yet: the screen follows `txhash` to its block.
    bool pending = false;
    // The block that included it (confirmed, or failed in it); 0 when none did.
    std::int64_t height = 0;
};

// One type covers both directions; isDeposit starts as true, so a withdrawal has to set it to
// false explicitly.
struct CollateralConfirmArgs {
    std::string amountNlirma;
    bool isDeposit = true;
};

struct CollateralResultArgs {
    bool success = false;
    std::string txhash;
    std::string error;
    bool isDeposit = true;
    bool pending = false;
    std::int64_t height = 0;
};

struct GrantConfirmArgs {
    std::string granteeAddress;
};

struct GrantResultArgs {
    bool success = false;
    std::string txhash;
    std::string error;
    bool pending = false;
    std::int64_t height = 0;
};

struct ProposalArgs {
    std::string id;
    PathParams pathParams() const { return {{"id", id}}; }
    static ProposalArgs fromPathParams(const PathParams& p) { return {p.at("id")}; }
};

namespace routes {
// Args is only a template parameter and the one data member is a string_view, so these can be
// constexpr even for argument types that hold strings or SecretText.
inline constexpr RouteDef<NoArgs> onboardingCreate{"/onboarding/create"};
inline constexpr RouteDef<NoArgs> onboardingBackup{"/onboarding/backup"};
inline constexpr RouteDef<NoArgs> onboardingImport{"/onboarding/import"};
inline constexpr RouteDef<NameWalletArgs> onboardingName{"/onboarding/name"};
inline constexpr RouteDef<SetPinArgs> onboardingPin{"/onboarding/pin"};
inline constexpr RouteDef<NoArgs> authPin{"/auth/pin"};
inline constexpr RouteDef<NoArgs> authPinVerify{"/auth/pin-verify"};
inline constexpr RouteDef<NoArgs> authPinChange{"/auth/pin-change"};
inline constexpr RouteDef<NoArgs> home{"/home"};
inline constexpr RouteDef<WalletArgs> wallet{"/wallet/:id"};
inline constexpr RouteDef<NoArgs> send{"/send"};
inline constexpr RouteDef<ConfirmSendArgs> sendConfirm{"/send/confirm"};
inline constexpr RouteDef<SendResultArgs> sendResult{"/send/result"};
inline constexpr RouteDef<NoArgs> receive{"/receive"};
inline constexpr RouteDef<NoArgs> host{"/host"};
inline constexpr RouteDef<NoArgs> collateral{"/host/collateral"};
inline constexpr RouteDef<NoArgs> collateralDeposit{"/host/collateral/deposit"};
inline constexpr RouteDef<NoArgs> collateralWithdraw{"/host/collateral/withdraw"};
inline constexpr RouteDef<CollateralConfirmArgs> collateralConfirm{"/host/collateral/confirm"};
inline constexpr RouteDef<CollateralResultArgs> collateralResult{"/host/collateral/result"};
inline constexpr RouteDef<NoArgs> grant{"/host/grant"};
inline constexpr RouteDef<GrantConfirmArgs> grantConfirm{"/host/grant/confirm"};
inline constexpr RouteDef<GrantResultArgs> grantResult{"/host/grant/result"};
inline constexpr RouteDef<NoArgs> unjail{"/host/unjail"};
inline constexpr RouteDef<NoArgs> governance{"/host/governance"};
inline constexpr RouteDef<ProposalArgs> proposal{"/host/governance/:id"};
inline constexpr RouteDef<NoArgs> settings{"/settings"};
inline constexpr RouteDef<NoArgs> settingsNodes{"/settings/nodes"};
inline constexpr RouteDef<NoArgs> settingsSecurity{"/settings/security"};
inline constexpr RouteDef<NoArgs> settingsAddressBook{"/settings/address-book"};
}  // namespace routes

}  // namespace lirma
