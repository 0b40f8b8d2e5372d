// The shared widgets, one header each; include this one to get them all.
//
//   PageScaffold      every screen's frame: title bar (back control, centred title, icon
//                     actions with tooltips), body, Escape = back, Enter = submit action
//   ResponsiveCenter  centres content at most 600 px wide (PageScaffold::setScrollingColumn)
//   RefreshableList   scrolling column with pull-to-refresh (wheel, trackpad, drag, F5, Ctrl+R)
//   showNotice        transient notice at the bottom of the window (2 s by default)
//   BottomSheet       modal sheet rising from the bottom
//   AppDialog         modal dialog, awaited with `co_await dialog->run()` (button id or "")
//   NumberPad         the 4x3 PIN pad (numpad_0..numpad_9, numpad_delete)
//   Spinner           progress indicator
//   AddressDisplay    address line that copies itself and clears the clipboard after 60 s
//   AmountDisplay     "1.50 LRM" / "1,500,000,000 nlirma"
//   BalanceCard       gradient card: total, available, vesting
//   QrCodeWidget      QR code (level M) of a text, 220 px
//   CopyButton        copy icon that turns into a check for 2 s
//   icons.h           the app's line icons (makeIcon / iconPixmap)
// The confirm button of signing screens (ConfirmAuthButton, authenticateUser) navigates, so it
// lives with the screens: presentation/screens/shared/confirm_and_authenticate.h.
// Look and text styles: src/presentation/theme.h (style properties "variant", "tone", "card").
#pragma once

#include "presentation/widgets/address_display.h"
#include "presentation/widgets/amount_display.h"
#include "presentation/widgets/balance_card.h"
#include "presentation/widgets/bottom_sheet.h"
#include "presentation/widgets/copy_button.h"
#include "presentation/widgets/dialogs.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/notice.h"
#include "presentation/widgets/number_pad.h"
#include "presentation/widgets/page_scaffold.h"
#include "presentation/widgets/qr_code_widget.h"
#include "presentation/widgets/refreshable_list.h"
#include "presentation/widgets/responsive_center.h"
#include "presentation/widgets/spinner.h"
